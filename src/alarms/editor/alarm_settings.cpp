/*
 * Runs the alarm editor, from opening it on a new or stored alarm to saving, deleting or
 * cancelling. While it is open, choices live in the wheels, the pickers and keyValueSlots; saving
 * gathers them into a record, writes the store, updates the list and reschedules.
 * alarmInstance_temp and instanceReference hold the alarm being edited and its row, and must be
 * set or cleared before the slots and days are refreshed. Methods count voice slots from 1, while
 * the arrays behind them count from 0.
 */
#include "alarms/editor/alarm_settings.h"

#include <fmt/format.h>

#include "alarms/editor/alarm_pickers.h"
#include "alarms/editor/alarm_voice_selection.h"
#include "alarms/list/alarm_list.h"
#include "alarms/permission/overlays_permission_dialog.h"
#include "alarms/scheduling/alarm_info.h"
#include "alarms/store/alarm_store.h"
#include "content/items/item_catalog.h"
#include "content/s3.h"
#include "foundation/debug/debug.h"
#include "foundation/localization/localization_main.h"
#include "foundation/navigation/back_button.h"
#include "foundation/sound/sound_controller.h"
#include "foundation/widgets/number_scroller.h"
#include "platform/device/clock.h"
#include "platform/device/time_zone.h"
#include "platform/scene/runtime.h"

namespace lark::alarms {

namespace Store = foundation::SaveData::Alarm;
using foundation::Debug;
using foundation::SE;

namespace {

constexpr const char* kTitleKey = "alarm.editor.number";
constexpr const char* kNoVoiceSetKey = "alarm.editor.voiceDefault";
constexpr const char* kSlotSeparator = "・";

// serifuIndex counts from 0 and the label from 1: set name "A" with index 0 gives "A・1".
std::string LineLabel(const std::string& setName, int serifuIndex) {
    return fmt::format("{}{}{}", setName, kSlotSeparator, serifuIndex + 1);
}

}  // namespace

// ---- Localizator

void Localizator::OnCreate() {
    // The first instance stays. A second one destroys its own object and returns before it can
    // replace instance_.
    if (instance_.Get()) {
        Debug::LogError("Localizator seems to be instantiated twice");
        OwnerRuntime().Destroy(Object());
        return;
    }
    instance_ = Ref<Localizator>(this);
}

void Localizator::OnDestroy() {
    // The test keeps a rejected duplicate from clearing the reference to the live instance.
    if (instance_.Get().Get() == this) {
        instance_ = Ref<Localizator>();
    }
}

std::string Localizator::Text(const std::string& key) {
    return foundation::LocalizationMain::GetValuesFromLanguage(
        key, foundation::LocalizationMain::CurrentLanguage());
}

namespace {
// Supplies the localisation keys from the live component, or from a default-constructed one while
// none exists, so the static text methods work without a Localizator in the scene.
const Localizator& Keys() {
    static const Localizator defaults;
    const Localizator* live = Localizator::Instance();
    return live ? *live : defaults;
}
}  // namespace

std::string Localizator::NoRepeat() {
    return Text(Keys().alarmInstanceRepeatNO);
}
std::string Localizator::RepeatDay(int dayOfWeek) {
    return Text(Keys().alarmInstanceRepeatDays.at(dayOfWeek));
}
std::string Localizator::SnoozeMinute() {
    return Text(Keys().alarmInstanceSnoozeMinute);
}
std::string Localizator::SnoozeRepeat() {
    return Text(Keys().alarmInstanceSnoozeRepeat);
}
std::string Localizator::GetMessengerButtonYes() {
    return Text(Keys().messageButtonYes);
}
std::string Localizator::GetMessangerButtonNo() {
    return Text(Keys().messageButtonNo);
}
std::string Localizator::GetMessangerButtonClose() {
    return Text(Keys().messageButtonClose);
}

// ---- Alarm_Settings: opening and closing

void Alarm_Settings::OnCreate() {
    // The newest editor takes over the singleton, so OnDestroy clears it only if it still points
    // to the one being destroyed.
    singleton = Ref<Alarm_Settings>(this);
    SetSnoozeText(0);
    if (snoozeInput) {
        Ref<Alarm_Settings> self(this);
        snoozeInput->onClickOK.Subscribe([self] {
            if (self) {
                self->SetSnoozeText_FromAlarmInput();
            }
        });
    }
}

void Alarm_Settings::OnDestroy() {
    if (singleton.Get().Get() == this) {
        singleton = Ref<Alarm_Settings>();
    }
}

bool Alarm_Settings::IsOpen() const {
    return panel && panel->ActiveSelf();
}

// number counts from 0, so an alarm with ID 2 is shown as 3. The localised text is itself the
// format pattern, known only at run time; an empty text falls back to the bare number.
std::string Alarm_Settings::TitleFor(int number) {
    const std::string text = Localizator::Text(kTitleKey);
    return fmt::format(fmt::runtime(text.empty() ? std::string("{0}") : text), number + 1);
}

void Alarm_Settings::ShowTitle(int number) {
    if (headerTitle) {
        headerTitle->text = TitleFor(number);
    }
}

void Alarm_Settings::Activate() {
    if (alarmList) {
        alarmList->Deactivate();
    }
    if (panel) {
        panel->SetActive(true);
    }
    if (deleteButton) {
        deleteButton->SetActive(false);
    }
    // A new alarm starts at the current local time.
    const auto& device = OwnerRuntime().Device();
    const DateTime now = device.timeZone->ToLocal(device.clock->Now());
    SetClock(now.hour, now.minute);
    isEditingAlarm = false;
    // Must come before the slots and days are refreshed. ActiveAlarmSlot would otherwise show the
    // voices of the alarm edited before, and ResetTemporaryDayValue would write into its copy.
    alarmInstance_temp.reset();
    instanceReference = Ref<Alarm_Instance>();
    RefreshAlarmSlot();
    if (snoozeInput) {
        snoozeInput->SetValue(0);
    }
    SetSnoozeText(0);
    ShowTitle(Store::GetAlarmNumber());
    SetAlarmSoundTextAsDefaultValue();
    if (repeatTxt) {
        repeatTxt->text = Localizator::NoRepeat();
    }
    if (alarmRepeater) {
        alarmRepeater->ResetTemporaryDayValue();
    }
}

void Alarm_Settings::Activate_EditAlarm(const AlarmInstance& record, Alarm_Instance* row) {
    if (alarmList) {
        alarmList->Deactivate();
    }
    if (panel) {
        panel->SetActive(true);
    }
    if (deleteButton) {
        deleteButton->SetActive(true);
    }
    isEditingAlarm = true;
    // The copy must be in place before RefreshAlarmSlot, which reads slots 3 to 5 from it, and
    // before the repeater's SetValue, which writes the days back into it. The stored record stays
    // unchanged until saving.
    alarmInstance_temp = AlarmInstance::CopyOf(record);
    instanceReference = Ref<Alarm_Instance>(row);
    ShowTitle(record.ID);
    SetClock(record.hour, record.minute);
    if (snoozeInput) {
        snoozeInput->SetValue(record.snoozeTime);
    }
    RefreshAlarmSlot();
    GetAlarmSoundText(record);
    if (repeatTxt) {
        repeatTxt->text = Alarm_Repeater::GetRepeatText(record);
    }
    if (alarmRepeater) {
        alarmRepeater->SetValue(record);
    }
}

// Swaps the editor for the list but leaves the editing state alone. CloseAfterChange clears that
// state, and both ways of opening the editor overwrite it.
void Alarm_Settings::Deactivate() {
    if (alarmList) {
        alarmList->Activate();
    }
    if (panel) {
        panel->SetActive(false);
    }
}

void Alarm_Settings::SetClock(int hour, int minute) {
    if (scrollerHours) {
        scrollerHours->SetValue(hour);
    }
    if (scrollerMinutes) {
        scrollerMinutes->SetValue(minute);
    }
}

// ---- Voice slots

void Alarm_Settings::SetSlot(int slot, VoiceSlot value, const std::string& label) {
    // slot counts from 1. An out-of-range slot makes at() throw before the value or its label
    // changes.
    keyValueSlots.at(slot - 1) = std::move(value);
    if (alarmTxt.at(slot - 1)) {
        alarmTxt[slot - 1]->text = label;
    }
}

// Tries the loaded set with this ID first, then the default set, then a localised placeholder.
// When an ID is not found, the label names the default set's first line whatever the index: index
// 2 gives "A・1" if the default set is called "A".
std::string Alarm_Settings::GetVoiceSoundName(const std::string& itemID, int index) {
    if (!itemID.empty()) {
        if (const auto* set = Alarm_List::LoadedVoiceSetsFromBundles->Find(itemID); set && *set) {
            return LineLabel((*set)->ItemName(), index);
        }
    }
    if (const auto fallback = Alarm_List::DefaultVoiceSet()) {
        return LineLabel(fallback->ItemName(), 0);
    }
    // Before the catalogue has arrived no set has a name yet.
    return LineLabel(Localizator::Text(kNoVoiceSetKey), itemID.empty() ? index : 0);
}

void Alarm_Settings::SetAlarmSoundTextAsDefaultValue() {
    const auto fallback = Alarm_List::DefaultVoiceSet();
    const std::string id = fallback ? fallback->itemID : std::string();
    for (int slot = 1; slot <= AlarmInstance::kSlotCount; ++slot) {
        SetSlot(slot, {id, slot - 1},
                fallback ? LineLabel(fallback->ItemName(), slot - 1) : GetVoiceSoundName({}, slot - 1));
    }
}

void Alarm_Settings::GetAlarmSoundText(const AlarmInstance& alarm) {
    for (int slot = 1; slot <= AlarmInstance::kSlotCount; ++slot) {
        const std::string& id = alarm.SlotItemId(slot);
        const int index = alarm.SlotSerifuIndex(slot);
        // The stored ID is kept even when the label falls back to the default set's name, so
        // saving an untouched slot does not swap its voice set.
        SetSlot(slot, {id, index}, GetVoiceSoundName(id, index));
    }
}

void Alarm_Settings::SetAlarmSoundText(AlarmInstance& alarm) const {
    for (int slot = 1; slot <= AlarmInstance::kSlotCount; ++slot) {
        alarm.SlotItemId(slot) = keyValueSlots[slot - 1].first;
        alarm.SlotSerifuIndex(slot) = keyValueSlots[slot - 1].second;
    }
}

// Completes slots that were given no ID because the editor opened before a default set was
// available. The line index stays as chosen, and if there is still no default set nothing changes.
void Alarm_Settings::FillEmptySlots() {
    const auto fallback = Alarm_List::DefaultVoiceSet();
    if (!fallback) {
        return;
    }
    for (auto& [id, index] : keyValueSlots) {
        if (id.empty()) {
            id = fallback->itemID;
        }
    }
}

void Alarm_Settings::RefreshAlarmSlot() {
    for (int k = 0; k < 3; ++k) {
        // The three-element arrays cover slots 3 to 5, so k = 0 is slot 3. The handler captures
        // the slot number by value, since the loop variable is gone when a tap arrives.
        const int slot = k + 3;
        Ref<Alarm_Settings> self(this);
        onClickAlarmSlot[k] = [self, slot] {
            if (self) {
                self->OpenVoiceSelection(slot);
            }
        };
        if (alarmCheckImg[k]) {
            alarmCheckImg[k]->Object().SetActive(true);
        }
        ActiveAlarmSlot(slot);
    }
}

void Alarm_Settings::ActiveAlarmSlot(int slot) {
    // slot must be 3 to 5. Slot 4 uses image 1 but text 3, because alarmTxt covers the first two
    // slots as well.
    const int k = slot - 3;
    if (!alarmInstance_temp) {
        if (alarmImg[k]) {
            alarmImg[k]->tint = kWhite;
        }
        if (alarmTxt[slot - 1]) {
            alarmTxt[slot - 1]->text = GetVoiceSoundName({}, 0);
        }
        return;
    }
    const int index = alarmInstance_temp->SlotSerifuIndex(slot);
    // An index of -1 counts as unreadable: the error is logged and the slot's image and label stay
    // as they were.
    if (index == -1) {
        Debug::LogError("Failed to get serifuIndex from save file.");
        return;
    }
    if (alarmImg[k]) {
        alarmImg[k]->tint = kWhite;
    }
    if (alarmTxt[slot - 1]) {
        alarmTxt[slot - 1]->text = GetVoiceSoundName(alarmInstance_temp->SlotItemId(slot), index);
    }
}

void Alarm_Settings::OpenVoiceSelection(int slot) {
    if (alarm_VoiceSetSelection) {
        alarm_VoiceSetSelection->OpenPanel_VoiceSetSelection(slot);
    }
}

void Alarm_Settings::OnClick_Alarm1() {
    foundation::PlaySoundEffect(SE::BUTTON_OK);
    OpenVoiceSelection(1);
}
void Alarm_Settings::OnClick_Alarm2() {
    foundation::PlaySoundEffect(SE::BUTTON_OK);
    OpenVoiceSelection(2);
}
void Alarm_Settings::OnClick_Alarm3() {
    foundation::PlaySoundEffect(SE::BUTTON_OK);
    // Slots 3 to 5 go through the handlers that RefreshAlarmSlot installs, so before the editor
    // has first been opened a tap plays the sound and nothing more.
    if (onClickAlarmSlot[0]) {
        onClickAlarmSlot[0]();
    }
}
void Alarm_Settings::OnClick_Alarm4() {
    foundation::PlaySoundEffect(SE::BUTTON_OK);
    if (onClickAlarmSlot[1]) {
        onClickAlarmSlot[1]();
    }
}
void Alarm_Settings::OnClick_Alarm5() {
    foundation::PlaySoundEffect(SE::BUTTON_OK);
    if (onClickAlarmSlot[2]) {
        onClickAlarmSlot[2]();
    }
}

void Alarm_Settings::SetKeyValueSlot() {
    // Commits the choice held in selectedVoiceSlotIndex, selectedVoiceSetID and serifuIndex. The
    // slot index counts from 0 here, hence the + 1 for SetSlot, and one outside the slots leaves
    // everything unchanged.
    const int slotIndex = selectedVoiceSlotIndex;
    if (slotIndex < 0 || slotIndex >= AlarmInstance::kSlotCount) {
        return;
    }
    const std::string id = selectedVoiceSetID;
    const auto* set = Alarm_List::LoadedVoiceSetsFromBundles->Find(id);
    // A set that is not loaded is still stored by its ID; its label just uses the placeholder
    // name.
    const std::string name = set && *set ? (*set)->ItemName() : Localizator::Text(kNoVoiceSetKey);
    SetSlot(slotIndex + 1, {id, serifuIndex}, LineLabel(name, serifuIndex));
}

// ---- Snooze

int Alarm_Settings::SnoozeMinutes() const {
    // A missing picker counts as 0, which means no snooze.
    return snoozeInput ? snoozeInput->snoozeTime : 0;
}

std::array<bool, 7> Alarm_Settings::RepeatDays() const {
    return alarmRepeater ? alarmRepeater->Days() : std::array<bool, 7>{};
}

void Alarm_Settings::OnClick_Smooze() {
    foundation::PlaySoundEffect(SE::BUTTON_OK);
    if (snoozeInput) {
        snoozeInput->Activate();
        // While the wheel is shown, the back button acts as its Cancel.
        foundation::BackButton::Instance().Push(
            LARK_METHOD(snoozeInput.Get(), Alarm_SnoozeInput, OnClick_Cancel));
    }
}

void Alarm_Settings::SetSnoozeText(int snoozeTime) {
    if (!snoozeTxt) {
        return;
    }
    if (snoozeTime == 0) {
        snoozeTxt->text = Localizator::NoRepeat();
        return;
    }
    std::string text = Localizator::SnoozeRepeat();
    // The Japanese text is a suffix to the number, while other languages mark the number's place
    // with "[x]".
    if (foundation::LocalizationMain::CurrentLanguage() == foundation::LanguageType::Japanese) {
        snoozeTxt->text = std::to_string(snoozeTime) + text;
        return;
    }
    const std::string number = std::to_string(snoozeTime);
    // Replaces each "[x]" and resumes the search behind the inserted digits. For 10 minutes, "[x]
    // min" becomes "10 min" and the next search starts at position 2.
    for (auto at = text.find("[x]"); at != std::string::npos; at = text.find("[x]", at + number.size())) {
        text.replace(at, 3, number);
    }
    snoozeTxt->text = text;
}

void Alarm_Settings::SetSnoozeText_FromAlarmInput() {
    SetSnoozeText(SnoozeMinutes());
}

// ---- Saving, deleting, cancelling

AlarmInstance Alarm_Settings::GetCurrentAlarmInstance() const {
    const auto days = RepeatDays();
    AlarmInstance alarm(scrollerHours ? scrollerHours->value() : 0,
                        scrollerMinutes ? scrollerMinutes->value() : 0, SnoozeMinutes(), true, days[0],
                        days[1], days[2], days[3], days[4], days[5], days[6]);
    // The existing ID is used only while both the edited copy and its list row are there;
    // otherwise the alarm counts as new and takes the store's alarm number.
    alarm.ID = instanceReference && alarmInstance_temp ? alarmInstance_temp->ID : Store::GetAlarmNumber();
    SetAlarmSoundText(alarm);
    return alarm;
}

void Alarm_Settings::OnClick_Save() {
    Ref<Alarm_Settings> self(this);
    auto save = [self] {
        if (self) {
            self->SaveAlarm();
        }
    };
    // The same callback is passed for both arguments, so whichever one the dialog calls, the alarm
    // is saved. It tests its Ref because the editor may be gone by then.
    OverlaysPermissionDialog::RequestPermissionIfNotAvailable(save, save);
}

void Alarm_Settings::SaveAlarm() {
    const int hour = scrollerHours ? scrollerHours->value() : 0;
    const int minute = scrollerMinutes ? scrollerMinutes->value() : 0;
    // Must run before a record is built, since both EditAlarm and AddNewAlarm copy their voices
    // from keyValueSlots.
    FillEmptySlots();
    if (isEditingAlarm && alarmInstance_temp) {
        // The edited alarm's ID goes along with the time, while a new alarm, which has no record
        // yet, passes -1. On a clash the method returns before anything is stored, with the editor
        // still open and its state intact, so another time can be chosen.
        if (Store::CheckHourMinuteEquality(hour, minute, alarmInstance_temp->ID)) {
            if (sameAlarmExistError) {
                if (sameAlarmExistError->header) {
                    sameAlarmExistError->header->text = TitleFor(alarmInstance_temp->ID);
                }
                sameAlarmExistError->Activate();
            }
            return;
        }
        EditAlarm();
        foundation::PlaySoundEffect(SE::BUTTON_OK);
    } else {
        if (Store::CheckHourMinuteEquality(hour, minute, -1)) {
            if (sameAlarmExistError) {
                if (sameAlarmExistError->header) {
                    sameAlarmExistError->header->text = TitleFor(Store::GetAlarmNumber());
                }
                sameAlarmExistError->Activate();
            }
            return;
        }
        foundation::PlaySoundEffect(SE::BUTTON_OK);
        AddNewAlarm(true);
    }
    // Every alarm: the one saved may have been the soonest, or be later than another.
    ScheduleAllAlarms();
    CloseAfterChange();
}

// Has to be the last step of saving or deleting, because it drops the copy and the row reference
// that those steps read.
void Alarm_Settings::CloseAfterChange() {
    isEditingAlarm = false;
    alarmInstance_temp.reset();
    instanceReference = Ref<Alarm_Instance>();
    Deactivate();
    foundation::BackButton::Instance().PoppinParty(LARK_METHOD(this, Alarm_Settings, OnClick_Cancel));
}

// Needs alarmInstance_temp, which SaveAlarm checks first. If the time is unchanged, the record is
// rewritten under its old ID and its row redrawn in place. If the time changed, say from 7:30 to
// 8:00, the alarm is deleted and added again with an ID from GetFreeSlotID, and the list is sorted
// anew.
void Alarm_Settings::EditAlarm() {
    // This is a reference into alarmInstance_temp, so the copy must not be reset until AddNewAlarm
    // has been given its isActive.
    const AlarmInstance& copy = *alarmInstance_temp;
    const int hour = scrollerHours ? scrollerHours->value() : 0;
    const int minute = scrollerMinutes ? scrollerMinutes->value() : 0;
    if (hour == copy.hour && minute == copy.minute) {
        const auto days = RepeatDays();
        // The on/off state comes from the stored alarm, as the editor has no control for it here.
        AlarmInstance record(hour, minute, SnoozeMinutes(), copy.isActive, days[0], days[1], days[2], days[3],
                             days[4], days[5], days[6]);
        record.ID = copy.ID;
        SetAlarmSoundText(record);
        record.wasSnoozed = false;
        if (!Store::Save(record)) {
            Debug::LogError("Alarm_Settings.EditAlarm : Failed to save alarm.");
        }
        if (Alarm_Instance* row = instanceReference.Get()) {
            row->alarmInstance = record;
            row->SetUp(hour, minute, Alarm_List::GetSnoozeFormat(SnoozeMinutes()),
                       Alarm_Repeater::GetRepeatText(record));
        }
        return;
    }
    if (!Store::Delete(copy)) {
        // The exception also leaves SaveAlarm, so no replacement is added, nothing is rescheduled
        // and the editor stays open.
        throw std::runtime_error(fmt::format("Failed to delete alarm. Alarm ID : {}", copy.ID));
    }
    Alarm_Info::Delete(copy.ID);
    if (Alarm_Instance* row = instanceReference.Get(); row && alarmList) {
        alarmList->DeleteAlarm(*row);
    }
    // Passing on isActive keeps a switched-off alarm off when its time is moved.
    AddNewAlarm(copy.isActive);
}

void Alarm_Settings::AddNewAlarm(bool isActive) {
    const auto days = RepeatDays();
    const int snooze = SnoozeMinutes();
    AlarmInstance record(scrollerHours ? scrollerHours->value() : 0,
                         scrollerMinutes ? scrollerMinutes->value() : 0, snooze, isActive, days[0], days[1],
                         days[2], days[3], days[4], days[5], days[6]);
    SetAlarmSoundText(record);
    record.ID = Store::GetFreeSlotID();
    // Without a snooze the flag starts out true: 0 minutes gives true, 10 minutes gives false.
    record.wasSnoozed = snooze <= 0;
    Debug::Log(fmt::format("{} | {}", record.alarmVoiceSlot1_itemID, record.alarmVoiceSlot1_serifuIndex));
    // A negative ID means the store had no free slot, and Save is then not tried. The row is
    // created further down, once the record has been stored, so a failed save adds nothing to the
    // list.
    if (record.ID < 0 || !Store::Save(record)) {
        Debug::LogError("Failed to create new alarm.");
        return;
    }
    if (alarmList) {
        alarmList->CreateNewAlarm(record);
        alarmList->SortRows();
    }
}

void Alarm_Settings::OnClick_DeleteSelectedAlarmInstance() {
    foundation::PlaySoundEffect(SE::BUTTON_BACK);
    if (!alarmInstance_temp) {
        return;
    }
    // The alarm's info and record go before rescheduling, so that the schedule is rebuilt without
    // them. The copy itself is needed until CloseAfterChange resets it.
    const int id = alarmInstance_temp->ID;
    Alarm_Info::Delete(id);
    Store::Delete(*alarmInstance_temp);
    ScheduleAllAlarms();
    if (Alarm_Instance* row = instanceReference.Get(); row && alarmList) {
        alarmList->DeleteAlarm(*row);
    }
    CloseAfterChange();
}

// Nothing is written to the store, so the choices made in the editor are lost when it is next
// opened.
void Alarm_Settings::OnClick_Cancel() {
    foundation::PlaySoundEffect(SE::BUTTON_BACK);
    Deactivate();
    // Nothing changed, but rings may have come and gone while the editor was open.
    ScheduleAllAlarms();
    foundation::BackButton::Instance().PoppinParty(LARK_METHOD(this, Alarm_Settings, OnClick_Cancel));
}

// ---- Counts and the bundle routine

int Alarm_Settings::GetAlarmCount(const AlarmInstance& alarm) {
    // Multiplies days by voice slots, and doubles the result for a snooze. An alarm without repeat
    // days counts as one day. Three days with five item IDs and a snooze give 3 * 5 * 2 = 30; no
    // days and no snooze give 1 * 5 * 1 = 5.
    const int days = static_cast<int>(alarm.GetRepeatDayOfWeeks().size());
    const int slots = static_cast<int>(alarm.GetItemIDs().size());
    return std::max(1, days) * slots * (alarm.snoozeTime > 0 ? 2 : 1);
}

int Alarm_Settings::GetSettingAlarmCount() const {
    // Counts the alarm as it stands in the editor, before it is saved.
    AlarmInstance alarm = GetCurrentAlarmInstance();
    return GetAlarmCount(alarm);
}

// Leaving out the edited alarm's ID lets this total be added to GetSettingAlarmCount without
// counting that alarm twice.
int Alarm_Settings::GetSaveDataAlarmCount(int ignoreId) {
    int total = 0;
    for (const AlarmInstance& alarm : Store::LoadAll()) {
        if (alarm.ID != ignoreId) {
            total += GetAlarmCount(alarm);
        }
    }
    return total;
}

// Loads the voice bundles of the chosen sets side by side, waits frame by frame until each load
// has reported back, then closes the editor.
Routine Alarm_Settings::RegisterAllAlarmRoutine() {
    std::vector<std::shared_ptr<content::VoiceSet>> sets;
    for (const auto& [id, index] : keyValueSlots) {
        auto set = std::dynamic_pointer_cast<content::VoiceSet>(content::ItemCatalog::GetItemData(id));
        // Slots often share a set, so each itemID is kept once and its bundle is requested once.
        // IDs that are not voice sets are passed over.
        if (set && std::ranges::none_of(sets, [&](const auto& s) { return s->itemID == set->itemID; })) {
            sets.push_back(set);
        }
    }
    // The callbacks share ownership of the counter, so it stays valid for them even if the routine
    // ends before they run.
    auto remaining = std::make_shared<int>(0);
    for (const auto& set : sets) {
        if (content::AssetBundleManager::IsBundleLoaded(set->bundleName)) {
            continue;
        }
        // Counted before the load starts, so a callback that runs at once still leaves the count
        // right.
        ++*remaining;
        const std::string name = set->bundleName;
        content::AssetBundleManager::LoadAssetBundle(
            name,
            content::S3::GetVoiceData(name, content::AssetBundleManager::GetCharaterIDFromBundleName(name)),
            [remaining, name](content::AssetBundle bundle) {
                // A failed load counts down too; otherwise the wait below would never end.
                --*remaining;
                if (bundle) {
                    Alarm_List::LoadedAlarmBundles->Add(name, bundle);
                } else {
                    Debug::Log("Alarm_Settings.RegisterAllAlarmRoutine - Failed to load bundle");
                }
            });
    }
    while (*remaining > 0) {
        co_await NextFrame();
    }
    Deactivate();
}

// ---- Error panels

void Alarm_ErrorSameAlarmExist::Activate() {
    // Deactivate is registered for the back button and removes itself again, so the back button
    // and the panel's own button close it the same way.
    foundation::BackButton::Instance().Push(LARK_METHOD(this, Alarm_ErrorSameAlarmExist, Deactivate));
    foundation::PlaySoundEffect(SE::ERROR);
    if (messageObject) {
        messageObject->SetActive(true);
    }
}

void Alarm_ErrorSameAlarmExist::Deactivate() {
    foundation::BackButton::Instance().PoppinParty(LARK_METHOD(this, Alarm_ErrorSameAlarmExist, Deactivate));
    if (messageObject) {
        messageObject->SetActive(false);
    }
}

void Alarm_ErrorSameAlarmExist::OnClick_BackButton() {
    foundation::PlaySoundEffect(SE::BUTTON_BACK);
    Deactivate();
}

bool Alarm_ErrorSameAlarmExist::IsShown() const {
    return messageObject && messageObject->ActiveSelf();
}

// This panel registers nothing with the back button; it closes through Deactivate, which its own
// button calls.
void Alarm_ErrorOverAlarmExist::Activate() {
    foundation::PlaySoundEffect(SE::ERROR);
    if (messageObject) {
        messageObject->SetActive(true);
    }
}

void Alarm_ErrorOverAlarmExist::Deactivate() {
    if (messageObject) {
        messageObject->SetActive(false);
    }
}

void Alarm_ErrorOverAlarmExist::OnClick_BackButton() {
    foundation::PlaySoundEffect(SE::BUTTON_BACK);
    Deactivate();
}

}  // namespace lark::alarms
