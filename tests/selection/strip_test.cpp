// The strip of icons with one, three and twelve characters, and the portrait's flick through the
// real input path, with a finger's few large moves and a mouse's many small ones.
#include <fstream>
#include <sstream>

#include "closet/selection/character_icons.h"
#include "closet/selection/character_portrait.h"
#include "platform/core/json.h"
#include "platform/scene/input.h"
#include "platform/ui/scroll_rect.h"
#include "selection_fixture.h"

namespace lark::closet::testing {
namespace {

using content::CharacterAsset;
using content::CharacterAssetList;

constexpr const char* kFlickArea = "CharacterSelection/Canvas/Portrait/FlickArea";
constexpr const char* kNames = "CharacterSelection/Canvas/Names";

// Each test replaces the catalogue alone; the remaining content still comes from the packed
// server. The number of characters decides whether the strip is hidden, centred or scrolling.
class Strip : public SelectionTest {
protected:
    // The server's catalogue, cut down to or copied up to `count` characters.
    void ServeCatalogue(std::size_t count) {
        // This path doubles as the address served below, so it has to be the one the program asks
        // for, version folder included.
        const fs::path file =
            kPacked / "server" / "AssetBundles" / "Android" / LARK_VERSION / "CharacterMaster.json";
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        auto list = CharacterAssetList::Parse(text.str());
        ASSERT_TRUE(list.has_value());
        std::vector<CharacterAsset> shipped = list->CharacterList;
        list->CharacterList.clear();
        for (std::size_t k = 0; k < count; ++k) {
            // The index wraps round the shipped list, which must not be empty. Copies get ids of
            // their own because icons are looked up by id: with three shipped, k = 3 is the first
            // again as c113 and k = 11 the third as c121.
            CharacterAsset character = shipped[k % shipped.size()];
            if (k >= shipped.size()) {
                character.characterID = "c1" + std::to_string(10 + k);
            }
            list->CharacterList.push_back(character);
        }
        device.web.Serve("file://" + file.string(), {200, ToJsonText(*list), {}});
    }

    void OpenWith(std::size_t count) {
        Make();
        // The catalogue has to be in place before Start, since the boot leads straight to a
        // selection built from it.
        ServeCatalogue(count);
        app->Start(app::kFirstScene);
        ASSERT_TRUE(app->RunUntil([&] { return Shown(kDecide); }));
        app->Frames(2);
    }

    CharacterSelection_CharacterIcons& Icons() { return *Screen().characterIcon; }
    std::vector<std::string> Order() {
        std::vector<std::string> ids;
        for (auto* icon : Icons().Icons()) {
            ids.push_back(icon->CharacterAsset()->characterID);
        }
        return ids;
    }
    float ScreenXOf(const std::string& id) {
        for (auto* icon : Icons().Icons()) {
            if (icon->CharacterAsset()->characterID == id) {
                return Icons().ScreenX(*icon);
            }
        }
        // An id that has no icon gives -1, which fails the position checks near the middle of the
        // screen.
        return -1;
    }

    // A horizontal flick over the portrait in so many moves, each frame carrying movesPerFrame.
    void Flick(float distance, int moves, int movesPerFrame) {
        // Each move is placed by its share of the whole distance, so rounding does not add up and
        // the last one lands exactly on the release point.
        const Vec2 start = app->CentreOf(kFlickArea);
        app->Press(start);
        for (int k = 1; k <= moves; ++k) {
            // Moves are pushed straight into the input queue so that several can arrive in one
            // frame: 48 moves at 12 per frame are four frames of twelve events, as a fast mouse
            // would send them.
            app->Engine().Input().Push(
                PointerEvent{PointerEvent::Kind::Move, 0,
                             start + Vec2{distance * static_cast<float>(k) / static_cast<float>(moves), 0}});
            // The number of moves should be a multiple of movesPerFrame; a remainder would get no
            // frame of its own before the release.
            if (k % movesPerFrame == 0) {
                app->Frame();
            }
        }
        app->Release(start + Vec2{distance, 0});
    }
};

TEST_F(Strip, OneCharacterHidesTheStripAndLowersTheNames) {
    // The three-character layout is measured first as the reference. The second OpenWith ends that
    // program and starts a new one on the same device.
    OpenWith(3);
    const float withStrip = ui::RectOf(*app->Find(kNames)).anchoredPosition.y;
    OpenWith(1);
    EXPECT_FALSE(Shown("CharacterSelection/Canvas/Strip"));
    EXPECT_LT(ui::RectOf(*app->Find(kNames)).anchoredPosition.y, withStrip);
    Flick(-400, 4, 1);
    app->RunFor(0.5);
    EXPECT_EQ(Selected(), "c001") << "with one character a flick does nothing";
}

// The screen is 1080 wide, so its middle is 540. If the selected first icon is 40 wider than the
// others, the centred row starts 20 further left and c002 sits 40 further along it, a net 20 to
// the right.
TEST_F(Strip, ThreeCharactersFitCentredInCatalogueOrder) {
    OpenWith(3);
    EXPECT_TRUE(Shown("CharacterSelection/Canvas/Strip"));
    EXPECT_FALSE(Icons().scrollRect->horizontal);
    EXPECT_EQ(Order(), (std::vector<std::string>{"c001", "c002", "c003"}));
    // Centred, give or take the half of its growth that the larger selected icon pushes aside.
    EXPECT_NEAR(ScreenXOf("c002"), 540, (Icons().ActiveIconWidth() - Icons().IconWidth()) / 2 + 1);
    EXPECT_EQ(Icons().SelectedIconContent()->CharacterAsset()->characterID, "c001");
    EXPECT_GT(ui::RectOf(Icons().SelectedIconContent()->Object()).sizeDelta.x, Icons().IconWidth());
}

TEST_F(Strip, TwelveCharactersScrollWithTheSelectedOneInTheMiddleAndWrapAround) {
    OpenWith(12);
    EXPECT_TRUE(Icons().scrollRect->horizontal);
    const auto order = Order();
    ASSERT_EQ(order.size(), 12u);
    // Twelve slots have no exact middle; index 5 is the left one of the two central slots, hence
    // the tolerance of a whole icon width on the position.
    EXPECT_EQ(order[5], "c001") << "the selected character starts in the middle slot";
    EXPECT_NEAR(ScreenXOf("c001"), 540, Icons().IconWidth());
    // Dragging far to the left keeps icons coming in from the right, in catalogue order.
    const Vec2 strip = app->CentreOf("CharacterSelection/Canvas/Strip/Scroll");
    for (int k = 0; k < 4; ++k) {
        app->Drag(strip, strip - Vec2{900, 0}, 10);
        app->RunFor(1.0);
    }
    // Fetched after the drags, because wrapping round changes which icon stands where.
    const auto icons = Icons().Icons();
    float rightmost = 0;
    for (auto* icon : icons) {
        rightmost = std::max(rightmost, Icons().ScreenX(*icon));
    }
    // The last icon has to lie within one icon width of the right edge. A strip that did not wrap
    // would run out and leave a gap there.
    EXPECT_GT(rightmost, 1080 - Icons().IconWidth()) << "the right end of the screen is not empty";
    const auto list = CharacterAssetList::Load().CharacterList;
    for (std::size_t k = 0; k + 1 < icons.size(); ++k) {
        const auto& id = icons[k]->CharacterAsset()->characterID;
        const auto at = std::find_if(list.begin(), list.end(),
                                     [&](const CharacterAsset& c) { return c.characterID == id; });
        // The successor is taken modulo the twelve entries, so the last character, index 11, must
        // be followed by index 0. Checking pairs leaves open which character the drags end on.
        const auto& next = list[static_cast<std::size_t>((at - list.begin() + 1) % 12)].characterID;
        EXPECT_EQ(icons[k + 1]->CharacterAsset()->characterID, next);
        EXPECT_LT(Icons().ScreenX(*icons[k]), Icons().ScreenX(*icons[k + 1]));
    }
}

TEST_F(Strip, AFlickMovesToTheNeighbourWhateverTheEventRate) {
    OpenWith(3);
    // The cases depend on their order, as each starts from the character the one before it
    // reached: c001, c002, c001, c003, c001. The last two cross the end of the catalogue in both
    // directions.
    struct Case {
        float distance;
        int moves;
        int perFrame;
        const char* then;
    };
    // From c001: left goes on to the next character, right wraps round to the last one.
    const Case cases[] = {
        {-400, 4, 1, "c002"}, {400, 48, 12, "c001"}, {400, 6, 3, "c003"}, {-400, 40, 10, "c001"}};
    for (const Case& c : cases) {
        Flick(c.distance, c.moves, c.perFrame);
        // The selection alone is not enough to wait for: the slide must be over too, so that the
        // next flick starts with the portrait at rest.
        ASSERT_TRUE(app->RunUntil([&] {
            return Selected() == c.then && !Screen().portraitRenderer->Sliding();
        })) << c.distance
            << " in " << c.moves << " moves";
        // A flick on the portrait must carry the strip along, so both have to name the same
        // character.
        EXPECT_EQ(Icons().SelectedIconContent()->CharacterAsset()->characterID, c.then);
        app->RunFor(1.0);
    }
}

TEST_F(Strip, ASlowDragIsNoFlick) {
    OpenWith(3);
    const Vec2 start = app->CentreOf(kFlickArea);
    // The same 400 pixels as the flicks that do change the character, but in 90 steps of about 4.4
    // pixels, so pace is what tells them apart.
    app->Drag(start, start - Vec2{400, 0}, 90);
    // There is no event to wait for when nothing should happen, so a wrongly started change gets
    // half a second to show itself.
    app->RunFor(0.5);
    EXPECT_EQ(Selected(), "c001");
}

}  // namespace
}  // namespace lark::closet::testing
