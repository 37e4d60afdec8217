// The red badges of the home menu follow new items and never-selected characters, and the menu's
// own badge shows while any other does.
#include "content/characters/character_asset.h"
#include "home_fixture.h"

namespace lark::stage::home::testing {
namespace {

constexpr const char* kMenuBadge = "Canvas/Controls/MenuButton/Badge";
constexpr const char* kItemBadge = "Canvas/Controls/Menu/Panel/Closet/Badge";
constexpr const char* kCharacterBadge = "Canvas/Controls/Menu/Panel/CharacterSelect/Badge";

class Badges : public HomeTest {
protected:
    bool Badge(const char* path) { return app->Find(path)->ActiveSelf(); }
    void MarkCharactersNew(bool isNew) {
        content::CharacterAssetList list;
        list.CharacterList = {Character("c001"), Character("c002")};
        list.CharacterList[1].isNew = isNew;
        content::CharacterAssetList::Save(list);
    }
};

TEST_F(Badges, NothingNewShowsNoBadge) {
    StartApp();
    CatalogueReady(false);
    GoHome();
    EXPECT_FALSE(Badge(kMenuBadge));
    EXPECT_FALSE(Badge(kItemBadge));
}

TEST_F(Badges, ANewItemMarksTheClosetAndTheMenuWhenTheCatalogueArrives) {
    StartApp();
    GoHome();
    EXPECT_FALSE(Badge(kItemBadge));
    CatalogueReady(true);
    app->Frame();
    EXPECT_TRUE(Badge(kItemBadge));
    EXPECT_TRUE(Badge(kMenuBadge));
}

TEST_F(Badges, TheMenuBadgeGoesWithTheLastBadge) {
    // A user who has started Lark before, and a new character never chosen.
    StartApp();
    foundation::SaveData::UserSettings::SetLoginCount(3);
    MarkCharactersNew(true);
    GoHome();
    ASSERT_TRUE(Badge(kCharacterBadge));
    EXPECT_TRUE(Badge(kMenuBadge));
    // Saving the catalogue again, now without a new character, clears both.
    MarkCharactersNew(false);
    app->Frame();
    EXPECT_FALSE(Badge(kCharacterBadge));
    EXPECT_FALSE(Badge(kMenuBadge));
}

}  // namespace
}  // namespace lark::stage::home::testing
