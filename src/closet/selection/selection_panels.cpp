/*
 * Holds the answers the user gives on the way from a chosen character to its download or switch,
 * and plays that character's voice. A panel pushes its cancel method on the back stack when it
 * opens, so the back key means No, and whoever closes the panel has to see that the entry goes
 * too. The actions behind the buttons come from the caller as stored functions and are copied or
 * moved out before they run, since an action may open, close or refill the very panel that called
 * it.
 */
#include "closet/selection/selection_panels.h"

#include <cmath>

#include <fmt/format.h>

#include "closet/selection/character_selection.h"
#include "content/characters/character_asset.h"
#include "content/dialogs/download_dialogs.h"
#include "content/download/download_manager.h"
#include "content/download/temp_files_manager.h"
#include "foundation/debug/debug.h"
#include "foundation/navigation/back_button.h"
#include "foundation/save_data/language_setting.h"
#include "foundation/sound/sound_controller.h"
#include "platform/assets/resources.h"
#include "platform/scene/runtime.h"
#include "platform/ui/text.h"
#include "voice/wav/wav_utility.h"

namespace lark::closet {
namespace {

namespace LanguageSetting = foundation::SaveData::UserSettings::LanguageSetting;

// Only the one English value counts; with any other setting the panels use Japanese.
bool EnglishMenu() {
    return LanguageSetting::menuHyouji() == static_cast<int>(foundation::MenuHyouji::Eigo);
}

// Takes the chain by value, so an action can refill or clear the panel's own list without
// upsetting the loop. Empty entries are skipped.
void RunChain(std::vector<std::function<void()>> chain) {
    for (const auto& action : chain) {
        if (action) {
            action();
        }
    }
}

void ShowDecide() {
    if (CharacterSelection* screen = CharacterSelection::instance()) {
        screen->ShowDecideButton(true);
    }
}

}  // namespace

// Time is rounded up and switches to minutes only above a full minute. With 60 seconds to the
// minute, 60 seconds stays "60 seconds" and 61 becomes 61 / 60 = 1.02, shown as "2 minutes". The
// division is done in double, because a float cannot hold large byte counts exactly.
std::string DownloadSizeAndTimeText(std::int64_t sizeInBytes, bool english) {
    using Panel = CharacterSelection_DownloadData;
    const float megabytes = static_cast<float>(static_cast<double>(sizeInBytes) / Panel::kBytesPerMegabyte);
    const float seconds = static_cast<float>(static_cast<double>(sizeInBytes) / Panel::kBytesPerSecond);
    const bool inMinutes = seconds > Panel::kSecondsPerMinute;
    const int number = static_cast<int>(std::ceil(inMinutes ? seconds / Panel::kSecondsPerMinute : seconds));
    const std::string size = fmt::format("{:.2f} MB", megabytes);
    if (english) {
        return fmt::format("File Size：{}\nDownload Time：About {}{}", size, number,
                           inMinutes ? " minutes" : " seconds");
    }
    return fmt::format("ダウンロードサイズ：{}\nダウンロード時間：約 {}{}", size, number,
                       inMinutes ? " 分" : " 秒");
}

// The name is passed as an argument and not built into the format string, so braces in a name are
// printed as they are.
std::string DecideQuestionText(const std::string& characterName, bool english) {
    return english ? fmt::format("Would you like to select {0}?", characterName)
                   : fmt::format("「{0}」で\nよろしいでしょうか？", characterName);
}

// ---- The decide confirmation.

bool CharacterSelection_Yoroshiidesuka::IsActive() const {
    // Also false when the panel is on but a parent, such as the canvas, is off.
    return messageObject && messageObject->ActiveInHierarchy();
}

// Sets neither onClickYes nor onClickNo; they stay as they were, so the caller has to have them in
// place before the user can answer.
void CharacterSelection_Yoroshiidesuka::Activate(const std::string& name) {
    foundation::BackButton::Instance().Push(
        LARK_METHOD(this, CharacterSelection_Yoroshiidesuka, OnClick_Cancel));
    if (messageText) {
        messageText->text = DecideQuestionText(name, EnglishMenu());
    }
    if (messageObject) {
        messageObject->SetActive(true);
    }
}

// More than hiding: it also runs the No action. To take the panel away without giving an answer,
// use Dismiss.
void CharacterSelection_Yoroshiidesuka::Deactivate() {
    if (messageObject) {
        messageObject->SetActive(false);
    }
    if (onClickNo) {
        // Runs a copy, because the action may replace or clear onClickNo, which would destroy the
        // function while it is running. The stored one is kept for the next time.
        auto action = onClickNo;
        action();
    }
}

// Both actions are dropped first, so nothing is left that a later answer could run.
void CharacterSelection_Yoroshiidesuka::Dismiss() {
    onClickYes = nullptr;
    onClickNo = nullptr;
    if (messageObject) {
        messageObject->SetActive(false);
    }
    foundation::BackButton::Instance().PoppinParty(
        LARK_METHOD(this, CharacterSelection_Yoroshiidesuka, OnClick_Cancel));
}

// The back entry pushed by Activate stays on the stack here. The step that follows removes it: the
// change dialog takes it off when it closes, and the size panel's Yes clears the whole stack.
void CharacterSelection_Yoroshiidesuka::OnClick_OK() {
    foundation::PlaySoundEffect(foundation::SE::BUTTON_OK);
    if (messageObject) {
        messageObject->SetActive(false);
    }
    if (onClickYes) {
        auto action = onClickYes;
        action();
    }
}

void CharacterSelection_Yoroshiidesuka::OnClick_Cancel() {
    foundation::PlaySoundEffect(foundation::SE::BUTTON_BACK);
    // Runs the No action first; the back entry is taken off and the decide button comes back only
    // after that.
    Deactivate();
    foundation::BackButton::Instance().PoppinParty(
        LARK_METHOD(this, CharacterSelection_Yoroshiidesuka, OnClick_Cancel));
    ShowDecide();
}

// ---- The size panel.

bool CharacterSelection_DownloadData::IsActive() const {
    return messageObject && messageObject->ActiveInHierarchy();
}

// Replaces both chains from an earlier use. An empty chain is allowed and makes the button fall
// back to its built-in behaviour.
void CharacterSelection_DownloadData::Activate(std::int64_t sizeInBytes,
                                               std::vector<std::function<void()>> onClickYES,
                                               std::vector<std::function<void()>> onClickNo) {
    OnClickYES_Action = std::move(onClickYES);
    OnClickCancel_Action = std::move(onClickNo);
    if (sizeAndTimeText) {
        sizeAndTimeText->text = DownloadSizeAndTimeText(sizeInBytes, EnglishMenu());
    }
    if (messageObject) {
        messageObject->SetActive(true);
    }
    foundation::BackButton::Instance().Push(
        LARK_METHOD(this, CharacterSelection_DownloadData, OnClick_Cancel));
}

// Only hides the panel. The chains and the back entry remain, so a full removal needs Dismiss.
void CharacterSelection_DownloadData::Deactivate() {
    if (messageObject) {
        messageObject->SetActive(false);
    }
}

void CharacterSelection_DownloadData::Dismiss() {
    OnClickYES_Action.clear();
    OnClickCancel_Action.clear();
    Deactivate();
    foundation::BackButton::Instance().PoppinParty(
        LARK_METHOD(this, CharacterSelection_DownloadData, OnClick_Cancel));
}

void CharacterSelection_DownloadData::OnClick_YES() {
    foundation::PlaySoundEffect(foundation::SE::BUTTON_OK);
    // With no chain the panel closes itself. With one, closing is the chain's job, which is why
    // the size query adds that as its last step. The chain is used up by the first tap, so a
    // second tap while the panel is still up lands here and just closes it.
    if (OnClickYES_Action.empty()) {
        Deactivate();
        foundation::BackButton::Instance().ClearStack();
        return;
    }
    // Cleared before it runs, so that it is gone also when it throws.
    auto chain = std::move(OnClickYES_Action);
    OnClickYES_Action.clear();
    RunChain(std::move(chain));
}

void CharacterSelection_DownloadData::OnClick_Cancel() {
    foundation::PlaySoundEffect(foundation::SE::BUTTON_BACK);
    // With no chain the user goes one step back, to the decide question for the character still
    // selected. If none is selected, the panel only closes.
    if (OnClickCancel_Action.empty()) {
        Deactivate();
        foundation::BackButton::Instance().ClearStack();
        CharacterSelection* screen = CharacterSelection::instance();
        if (screen && screen->yoroshiidesuka && screen->CurrentlySelectedCharacterAsset) {
            screen->yoroshiidesuka->Activate(screen->CurrentlySelectedCharacterAsset->CharacterName());
        }
        return;
    }
    auto chain = std::move(OnClickCancel_Action);
    OnClickCancel_Action.clear();
    RunChain(std::move(chain));
}

void CharacterSelection_DownloadData::OnGetAssetsContentLengthProcessCompleted(
    content::CharacterAssetDownloadSizeAsyncOperation::Result result) {
    if (!result.isSuccessful) {
        // Without a size there is nothing to show. One answer brings the decide button back, the
        // other asks again, but only while the screen is still open.
        content::ErrorBandleDownload::Instance().Open(ShowDecide, [] {
            if (CharacterSelection* screen = CharacterSelection::instance(); screen && screen->isActive()) {
                screen->OpenDownloadDialog();
            }
        });
        return;
    }
    Ref<CharacterSelection_DownloadData> self(this);
    // The actions already stored run first and the closing steps are added behind them. The chains
    // are copied here because Activate below overwrites both fields.
    auto yes = OnClickYES_Action;
    yes.push_back([self] {
        if (CharacterSelection* screen = CharacterSelection::instance()) {
            screen->ShowDecideButton(false);
        }
        if (self) {
            self->Deactivate();
        }
        // Clears everything, including the entry that the decide question's OK left behind, so the
        // back key cannot return to a question already answered.
        foundation::BackButton::Instance().ClearStack();
    });
    auto cancel = OnClickCancel_Action;
    // Cancel takes off only this panel's own entry and shows the decide button again. The
    // reference is checked because the chain may run after the panel is gone.
    cancel.push_back([self] {
        ShowDecide();
        if (self) {
            self->Deactivate();
            foundation::BackButton::Instance().PoppinParty(
                LARK_METHOD(self.Get(), CharacterSelection_DownloadData, OnClick_Cancel));
        }
    });
    if (CharacterSelection* screen = CharacterSelection::instance()) {
        screen->ShowDecideButton(false);
    }
    Activate(result.downloadSize, std::move(yes), std::move(cancel));
}

// ---- The change dialog.

void CharacterSelection_ChangeCharacterConfirmationMessage::Open(std::function<void()> yes,
                                                                 std::function<void()> no) {
    onClickYES = std::move(yes);
    onClickNO = std::move(no);
    // Drops an action left from an earlier opening, which would otherwise run after this one
    // closes.
    onAfterClose = nullptr;
    Play("Open");
    foundation::BackButton::Instance().Push(
        LARK_METHOD(this, CharacterSelection_ChangeCharacterConfirmationMessage, OnClickNO));
}

void CharacterSelection_ChangeCharacterConfirmationMessage::Close() {
    Play("Close");
    foundation::BackButton& back = foundation::BackButton::Instance();
    // The dialog's own entry lies above the decide question's, since it was pushed later, so it is
    // taken off first.
    back.PoppinParty(LARK_METHOD(this, CharacterSelection_ChangeCharacterConfirmationMessage, OnClickNO));
    // The decide confirmation's back action, which its OK left on the stack.
    CharacterSelection* screen = CharacterSelection::instance();
    if (screen && screen->yoroshiidesuka) {
        back.PoppinParty(
            LARK_METHOD(screen->yoroshiidesuka.Get(), CharacterSelection_Yoroshiidesuka, OnClick_Cancel));
    }
}

void CharacterSelection_ChangeCharacterConfirmationMessage::OnClickYES() {
    foundation::PlaySoundEffect(foundation::SE::BUTTON_OK);
    // The action is taken out before closing, so a second tap finds nothing to run. A moved-from
    // function has no guaranteed state, hence the explicit null.
    auto action = std::move(onClickYES);
    onClickYES = nullptr;
    // Yes closes first, so that dialogs and back entries made by the action come after this one's
    // are gone. OnClickNO does it the other way round and closes last.
    Close();
    if (action) {
        action();
    }
}

void CharacterSelection_ChangeCharacterConfirmationMessage::OnClickNO() {
    foundation::PlaySoundEffect(foundation::SE::BUTTON_BACK);
    onClickYES = nullptr;
    auto action = std::move(onClickNO);
    onClickNO = nullptr;
    if (action) {
        action();
    }
    Close();
}

// ---- The self-introduction voice.

void CharacterSelection_OnSelectAudioHandler::SetCurrentPlayingAudioClip(device::ClipHandle clip) {
    // Stops the sound before the old clip's handle is given up.
    if (foundation::SoundController* sound = foundation::SoundController::instance()) {
        sound->StopAudioClip();
    }
    currentPlayingAudioClip_ = std::move(clip);
}

// With changed set, the old voice stops at once and its clip is dropped, so it does not go on
// under the new character. Without it, the loaded clip stays usable until the answer replaces it.
void CharacterSelection_OnSelectAudioHandler::Fetch(const content::CharacterAsset& character, bool changed) {
    characterAsset = character;
    if (changed) {
        currentPlayingAudioClip_ = nullptr;
        if (foundation::SoundController* sound = foundation::SoundController::instance()) {
            sound->StopAudioClip();
        }
    }
    Ref<CharacterSelection_OnSelectAudioHandler> self(this);
    // The id travels with the request, because the user may have moved on by the time the answer
    // comes.
    const std::string id = character.characterID;
    content::DownloadManager::Instance().DownloadAudioClip(
        character.OnSelectAudioUrl(),
        [self, id](content::AudioClip clip) {
            if (self) {
                self->Arrived(id, std::move(clip));
            }
        },
        content::TempFilesManager::SoundsPath(), false, false, true, true);
}

void CharacterSelection_OnSelectAudioHandler::Arrived(const std::string& id, content::AudioClip clip) {
    // An answer for a character no longer shown does nothing.
    if (!characterAsset || characterAsset->characterID != id) {
        return;
    }
    std::optional<device::AudioClip> decoded;
    // If A is selected, then B, and A's file comes last, the check above has already dropped it;
    // after Release no character is set and every answer is dropped. A file that cannot be decoded
    // is logged and leaves the current clip as it was.
    try {
        if (clip) {
            decoded = voice::WavUtility::ToAudioClip(std::string_view(clip->bytes), 0, clip->name);
        } else if (id == content::CharacterAsset::CHARACTER_ID_EMBER) {
            // The shipped voice of the first character, whose file keeps its extension.
            const std::string name =
                content::CharacterAsset::OnSelectAudioResourcePath(*characterAsset) + ".wav";
            if (const auto bytes = assets::Resources::Of(Engine()).LoadText(name)) {
                decoded = voice::WavUtility::ToAudioClip(std::string_view(*bytes), 0,
                                                         name + content::CharacterAsset::RESOURCES_SIGN);
            }
        }
    } catch (const std::exception& error) {
        foundation::Debug::LogWarning(std::string("CharacterSelection_OnSelectAudioHandler - ") +
                                      error.what());
    }
    if (!decoded) {
        return;
    }
    SetCurrentPlayingAudioClip(std::make_shared<const device::AudioClip>(std::move(*decoded)));
}

void CharacterSelection_OnSelectAudioHandler::Play() {
    // Nothing is loaded until the download has arrived, so an early call stays silent and is not
    // made up for later.
    if (!currentPlayingAudioClip_.Get()) {
        return;
    }
    if (foundation::SoundController* sound = foundation::SoundController::instance()) {
        sound->PlayAudioClip(currentPlayingAudioClip_.Get());
    }
}

void CharacterSelection_OnSelectAudioHandler::Release() {
    // Stops the sound only when this component holds a clip, so it does not cut off a sound that
    // something else started.
    if (currentPlayingAudioClip_.Get()) {
        if (foundation::SoundController* sound = foundation::SoundController::instance()) {
            sound->StopAudioClip();
        }
        currentPlayingAudioClip_ = nullptr;
    }
    characterAsset.reset();
}

}  // namespace lark::closet
