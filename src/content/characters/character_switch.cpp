/*
 * Replaces the running character by another one and, for the closet, asks the user first. A yes
 * leads to a check of the new character's files, then if needed to a size question and a download,
 * and from there to the handler that does the switch. The handler starts its loads side by side
 * and counts their answers; the last one sets up the presenter and raises the completion event.
 * The closet's steps share one pending record, so they work on the character of the latest
 * question.
 */
#include "content/characters/character_switch.h"

#include "content/bundles/asset_bundle_manager.h"
#include "content/content_settings.h"
#include "content/dialogs/content_widgets.h"
#include "content/download/download_manager.h"
#include "content/neighbours.h"
#include "platform/core/log.h"
#include "platform/core/per_run.h"
#include "platform/core/text.h"
#include "platform/scene/runtime.h"

namespace lark::content {
namespace {

// Filled by Instance() on first use and cleared when the dialog is destroyed, so a later call
// builds a new one and does not return a dangling pointer.
PerRun<CharacterChangeMessage*> messageInstance{nullptr};

// What the closet's steps hand on to each other. It also holds the validator and the downloader,
// which the dialog callbacks reach through this record and not through captures.
struct PendingSwitch {
    std::string newCharaID;
    std::function<void()> onCharacterChanged;
    std::shared_ptr<CharacterSelection_CharacterAssetValidator> validator;
    std::shared_ptr<CharacterSelection_CharacterAssetDownloader> downloader;
};
PerRun<PendingSwitch> pending{};

}  // namespace

// ---- The switch.

CharacterSelection_ChangeCharacterHandler::CharacterSelection_ChangeCharacterHandler(
    CharacterAsset newCharacter, CharacterAsset oldCharacter)
    : newCharacterAsset_(std::move(newCharacter)), oldCharacterAsset_(std::move(oldCharacter)) {}

// Takes one answer off the count. The last one, from 1 to 0, finishes the switch; completed_ keeps
// any further answer from raising the event again.
void CharacterSelection_ChangeCharacterHandler::CountDown() {
    if (--remainingTasks_ > 0 || completed_) {
        return;
    }
    completed_ = true;
    // The presenter is set up before the event, so listeners find the new model's setup already
    // requested.
    if (neighbour::HasPresenter()) {
        neighbour::InitPresenter(std::nullopt);
    }
    OnCompletedEvent.Raise();
}

// Swaps the script bundle that belongs to a voice bundle: both names are turned into script names,
// the old script is unloaded and the new one requested. It answers for one task, also when no
// bundle comes.
void CharacterSelection_ChangeCharacterHandler::ScriptSwap(const std::string& newName,
                                                           const std::string& oldName) {
    const std::string newScript = AssetBundleManager::GetBundleNameScript(newName);
    const std::string oldScript = AssetBundleManager::GetBundleNameScript(oldName);
    AssetBundleManager::Unload(oldScript, true, true);
    // The callback holds a shared pointer to the handler, which keeps it alive until the load has
    // answered.
    auto self = shared_from_this();
    AssetBundleManager::LoadAssetBundle(
        newScript, S3::GetScriptData(newScript, newCharacterAsset_.characterID), [self](AssetBundle bundle) {
            log::Info("OnScriptBundleLoaded - {}", bundle ? bundle->Name() : "");
            // A failed load adds no lines but still counts down below; otherwise the switch would
            // not complete.
            if (bundle) {
                neighbour::AddLinesFromBundle(bundle->Name());
            }
            self->CountDown();
        });
}

// Same pattern as ScriptSwap, but the names are used as they are and there are no lines to
// register.
void CharacterSelection_ChangeCharacterHandler::VoiceSwap(const std::string& newName,
                                                          const std::string& oldName) {
    AssetBundleManager::Unload(oldName, true, true);
    auto self = shared_from_this();
    AssetBundleManager::LoadAssetBundle(
        newName, S3::GetVoiceData(newName, newCharacterAsset_.characterID), [self](AssetBundle bundle) {
            log::Info("OnVoiceBundleLoaded - {}", bundle ? bundle->Name() : "");
            self->CountDown();
        });
}

// Shows the new character's background and answers for one task on every path: at once when there
// is nothing to fetch, otherwise from the arrived callback.
void CharacterSelection_ChangeCharacterHandler::Background() {
    auto self = shared_from_this();
    const std::string id = newCharacterAsset_.characterID;
    // Shared end of the download paths. A null picture skips the storing, but the background is
    // still shown and the task still counted, so a failed download does not stall the switch.
    auto arrived = [self, id](Texture picture) {
        if (picture) {
            const std::string name = picture->Name();
            // A picture already stored under this name is not written again.
            if (!DownloadManager::IsTexture2DExistOnPhoneStorage(name)) {
                DownloadManager::SaveTexture2DToPhoneStorage(name, picture, false);
            }
            log::Info("OnHaikeiLoaded");
        }
        neighbour::ShowBackground(id, nullptr);
        self->CountDown();
    };
    const HaikeiInfo chosen = neighbour::CurrentHaikeiInfo(id);
    // No background is recorded for this character, so the default one's description is fetched
    // first, then recorded, and its picture downloaded from the address it names.
    if (chosen == HaikeiInfo::Failed()) {
        const std::string url = newCharacterAsset_.DefaultBackgroundURL();
        if (url.empty()) {
            // A character without a default background keeps the built-in sky.
            neighbour::ShowBackground(id, nullptr);
            CountDown();
            return;
        }
        DownloadManager::Instance().DownloadAndGetHaikeiInfo(url, [self, id, arrived](HaikeiInfo info) {
            if (info.isFailed() || !info.url) {
                // No usable description: the null picture takes the shared end above and settles
                // the task.
                arrived(nullptr);
                return;
            }
            neighbour::SetHaikeiInfo(id, info);
            DownloadManager::Instance().DownloadTexture2D(*info.url, arrived, false, false, true, true, "");
        });
        return;
    }
    if (DownloadManager::IsTexture2DExistOnPhoneStorage(newCharacterAsset_.DefaultBackgroundFileName())) {
        neighbour::ShowBackground(id, nullptr);
        CountDown();
        return;
    }
    DownloadManager::Instance().DownloadTexture2D(chosen.url.value_or(""), arrived, false, false, true, true,
                                                  "");
}

// Needs a handler owned by a shared_ptr, because shared_from_this() is called here and in the
// helpers. It is meant to run once per handler, as the count is not set back. The eight tasks are
// two script swaps, two voice swaps, the monthly script, the costume, the background and the
// alarms; a task added here needs kTasks raised with it.
void CharacterSelection_ChangeCharacterHandler::Execute() {
    const CharacterAsset& to = newCharacterAsset_;
    const CharacterAsset& from = oldCharacterAsset_;
    auto self = shared_from_this();
    neighbour::RestartSpeechEngine(to.TTSDataVoiceFileName(), to.TTSDataDicFileName());
    CharacterAsset::SetCharacter(to.characterID);
    // The line catalogue is reset before the script loads start, since their callbacks add lines
    // to it and may run inside the load call.
    neighbour::ResetLineCatalogue();

    ScriptSwap(to.FreeScenarioBundleName(), from.FreeScenarioBundleName());
    ScriptSwap(to.FunctionBundleName(), from.FunctionBundleName());
    VoiceSwap(to.FreeScenarioBundleName(), from.FreeScenarioBundleName());
    VoiceSwap(to.FunctionBundleName(), from.FunctionBundleName());
    const std::string newMonthly = to.PaidScenarioVoiceName();
    const std::string oldMonthly = from.PaidScenarioVoiceName();
    if (newMonthly.empty()) {
        // No monthly set for the new character: nothing to swap in; the old one's lines go.
        AssetBundleManager::Unload(AssetBundleManager::GetBundleNameScript(oldMonthly), true, true);
        // Settles the monthly script's task, which ScriptSwap would otherwise do.
        CountDown();
    } else {
        ScriptSwap(newMonthly, oldMonthly);
    }
    // The monthly voice follows only if the old one was in memory, and the new one is loaded here
    // only from the cache, so the switch does not start a download for it.
    if (!oldMonthly.empty() && AssetBundleManager::IsBundleLoaded(oldMonthly)) {
        AssetBundleManager::Unload(oldMonthly, false, false);
        if (!newMonthly.empty() && AssetBundleManager::IsBundleCached(newMonthly)) {
            // A ninth task, counted before its load starts. The count cannot have reached 0 yet:
            // five tasks at most have answered by now, which leaves 3 and makes 4 with this one.
            ++remainingTasks_;
            AssetBundleManager::LoadAssetBundle(
                newMonthly, to.PaidScenarioVoiceURL(), [self](AssetBundle bundle) {
                    log::Info("OnVoiceBundleLoaded - {}", bundle ? bundle->Name() : "");
                    self->CountDown();
                });
        }
    }
    // The presenter is reset before the old costume's bundle is unloaded below.
    if (neighbour::HasPresenter()) {
        neighbour::ResetPresenter();
    }
    AssetBundleManager::Unload(neighbour::ActiveCostume(from.characterID), false, false);
    const std::string costume = neighbour::ActiveCostume(to.characterID);
    AssetBundleManager::LoadAssetBundle(
        costume, S3::GetLive2D(costume, to.characterID), [self](AssetBundle bundle) {
            log::Info("OnLive2DBundleLoaded - {}", bundle ? bundle->Name() : "");
            self->CountDown();
        });
    Background();
    neighbour::ReloadAlarms([self] { self->CountDown(); });
}

// ---- The question.

CharacterChangeMessage* CharacterChangeMessage::instance() {
    return messageInstance.Get();
}

CharacterChangeMessage& CharacterChangeMessage::Instance() {
    if (!messageInstance.Get()) {
        messageInstance =
            &BuildCharacterChangeMessage(Runtime::Current().CreateObject("CharacterChangeMessage"));
        // The new dialog starts hidden; Open shows it.
        messageInstance.Get()->Object().SetActive(false);
    }
    return *messageInstance.Get();
}

void CharacterChangeMessage::OnDestroy() {
    // Another dialog's destruction must not clear the pointer to the one in use.
    if (messageInstance.Get() == this) {
        messageInstance = nullptr;
    }
}

// Replaces both callbacks, so answers from an earlier question cannot fire for this one.
void CharacterChangeMessage::Open(std::function<void()> onClickYES_Action,
                                  std::function<void()> onClickNO_Action) {
    onClickYes_ = std::move(onClickYES_Action);
    onClickNo_ = std::move(onClickNO_Action);
    ContentDialog::Open();
}

// Yes does not close the question. In the closet's flow it is closed by
// pending->onCharacterChanged, once the switch has completed.
void CharacterChangeMessage::OnClickYesBotton() {
    if (onClickYes_) {
        onClickYes_();
    }
}

// Serves the No button and the back key. The callback runs before the dialog closes.
void CharacterChangeMessage::OnClickClose() {
    if (onClickNo_) {
        onClickNo_();
    }
    Close();
}

CharacterChangeMessage& BuildCharacterChangeMessage(SceneObject& root) {
    widgets::OverlayCanvas(root, widgets::kDialogSortingOrder);
    SceneObject& shade = widgets::Shade(root, "Shade");
    SceneObject& panel = widgets::Panel(shade, "Panel", widgets::kNoticeSize);
    // Menu language 0 gives the Japanese texts, any other value the English ones. The texts are
    // chosen once, when the dialog is built.
    const bool english = MenuLanguage() != 0;
    widgets::Label(panel, "Message", widgets::kNoticeBodySize, widgets::kNoticeBodyPosition).text =
        english ? "This item belongs to another character.\nChange the character?"
                : "ほかのキャラクターのアイテムです。\nキャラクターを変更しますか？";
    auto& dialog = root.AddComponent<CharacterChangeMessage>();
    Ref<CharacterChangeMessage> self(dialog);
    widgets::LabelledButton(panel, "No", english ? "No" : "いいえ",
                            {widgets::kLeftButtonPosition.x, widgets::kNoticeButtonPosition.y}, false,
                            [self] { self->OnClickClose(); });
    widgets::LabelledButton(panel, "Yes", english ? "Yes" : "はい",
                            {widgets::kRightButtonPosition.x, widgets::kNoticeButtonPosition.y}, true,
                            [self] { self->OnClickYesBotton(); });
    return dialog;
}

// ---- From the closet.

namespace ClosetCharacterChanger {

const std::string& NewCharaID() {
    return pending->newCharaID;
}

namespace {

// Looks both characters up again at the moment of the switch and does nothing if one is not found.
// The old one has to be read before Execute, which makes the new one current.
void Switch() {
    const auto to = CharacterAssetList::Find(pending->newCharaID);
    const auto from = CharacterAsset::CurrentCharacter();
    if (!to || !from) {
        return;
    }
    auto handler = std::make_shared<CharacterSelection_ChangeCharacterHandler>(*to, *from);
    // Both listeners are added before Execute, because the loads may answer inside it and raise
    // the event before it returns.
    handler->OnCompletedEvent.Subscribe(pending->onCharacterChanged);
    handler->OnCompletedEvent.Subscribe(
        [from = *from, to = *to] { neighbour::UserSettingsFollow(from, to); });
    // The handler keeps itself alive through the loads it started.
    handler->Execute();
}

// One failed result is enough to give up the switch, so the character does not change with part of
// its files missing.
void OnDownloaded(const std::vector<CharacterSelection_CharacterAssetDownloader::DownloadResult>& results) {
    for (const auto& result : results) {
        if (!result.isDownloadSuccess) {
            return;
        }
    }
    Switch();
}

// With every file in place the switch runs at once. Otherwise the sizes are asked for, the
// download dialog shows the total, and the download starts when the dialog calls back;
// OnDownloaded then does the switch.
void OnYes() {
    const auto character = CharacterAssetList::Find(pending->newCharaID);
    if (!character) {
        return;
    }
    pending->validator = std::make_shared<CharacterSelection_CharacterAssetValidator>(*character);
    if (pending->validator->IsEveryAssetsExistOnLocalStorage()) {
        Switch();
        return;
    }
    pending->validator->OnGetAssetsContentLengthProcessCompleted.Subscribe(
        [](CharacterAssetDownloadSizeAsyncOperation::Result size) {
            // Without a size for the files the download dialog is not opened and no download
            // starts.
            if (!size.isSuccessful) {
                return;
            }
            DownloadDialog& dialog = DownloadDialog::Instance();
            dialog.SetSizeAndTime(size.downloadSize);
            dialog.Open([] {
                pending->downloader = std::make_shared<CharacterSelection_CharacterAssetDownloader>(
                    std::nullopt, pending->validator->ReadOnlyAssetDataInfoList());
                pending->downloader->OnDownloadCompletedEvent.Subscribe(OnDownloaded);
                pending->downloader->Execute();
            });
        });
    // Started after the listener is in place, since the answer can come within this call.
    pending->validator->StartGetAssetsContentLength();
}

}  // namespace

// A null onCharacterChanged is allowed; it is tested on both paths.
void TryChangeCharacter(const std::string& characterID, std::function<void()> onCharacterChanged,
                        std::function<void()> onCanceled) {
    const auto current = CharacterAsset::CurrentCharacter();
    // With "c01" current, "c01" and "all" need no switch and call back at once, while "c02" asks.
    // Without a current character, any id starting with "c" or "C" asks.
    const bool needed = (!current || current->characterID != characterID) &&
                        text::StartsWith(text::AsciiLower(characterID), "c");
    if (!needed) {
        if (onCharacterChanged) {
            onCharacterChanged();
        }
        return;
    }
    // Written only when a question is asked, so NewCharaID() keeps its previous value after a call
    // that needed no switch.
    pending->newCharaID = characterID;
    pending->onCharacterChanged = [onCharacterChanged] {
        if (onCharacterChanged) {
            onCharacterChanged();
        }
        // instance() is used and not Instance(), so that closing does not build a dialog that is
        // no longer there.
        if (CharacterChangeMessage* message = CharacterChangeMessage::instance()) {
            message->Close();
        }
    };
    CharacterChangeMessage::Instance().Open(OnYes, std::move(onCanceled));
}

}  // namespace ClosetCharacterChanger
}  // namespace lark::content
