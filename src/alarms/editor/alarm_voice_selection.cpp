/*
 * Runs a two-step picker: a scrolling list of voice sets, then the lines of the clicked set,
 * ending with the chosen line in the editor's current slot. A row's click reaches the panel
 * through an event, while the slot, set id and line index travel to the editor through static
 * fields of Alarm_Settings. Both kinds of row share one scroll area, so the rows of one step must
 * be destroyed before the other step's are made. Both steps also push a back handler that has to
 * be matched on the way out, by going back or by selecting a line. The end of the code is separate
 * from the panel and loads the bundles that stored alarms refer to.
 */
#include "alarms/editor/alarm_voice_selection.h"

#include <fmt/format.h>

#include <algorithm>

#include "alarms/editor/alarm_settings.h"
#include "alarms/list/alarm_list.h"
#include "alarms/store/alarm_store.h"
#include "content/dialogs/download_dialogs.h"
#include "content/download/download_manager.h"
#include "content/s3.h"
#include "foundation/debug/debug.h"
#include "foundation/localization/localization_main.h"
#include "foundation/navigation/back_button.h"
#include "foundation/save_data/reachability.h"
#include "foundation/sound/sound_controller.h"
#include "platform/scene/runtime.h"
#include "voice/lines/bundle_access.h"
#include "voice/lines/speak_part.h"
#include "voice/lines/use_description_set.h"
#include "voice/playback/speak_part_player.h"

namespace lark::alarms {

using content::AssetBundleManager;
using foundation::Debug;
using foundation::SE;

namespace {

// A preview reloads a line's script bundle at most this often before giving up.
constexpr int kMaxPreviewReloads = 1;

// The character id is taken from the bundle name itself, so the name is enough to address a voice
// bundle.
std::string VoiceAddress(const std::string& bundleName) {
    return content::S3::GetVoiceData(bundleName, AssetBundleManager::GetCharaterIDFromBundleName(bundleName));
}

}  // namespace

// ---- Alarm_Selection

void Alarm_Selection::SetSerifu(std::shared_ptr<content::VoiceSet> voiceSet,
                                Alarm_VoiceSetSelection& selection) {
    alarm_VoiceSetSelection = Ref<Alarm_VoiceSetSelection>(&selection);
    voiceSetInstance = std::move(voiceSet);
    // Earlier subscribers are dropped first, so that raising the event reaches just the panel
    // given here.
    invoker.Clear();
    // The handler holds a Ref that it tests on each click, not the raw reference, because the
    // panel may be gone by then.
    Ref<Alarm_VoiceSetSelection> panel(&selection);
    invoker.Subscribe([panel](std::shared_ptr<content::VoiceSet> set) {
        if (panel) {
            panel->OnClickSelection(std::move(set));
        }
    });
    if (_button && _button->targetGraphic) {
        _button->targetGraphic->colour = _button->targetGraphic->colour.WithAlpha(1);
    }
    if (_voiceSetName) {
        _voiceSetName->colour = _voiceSetName->colour.WithAlpha(1);
    }
    if (_button) {
        Ref<Alarm_Selection> self(this);
        _button->onClick.Subscribe([self] {
            if (self) {
                self->InvokeEvent();
            }
        });
    }
}

void Alarm_Selection::InvokeEvent() {
    foundation::PlaySoundEffect(SE::BUTTON_OK);
    invoker.Raise(voiceSetInstance);
}

// ---- Alarm_VoiceSetSelection

void Alarm_VoiceSetSelection::OnCreate() {
    // Line rows get no pointer to the panel; SelectThis finds it through this field.
    singleton = Ref<Alarm_VoiceSetSelection>(this);
}

bool Alarm_VoiceSetSelection::IsOpen() const {
    return panel && panel->ActiveSelf();
}

// Rebuilds the list when the voice sets become known while the first step is showing. During the
// second step header_voiceSet is inactive, so the method returns and no set rows are mixed in
// among the lines; going back builds the list afresh anyway.
void Alarm_VoiceSetSelection::OnVoiceSetsArrived() {
    if (!IsOpen() || !header_voiceSet || !header_voiceSet->ActiveSelf()) {
        return;
    }
    DestroyAllAlarmSetInstances();
    InstantiateVoiceSetInstanceToScrollView();
}

// slotIndex counts from 1 as shown to the user, while the editor's field counts from 0: for slot 3
// the title reads "Alarm Sound 3" and selectedVoiceSlotIndex becomes 2.
void Alarm_VoiceSetSelection::OpenPanel_VoiceSetSelection(int slotIndex) {
    foundation::BackButton::Instance().Push(
        LARK_METHOD(this, Alarm_VoiceSetSelection, OnClick_BackButton_FromVoiceSet));
    if (panel) {
        panel->SetActive(true);
    }
    SwitchToVoiceSet();
    if (voiceSetNameBar) {
        voiceSetNameBar->SetActive(false);
    }
    if (alarmSlotTxt) {
        const bool japanese =
            foundation::LocalizationMain::CurrentLanguage() == foundation::LanguageType::Japanese;
        // The pattern is picked at run time, so it can't be checked during compilation and has to
        // go through fmt::runtime.
        alarmSlotTxt->text =
            fmt::format(fmt::runtime(japanese ? "アラーム音 {0}" : "Alarm Sound {0}"), slotIndex);
    }
    Alarm_Settings::selectedVoiceSlotIndex = slotIndex - 1;
    // Rows of both kinds are cleared, since leftovers of either would stand in the same scroll
    // area as the new list.
    DestroyAllAlarmSetInstances();
    DestroyAllSerifuInstances();
    InstantiateVoiceSetInstanceToScrollView();
}

// Callers must have destroyed the old set rows before this runs. The list of rows is merely
// emptied here, so rows still on screen would stay there with nothing left to remove them by. The
// way back from the lines meets this because OnClickSelection already destroyed the set rows.
void Alarm_VoiceSetSelection::InstantiateVoiceSetInstanceToScrollView() {
    std::vector<std::shared_ptr<content::VoiceSet>> sets;
    for (const auto& [id, set] : Alarm_List::LoadedVoiceSetsFromBundles->Entries()) {
        if (set && set->ItemType() != content::ItemMaster::ItemType::Getsugaku) {
            sets.push_back(set);
        }
    }
    // The default voice set first; the registry's order among the others.
    std::vector<std::shared_ptr<content::VoiceSet>> ordered;
    // Two passes over the same list keep the relative order within both groups: with A, B and C,
    // where B is the default, the result is B, A, C.
    for (const bool wantDefault : {true, false}) {
        for (const auto& set : sets) {
            if (set->isDefaultItem == wantDefault) {
                ordered.push_back(set);
            }
        }
    }
    sets = std::move(ordered);
    alarmSelectionInstances.clear();
    if (!alarmSelection_template || !content) {
        return;
    }
    for (const auto& set : sets) {
        Ref<SceneObject> made = OwnerRuntime().Instantiate(*alarmSelection_template, content.Get());
        auto* row = made ? made->GetComponent<Alarm_Selection>() : nullptr;
        if (!row) {
            continue;
        }
        made->SetName("VoiceSet-" + set->itemID);
        row->SetVoiceSetName(set->ItemName());
        row->SetSerifu(set, *this);
        alarmSelectionInstances.push_back(Ref<Alarm_Selection>(row));
    }
    Debug::Log(fmt::format("AlarmSelectionInstance.Count : {0}", alarmSelectionInstances.size()));
}

// Moves from the first step to the second. The set is held by value, so it stays alive although
// the row that raised the event is destroyed on the way.
void Alarm_VoiceSetSelection::OnClickSelection(std::shared_ptr<content::VoiceSet> voiceSet) {
    foundation::PlaySoundEffect(SE::BUTTON_OK);
    if (!voiceSet) {
        Debug::LogError("Parameter voiceSet is null. This isn't possible. What wrong !?");
        return;
    }
    // Line rows look their set up by this id in FindVoiceSet, so it has to be written before a
    // line can be clicked.
    Alarm_Settings::selectedVoiceSetID = voiceSet->itemID;
    DestroyAllAlarmSetInstances();
    InstantiateSerifuInstanceToScrollView(*voiceSet);
    OpenPanel_AlarmVoiceSelection();
    if (voiceSetNameTxt) {
        voiceSetNameTxt->text = voiceSet->ItemName();
    }
}

// Makes one row per line, numbered from 1 for display and from 0 in position. A null line still
// gets its row and number, which keeps positions equal to indices in serifuList: for a, null, c
// the last row shows 3 and has position 2, the index that Say reads.
void Alarm_VoiceSetSelection::InstantiateSerifuInstanceToScrollView(const content::VoiceSet& voiceSet) {
    if (!serifuTemplate || !content) {
        return;
    }
    int n = 1;
    for (const auto& line : voiceSet.serifuList) {
        Ref<SceneObject> made = OwnerRuntime().Instantiate(*serifuTemplate, content.Get());
        auto* row = made ? made->GetComponent<Alarm_SerifuInstance>() : nullptr;
        if (!row) {
            continue;
        }
        made->SetName(fmt::format("Line-{}", n));
        row->position = n - 1;
        if (line) {
            row->LoadItemData(*line, n);
        }
        row->SetIsClickable(true);
        serifuInstances.push_back(Ref<Alarm_SerifuInstance>(row));
        ++n;
    }
}

// This handler goes on top of the one pushed when the panel opened, so the first press of back
// returns to the sets and the second closes the panel.
void Alarm_VoiceSetSelection::OpenPanel_AlarmVoiceSelection() {
    foundation::BackButton::Instance().Push(
        LARK_METHOD(this, Alarm_VoiceSetSelection, OnClick_BackButton_FromAlarmVoice));
    SwitchToAlarmVoice();
    if (voiceSetNameBar) {
        voiceSetNameBar->SetActive(true);
    }
}

// Changes the headers alone; the rows are the caller's business. Which header is active also tells
// OnVoiceSetsArrived which step is showing.
void Alarm_VoiceSetSelection::SwitchToVoiceSet() {
    if (header_voiceSet) {
        header_voiceSet->SetActive(true);
    }
    if (header_alarmVoice) {
        header_alarmVoice->SetActive(false);
    }
}

void Alarm_VoiceSetSelection::SwitchToAlarmVoice() {
    if (header_voiceSet) {
        header_voiceSet->SetActive(false);
    }
    if (header_alarmVoice) {
        header_alarmVoice->SetActive(true);
    }
}

// Undoes OpenPanel_AlarmVoiceSelection and shows the sets again. The handler passed to PoppinParty
// must be the same method that was pushed there. The editor's slot is left as it was, since
// SelectThis alone writes it.
void Alarm_VoiceSetSelection::OnClick_BackButton_FromAlarmVoice() {
    foundation::PlaySoundEffect(SE::BUTTON_BACK);
    SwitchToVoiceSet();
    foundation::BackButton::Instance().PoppinParty(
        LARK_METHOD(this, Alarm_VoiceSetSelection, OnClick_BackButton_FromAlarmVoice));
    if (voiceSetNameBar) {
        voiceSetNameBar->SetActive(false);
    }
    DestroyAllSerifuInstances();
    InstantiateVoiceSetInstanceToScrollView();
}

// Leaves the picker without a choice; it pairs with the push in OpenPanel_VoiceSetSelection.
void Alarm_VoiceSetSelection::OnClick_BackButton_FromVoiceSet() {
    foundation::PlaySoundEffect(SE::BUTTON_BACK);
    ClosePanel();
    foundation::BackButton::Instance().PoppinParty(
        LARK_METHOD(this, Alarm_VoiceSetSelection, OnClick_BackButton_FromVoiceSet));
    DestroyAllAlarmSetInstances();
}

// A row that is already gone makes its Ref test false and is skipped. Emptying the list afterwards
// makes a second call harmless.
void Alarm_VoiceSetSelection::DestroyAllAlarmSetInstances() {
    for (const auto& row : alarmSelectionInstances) {
        if (row) {
            OwnerRuntime().Destroy(row->Object());
        }
    }
    alarmSelectionInstances.clear();
}

void Alarm_VoiceSetSelection::DestroyAllSerifuInstances() {
    for (const auto& row : serifuInstances) {
        if (row) {
            OwnerRuntime().Destroy(row->Object());
        }
    }
    serifuInstances.clear();
}

// Hides the panel and nothing more: destroying rows and taking off back handlers stays with the
// callers.
void Alarm_VoiceSetSelection::ClosePanel() {
    if (panel) {
        panel->SetActive(false);
    }
}

// ---- Alarm_SerifuInstance

void Alarm_SerifuInstance::OnDestroy() {
    // Releases the shared pointers to the sets; FindVoiceSet fills an empty cache again from the
    // registry.
    voiceSets->clear();
}

// Finds the set chosen in the first step by its item id. The registry is copied into voiceSets
// when that is empty and is not consulted again while it holds anything. Null entries are passed
// over, and without a match the result is null, on which both selecting and previewing do nothing.
std::shared_ptr<content::VoiceSet> Alarm_SerifuInstance::FindVoiceSet() const {
    if (voiceSets->empty()) {
        for (const auto& [id, set] : Alarm_List::LoadedVoiceSetsFromBundles->Entries()) {
            voiceSets->push_back(set);
        }
    }
    const std::string wanted = Alarm_Settings::selectedVoiceSetID;
    for (const auto& set : *voiceSets) {
        if (set && set->itemID == wanted) {
            return set;
        }
    }
    return nullptr;
}

// True means the bundle can be had without a download, not that it is in memory: a cached or
// shipped bundle counts as well. Callers therefore test IsBundleLoaded separately before they use
// it.
bool Alarm_SerifuInstance::IsDownloaded(const std::string& bundleName) {
    return AssetBundleManager::IsBundleLoaded(bundleName) || AssetBundleManager::IsBundleCached(bundleName) ||
           AssetBundleManager::IsBundleExistOnStreamingAssetsFolder(bundleName);
}

// Both callers return straight after this, so the click that led here neither selects nor plays
// the line; the user clicks again once the bundle is there.
void Alarm_SerifuInstance::StartDownload(const std::shared_ptr<content::VoiceSet>& set) {
    if (auto* downloads = content::DownloadManager::instance()) {
        StartRoutine(downloads->ShowDownloadDialogRoutine(set, VoiceAddress(set->bundleName), {}));
    } else {
        StartRoutine(content::DownloadManager::Instance().ShowDownloadDialogRoutine(
            set, VoiceAddress(set->bundleName), {}));
    }
}

// A line can be chosen only when its set's bundle is on the device. Loading it into memory is
// merely started here: the selection goes ahead without waiting, and a failed load is logged but
// does not undo it.
void Alarm_SerifuInstance::OnClick_SelectThis() {
    const auto set = FindVoiceSet();
    if (!set) {
        return;
    }
    const std::string name = set->bundleName;
    if (!IsDownloaded(name)) {
        StartDownload(set);
        return;
    }
    if (!AssetBundleManager::IsBundleLoaded(name)) {
        // The callback captures the name and not the row, because SelectThis destroys the rows,
        // possibly before the bundle arrives.
        AssetBundleManager::LoadAssetBundle(name, VoiceAddress(name), [name](content::AssetBundle bundle) {
            if (bundle) {
                Alarm_List::LoadedAlarmBundles->Add(name, bundle);
            } else {
                Debug::Log("Alarm_SerifuInstance.OnClick_SelectThis - callbackBundle is null");
            }
        });
    }
    SelectThis();
}

void Alarm_SerifuInstance::SelectThis() {
    foundation::PlaySoundEffect(SE::BUTTON_OK);
    auto* selection = Alarm_VoiceSetSelection::singleton.Get().Get();
    // SetKeyValueSlot takes no arguments, so the line index has to be in place before the call.
    // Choosing the second line for slot 3 leaves slot index 2 and line index 1.
    Alarm_Settings::serifuIndex = position;
    if (auto* editor = Alarm_Settings::Singleton()) {
        editor->SetKeyValueSlot();
    }
    if (selection) {
        // This destroys the row whose method is running, so everything after it works on the local
        // selection pointer and not on the row's own fields.
        selection->DestroyAllSerifuInstances();
        selection->ClosePanel();
        auto& back = foundation::BackButton::Instance();
        // Both steps end at once here, so both handlers are taken off, in the reverse order of
        // their pushing.
        back.PoppinParty(LARK_METHOD(selection, Alarm_VoiceSetSelection, OnClick_BackButton_FromAlarmVoice));
        back.PoppinParty(LARK_METHOD(selection, Alarm_VoiceSetSelection, OnClick_BackButton_FromVoiceSet));
    }
}

void Alarm_SerifuInstance::Play() {
    const auto set = FindVoiceSet();
    if (set) {
        Say(set, 0);
    }
}

// Plays the row's line in up to three stages: find the line, make sure the voice bundle is on the
// device, load it if needed. The line comes from the set itself or, when it is null or out of
// range there, from the set's script bundle. A script bundle that isn't loaded is loaded first,
// and then the method starts over with attempt raised by one.
void Alarm_SerifuInstance::Say(const std::shared_ptr<content::VoiceSet>& set, int attempt) {
    try {
        voice::SpeakPartPtr line;
        if (position >= 0 && position < static_cast<int>(set->serifuList.size())) {
            line = set->serifuList[position];
        }
        if (!line) {
            const std::string script = AssetBundleManager::GetBundleNameScript(set->bundleName);
            if (!AssetBundleManager::IsBundleLoaded(script)) {
                // Attempt 0 may load the script; if attempt 1 still finds it unloaded, the preview
                // ends here, so a bundle that never loads can't cause an endless loop.
                if (attempt >= kMaxPreviewReloads) {
                    Debug::Log("ボイス再生が失敗しました。");
                    return;
                }
                Ref<Alarm_SerifuInstance> self(this);
                AssetBundleManager::LoadAssetBundle(
                    script,
                    content::S3::GetScriptData(script,
                                               AssetBundleManager::GetCharaterIDFromBundleName(script)),
                    [self, set, attempt](content::AssetBundle bundle) {
                        if (bundle) {
                            voice::UseDescriptionSet::AddSpeakPartToUseDescDic(bundle);
                        }
                        // The retry happens even when the bundle is null, leaving the attempt
                        // limit to end it. The row may have been destroyed during the load, hence
                        // the test.
                        if (self) {
                            self->Say(set, attempt + 1);
                        }
                    });
                return;
            }
            voice::BundleAccess* access = voice::Bundles();
            const auto lists =
                access ? access->LineLists(script) : std::vector<std::shared_ptr<voice::KakinFlag>>{};
            // Without bundle access the list is empty and ends here too. Just the first line list
            // of the script is used, and position must lie inside it.
            if (lists.empty() || position >= static_cast<int>(lists.front()->speakParts.size())) {
                Debug::Log("ボイス再生が失敗しました。");
                return;
            }
            line = lists.front()->speakParts[position];
        }
        const std::string name = set->bundleName;
        if (!IsDownloaded(name) && !AssetBundleManager::IsBundleLoaded(name)) {
            StartDownload(set);
            return;
        }
        if (AssetBundleManager::IsBundleLoaded(name)) {
            voice::SpeakPartPlayer::Play(line);
            return;
        }
        // The line is captured by value and the row is not needed, so the preview still plays if
        // the list has been closed meanwhile.
        AssetBundleManager::LoadAssetBundle(
            name, VoiceAddress(name), [name, line](content::AssetBundle bundle) {
                if (!bundle) {
                    Debug::Log("Alarm_SerifuInstance.Play - Failed to load AssetBundle(VoiceData).");
                    return;
                }
                Alarm_List::LoadedAlarmBundles->Add(name, bundle);
                voice::SpeakPartPlayer::Play(line);
            });
    } catch (const std::exception& error) {
        Debug::Log(std::string("ボイス再生が失敗しました。") + " | reason : " + error.what());
    }
}

// Takes the user through a download: wait for a connection, show the size, download, and offer a
// retry on failure. The flags live in shared pointers because dialog and download callbacks write
// them while this routine is suspended and may still run after it has ended.
Routine Alarm_SerifuInstance::ShowDownloadDialog(std::shared_ptr<content::VoiceSet> voiceSet,
                                                 std::function<void()> onComleted) {
    if (!voiceSet) {
        co_return;
    }
    for (;;) {
        const bool connected = co_await foundation::SaveData::AppData::isConnectedToInternetAsyncTask();
        if (connected) {
            break;
        }
        // 0 means no answer yet, 1 goes round again to a fresh connection check, 2 gives up. Each
        // round has its own flag, so an old answer can't count for a new question.
        auto answer = std::make_shared<int>(0);
        content::DownloadFailed::Instance().Open([answer] { *answer = 1; }, [answer] { *answer = 2; });
        co_await Until([answer] { return *answer != 0; });
        if (*answer == 2) {
            co_return;
        }
    }
    const std::string address = VoiceAddress(voiceSet->bundleName);
    auto& downloads = content::DownloadManager::Instance();
    // Stays at -1 if no size is reported, which the dialog then gets as 0.
    auto size = std::make_shared<std::int64_t>(-1);
    co_await downloads.GetDownloadFileSizeRoutine(address, [size](std::int64_t bytes) { *size = bytes; });
    // 0 stands for not finished and 3 for the dialog's second callback. 1 and 3 both end the
    // routine; 2 alone leads to the retry question.
    auto state = std::make_shared<int>(0);  // 1 success, 2 failure
    // Kept as a closure because it is used twice: handed to the dialog for the first try and
    // called directly for a retry. It fetches the bundle's description first and the bundle itself
    // from that description. onComleted is called from the download's own callback, on success
    // only.
    auto download = [address, state, onComleted] {
        auto* service = content::DownloadManager::instance();
        if (!service) {
            *state = 2;
            return;
        }
        service->StartRoutine(service->DownloadAssetBundleInfoRoutine(
            address + ".json", [state, onComleted](content::AssetBundleInfo info) {
                // The manager is looked up again, since it may have gone while the description was
                // being fetched. A description without a bundle name counts as a failure like any
                // other.
                auto* inner = content::DownloadManager::instance();
                if (info.bundleName.empty() || !inner) {
                    *state = 2;
                    return;
                }
                inner->DownloadAssetBundle(
                    info,
                    [state, onComleted](content::DownloadAssetBundleCallback result) {
                        *state = result.isSuccessful ? 1 : 2;
                        if (result.isSuccessful && onComleted) {
                            onComleted();
                        }
                    },
                    true, false);
            }));
    };
    auto& dialog = content::DownloadDialog::Instance();
    dialog.SetSizeAndTime(std::max<std::int64_t>(*size, 0));
    dialog.Open(download, [state] { *state = 3; });
    for (;;) {
        co_await Until([state] { return *state != 0; });
        if (*state != 2) {
            co_return;
        }
        auto answer = std::make_shared<int>(0);
        content::DownloadFailed::Instance().Open([answer] { *answer = 1; }, [answer] { *answer = 2; });
        co_await Until([answer] { return *answer != 0; });
        if (*answer == 2) {
            co_return;
        }
        *state = 0;
        // The state must be back at 0 before this call. The download can fail at once and write 2;
        // a reset after the call would wipe that out, and the wait above would never end.
        download();
    }
}

// Fetches the bundle without any dialog or retry. onComleted is called on success alone, so a
// caller hears nothing of a failure or a null set.
void Alarm_SerifuInstance::LoadBundleToMemory(std::shared_ptr<content::VoiceSet> selectedVoiceSet,
                                              std::function<void()> onComleted) {
    if (!selectedVoiceSet) {
        return;
    }
    content::DownloadManager::Instance().DownloadAssetBundle(
        AssetBundleManager::LoadAssetBundleInfo(selectedVoiceSet->bundleName),
        [onComleted](content::DownloadAssetBundleCallback result) {
            if (result.isSuccessful && onComleted) {
                onComleted();
            }
        },
        false, false);
}

// ---- Alarm_ReloadAlarmVoiceBundle

std::vector<std::string> Alarm_ReloadAlarmVoiceBundle::GetAllSettedAlarmBundlesName() {
    // Collects the bundle names behind all slots of the stored alarms, whether or not an alarm is
    // switched on. A bundle name is the item id with dots turned into underscores, so "a.b.c"
    // gives "a_b_c". Empty slots are skipped and repeated names kept once, in the order first met.
    std::vector<std::string> names;
    for (const AlarmInstance& alarm : foundation::SaveData::Alarm::LoadAll()) {
        for (int slot = 1; slot <= AlarmInstance::kSlotCount; ++slot) {
            std::string name = alarm.SlotItemId(slot);
            std::ranges::replace(name, '.', '_');
            if (!name.empty() && std::ranges::find(names, name) == names.end()) {
                names.push_back(name);
            }
        }
    }
    return names;
}

// A new call replaces the reload object of the previous one, so a returned reference must not be
// kept beyond the next call.
Alarm_ReloadAlarmVoiceBundle& Alarm_ReloadAlarmVoiceBundle::ReloadAlarmVoiceBundle(
    std::function<void()> onBundleLoaded) {
    Runtime& runtime = Runtime::Current();
    if (auto* previous = instance.Get().Get()) {
        runtime.Destroy(previous->Object());
    }
    auto& made =
        runtime.CreateObject("Alarm_ReloadAlarmVoiceBundle").AddComponent<Alarm_ReloadAlarmVoiceBundle>();
    instance = Ref<Alarm_ReloadAlarmVoiceBundle>(&made);
    made.StartRoutine(made.ReloadAlarmVoiceBundleRoutine(std::move(onBundleLoaded)));
    return made;
}

Routine Alarm_ReloadAlarmVoiceBundle::ReloadAlarmVoiceBundleRoutine(std::function<void()> onBundleLoaded) {
    const auto names = GetAllSettedAlarmBundlesName();
    // Counts the bundles still awaited. With three names, one of them already loaded, the loop
    // below brings it to 2 and the two callbacks bring it to 0. It is shared because a callback
    // may come after this object has been destroyed by a newer reload.
    auto remaining = std::make_shared<int>(static_cast<int>(names.size()));
    for (const std::string& name : names) {
        if (AssetBundleManager::IsBundleLoaded(name)) {
            --*remaining;
            continue;
        }
        // The callback counts down whether or not a bundle came, so a failed load can't hold up
        // the wait. onBundleLoaded therefore means that all loads have ended, not that all
        // succeeded; with no names it runs without waiting.
        AssetBundleManager::LoadAssetBundle(name, VoiceAddress(name),
                                            [remaining](content::AssetBundle) { --*remaining; });
    }
    while (*remaining > 0) {
        Debug::Log(fmt::format(
            "Alarm_ReloadAlarmVoiceBundle.ReloadAlarmVoiceBundleRoutine - RemainingBundleNeedToLoad : {0}",
            *remaining));
        co_await NextFrame();
    }
    if (onBundleLoaded) {
        onBundleLoaded();
    }
}

}  // namespace lark::alarms
