#pragma once
// The character selection screen: one object for the whole run, hidden until it is opened. The
// user looks through the characters (strip, portrait, name block, the self-introduction voice),
// decides, confirms, and the screen hands the choice to content delivery: validate, download,
// switch, then load the active scene again so that every screen is rebuilt for the new character.
//
// In first-run mode (opened by the first-run scene before any user name exists) there is no back
// button, the first character of the catalogue is selected, and the decision leads into the
// first-run download and the introduction.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/characters/character_asset.h"
#include "content/characters/character_validation.h"
#include "foundation/events/event_manager.h"
#include "foundation/utilities/small_utilities.h"
#include "platform/core/per_run.h"
#include "platform/core/ref.h"
#include "platform/scene/component.h"

namespace lark::foundation {
class LarkButton;
class LoadingAnimation;
}  // namespace lark::foundation

namespace lark::closet {

class CharacterSelection_Yoroshiidesuka;
class CharacterSelection_DownloadData;
class CharacterSelection_ChangeCharacterConfirmationMessage;
class CharacterSelection_CharacterIcons;
class CharacterSelection_CharacterPortraitRenderer;
class CharacterSelection_CharacterPortraitScrollHandler;
class CharacterSelection_CharacterAndSeiyuuName;
class CharacterSelection_OnSelectAudioHandler;

class CharacterSelection : public Component {
public:
    static constexpr const char* kObjectName = "CharacterSelection";
    static constexpr const char* kRingingScene = "AlarmJikan";
    static constexpr const char* kAnalyticsSceneName = "キャラ選択画面";

    // The screen, or null when it was not made yet.
    static CharacterSelection* instance();
    // The screen, made (hidden, surviving scene loads) when there is none yet.
    static CharacterSelection& Ensure();

    // The parts of the screen, set by its layout.
    Ref<SceneObject> canvas;
    Ref<CharacterSelection_Yoroshiidesuka> yoroshiidesuka;
    Ref<CharacterSelection_DownloadData> downloadData;
    Ref<CharacterSelection_CharacterIcons> characterIcon;
    Ref<CharacterSelection_CharacterPortraitRenderer> portraitRenderer;
    Ref<CharacterSelection_CharacterPortraitScrollHandler> portraitScrollHandler;
    Ref<CharacterSelection_ChangeCharacterConfirmationMessage> changeCharacterConfirmationMessage;
    Ref<foundation::LarkButton> buttonKettei;
    Ref<foundation::LarkButton> backButton;
    Ref<SceneObject> LoadingWhenFetchingDownloadSize;
    Ref<foundation::LoadingAnimation> loadingAnimation;
    Ref<CharacterSelection_CharacterAndSeiyuuName> characterAndSeiyuuName;
    Ref<CharacterSelection_OnSelectAudioHandler> onSelectAudioHandler;

    // The character shown on the screen; empty while the screen is closed.
    std::optional<content::CharacterAsset> CurrentlySelectedCharacterAsset;
    bool isFirstTimeInitialization = false;

    // Raised when the screen has its catalogue and is ready, and when it closes.
    foundation::EventManager<> OnOpened;
    foundation::EventManager<> OnClosed;

    // Whether the screen is shown.
    bool isActive() const;
    bool IsShown() const { return isActive(); }
    // False while the catalogue is fetched, a dialog or the spinner is up, or a switch runs.
    bool IsAbleToInteract() const;

    // Opens the selection in the current mode.
    void Open();
    // Opens it in its first-run mode: no back button, the first download leads on to the
    // introduction.
    void OpenFromInitializeStartupMenu();
    void Close();

    void OnClick_Kettei();
    // The back-key handler of the open screen.
    void OnClick_BackButton();
    // The step after the user confirmed the choice; depends on the mode.
    void OpenDownloadDialog();
    // The first-run size query and download.
    void ShowDownloadSize();
    void ShowDecideButton(bool shown);
    void ShowNetworkErrorMessage();

    // An icon click or a finished flick selects that character.
    void Select(const content::CharacterAsset& character);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void Wire();
    void CheckSwitch();
    Routine Validate(std::uint64_t session);
    // Tests the connection behind the spinner; without one, offers the step again. Sets *online
    // only when the screen is still the same opening and the server answers.
    Routine AwaitConnection(std::uint64_t session, std::string caller, std::shared_ptr<bool> online);
    void ChangeCharacter();
    void OnCharacterChanged();
    Routine ReloadHomeScene();
    Routine FirstRunSize(std::uint64_t session);
    void FirstRunDownload(content::CharacterAsset chosen,
                          std::vector<content::CharacterAsset::AssetDataInfo> list);
    void FirstRunDownloaded(
        content::CharacterAsset chosen,
        const std::vector<content::CharacterSelection_CharacterAssetDownloader::DownloadResult>& results);
    Routine EmberThenIntroduction(content::CharacterAsset ember);
    void AfterFirstRunSwitch(content::CharacterAsset chosen);
    void ShowSpinner(bool shown);
    void OnSceneLoaded(const std::string& name);
    content::CharacterSelection_CharacterAssetDownloader::SelectionScreen ScreenHooks() const;

    // Counts openings and closings, so that an answer for an earlier one does nothing.
    std::uint64_t session_ = 0;
    bool switching_ = false;
    std::shared_ptr<content::CharacterSelection_CharacterAssetValidator> validator_;
    std::shared_ptr<content::CharacterSelection_CharacterAssetDownloader> downloader_;
    std::uint64_t sceneLoadedSubscription_ = 0;
    static inline PerRun<CharacterSelection*> instance_{nullptr};
};

// Opens the selection from anywhere: fetches the catalogue behind an overlay, then opens the
// screen; onCameBack (may be empty) runs once when it closes.
class CharacterSelectionTeleporter : public foundation::Teleporter<CharacterSelectionTeleporter> {
public:
    static inline PerRun<std::function<void()>> OnCameBack{};
    static void InstantiateTeleporter(std::function<void()> onCameBack);
    void Init() override;

private:
    static void CameBack();
    Routine GoToCharacterSelection();
};

// A button that opens the selection through the teleporter.
class CharacterSelectionTeleportButton : public Component {
public:
    Ref<foundation::LarkButton> button;

protected:
    void OnCreate() override;
};

// Builds the screen on its root object; returns its component.
CharacterSelection& BuildCharacterSelection(SceneObject& root);

}  // namespace lark::closet
