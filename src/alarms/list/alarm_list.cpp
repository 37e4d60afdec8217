/*
 * Builds the alarm screen's rows from the stored alarms and keeps the voice sets and script
 * bundles those alarms speak with. On creation the list first asks the catalogue for voice sets,
 * then makes one row per stored alarm; when the catalogue is late, a subscription fills the voice
 * sets in afterwards. A row holds its own copy of its alarm: moving the lever writes that copy to
 * the store and reschedules everything, and a click hands it to the shared editor. The registries
 * of voice sets and bundles are shared through the class, so the list being destroyed clears them
 * only while no newer list has taken over.
 */
#include "alarms/list/alarm_list.h"

#include <fmt/format.h>

#include "alarms/editor/alarm_pickers.h"
#include "alarms/editor/alarm_settings.h"
#include "alarms/editor/alarm_voice_selection.h"
#include "alarms/ios/ios_alarm_manager.h"
#include "alarms/ringing/alarm_receiver.h"
#include "alarms/store/alarm_store.h"
#include "content/download/download_manager.h"
#include "content/items/item_catalog.h"
#include "content/s3.h"
#include "foundation/analytics/firebace_data_send.h"
#include "foundation/debug/debug.h"
#include "foundation/navigation/back_button.h"
#include "foundation/navigation/stack_scene_manager.h"
#include "foundation/sound/sound_controller.h"
#include "foundation/widgets/lark_button.h"
#include "platform/scene/runtime.h"
#include "stage/menu/menu_manager.h"
#include "voice/lines/bundle_access.h"
#include "voice/lines/speak_part.h"

namespace lark::alarms {

namespace Store = foundation::SaveData::Alarm;
using foundation::Debug;
using foundation::SE;

// ---- Alarm_Instance

void Alarm_Instance::OnCreate() {
    // The listener holds a `Ref` and tests it, so a lever change that arrives after the row is
    // gone does nothing.
    if (Switch) {
        Ref<Alarm_Instance> self(this);
        Switch->onValueChanged.Subscribe([self] {
            if (self) {
                self->OnLeverChanged();
            }
        });
    }
}

void Alarm_Instance::OnStart() {
    if (Switch) {
        Switch->SetValue(alarmInstance.isActive);
    }
    ShowLever(alarmInstance.isActive);
}

void Alarm_Instance::ShowLever(bool on) {
    if (Switch && Switch->body) {
        Switch->body->colour = on ? blue : transparent;
    }
}

// Writes one digit into each place. The padding gives at least two characters, so `substr` stays
// in range: 7 becomes "07" and fills the places with 0 and 7. A character that is no digit, such
// as the minus of -5, leaves its place blank.
void Alarm_Instance::SetPair(const std::array<Ref<ui::Text>, 2>& places, int value) {
    const std::string text = fmt::format("{:02}", value);
    for (std::size_t i = 0; i < places.size(); ++i) {
        if (places[i]) {
            const auto digit = GetSpriteByChar(text.substr(i, 1));
            places[i]->text = digit ? std::string(1, *digit) : std::string();
        }
    }
}

void Alarm_Instance::SetUp(int h, int m, const std::string& smoozeTime, const std::string& repeat) {
    SetHour(h);
    SetMinute(m);
    if (smooze) {
        smooze->text = smoozeTime;
    }
    if (_repeat) {
        _repeat->text = repeat;
    }
}

void Alarm_Instance::SetHour(int h) {
    SetPair(hour, h);
}
void Alarm_Instance::SetMinute(int m) {
    SetPair(minute, m);
}

std::optional<char> Alarm_Instance::GetSpriteByChar(const std::string& str) {
    if (str.size() == 1 && str[0] >= '0' && str[0] <= '9') {
        return str[0];
    }
    return std::nullopt;
}

// Runs for a change in either direction, but the sound belongs to switching on only. The colour
// changes before the save, so it follows the lever even when storing fails.
void Alarm_Instance::OnLeverChanged() {
    const bool on = Switch && Switch->value;
    if (on) {
        foundation::PlaySoundEffect(SE::MUTE_DISABLE);
    }
    ShowLever(on);
    Save();
}

// The row's copy takes the lever's state before the store is tried, and a failed store is only
// logged. Scheduling comes after the store call and runs whether or not that succeeded.
void Alarm_Instance::Save() {
    AlarmInstance copy = AlarmInstance::CopyOf(alarmInstance);
    copy.isActive = Switch ? Switch->value : copy.isActive;
    alarmInstance = copy;
    if (!Store::Save(copy)) {
        Debug::LogError(fmt::format("Alarm_Instance.Save - the alarm was not stored | ID : {}", copy.ID));
    }
    // Every alarm, not only this one: the soonest ring of all is what must stay registered.
    Alarm_Settings::ScheduleAllAlarms();
}

// Without an editor the click ends after its sound. Otherwise the editor gets the alarm together
// with this row, then the clock and snooze text, and its cancel handler goes onto the back button
// so that going back leaves the editor first.
void Alarm_Instance::OnClick() {
    foundation::PlaySoundEffect(SE::BUTTON_OK);
    Alarm_Settings* editor = alarmSettings.Get();
    if (!editor) {
        return;
    }
    editor->Activate_EditAlarm(alarmInstance, this);
    editor->SetClock(alarmInstance.hour, alarmInstance.minute);
    editor->SetSnoozeText(alarmInstance.snoozeTime);
    foundation::BackButton::Instance().Push(LARK_METHOD(editor, Alarm_Settings, OnClick_Cancel));
    // The alarm stays registered while it is edited: cancelling must leave it ringing.
}

void Alarm_LeverPress::OnPointerClick(ui::PointerEventData&) {
    if (lever) {
        lever->OnClick();
    }
}

// ---- Alarm_AlarmLimitMessage

void Alarm_AlarmLimitMessage::OnCreate() {
    instance_ = Ref<Alarm_AlarmLimitMessage>(this);
}

// ---- Alarm_List

std::string Alarm_List::GetSnoozeFormat(int snoozeValue) {
    // A snooze of 0 stands for no repeat and gets its own text. Any other value, say 5, is shown
    // as an enlarged number followed by the localized minute word.
    if (snoozeValue == 0) {
        return Localizator::NoRepeat();
    }
    return fmt::format("<size=68>{}</size>{}", snoozeValue, Localizator::SnoozeMinute());
}

std::string Alarm_List::GetClockFormat(int hour, int minute) {
    return fmt::format("{:02}:{:02}", hour, minute);
}

// Gives the first default set in the registry's order, or null when none is registered, as before
// the catalogue has arrived. Callers have to allow for null.
std::shared_ptr<content::VoiceSet> Alarm_List::DefaultVoiceSet() {
    for (const auto& [id, set] : LoadedVoiceSetsFromBundles->Entries()) {
        if (set && set->isDefaultItem) {
            return set;
        }
    }
    return nullptr;
}

void Alarm_List::OnCreate() {
    LoadVoiceSets();
    singleton = Ref<Alarm_List>(this);
    alarm_Instances.clear();
    LoadAlarm();
    // Before the catalogue has arrived the rows work on their own; the voice sets follow it.
    if (allVoiceSet.empty()) {
        if (auto* catalog = content::ItemCatalog::Existing()) {
            Ref<Alarm_List> self(this);
            // The emptiness test inside makes later catalogue signals harmless once the sets are
            // in. The sets are loaded before the selection is told, because it would otherwise
            // find nothing new. The kept id lets `OnDestroy` unsubscribe; 0 means there was no
            // subscription.
            catalogSubscription_ = catalog->OnCatalogReady().Subscribe([self] {
                if (self && self->allVoiceSet.empty()) {
                    self->LoadVoiceSets();
                    if (const Ref<Alarm_VoiceSetSelection>& selection = *Alarm_VoiceSetSelection::singleton) {
                        selection->OnVoiceSetsArrived();
                    }
                }
            });
        }
    }
}

// Replaces `allVoiceSet` with the current character's sets; a catalogue without an answer leaves
// it empty. `Getsugaku` sets stay in that list but are neither registered nor given a script. Each
// other set is registered before its script is requested, so it can be found while its lines are
// still on the way.
void Alarm_List::LoadVoiceSets() {
    allVoiceSet = content::ItemCatalog::GetAllItemDataByTypeForCurrentCharacter<content::VoiceSet>().value_or(
        std::vector<std::shared_ptr<content::VoiceSet>>{});
    for (const auto& set : allVoiceSet) {
        if (!set || set->ItemType() == content::ItemMaster::ItemType::Getsugaku) {
            continue;
        }
        LoadedVoiceSetsFromBundles->Add(set->itemID, set);
        LoadAlarmScript(content::AssetBundleManager::GetBundleNameScript(set->bundleName), OnScriptLoaded);
    }
}

void Alarm_List::LoadAlarm() {
    const std::vector<AlarmInstance> alarms = Store::LoadAll();
    // Needed ahead of the loop: with an empty store no row is made, and nothing else here would
    // refresh the notice.
    NoAlarmTextActive();
    for (const AlarmInstance& alarm : alarms) {
        CreateNewAlarm(alarm);
    }
}

// Attaches the lines of a loaded script bundle to their voice set. Every failure past the null
// check is thrown and ends in the one log call below, leaving the set without new lines and the
// bundle out of the registry.
void Alarm_List::OnScriptLoaded(const content::AssetBundle& bundle) {
    if (!bundle) {
        Debug::Log(
            "Alarm_List.LoadAllAlarmScriptBundle - HostAction<AssetBundle> onCompleted - "
            "callback(AssetBundle) is "
            "null");
        return;
    }
    try {
        const auto assets = bundle->FindAll(assets::AssetType::LineList);
        if (assets.empty()) {
            throw std::runtime_error("the bundle holds no line list");
        }
        // The name of the bundle's first line list serves as the item ID that ties the script to
        // its voice set. The search goes through the voice sets of the whole catalogue rather than
        // `allVoiceSet`.
        const std::string itemID = assets.front()->name;
        const auto all = content::ItemCatalog::GetAllItemDataByType<content::VoiceSet>().value_or(
            std::vector<std::shared_ptr<content::VoiceSet>>{});
        std::shared_ptr<content::VoiceSet> set;
        for (const auto& candidate : all) {
            if (candidate && candidate->itemID == itemID) {
                set = candidate;
                break;
            }
        }
        if (!set) {
            throw std::runtime_error("no voice set is named " + itemID);
        }
        voice::BundleAccess* access = voice::Bundles();
        const auto lists =
            access ? access->LineLists(bundle->Name()) : std::vector<std::shared_ptr<voice::KakinFlag>>{};
        if (lists.empty()) {
            throw std::runtime_error("the line list of " + itemID + " does not read");
        }
        set->serifuList = lists.front()->speakParts;
        LoadedVoiceSetsFromBundles->Add(set->itemID, set);
        // Recording the bundle by name is what lets `OnDestroy` find and unload it.
        LoadedAlarmBundles->Add(bundle->Name(), bundle);
    } catch (const std::exception& error) {
        Debug::Log(
            std::string(
                "Alarm_List.LoadAllAlarmScriptBundle - HostAction<AssetBundle> onCompleted - Exception "
                "Message : ") +
            error.what());
    }
}

// Answers null when the template, the parent or the row component is missing, so callers must
// check. The new row goes to the end of `alarm_Instances`; placing it by time is left to
// `SortRows`.
Alarm_Instance* Alarm_List::CreateNewAlarm(const AlarmInstance& alarmInstance, int) {
    if (!alarmInstanceTemplate || !content) {
        return nullptr;
    }
    Ref<SceneObject> made = OwnerRuntime().Instantiate(*alarmInstanceTemplate, content.Get());
    if (!made) {
        return nullptr;
    }
    made->SetName("AlarmRow-" + GetClockFormat(alarmInstance.hour, alarmInstance.minute));
    auto* row = made->GetComponent<Alarm_Instance>();
    if (!row) {
        return nullptr;
    }
    if (row->Switch) {
        row->Switch->SetValue(alarmInstance.isActive);
    }
    row->SetUp(alarmInstance.hour, alarmInstance.minute, GetSnoozeFormat(alarmInstance.snoozeTime),
               Alarm_Repeater::GetRepeatText(alarmInstance));
    row->alarmInstance = alarmInstance;
    row->alarmList = Ref<Alarm_List>(this);
    row->alarmSettings = alarmSettings;
    alarm_Instances.push_back(Ref<Alarm_Instance>(row));
    NoAlarmTextActive();
    return row;
}

// The reference leaves the list before the object is destroyed. The notice counts stored alarms,
// not rows, so the alarm must already be out of the store for the notice to appear after the last
// one.
void Alarm_List::DeleteAlarm(Alarm_Instance& alarm_Instance) {
    std::erase_if(alarm_Instances,
                  [&](const Ref<Alarm_Instance>& row) { return row.Get() == &alarm_Instance; });
    OwnerRuntime().Destroy(alarm_Instance.Object());
    NoAlarmTextActive();
}

void Alarm_List::SortRows() {
    // Dead rows have to go first, since the sort and the loop below dereference every entry. Rows
    // awaiting destruction go too, so they take no sibling index.
    std::erase_if(alarm_Instances,
                  [](const Ref<Alarm_Instance>& row) { return !row || row->DestroyPending(); });
    // Equal times cannot occur, so a plain sort keeps every row in place.
    std::ranges::sort(alarm_Instances, {},
                      [](const Ref<Alarm_Instance>& row) { return row->alarmInstance.GetValue(); });
    for (std::size_t i = 0; i < alarm_Instances.size(); ++i) {
        alarm_Instances[i]->Object().SetSiblingIndex(static_cast<int>(i));
    }
}

void Alarm_List::Activate() {
    if (panel) {
        panel->SetActive(true);
    }
}

void Alarm_List::Deactivate() {
    if (panel) {
        panel->SetActive(false);
    }
}

void Alarm_List::NoAlarmTextActive() {
    if (noAlarmImage) {
        noAlarmImage->SetActive(Store::LoadAll().empty());
    }
}

// For a bundle already loaded, `onCompleted` runs before this function returns; callers must have
// their state ready by then. A name that yields no character ID is still requested, with an empty
// ID.
void Alarm_List::LoadAlarmScript(const std::string& bundleName, BundleCallback onCompleted) {
    std::string characterID;
    if (!content::AssetBundleManager::TryGetCharaterIDFromBundleName(bundleName, characterID)) {
        characterID.clear();
    }
    if (content::AssetBundleManager::IsBundleLoaded(bundleName)) {
        if (onCompleted) {
            onCompleted(content::AssetBundleManager::GetAssetBundle(bundleName));
        }
        return;
    }
    content::AssetBundleManager::LoadAssetBundle(
        bundleName, content::S3::GetScriptData(bundleName, characterID), std::move(onCompleted), false);
}

void Alarm_List::LoadFreeBundle(const std::string& bundleName) {
    // Only a bundle that is cached and also has its key goes through the download manager; if
    // either is lacking, the copy in the streaming assets is loaded.
    if (!content::AssetBundleManager::IsBundleCached(bundleName) ||
        !content::AssetBundleManager::IsKeyExist(bundleName)) {
        content::AssetBundleManager::LoadAssetBundleFromStreamingAsset(bundleName, {});
        return;
    }
    content::DownloadManager::Instance().DownloadAssetBundle(
        content::AssetBundleManager::LoadAssetBundleInfo(bundleName), {}, false, false);
}

// Acts on the return to the front only. The fired alarm is dealt with before the row levers are
// brought up to date.
void Alarm_List::ChangeSwitch(bool pause) {
    if (pause) {
        return;
    }
    IOSAlarmManager::Instance().CheckFireAlarmData();
    IOSAlarmManager::Instance().ChangeSwitchOnAppFocus(alarm_Instances);
}

void Alarm_List::OnClick_AddNewAlarm() {
    foundation::PlaySoundEffect(SE::BUTTON_OK);
    // The same as reaching the maximum: with a limit of 10, nine stored alarms still open the
    // editor and ten show the limit message.
    if (Store::GetAlarmNumber() > static_cast<int>(Store::MAX_ALARM_NUMBER) - 1) {
        if (alarmLimitMessage) {
            alarmLimitMessage->Open();
        }
        return;
    }
    if (Alarm_Settings* editor = alarmSettings.Get()) {
        foundation::BackButton::Instance().Push(LARK_METHOD(editor, Alarm_Settings, OnClick_Cancel));
        editor->Activate();
    }
}

void Alarm_List::OnClick_BackButton() {
    foundation::PlaySoundEffect(SE::BUTTON_BACK);
    foundation::StackSceneManager::BackScene();
    auto& back = foundation::BackButton::Instance();
    back.PoppinParty(
        MakeStatic<stage::MenuManager>([] { stage::MenuManager::GoBackToHomeScene(); }, "GoBackToHomeScene"));
    back.PoppinParty(LARK_METHOD(this, Alarm_List, OnClick_BackButton));
}

void Alarm_List::OnClickCharacterSelection() {
    foundation::FirebaseData_ContentChangeData::Instance().SceneName_Before =
        foundation::FirebaseData_ContentChangeData::BEFORE_AlARM;
}

void Alarm_List::OnDestroy() {
    if (catalogSubscription_ != 0) {
        if (auto* catalog = content::ItemCatalog::Existing()) {
            catalog->OnCatalogReady().Unsubscribe(catalogSubscription_);
        }
    }
    // A screen built again (after a character switch) already fills the registries anew.
    if (singleton.Get().Get() != this && singleton.Get()) {
        // Another live list owns the registries now; clearing them here would take away what it
        // has just loaded.
        return;
    }
    // A ring that ends the screen may be about to say lines of these very bundles: they stay.
    const bool ringing = LarkAlarmReceiver::alarmReceived;
    for (const auto& [name, bundle] : LoadedAlarmBundles->Entries()) {
        if (!ringing && content::AssetBundleManager::IsBundleLoaded(name)) {
            content::AssetBundleManager::Unload(name, true, false);
        }
    }
    // The registries are emptied even during a ring; the bundles themselves then stay loaded and
    // merely lose their entry here.
    LoadedAlarmBundles->Clear();
    LoadedVoiceSetsFromBundles->Clear();
    singleton = Ref<Alarm_List>();
}

}  // namespace lark::alarms
