/*
 * Runs the first-run conversation as a chain of callbacks: a spoken line carries the step that
 * follows it, and SayLineOf runs that step even when there is nothing to say. After the download
 * the character is staged and speaks, then the question leads either to the profile and a closing
 * line or straight to the home screen. Subtitles arrive through a listener that writes to
 * outputTextField, so a step that changes the target field does so before it starts its line.
 * Callbacks hold a Ref and test it, because the scene may be gone when they run.
 */
#include "closet/firstrun/introduction.h"

#include <memory>

#include "foundation/debug/debug.h"
#include "foundation/navigation/scene_loader.h"
#include "foundation/save_data/language_setting.h"
#include "foundation/save_data/user_settings.h"
#include "foundation/sound/sound_controller.h"
#include "platform/scene/runtime.h"
#include "platform/ui/camera.h"
#include "platform/ui/text.h"
#include "settings/profile/user_setting.h"
#include "stage/live2d/character_stage_layout.h"
#include "stage/live2d/live2d_main.h"
#include "stage/live2d/zoom_drag.h"
#include "voice/lines/use_description_set.h"
#include "voice/playback/speak_part_player.h"

namespace lark::closet {
namespace {

namespace UserSettings = foundation::SaveData::UserSettings;
namespace LanguageSetting = foundation::SaveData::UserSettings::LanguageSetting;

// The setting is kept as a number, hence the cast; OnGenerated casts the same way when it
// compares.
void SetJapaneseSubtitles() {
    LanguageSetting::SetJimakuHyouji(static_cast<int>(foundation::JimakuHyouji::Nihongo));
}

// The search resumes behind the inserted text, so a replacement that contains the marker itself
// cannot loop: in "CODENAME!" with "Aki" the next search starts at index 3. The marker must not be
// empty, since an empty one matches at every position and the loop would never end.
std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
    return text;
}

}  // namespace

void SayLineOf(const std::string& situation, std::function<void()> onFinished) {
    // Shared, because finish is copied into two callbacks below and both copies must see the same
    // action as already used.
    auto once = std::make_shared<std::function<void()>>(std::move(onFinished));
    auto finish = [once] {
        if (*once) {
            // Taken out and cleared before the call, so that a finish arriving while the action
            // runs finds nothing left to do. An empty onFinished ends here too.
            auto action = std::move(*once);
            *once = nullptr;
            action();
        }
    };
    const auto set = voice::UseDescriptionSet::GetUseDesc(situation);
    voice::SpeakPartPtr line = set ? set->GetRandomScript() : nullptr;
    if (!line) {
        foundation::Debug::LogWarning("CharacterSelection_Introduction - no line for the situation | key : " +
                                      situation);
        finish();
        return;
    }
    // Both ways the player can report back lead to finish; whichever comes first moves the
    // sequence on and the other does nothing.
    voice::SpeakPartPlayer::Play(line, finish, [finish](voice::LineEnd) { finish(); });
}

// ---- The introduction.

void CharacterSelection_Introduction::OnCreate() {
    instance_ = this;
    if (dialogueBox) {
        dialogueBox->SetActive(false);
    }
    Ref<CharacterSelection_Introduction> self(this);
    generatedListener_ = voice::SpeakPartPlayer::AddOnGeneratedListener([self](const std::string& text) {
        if (self) {
            self->OnGenerated(text);
        }
    });
}

void CharacterSelection_Introduction::OnDestroy() {
    voice::SpeakPartPlayer::RemoveOnGeneratedListener(generatedListener_);
    // Cleared only if it still points here, so that destroying an older introduction does not
    // unregister a newer one.
    if (instance_.Get() == this) {
        instance_ = nullptr;
    }
}

void CharacterSelection_Introduction::OnGenerated(const std::string& text) {
    // With subtitles switched off the box is not raised, but the text is still written to the
    // field below.
    if (dialogueBox && LanguageSetting::JimakuHyouji() != static_cast<int>(foundation::JimakuHyouji::Nashi)) {
        dialogueBox->SetActive(true);
    }
    if (!outputTextField) {
        foundation::Debug::LogError("outputSerifuMessage failed");
        return;
    }
    outputTextField->text = text;
    OwnerRuntime().MarkChanged();
}

void CharacterSelection_Introduction::FromDownloadToIntroduction(bool) {
    CharacterSelection_Introduction* intro = instance();
    if (intro == nullptr) {
        // Without the first-run scene there is no one to introduce; the home screen still opens.
        foundation::Debug::LogWarning("CharacterSelection_Introduction - the first-run scene is not loaded");
        settings::UserSetting::SetValueToDefault();
        UserSettings::SetLoginCount(UserSettings::LoginCount() + 1);
        if (foundation::SceneLoader* loader = foundation::SceneLoader::instance()) {
            loader->LoadScene(kHomeScene);
        } else {
            Engine().LoadScene(kHomeScene);
        }
        return;
    }
    // Set before the character speaks, since OnGenerated writes to whatever field is current at
    // that moment.
    intro->outputTextField = intro->introductionText;
    intro->ShowCharacter();
    intro->Activate();
    Ref<CharacterSelection_Introduction> self(intro);
    CharacterSelection_SpeakPart::PlayDownloadAto([self] {
        if (self) {
            self->ActivateTextQuestion();
        }
    });
}

void CharacterSelection_Introduction::ShowCharacter() {
    SceneObject* canvas = Object().Parent();
    // An existing Live2D stage is kept: a second call neither builds another nor frames the camera
    // again.
    if (stage::Live2DMain::instance.Get() || canvas == nullptr) {
        return;
    }
    // Built as a template, so that the stage is whole before its components start.
    OwnerRuntime().Instantiate({"CharacterStage",
                                [](SceneObject& placeholder) {
                                    // The placeholder only serves to find the canvas; the stage is
                                    // built under its parent, not inside it.
                                    if (SceneObject* parent = placeholder.Parent()) {
                                        stage::BuildCharacterStage(
                                            *parent, {.zoomPan = false, .lookAt = true, .tap = false});
                                    }
                                }},
                               canvas);
    // The stage has just joined the same canvas, so this object moves to the end of the siblings
    // to stay in front of it.
    Object().SetAsLastSibling();
    StartRoutine(PlaceCharacter());
}

IntroductionFraming FrameForIntroduction(const content::CharacterAsset& character) {
    // The home framing shows the character whole from top to bottom of the screen; the
    // introduction zooms out from it and keeps the top, so that the character stands whole above
    // its line box instead of at the close framing of the alarm screens.
    const float home = character.DefaultLive2DOrthographicSizeValue();
    const Vec2 position = character.DefaultLive2DPosition();
    const float size = home * kIntroductionZoomOut;
    // The top edge is the centre plus the size, and it must not move. With home 10 and y 0 the
    // size becomes 16 and y becomes 0 + 10 - 16 = -6: the top stays at -6 + 16 = 10, while the
    // bottom drops from -10 to -22.
    return {{position.x, position.y + home - size}, size};
}

Routine CharacterSelection_Introduction::PlaceCharacter() {
    // The stage frames the character as it starts; the introduction's placement comes after.
    co_await NextFrame();
    co_await NextFrame();
    const auto character = content::CharacterAsset::CurrentCharacter();
    ui::Camera* camera = stage::ZoomDrag::live2dCam();
    if (!character || camera == nullptr) {
        co_return;
    }
    // Set on the camera itself: the zoom limits and the stored home framing are the user's own.
    const IntroductionFraming framing = FrameForIntroduction(*character);
    camera->orthographicSize = framing.orthographicSize;
    auto* transform = camera->Object().GetComponent<ui::Transform2D>();
    // A camera without a transform gets one, as the position would otherwise have nowhere to go.
    if (transform == nullptr) {
        transform = &camera->Object().AddComponent<ui::Transform2D>();
    }
    transform->position = framing.position;
    OwnerRuntime().MarkChanged();
}

void CharacterSelection_Introduction::Activate() {
    if (panel) {
        panel->SetActive(true);
    }
}

void CharacterSelection_Introduction::Deactivate() {
    if (panel) {
        panel->SetActive(false);
    }
}

void CharacterSelection_Introduction::ActivateTextQuestion() {
    // Without a question to show, the user is treated as having declined, so the first run still
    // reaches the home screen.
    if (!question) {
        DeclineProfile();
        return;
    }
    Ref<CharacterSelection_Introduction> self(this);
    using Question = settings::LetUserDecideWhetherToInsertUserInformationOrNotMessage;
    Ref<Question> message = question;
    question->onBeforeOpen = [self] {
        if (self && self->dialogueBox) {
            self->dialogueBox->SetActive(false);
        }
    };
    // Closing it any other way, by the back key, counts as "later", so that the first run goes on.
    question->onAfterClose = [self] {
        if (self) {
            self->DeclineProfile();
        }
    };
    // The close handler is swapped before Close is called; with the one set above, closing would
    // decline the profile and go home instead of opening it.
    question->onClickYes = [self, message] {
        if (message) {
            message->onAfterClose = [self] {
                if (self) {
                    self->OpenProfile();
                }
            };
            message->Close();
        }
    };
    // No ends like the back key, with defaults, Japanese subtitles and the home screen, but only
    // the move home waits for the close. The handler is replaced so that DeclineProfile does not
    // repeat the rest.
    question->onClickNo = [self, message] {
        if (message) {
            message->onAfterClose = [self] {
                if (self) {
                    self->GotoHomeScreen();
                }
            };
            message->Close();
        }
        if (self) {
            self->UseDefaultProfile();
        }
        SetJapaneseSubtitles();
    };
    // The question opens only when its line has ended, or at once if the situation has no line.
    PlayUserSettei([message] {
        if (message) {
            message->Open();
        }
    });
}

// This path skips the closing line, so it sets the subtitles itself; otherwise PlaySetteiAto does
// that.
void CharacterSelection_Introduction::DeclineProfile() {
    UseDefaultProfile();
    SetJapaneseSubtitles();
    GotoHomeScreen();
}

void CharacterSelection_Introduction::UseDefaultProfile() {
    settings::UserSetting::SetValueToDefault();
}

void CharacterSelection_Introduction::OpenProfile() {
    // The confirm handler captures nothing and looks the introduction up when the user confirms,
    // so it does nothing if the scene has been left by then.
    if (auto* panel = settings::UserSetting::singleton()) {
        // The confirmed profile comes back here and the introduction goes on with it.
        settings::UserSetting::SetFirstRunConfirmed([](const std::string& name, const std::string& year,
                                                       const std::string& month, const std::string& day) {
            if (auto* introduction = instance()) {
                introduction->ActivateCallUserName();
                introduction->Activate();
                introduction->SetUserName(name);
                introduction->SetUserBirthday(year, month, day);
            }
        });
        panel->OpenFromFirstInitializationScreen();
        return;
    }
    // No profile screen to open: the defaults stand in for what the user would have entered.
    UseDefaultProfile();
    ActivateCallUserName();
    Activate();
    // Name and suffix are joined here because SetUserName expects the finished form of address.
    SetUserName(UserSettings::UserName() + UserSettings::Suffix());
    SetUserBirthday(std::to_string(UserSettings::Birthday_Year()),
                    std::to_string(UserSettings::Birthday_Month()),
                    std::to_string(UserSettings::Birthday_Day()));
}

void CharacterSelection_Introduction::ActivateCallUserName() {
    // From here on subtitles go to the field that holds the name and birthday markers. If it is
    // not set, the previous field stays in use.
    if (callUserNameTxt) {
        outputTextField = callUserNameTxt;
    }
    // The profile has been entered: a tap no longer asks for it again, which would cut the
    // closing line short with the question's line.
    isIntroduction = false;
    clickEvent.clear();
    Ref<CharacterSelection_Introduction> self(this);
    PlaySetteiAto([self] {
        if (self) {
            self->GotoHomeScreen();
        }
    });
}

void CharacterSelection_Introduction::SetUserName(const std::string& name) {
    // Works on the text as it stands at the time of the call. Once the marker is replaced it is
    // gone, so a later call with another name changes nothing until the field gets a text with the
    // marker again.
    if (callUserNameTxt) {
        callUserNameTxt->text = ReplaceAll(callUserNameTxt->text, kNamePlaceholder, name);
    }
}

void CharacterSelection_Introduction::SetUserBirthday(const std::string& year, const std::string& month,
                                                      const std::string& day) {
    // The parts are joined as they come, without padding: "2000", "1" and "2" give "2000年1月2日".
    if (callUserNameTxt) {
        callUserNameTxt->text =
            ReplaceAll(callUserNameTxt->text, kBirthdayPlaceholder, year + "年" + month + "月" + day + "日");
    }
}

void CharacterSelection_Introduction::OnClick(bool) {
    // Iterates over a copy, because an action may reach ActivateCallUserName, which clears
    // clickEvent in the middle of the loop.
    auto actions = clickEvent;
    for (const auto& action : actions) {
        if (action) {
            action();
        }
    }
    if (!isIntroduction) {
        return;
    }
    // The first tap speaks the profile line and stores the action below; the next tap runs that
    // action, which hides the panel and opens the profile. The stored action cannot fire on the
    // first tap, as the copy was taken before it was set.
    isIntroduction = false;
    Ref<CharacterSelection_Introduction> self(this);
    clickEvent = {[self] {
        if (self) {
            self->Deactivate();
            self->OpenProfile();
        }
    }};
    outputTextField = introductionText;
    // No follow-up step is passed: after this line the sequence waits for the next tap.
    PlayUserSettei({});
}

void CharacterSelection_Introduction::GotoHomeScreen() {
    // The closing line and the question's close can both lead here; the home screen opens once.
    if (goingHome_) {
        return;
    }
    // Set before anything else, so that one first run raises the login count by exactly one, from
    // 0 to 1 for example, even when two paths arrive here.
    goingHome_ = true;
    const int count = UserSettings::LoginCount() + 1;
    UserSettings::SetLoginCount(count);
    foundation::Debug::LogFormat("CharacterSelection_Introduction.GoToHomeScreen - LoginCount = {0}", count);
    foundation::Debug::Log(
        "CharacterSelection_Introduction.GotoHomeScreen - StackSceneManager.SceneChange('HomeScene')");
    if (foundation::SceneLoader* loader = foundation::SceneLoader::instance()) {
        loader->LoadScene(kHomeScene);
    } else {
        OwnerRuntime().LoadScene(kHomeScene);
    }
}

void CharacterSelection_Introduction::PlayUserSettei(std::function<void()> onFinished) {
    SayLineOf(userSettei, std::move(onFinished));
}

// The subtitle setting changes after the closing line and before the follow-up step, so it is
// already stored when the home screen is loaded.
void CharacterSelection_Introduction::PlaySetteiAto(std::function<void()> onFinished) {
    SayLineOf(setteiAto, [onFinished = std::move(onFinished)] {
        SetJapaneseSubtitles();
        if (onFinished) {
            onFinished();
        }
    });
}

// Registers the same steps as OpenProfile but opens no panel. ActivateCallUserName comes first, as
// it selects the field and starts the closing line; the name and birthday are filled in after it.
void HandProfileToIntroduction() {
    settings::UserSetting::SetFirstRunConfirmed([](const std::string& nameWithSuffix, const std::string& year,
                                                   const std::string& month, const std::string& day) {
        CharacterSelection_Introduction* intro = CharacterSelection_Introduction::instance();
        if (intro == nullptr) {
            return;
        }
        intro->ActivateCallUserName();
        intro->Activate();
        intro->SetUserName(nameWithSuffix);
        intro->SetUserBirthday(year, month, day);
    });
}

// Needs no introduction in the scene. The callback also runs when the situation has no line, so a
// step that depends on it is not lost.
void CharacterSelection_SpeakPart::PlayDownloadAto(std::function<void()> onFinished) {
    SayLineOf(dlato, std::move(onFinished));
}

void CharacterSelection_SpeakPart::PlayDownloadMae(std::function<void()> onCompleted) {
    SayLineOf(dlmae, std::move(onCompleted));
}

}  // namespace lark::closet
