/*
 * Boots the app: sets up logging, text tags, character content and languages, then shows the logos
 * and opens the first screen. Two strands run side by side and meet in startupPhase_. OnUpdate
 * fades the logos and moves the phase on, while the OpenFirstScreen routine waits for the
 * character content and then for GoToSelectionScene before it loads a scene. A received alarm
 * hides the first logo and keeps OnUpdate from starting further fades. Functions set in services_
 * take the place of the real alarm, tag and character steps.
 */
#include "foundation/startup/startup.h"

#include <cmath>

#include "alarms/ringing/alarm_receiver.h"
#include "content/characters/character_asset.h"
#include "content/characters/character_initialization.h"
#include "content/content_settings.h"
#include "content/download/download_manager.h"
#include "content/items/item_catalog.h"
#include "foundation/analytics/firebace_data_send.h"
#include "foundation/debug/debug.h"
#include "foundation/navigation/scene_loader.h"
#include "foundation/save_data/language_setting.h"
#include "foundation/save_data/save_data.h"
#include "foundation/save_data/user_settings.h"
#include "platform/core/log.h"
#include "platform/device/activity.h"
#include "platform/device/preferences.h"
#include "platform/device/system.h"
#include "platform/scene/runtime.h"
#include "settings/developer/developer_tools.h"
#include "stage/speech/speech_recognizer.h"
#include "voice/tags/tag_replace.h"

namespace lark::foundation {
namespace {

namespace Language = SaveData::UserSettings::LanguageSetting;

constexpr Colour kShown{1, 1, 1, 1};
// Black as well as transparent, so a logo darkens while it fades out.
constexpr Colour kGone{0, 0, 0, 0};

// Holds back only exceptions derived from std::exception, and reports each to both logs under the
// step's name.
void Guarded(const char* step, const std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& error) {
        Debug::LogError(std::string("Startup.") + step + " - Exception Message : " + error.what());
        log::Caught(std::string("Startup.") + step, error.what());
    }
}

}  // namespace

bool Startup::AlarmReceived() {
    return services_->alarmReceived ? services_->alarmReceived()
                                    : alarms::LarkAlarmReceiver::alarmReceived.Get();
}

void Startup::OnCreate() {
    settings::developer::DrawingDEVELOPMENT::Start();
    const device::System* system = OwnerRuntime().Device().system;
    // Without a system service the build counts as a release build and info logging stays off.
    const bool development = system != nullptr && system->IsDevelopmentBuild();
    log::SetInfoEnabled(development);
    Debug::SetDevelopmentBuild(development);
    content::SetMenuLanguageReader([] { return Language::menuHyouji(); });

    // Each step is guarded: one that fails is logged and the boot goes on to the first screen.
    Guarded("InstallTagProcessor", [] {
        if (services_->installTagProcessor) {
            services_->installTagProcessor();
        } else {
            voice::LarkTagReplace::InitializeMe();
        }
    });
    // Stays empty if the step below throws; OpenFirstScreen then skips its wait for the content.
    std::function<bool()> characterBusy;
    Guarded("InitializeCharacter", [&characterBusy] {
        if (services_->initialiseCharacter) {
            characterBusy = services_->initialiseCharacter();
        } else {
            // The closure owns the operation, so it lives as long as the routine that polls it.
            characterBusy = [operation = content::CharacterAssetInitializeCharacterAssetAsyncOperation()] {
                return operation.keepWaiting();
            };
        }
    });
    StartRoutine(OpenFirstScreen(std::move(characterBusy)));

    device::Preferences& store = SaveData::Store();
    const int firstLanguageCheck = store.GetInt(kFirstLanguageCheckKey, 0);
    Guarded("GetInstanceId", [] { FirebaceDataSend::GetInstanceId(); });
    Guarded("ItemCatalog", [] { content::ItemCatalog::singleton(); });
    if (firstLanguageCheck != 0) {
        stage::SpeechRecognizer::SetRecognizerLanguage(
            stage::VoiceRecognitionLanguageSettiongs::SetLanguage(Language::VoiceRecognitionLanguage()));
        // Folds any stored value other than 0 into 1, so 2 is written back as 1.
        Language::SetMenuHyouji(Language::menuHyouji() == 0 ? 0 : 1);
    } else {
        ChooseFirstLanguages();
    }
}

// Runs until the check flag is stored. A Japanese device gets Japanese menus and subtitles; any
// other gets English menus and the flag for the English tutorial, with the subtitle setting left
// alone. Speech recognition starts as Japanese in both cases.
void Startup::ChooseFirstLanguages() {
    device::Preferences& store = SaveData::Store();
    if (Language::IsJapaneseDeviceSetting()) {
        Language::SetMenuHyouji(static_cast<int>(MenuHyouji::Nihongo));
        Language::SetJimakuHyouji(static_cast<int>(JimakuHyouji::Nihongo));
    } else {
        store.SetInt(kOpenEnglishTutorialKey, 1);
        Language::SetMenuHyouji(static_cast<int>(MenuHyouji::Eigo));
    }
    Language::SetVoiceRecognitionLanguage(static_cast<int>(VoiceRecognitionLanguageType::Nihongo));
    stage::SpeechRecognizer::SetRecognizerLanguage(kJapaneseRecogniser);
    // Written last, so a start that broke off earlier makes the choice again next time.
    store.SetInt(kFirstLanguageCheckKey, 1);
}

void Startup::OnStart() {
    if (device::Activity* activity = OwnerRuntime().Device().activity) {
        activity->AddKeepScreenOn();
    }
    if (AlarmReceived()) {
        HideFarlandLogo();
        return;
    }
    // The desktop grants the microphone without asking, so there is no question to wait for.
    const device::System* system = OwnerRuntime().Device().system;
    if (system != nullptr && system->Platform() == "Android") {
        StartRoutine(SetPhaseLater(StartupPhase::LogoFarlandON));
    } else {
        // Wait makes OnUpdate idle until the delay is over. This path goes straight to the second
        // logo and never fades the first one in.
        startupPhase_ = StartupPhase::Wait;
        StartRoutine(SetPhaseLater(StartupPhase::LogoLive2DON));
    }
}

Routine Startup::SetPhaseLater(StartupPhase phase) {
    co_await Seconds(waitTime);
    startupPhase_ = phase;
}

void Startup::HideFarlandLogo() {
    if (logoFarland) {
        logoFarland->Object().SetActive(false);
    }
}

// Moves the colour a fixed distance per frame through the four channels taken together, and
// returns true once the target is reached. From all 0 to all 1 the distance is 2; with a step of
// 0.5, k is 0.25 and each channel rises to 0.25.
bool Startup::Fade(ui::Graphic& logo, Colour target) {
    const Colour c = logo.colour;
    const float dr = target.r - c.r, dg = target.g - c.g, db = target.b - c.b, da = target.a - c.a;
    const float distance = std::sqrt(dr * dr + dg * dg + db * db + da * da);
    const float step = fadeSpeed * static_cast<float>(FrameTime().delta);
    // Assigning the target itself makes the exact comparison below succeed, and also covers a
    // distance of 0 before the division.
    if (distance <= step) {
        logo.colour = target;
    } else {
        const float k = step / distance;
        logo.colour = {c.r + dr * k, c.g + dg * k, c.b + db * k, c.a + da * k};
    }
    OwnerRuntime().MarkChanged();
    return logo.colour == target;
}

void Startup::OnUpdate() {
    if (AlarmReceived()) {
        HideFarlandLogo();
        return;
    }
    auto fadeThen = [this](ui::Graphic* logo, ui::Graphic* companion, Colour target, StartupPhase next) {
        // Set from the end of a fade until the pause is over; without it, each frame of the pause
        // would start another routine.
        if (holding_) {
            return;
        }
        if (companion != nullptr) {
            Fade(*companion, target);
        }
        // The main logo alone decides when the phase ends, whether or not the companion has
        // finished. A missing logo counts as faded, so the sequence still moves on.
        if (logo == nullptr || Fade(*logo, target)) {
            holding_ = true;
            Ref<Startup> self(this);
            // The reference and the phase are parameters, not captures: the lambda object is gone
            // after this statement, while parameters are copied into the coroutine and outlast the
            // pause.
            StartRoutine([](Ref<Startup> me, StartupPhase phase) -> Routine {
                co_await Seconds(me->waitTime);
                me->startupPhase_ = phase;
                me->holding_ = false;
            }(self, next));
        }
    };
    switch (startupPhase_) {
        case StartupPhase::LogoFarlandON:
            fadeThen(logoFarland.Get(), nullptr, kShown, StartupPhase::LogoFarlandOFF);
            break;
        case StartupPhase::LogoFarlandOFF:
            fadeThen(logoFarland.Get(), nullptr, kGone, StartupPhase::LogoLive2DON);
            break;
        case StartupPhase::LogoLive2DON:
            fadeThen(logoLive2D.Get(), logoWarningImg.Get(), kShown, StartupPhase::LogoLive2DOFF);
            break;
        case StartupPhase::LogoLive2DOFF:
            fadeThen(logoLive2D.Get(), logoWarningImg.Get(), kGone, StartupPhase::GoToSelectionScene);
            break;
        case StartupPhase::GoToSelectionScene:
        case StartupPhase::Wait:
            break;
    }
}

Routine Startup::OpenFirstScreen(std::function<bool()> characterBusy) {
    if (characterBusy) {
        // The character's content always ends by itself; the ceiling keeps a fault there from
        // stranding the user on the logo screen.
        const double began = FrameTime().unscaledTime;
        // Measured in unscaled time, so a changed time scale does not stretch the ceiling.
        co_await While([characterBusy, began] {
            return characterBusy() && FrameTime().unscaledTime - began < kCharacterWaitCeiling;
        });
        // Asked again because the loop also ends at the ceiling; still busy here means the time
        // ran out.
        if (characterBusy()) {
            Debug::LogError(
                "Startup.OpenFirstScreen - the character's content is not ready; going on without it");
        }
    }
    co_await While([this] { return startupPhase_ != StartupPhase::GoToSelectionScene; });
    // Without a stored name the user goes to the selection scene, and this start is not counted
    // here.
    if (SaveData::UserSettings::UserName().empty()) {
        SceneLoader::Load(kSelectionScene);
        co_return;
    }
    const int stored = SaveData::UserSettings::LoginCount();
    // A count of 0 becomes 2 and a stored 5 becomes 6, so this routine never writes 1.
    const int count = stored == 0 ? 2 : stored + 1;
    SaveData::UserSettings::SetLoginCount(count);
    Debug::LogFormat("CharacterSelection.GoToHomeScreen - LoginCount = {0}", count);
    content::DownloadManager::Instance().DownloadCharacterMaster(
        [](std::optional<content::CharacterAssetList> list) {
            // An empty result saves nothing, so this callback leaves an earlier list as it was.
            if (list) {
                content::CharacterAssetList::Save(*list);
            }
        });
    SceneLoader::Load(kHomeScene);
}

void InitialStartup::OnStart() {
    // With no opener installed, nothing happens.
    if (opener_.Get()) {
        opener_.Get()();
    }
}

}  // namespace lark::foundation
