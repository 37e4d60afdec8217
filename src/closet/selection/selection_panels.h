#pragma once
// The questions the selection screen asks before it changes the character: is this the one (the
// decide confirmation), really change (the change dialog), and download this much (the size
// panel); and the self-introduction voice of the character shown.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "content/characters/character_asset.h"
#include "content/characters/character_validation.h"
#include "content/download/download_types.h"
#include "foundation/dialogs/error_message.h"
#include "platform/core/per_run.h"
#include "platform/core/ref.h"
#include "platform/device/audio.h"
#include "platform/scene/component.h"

namespace lark::ui {
class Text;
}

namespace lark::closet {

// The size panel's text: size in MB and the estimated time, in the menu language.
std::string DownloadSizeAndTimeText(std::int64_t sizeInBytes, bool english);
// The decide confirmation's question.
std::string DecideQuestionText(const std::string& characterName, bool english);

class CharacterSelection_Yoroshiidesuka : public Component {
public:
    Ref<SceneObject> messageObject;
    Ref<ui::Text> messageText;
    std::function<void()> onClickYes;
    std::function<void()> onClickNo;

    bool IsActive() const;
    void Activate(const std::string& name);
    // Hides the panel, then runs the No action if one is set (it stays set).
    void Deactivate();
    // Hides the panel and forgets both actions (an icon was clicked meanwhile).
    void Dismiss();
    void OnClick_OK();
    void OnClick_Cancel();
};

class CharacterSelection_DownloadData : public Component {
public:
    static constexpr double kBytesPerMegabyte = 1048576;
    static constexpr double kBytesPerSecond = 395264;
    static constexpr double kSecondsPerMinute = 60;

    Ref<SceneObject> messageObject;
    Ref<ui::Text> sizeAndTimeText;
    // Each may be a chain, run in the order the parts were added.
    std::vector<std::function<void()>> OnClickYES_Action;
    std::vector<std::function<void()>> OnClickCancel_Action;

    bool IsActive() const;
    void Activate(std::int64_t sizeInBytes, std::vector<std::function<void()>> onClickYES,
                  std::vector<std::function<void()>> onClickNo);
    void Deactivate();
    // Hides the panel and forgets both actions.
    void Dismiss();
    void OnClick_YES();
    void OnClick_Cancel();
    // The validator's answer in normal mode.
    void OnGetAssetsContentLengthProcessCompleted(
        content::CharacterAssetDownloadSizeAsyncOperation::Result result);
};

class CharacterSelection_ChangeCharacterConfirmationMessage : public foundation::ErrorMessage {
public:
    std::function<void()> onClickYES;
    std::function<void()> onClickNO;

    void Open(std::function<void()> yes, std::function<void()> no);
    void Close() override;
    void OnClickYES();
    void OnClickNO();

private:
    using ErrorMessage::Open;
};

// Fetches and plays the self-introduction voice of the character shown. The portrait waits for
// the clip, so that picture and voice appear together.
class CharacterSelection_OnSelectAudioHandler : public Component {
public:
    static device::ClipHandle CurrentPlayingAudioClip() { return currentPlayingAudioClip_; }
    // Stops what plays and keeps the new clip.
    static void SetCurrentPlayingAudioClip(device::ClipHandle clip);

    std::optional<content::CharacterAsset> characterAsset;

    // Fetches the voice; a change of character also forgets the clip held.
    void Fetch(const content::CharacterAsset& character, bool changed);
    void Play();
    void Release();

private:
    void Arrived(const std::string& id, content::AudioClip clip);
    static inline PerRun<device::ClipHandle> currentPlayingAudioClip_{};
};

}  // namespace lark::closet
