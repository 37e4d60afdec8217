/*
 * Runs the character selection screen from opening to the finished switch, and the small objects
 * that bring the user to it. Opening fetches the character list and then tells the strip,
 * portrait, names and voice to build themselves; those parts report back through events and agree
 * on one selected character. Deciding on an ordinary visit goes through confirmation, a check of
 * local files, a download if needed, the switch and a reload of the scene, while the first run
 * downloads and then hands over to the introduction. Work that waits carries a session number, so
 * an answer meant for a closed screen can be dropped.
 */
#include "closet/selection/character_selection.h"

#include "closet/firstrun/introduction.h"
#include "closet/selection/character_icons.h"
#include "closet/selection/character_portrait.h"
#include "closet/selection/selection_panels.h"
#include "content/characters/character_initialization.h"
#include "content/characters/character_switch.h"
#include "content/dialogs/download_dialogs.h"
#include "content/download/download_manager.h"
#include "content/update/home_bundle_updater.h"
#include "foundation/analytics/firebace_data_send.h"
#include "foundation/debug/debug.h"
#include "foundation/dialogs/common_dialogs.h"
#include "foundation/localization/localization_main.h"
#include "foundation/navigation/back_button.h"
#include "foundation/save_data/language_setting.h"
#include "foundation/save_data/reachability.h"
#include "foundation/save_data/user_settings.h"
#include "foundation/sound/sound_controller.h"
#include "foundation/widgets/lark_button.h"
#include "platform/scene/runtime.h"
#include "stage/live2d/live2d_main.h"
#include "stage/live2d/zoom_drag.h"
#include "stage/serifu/home_serifu_box.h"
#include "stage/talk/talk_manager2.h"
#include "voice/playback/speak_part_player.h"

namespace lark::closet {
namespace {

namespace UserSettings = foundation::SaveData::UserSettings;
namespace LanguageSetting = foundation::SaveData::UserSettings::LanguageSetting;
using content::CharacterAsset;
using Results = std::vector<content::CharacterSelection_CharacterAssetDownloader::DownloadResult>;

// A scene that never finishes loading must not leave the input blocked for good.
constexpr double kReloadCeiling = 30;
// The login count from which closing the screen also looks for home bundle updates: a count of 1
// skips the check, 2 and above makes it.
constexpr int kContentUpdateLoginCount = 2;

// An empty list counts as success, because no result in it failed. One failed entry is enough to
// turn the whole set down.
bool AllSucceeded(const Results& results) {
    for (const auto& result : results) {
        if (!result.isDownloadSuccess) {
            return false;
        }
    }
    return true;
}

bool EnglishMenu() {
    return LanguageSetting::menuHyouji() == static_cast<int>(foundation::MenuHyouji::Eigo);
}

// Runs on the main thread, also when the last task of a switch finished on a worker.
std::function<void()> OnMainThread(std::function<void()> action) {
    // The runtime is looked up while the callback is being built, so a worker that calls it later
    // needs only the stored pointer. A call already on the main thread runs the action at once;
    // otherwise it is queued.
    Runtime* runtime = &Engine();
    return [runtime, action = std::move(action)] {
        if (runtime->IsMainThread()) {
            action();
        } else {
            runtime->PostToMain(action);
        }
    };
}

// Does nothing while no Live2D stage exists, which lets opening and closing call it
// unconditionally.
void SetModelShown(bool shown) {
    if (stage::Live2DMain::instance.Get()) {
        stage::Live2DMain::SetLive2DModelEnabled(shown);
    }
}

}  // namespace

CharacterSelection* CharacterSelection::instance() {
    return instance_.Get();
}

// Returns the one screen, building it on first use. Callers can use the reference straight away,
// since OnCreate has by then hidden the canvas and wired the parts.
CharacterSelection& CharacterSelection::Ensure() {
    if (CharacterSelection* existing = instance()) {
        return *existing;
    }
    Ref<SceneObject> object =
        Engine().Instantiate({kObjectName, [](SceneObject& root) { BuildCharacterSelection(root); }});
    // The screen has to outlive scene loads: ReloadHomeScene runs on this object while the scene
    // is being replaced, and closes the screen afterwards.
    Engine().KeepAcrossLoads(*object);
    return *object->GetComponent<CharacterSelection>();
}

void CharacterSelection::OnCreate() {
    // A second instance removes itself before it wires anything or subscribes, so the first one
    // keeps its listeners and stays the instance.
    if (instance_.Get() != nullptr && instance_.Get() != this) {
        foundation::Debug::LogWarning("Character Selection seems to be instantiated twice");
        OwnerRuntime().Destroy(Object());
        return;
    }
    instance_ = this;
    if (canvas) {
        canvas->SetActive(false);
    }
    Wire();
    Ref<CharacterSelection> self(this);
    sceneLoadedSubscription_ = OwnerRuntime().sceneLoaded.Subscribe([self](Scene& scene) {
        if (self) {
            self->OnSceneLoaded(scene.Name());
        }
    });
}

void CharacterSelection::OnDestroy() {
    // Only the registered instance cleans up. A duplicate that destroyed itself in OnCreate never
    // subscribed, and must not clear the pointer to the live screen.
    if (instance_.Get() == this) {
        instance_ = nullptr;
        OwnerRuntime().sceneLoaded.Unsubscribe(sceneLoadedSubscription_);
    }
}

// The parts follow the screen and each other: opening builds the strip and the portrait, a click or
// a finished flick selects a character, and the name block and the voice follow the selection.
void CharacterSelection::Wire() {
    // The listeners hold Refs and test them when they run, because a part may be unassigned or
    // already destroyed when an event arrives.
    Ref<CharacterSelection> self(this);
    Ref<CharacterSelection_CharacterIcons> strip = characterIcon;
    Ref<CharacterSelection_CharacterPortraitRenderer> portrait = portraitRenderer;
    Ref<CharacterSelection_CharacterPortraitScrollHandler> flick = portraitScrollHandler;
    Ref<CharacterSelection_CharacterAndSeiyuuName> names = characterAndSeiyuuName;
    Ref<CharacterSelection_OnSelectAudioHandler> voice = onSelectAudioHandler;
    // The single path by which a selection spreads: first it is stored, then the names are filled,
    // then the voice is fetched. The flag is false when the strip has just been built and true
    // after a click or a flick, which lets the voice handler tell the two apart.
    const auto follow = [self, names, voice](const CharacterAsset& character, bool changed) {
        if (self) {
            self->Select(character);
        }
        if (names) {
            names->Fill(character);
        }
        if (voice) {
            voice->Fetch(character, changed);
        }
    };
    // The strip comes last because its completion event below sends the initial selection on to
    // the names and the voice, which should already be prepared by then.
    OnOpened.AddListener(Inline([strip, portrait, names] {
        if (names) {
            names->OnOpened();
        }
        if (portrait) {
            portrait->OnOpened();
        }
        if (strip) {
            strip->LoadImage();
        }
    }));
    OnClosed.AddListener(Inline([strip, portrait, names, voice] {
        if (strip) {
            strip->OnClosed();
        }
        if (portrait) {
            portrait->DestroyImage();
        }
        if (names) {
            names->DisableText();
        }
        if (voice) {
            voice->Release();
        }
    }));
    if (strip) {
        strip->OnLoadImageProcessCompleted.AddListener(Inline([self, follow] {
            // The selection is tested again here, since Close clears it and the icons may finish
            // loading after that.
            if (self && self->CurrentlySelectedCharacterAsset) {
                follow(*self->CurrentlySelectedCharacterAsset, false);
            }
        }));
        strip->OnIconClickedEvent.AddListener(Inline<CharacterSelection_CharacterIconContent&>(
            [follow](CharacterSelection_CharacterIconContent& icon) {
                if (icon.CharacterAsset()) {
                    follow(*icon.CharacterAsset(), true);
                }
            }));
    }
    if (portrait) {
        // Icons and flicks are both locked while the portrait changes, so a second change cannot
        // start through either of them. The finish listener below unlocks them.
        portrait->OnCharacterChangeStarted.AddListener(Inline([strip, flick] {
            if (strip) {
                strip->SetIconsInteractable(false);
            }
            if (flick) {
                flick->isAbleToFlick = false;
            }
        }));
        portrait->OnCharacterChangeFinished.AddListener(
            Inline<const CharacterAsset&>([strip, flick, follow](const CharacterAsset& character) {
                if (strip) {
                    strip->SetIconsInteractable(true);
                    strip->OnCharacterChangeFinished(character);
                }
                if (flick) {
                    flick->isAbleToFlick = true;
                }
                // Comes after the unlocking and the strip's own update. Only now does the flicked
                // character become the selected one; during the slide the selection is still the
                // former character.
                follow(character, true);
            }));
        // The voice starts from the picture's event rather than from the fetch, which keeps sound
        // and portrait together.
        portrait->OnPortraitImageLoadCompleted.AddListener(
            Inline<const CharacterAsset&>([voice](const CharacterAsset&) {
                if (voice) {
                    voice->Play();
                }
            }));
    }
    if (flick) {
        flick->OnFlicked.AddListener(Inline<FlickDirection>([portrait](FlickDirection direction) {
            if (portrait) {
                portrait->OnFlicked(direction);
            }
        }));
    }
}

bool CharacterSelection::isActive() const {
    return canvas && canvas->ActiveInHierarchy();
}

// True while the confirmation panel, the download panel or the decide button is showing. During
// the list download and the size query all three are normally hidden, so the back button is
// ignored then.
bool CharacterSelection::IsAbleToInteract() const {
    return (yoroshiidesuka && yoroshiidesuka->IsActive()) || (downloadData && downloadData->IsActive()) ||
           (buttonKettei && buttonKettei->Object().ActiveInHierarchy());
}

void CharacterSelection::ShowDecideButton(bool shown) {
    if (buttonKettei) {
        buttonKettei->Object().SetActive(shown);
    }
}

// Switches the holder object and its animation together. OnSceneLoaded also reads the holder's
// active state as a sign that work is under way.
void CharacterSelection::ShowSpinner(bool shown) {
    if (LoadingWhenFetchingDownloadSize) {
        LoadingWhenFetchingDownloadSize->SetActive(shown);
    }
    if (loadingAnimation) {
        if (shown) {
            loadingAnimation->RunAnimationRed();
        } else {
            loadingAnimation->StopAnimationRed();
        }
    }
}

void CharacterSelection::Select(const CharacterAsset& character) {
    CurrentlySelectedCharacterAsset = character;
}

// ---- Opening and closing.

void CharacterSelection::OpenFromInitializeStartupMenu() {
    isFirstTimeInitialization = true;
    // The flag is set before opening because Open reads it to hide the back button and to choose
    // the starting character. Close resets it.
    Open();
}

// Prepares the screen at once but leaves it without a decide button until the character list has
// answered. Voice, zoom and the model are turned off here, and Close turns zoom and the model back
// on.
void CharacterSelection::Open() {
    voice::SpeakPartPlayer::Stop({}, false);
    stage::ZoomDrag::isAbleToZoom = false;
    SetModelShown(false);
    if (yoroshiidesuka) {
        yoroshiidesuka->Deactivate();
    }
    if (downloadData) {
        downloadData->Deactivate();
    }
    if (backButton) {
        backButton->Object().SetActive(!isFirstTimeInitialization);
    }
    ShowDecideButton(false);
    CurrentlySelectedCharacterAsset = CharacterAsset::CurrentCharacter();
    if (canvas) {
        canvas->SetActive(true);
    }
    // Each opening gets its own number. If this one is 5 and the user closes, the number becomes
    // 6, and the list callback that still holds 5 returns without touching the screen.
    const std::uint64_t session = ++session_;
    Ref<CharacterSelection> self(this);
    content::DownloadManager::Instance().DownloadCharacterMaster(
        [self, session](std::optional<content::CharacterAssetList> list) {
            if (!self || self->session_ != session) {
                return;
            }
            // A failed fetch is not fatal: the saved list stays as it was, and the screen still
            // opens with what is known locally.
            if (list) {
                content::CharacterAssetList::Save(*list);
                // On the first run the head of the fresh list replaces the current character as
                // the starting choice. On later visits the current character stays selected.
                if (self->isFirstTimeInitialization && !list->CharacterList.empty()) {
                    self->CurrentlySelectedCharacterAsset = list->CharacterList.front();
                }
            }
            // The last resort when there is neither a current character nor a fresh choice. If the
            // stored list is empty too, the selection stays empty, and OnClick_Kettei refuses to
            // go on.
            if (!self->CurrentlySelectedCharacterAsset) {
                const auto stored = content::CharacterAssetList::Load();
                if (!stored.CharacterList.empty()) {
                    self->CurrentlySelectedCharacterAsset = stored.CharacterList.front();
                }
            }
            self->ShowDecideButton(true);
            self->OnOpened.Invoke();
        });
}

// Undoes what Open did and ends the session. It also wipes the selection and the first-run flag,
// so a caller that needs either afterwards has to copy it first, as FirstRunDownload does.
void CharacterSelection::Close() {
    SetModelShown(true);
    isFirstTimeInitialization = false;
    stage::ZoomDrag::isAbleToZoom = true;
    if (canvas) {
        canvas->SetActive(false);
    }
    ShowSpinner(false);
    if (changeCharacterConfirmationMessage && changeCharacterConfirmationMessage->IsOpen()) {
        // The answers are cleared before the dialog is closed, so that closing it cannot start a
        // validation or count as a refusal.
        changeCharacterConfirmationMessage->onClickYES = nullptr;
        changeCharacterConfirmationMessage->onClickNO = nullptr;
        changeCharacterConfirmationMessage->Close();
    }
    if (foundation::SoundController* sound = foundation::SoundController::instance()) {
        sound->StopAudioClip();
    }
    if (UserSettings::LoginCount() >= kContentUpdateLoginCount) {
        if (content::Home_BundleUpdater* updater = content::Home_BundleUpdater::instance()) {
            updater->CheckForUpdate();
        }
    }
    if (stage::TalkManager2* talk = stage::TalkManager2::Find()) {
        if (talk->UserSpeechParent != nullptr) {
            talk->UserSpeechParent->SetActive(false);
        }
    }
    CurrentlySelectedCharacterAsset.reset();
    // The number is raised before the listeners run, so waiting work is already out of date by
    // then, and a listener that opens the screen again gets a newer session of its own.
    ++session_;
    OnClosed.Invoke();
}

void CharacterSelection::OnClick_BackButton() {
    if (!IsAbleToInteract()) {
        return;
    }
    foundation::PlaySoundEffect(foundation::SE::BUTTON_BACK);
    SetModelShown(true);
    Close();
    if (stage::Home_SerifuBox* bubble = stage::Home_SerifuBox::Instance()) {
        bubble->CharaSelectFromSerifBox();
    }
    // Names the same bound method that the teleporter pushed when it brought the user here.
    foundation::BackButton::Instance().PoppinParty(LARK_METHOD(this, CharacterSelection, OnClick_BackButton));
}

void CharacterSelection::OnSceneLoaded(const std::string& name) {
    if (name != kRingingScene) {
        return;
    }
    // The ringing scene takes over from this screen. The dialog and the spinner are tested as well
    // as the canvas, because either may be showing when the canvas is not.
    const bool busy = isActive() ||
                      (changeCharacterConfirmationMessage && changeCharacterConfirmationMessage->IsOpen()) ||
                      (LoadingWhenFetchingDownloadSize && LoadingWhenFetchingDownloadSize->ActiveSelf());
    if (busy) {
        Close();
        // The handlers pushed for the closed screen must not receive a later press of the back
        // button.
        foundation::BackButton::Instance().ClearStack();
    }
}

// ---- Deciding.

void CharacterSelection::OnClick_Kettei() {
    if (!CurrentlySelectedCharacterAsset || !yoroshiidesuka) {
        return;
    }
    foundation::PlaySoundEffect(foundation::SE::BUTTON_OK);
    // The decide button gives way to the confirmation panel. A refusal brings it back, while a yes
    // goes on to OpenDownloadDialog.
    ShowDecideButton(false);
    Ref<CharacterSelection> self(this);
    yoroshiidesuka->onClickNo = [self] {
        if (self) {
            self->ShowDecideButton(true);
        }
    };
    yoroshiidesuka->onClickYes = [self] {
        if (self) {
            self->OpenDownloadDialog();
        }
    };
    yoroshiidesuka->Activate(CurrentlySelectedCharacterAsset->CharacterName());
}

// The fork between the two flows. The first run goes straight to the download size, whereas an
// ordinary visit first compares the choice with the current character. The network error's second
// answer also re-enters here and so takes the same branch again.
void CharacterSelection::OpenDownloadDialog() {
    if (isFirstTimeInitialization) {
        ShowDownloadSize();
        return;
    }
    if (yoroshiidesuka) {
        yoroshiidesuka->Deactivate();
    }
    ShowDecideButton(false);
    CheckSwitch();
}

void CharacterSelection::CheckSwitch() {
    const auto current = CharacterAsset::CurrentCharacter();
    // Choosing the character already in use, or having no choice left, just closes the screen:
    // nothing is downloaded or reloaded.
    if (!CurrentlySelectedCharacterAsset ||
        (current && current->characterID == CurrentlySelectedCharacterAsset->characterID)) {
        Close();
        foundation::BackButton::Instance().ClearStack();
        return;
    }
    Ref<CharacterSelection> self(this);
    const std::uint64_t session = session_;
    // Used both with and without the dialog. The session is compared again because the user may
    // answer after the screen has been closed or reopened.
    auto validate = [self, session] {
        if (self && self->session_ == session) {
            self->StartRoutine(self->Validate(session));
        }
    };
    if (!changeCharacterConfirmationMessage) {
        validate();
        return;
    }
    Ref<CharacterSelection_ChangeCharacterConfirmationMessage> dialog = changeCharacterConfirmationMessage;
    changeCharacterConfirmationMessage->Open(validate, [self, dialog] {
        if (dialog) {
            // The decide button returns only once the dialog has finished closing, and only if the
            // screen is still open.
            dialog->onAfterClose = [self] {
                if (self && self->isActive()) {
                    self->ShowDecideButton(true);
                }
            };
        }
    });
}

// Switches at once when the files are already stored. Otherwise it checks the connection, prepares
// a downloader, asks for the size and leaves the next step to the download panel's yes button.
Routine CharacterSelection::Validate(std::uint64_t session) {
    if (!CurrentlySelectedCharacterAsset) {
        co_return;
    }
    validator_ = std::make_shared<content::CharacterSelection_CharacterAssetValidator>(
        *CurrentlySelectedCharacterAsset);
    if (validator_->IsEveryAssetsExistOnLocalStorage()) {
        ChangeCharacter();
        foundation::BackButton::Instance().ClearStack();
        co_return;
    }
    // A Routine hands back no value here, so AwaitConnection reports through this shared flag. It
    // stays false on failure and when the session has ended, and both cases stop the work.
    auto online = std::make_shared<bool>(false);
    co_await AwaitConnection(session, "Validate", online);
    if (!*online) {
        co_return;
    }
    auto validator = validator_;
    downloader_ = std::make_shared<content::CharacterSelection_CharacterAssetDownloader>(
        ScreenHooks(), validator->ReadOnlyAssetDataInfoList());
    Ref<CharacterSelection> self(this);
    // Only a complete success in the same session leads to the switch. With partial results this
    // listener does nothing.
    downloader_->OnDownloadCompletedEvent.Subscribe([self, session](const Results& results) {
        if (self && self->session_ == session && AllSucceeded(results)) {
            self->ChangeCharacter();
        }
    });
    auto downloader = downloader_;
    if (downloadData) {
        // Assignment replaces the actions of an earlier attempt, so one click starts one download.
        // The lambda shares ownership of the downloader, which keeps it alive until the click even
        // if the member is replaced meanwhile.
        downloadData->OnClickYES_Action = {[downloader] { downloader->Execute(); }};
        downloadData->OnClickCancel_Action.clear();
    }
    Ref<CharacterSelection_DownloadData> panel = downloadData;
    // Subscribed before the query starts, so that even an immediate answer reaches the panel.
    validator->OnGetAssetsContentLengthProcessCompleted.Subscribe(
        [self, panel, session](content::CharacterAssetDownloadSizeAsyncOperation::Result result) {
            if (!self || self->session_ != session) {
                return;
            }
            self->ShowSpinner(false);
            if (panel) {
                panel->OnGetAssetsContentLengthProcessCompleted(result);
            }
        });
    ShowSpinner(true);
    validator->StartGetAssetsContentLength();
}

// Puts the spinner up and leaves it up on success, because the size query follows directly; the
// caller takes it down when the size arrives. An exception counts as no connection.
Routine CharacterSelection::AwaitConnection(std::uint64_t session, std::string caller,
                                            std::shared_ptr<bool> online) {
    ShowSpinner(true);
    bool connected = false;
    try {
        connected = co_await foundation::SaveData::AppData::isConnectedToInternetAsyncTask();
    } catch (const std::exception& error) {
        foundation::Debug::LogWarning("CharacterSelection." + caller + " - " + error.what());
    }
    // Tested before the spinner or the error notice is touched. After a Close both belong to a
    // newer session, if there is one.
    if (session != session_) {
        co_return;
    }
    if (!connected) {
        ShowSpinner(false);
        ShowNetworkErrorMessage();
        co_return;
    }
    *online = true;
}

// The first callback gives the decide button back; the second starts the decision again from
// OpenDownloadDialog. Both do nothing once the screen is closed.
void CharacterSelection::ShowNetworkErrorMessage() {
    Ref<CharacterSelection> self(this);
    content::ErrorBandleDownload::Instance().Open(
        [self] {
            if (self && self->isActive()) {
                self->ShowDecideButton(true);
            }
        },
        [self] {
            if (self && self->isActive()) {
                self->OpenDownloadDialog();
            }
        });
}

content::CharacterSelection_CharacterAssetDownloader::SelectionScreen CharacterSelection::ScreenHooks()
    const {
    // The hooks look the instance up when they are called instead of holding this object, so they
    // can outlive it. The first restarts an ordinary visit, since Close clears the first-run flag
    // before Open; the second restarts the first-run form.
    return {[] {
                if (CharacterSelection* screen = instance()) {
                    screen->Close();
                    screen->Open();
                }
            },
            [] {
                if (CharacterSelection* screen = instance()) {
                    screen->OpenFromInitializeStartupMenu();
                }
            }};
}

// ---- Switching.

void CharacterSelection::ChangeCharacter() {
    const auto current = CharacterAsset::CurrentCharacter();
    if (!CurrentlySelectedCharacterAsset || !current || switching_) {
        return;
    }
    ShowDecideButton(false);
    switching_ = true;
    auto handler = std::make_shared<content::CharacterSelection_ChangeCharacterHandler>(
        *CurrentlySelectedCharacterAsset, *current);
    Ref<CharacterSelection> self(this);
    // Subscribed before Execute, so that a switch which completes immediately is still noticed.
    // The wrapper is needed because the listener touches the scene and starts a routine.
    handler->OnCompletedEvent.Subscribe(OnMainThread([self] {
        if (self) {
            self->OnCharacterChanged();
        }
    }));
    handler->Execute();
    auto& analytics = foundation::FirebaseData_ContentChangeData::Instance();
    analytics.SceneName_After = kAnalyticsSceneName;
    if (analytics.SetContentChangeData()) {
        foundation::FirebaceDataSend::DataSend("ContentChangeData");
    }
}

void CharacterSelection::OnCharacterChanged() {
    UserSettings::OnCharacterChanged();
    ShowDecideButton(false);
    // Input stays blocked across the whole reload and is released at the end of ReloadHomeScene.
    foundation::RaycastBlocker::Instance().SetRaycastBlock(true);
    foundation::LocalizationMain::SetCurrentLanguage(
        static_cast<foundation::LanguageType>(LanguageSetting::menuHyouji()));
    StartRoutine(ReloadHomeScene());
}

Routine CharacterSelection::ReloadHomeScene() {
    // Reloads whichever scene is active, so that it is built again with the new character. The
    // name is kept as a separate string because the log below still needs it after the load.
    const std::string scene = OwnerRuntime().ActiveScene().Name();
    auto load = OwnerRuntime().LoadSceneAsync(scene);
    const double began = FrameTime().unscaledTime;
    // Waits for the load or for the ceiling, whichever comes first. Begun at 100 seconds, it gives
    // up at 130, logs the failure and still goes on to release the switch, the screen and the
    // input.
    co_await While(
        [load, began] { return !load->IsDone() && FrameTime().unscaledTime - began < kReloadCeiling; });
    if (!load->IsDone()) {
        foundation::Debug::LogError(
            "CharacterSelection.ReloadHomeScene - the scene did not load | SceneName : " + scene);
    }
    switching_ = false;
    Close();
    foundation::RaycastBlocker::Instance().SetRaycastBlock(false);
}

// ---- The first run.

void CharacterSelection::ShowDownloadSize() {
    StartRoutine(FirstRunSize(session_));
}

Routine CharacterSelection::FirstRunSize(std::uint64_t session) {
    if (!CurrentlySelectedCharacterAsset) {
        co_return;
    }
    // Copied before the first wait, because the selection can change or be cleared while the
    // routine is suspended. The list, the download and the switch all use this copy.
    const CharacterAsset chosen = *CurrentlySelectedCharacterAsset;
    auto online = std::make_shared<bool>(false);
    co_await AwaitConnection(session, "ShowDownloadSize", online);
    if (!*online) {
        co_return;
    }
    std::vector<CharacterAsset::AssetDataInfo> list;
    // This character needs just the speech dictionary and the voice fetched here; others need
    // their full set of files.
    if (chosen.characterID == CharacterAsset::CHARACTER_ID_EMBER) {
        list = {{chosen.TTSDataDicURL(), content::S3::Address::TTS_Dictionary},
                {chosen.TTSDataVoiceURL(), content::S3::Address::TTS_Voice}};
    } else {
        list = chosen.AllAssetsURL();
    }
    // The callback fills this shared slot and the loop below polls it. The query object lives in
    // the routine's frame, so it stays alive throughout the wait.
    auto answer =
        std::make_shared<std::optional<content::CharacterAssetDownloadSizeAsyncOperation::Result>>();
    content::CharacterAssetDownloadSizeAsyncOperation query(
        list,
        [answer](content::CharacterAssetDownloadSizeAsyncOperation::Result result) { *answer = result; });
    co_await While([answer] { return !answer->has_value(); });
    // A closed screen has already hidden its spinner, so an outdated answer leaves without showing
    // a panel or an error.
    if (session != session_) {
        co_return;
    }
    ShowSpinner(false);
    if (!(*answer)->isSuccessful) {
        ShowNetworkErrorMessage();
        co_return;
    }
    Ref<CharacterSelection> self(this);
    if (downloadData) {
        // The character and the list travel by value with the button, so the download fetches
        // exactly the files whose size was shown.
        downloadData->Activate((*answer)->downloadSize, {[self, chosen, list] {
                                   if (self) {
                                       self->FirstRunDownload(chosen, list);
                                   }
                               }},
                               {});
    }
}

// Closes the selection screen and lets the download window take its place. The arguments are by
// value because Close clears the selection they came from.
void CharacterSelection::FirstRunDownload(CharacterAsset chosen,
                                          std::vector<CharacterAsset::AssetDataInfo> list) {
    const bool ember = chosen.characterID == CharacterAsset::CHARACTER_ID_EMBER;
    if (!ember && stage::Live2DMain::instance.Get()) {
        stage::Live2DMain::ResetLive2D();
    }
    content::DownloadManager& service = content::DownloadManager::Instance();
    service.ShowWindow(false);
    service.SetPercentage(0, true);
    Close();
    downloader_ = std::make_shared<content::CharacterSelection_CharacterAssetDownloader>(ScreenHooks(), list);
    Ref<CharacterSelection> self(this);
    // There is no session check here, unlike in Validate. A failed attempt can reopen the screen
    // and raise the number, and a later successful retry must still get through.
    downloader_->OnDownloadCompletedEvent.Subscribe([self, chosen](const Results& results) {
        if (self) {
            self->FirstRunDownloaded(chosen, results);
        }
    });
    downloader_->Execute();
}

// Ends the first run in one of two ways: Ember is initialised in place, while another character
// goes through the switch handler first. A failed set is only logged, leaving the flow open for a
// retry.
void CharacterSelection::FirstRunDownloaded(CharacterAsset chosen, const Results& results) {
    if (!AllSucceeded(results)) {
        foundation::Debug::Log("ダウンロード失敗");
        return;
    }
    // A failed attempt opened the screen again behind its notice; the retry that succeeded goes on.
    if (isActive()) {
        Close();
    }
    if (chosen.characterID == CharacterAsset::CHARACTER_ID_EMBER) {
        if (EnglishMenu()) {
            LanguageSetting::SetJimakuHyouji(static_cast<int>(foundation::JimakuHyouji::Eigo));
        }
        StartRoutine(EmberThenIntroduction(chosen));
        return;
    }
    content::DownloadManager& service = content::DownloadManager::Instance();
    service.ShowWindow(false);
    service.SetPercentage(1, true);
    // Ember from the saved list serves as the outgoing character, with the current one as
    // fallback. If neither exists there is nothing to switch from, so the handler is skipped and
    // the closing steps run directly.
    const auto first = content::CharacterAssetList::Find(CharacterAsset::CHARACTER_ID_EMBER);
    const auto old = first ? first : CharacterAsset::CurrentCharacter();
    if (!old) {
        AfterFirstRunSwitch(chosen);
        return;
    }
    auto handler = std::make_shared<content::CharacterSelection_ChangeCharacterHandler>(chosen, *old);
    Ref<CharacterSelection> self(this);
    handler->OnCompletedEvent.Subscribe(OnMainThread([self, chosen] {
        if (self) {
            self->AfterFirstRunSwitch(chosen);
        }
    }));
    handler->Execute();
}

Routine CharacterSelection::EmberThenIntroduction(CharacterAsset ember) {
    content::CharacterSelection_FirstTimeInitialization::InitializeEmberOperation operation(ember, true);
    // Capturing by reference works because the operation sits in this routine's frame, which
    // exists for as long as the wait does.
    co_await While([&operation] { return operation.keepWaiting(); });
    CharacterSelection_Introduction::FromDownloadToIntroduction(false);
}

// Reached both after the handler completes and when there was no outgoing character, so the steps
// shared by both cases belong here. The download window is hidden only after the introduction has
// been started.
void CharacterSelection::AfterFirstRunSwitch(CharacterAsset chosen) {
    UserSettings::OnCharacterChanged();
    if (EnglishMenu()) {
        LanguageSetting::SetJimakuHyouji(static_cast<int>(foundation::JimakuHyouji::Eigo));
    }
    // The introduction puts the character at its alarm placement once the stage stands.
    CharacterSelection_Introduction::FromDownloadToIntroduction(false);
    content::DownloadManager::Instance().HideWindow(false, true);
}

// ---- The teleporter.

namespace {
// Keeps the one callback that is added to OnClosed, so that CameBack can later remove that very
// callback instead of a newly made one.
PerRun<std::optional<Callback<>>> cameBackListener{};
}

void CharacterSelectionTeleporter::InstantiateTeleporter(std::function<void()> onCameBack) {
    // Stored before the teleporter is created, so that it is in place whenever the screen closes.
    // A null action means nothing extra happens on return.
    OnCameBack = std::move(onCameBack);
    InstantiatePlaneTeleporter();
}

void CharacterSelectionTeleporter::Init() {
    Teleporter::Init();
    if (!cameBackListener.Get()) {
        cameBackListener = Inline([] { CameBack(); });
    }
    // Registered before the routine that opens the screen, so the matching close cannot be missed.
    CharacterSelection::Ensure().OnClosed.AddListener(*cameBackListener.Get());
    StartRoutine(GoToCharacterSelection());
}

void CharacterSelectionTeleporter::CameBack() {
    if (OnCameBack.Get()) {
        // Taken out and cleared before it is called, so one stored action runs once, even if it
        // causes another close.
        auto action = std::move(OnCameBack.Get());
        OnCameBack = nullptr;
        action();
    }
    if (CharacterSelection* screen = CharacterSelection::instance(); screen && cameBackListener.Get()) {
        screen->OnClosed.RemoveListener(*cameBackListener.Get());
    }
}

// Holds back the back button and the buttons until the list download reports done, then opens the
// screen and releases both. The handler is pushed first, so it is already in place when the back
// button works again.
Routine CharacterSelectionTeleporter::GoToCharacterSelection() {
    foundation::Debug::Log("CharacterSelectionTeleporter.GoToCharacterSelection - Started!");
    foundation::PlaySoundEffect(foundation::SE::BUTTON_OK);
    CharacterSelection& screen = CharacterSelection::Ensure();
    foundation::BackButton& back = foundation::BackButton::Instance();
    back.Push(LARK_METHOD(&screen, CharacterSelection, OnClick_BackButton));
    back.isBlockingBackButton = true;
    foundation::LarkButton::SetAllInteractable(false);
    auto done = std::make_shared<bool>(false);
    StartRoutine(
        content::DownloadManager::Instance().DownloadAndGetCharacterAssetList([done] { *done = true; }));
    co_await While([done] { return !*done; });
    foundation::Debug::Log("CharacterSelectionTeleporter.GoToCharacterSelection - OnCMDL");
    // Looked up again after the wait instead of using the earlier reference, since the screen may
    // have been destroyed meanwhile. Input is released either way.
    if (CharacterSelection* live = CharacterSelection::instance()) {
        live->Open();
    }
    foundation::BackButton::Instance().isBlockingBackButton = false;
    foundation::LarkButton::SetAllInteractable(true);
    // Comes last because this routine runs on the object being destroyed.
    OwnerRuntime().Destroy(Object());
}

void CharacterSelectionTeleportButton::OnCreate() {
    // A button assigned beforehand wins; otherwise one on the same object is used. With neither, a
    // warning is logged and nothing is subscribed.
    if (!button) {
        button = Ref<foundation::LarkButton>(GetComponent<foundation::LarkButton>());
    }
    if (!button) {
        foundation::Debug::LogWarning("CharacterSelectionTeleportButton - Button is Not Found");
        return;
    }
    button->onClick.Subscribe([] { CharacterSelectionTeleporter::InstantiateTeleporter(nullptr); });
}

}  // namespace lark::closet
