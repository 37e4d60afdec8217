/*
 * Keeps the menu's badges in step with stored data. Each check reads its own source afresh, sets
 * its own badge and then recomputes the menu badge from the badges themselves, so no separate
 * state has to be kept. OnStart runs all the checks once, and after that the events subscribed in
 * OnCreate run the one they concern until OnDestroy unsubscribes them.
 */
#include "stage/menu/home_exclamation_mark.h"

#include <algorithm>

#include "content/characters/character_asset.h"
#include "content/items/item_catalog.h"
#include "foundation/save_data/user_settings.h"
#include "settings/news/news_contents_list.h"
#include "settings/news/notice_header.h"

namespace lark::stage {
namespace {

bool Shown(const Ref<SceneObject>& badge) {
    // Asks for the badge's own flag, not its visibility, so a badge inside a closed menu still
    // counts towards the menu badge.
    return badge && badge->ActiveSelf();
}

void SetShown(const Ref<SceneObject>& badge, bool shown) {
    if (badge) {
        badge->SetActive(shown);
    }
}

template <class F>
auto Guarded(Ref<Home_ExclamationMark> self, F check) {
    // The handler holds a Ref and tests it at each call, so an event that arrives after the
    // component is gone does nothing.
    return [self, check] {
        if (self) {
            ((*self).*check)();
        }
    };
}

}  // namespace

void Home_ExclamationMark::OnCreate() {
    Ref<Home_ExclamationMark> self(this);
    catalogReady = content::ItemCatalog::singleton().OnCatalogReady().Subscribe(
        Guarded(self, &Home_ExclamationMark::ItemCheck));
    newsSaved = settings::NewsContentsList::OnNewsContentListJsonSaved->Subscribe(
        Guarded(self, &Home_ExclamationMark::NewsCheck));
    // This event carries the opened news; the wrapper drops it, because NewsCheck reads the whole
    // stored index again.
    newsOpened = settings::NoticeHeader::OnHeaderClicked->Subscribe(
        [check = Guarded(self, &Home_ExclamationMark::NewsCheck)](const settings::NewsContents&) {
            check();
        });
    charactersSaved = content::CharacterAssetList::OnCharacterAssetListJsonSaved().Subscribe(
        Guarded(self, &Home_ExclamationMark::CharacterCheck));
}

void Home_ExclamationMark::OnDestroy() {
    // The catalogue may no longer exist at this point, in which case there is nothing to
    // unsubscribe from.
    if (content::ItemCatalog* catalog = content::ItemCatalog::Existing()) {
        catalog->OnCatalogReady().Unsubscribe(catalogReady);
    }
    settings::NewsContentsList::OnNewsContentListJsonSaved->Unsubscribe(newsSaved);
    settings::NoticeHeader::OnHeaderClicked->Unsubscribe(newsOpened);
    content::CharacterAssetList::OnCharacterAssetListJsonSaved().Unsubscribe(charactersSaved);
}

void Home_ExclamationMark::OnStart() {
    SetShown(menu, false);
    SetShown(item, false);
    // NewsCheck leaves its badge alone when no index can be read, so the badge needs this hidden
    // starting state.
    SetShown(news, false);
    ItemCheck();
    NewsCheck();
    CharacterCheck();
}

void Home_ExclamationMark::ItemCheck() {
    const auto items = content::ItemCatalog::GetAllItemData();
    SetShown(item, std::any_of(items.begin(), items.end(),
                               [](const auto& entry) { return entry && entry->IsNew(); }));
    ShowMenuBadge();
}

void Home_ExclamationMark::NewsCheck() {
    const auto text = settings::NewsContentsList::LoadNewsContentListJson();
    if (text) {
        if (const auto index = settings::NewsContentsList::Parse(*text)) {
            // A missing or unreadable index skips this line and the badge keeps its last state.
            SetShown(news, !index->GetUnReadList().empty());
        }
    }
    ShowMenuBadge();
}

void Home_ExclamationMark::CharacterCheck() {
    const content::CharacterAssetList list = content::CharacterAssetList::Load();
    SetShown(charaSelect,
             std::any_of(list.CharacterList.begin(), list.CharacterList.end(), [](const auto& character) {
                 return foundation::SaveData::IsNeverSelectedCharacter(character.characterID,
                                                                       character.isNew);
             }));
    ShowMenuBadge();
}

void Home_ExclamationMark::ShowMenuBadge() {
    SetShown(menu, Shown(item) || Shown(news) || Shown(charaSelect));
}

}  // namespace lark::stage
