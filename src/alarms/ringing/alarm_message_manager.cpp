/*
 * Drives the ringing screen from its creation to the load of the home scene. OnCreate prepares
 * volumes and starts the music, Fire shows the buttons and starts the alarm's slot lines, and a
 * click moves phase_ on to Snoozing or Waking. From there the closing lines run as a chain: Say
 * plays one group, its callback waits for the bubble through WaitThenExecute where another line
 * follows, and the chain ends in GotoHomeScreen. A guard routine started at the click ends there
 * too, so wentHome_ lets one scene load through. OnDestroy gives back the volumes, the screen flag
 * and the music player.
 */
#include "alarms/ringing/alarm_message_manager.h"

#include <fmt/format.h>

#include <filesystem>

#include "alarms/lines/group_line.h"
#include "alarms/ringing/alarm_jikan_manager.h"
#include "alarms/ringing/alarm_jikan_speak_parts.h"
#include "content/bundles/asset_bundle_manager.h"
#include "content/characters/character_asset.h"
#include "content/s3.h"
#include "foundation/debug/debug.h"
#include "foundation/navigation/back_button.h"
#include "foundation/navigation/scene_loader.h"
#include "foundation/save_data/date_time_json.h"
#include "foundation/save_data/user_settings.h"
#include "foundation/sound/sound_controller.h"
#include "foundation/sound/volume_manager.h"
#include "platform/assets/resources.h"
#include "platform/device/activity.h"
#include "platform/device/audio.h"
#include "platform/device/system.h"
#include "platform/scene/runtime.h"
#include "stage/live2d/live2d_main.h"
#include "voice/playback/speak_part_player.h"
#include "voice/playback/voice_speak.h"
#include "voice/wav/android_media_player.h"
#include "voice/wav/wav_utility.h"

namespace lark::alarms {

namespace {

using foundation::Debug;
using foundation::StreamType;
namespace Volume = foundation::VolumeManager;

// Each step of the ring stands alone: a volume or player call that fails must not keep the rest
// of the ring from happening.
template <class F>
void Step(const char* what, F&& step) {
    // A std::exception ends just this step; the log names it by `what`, and the caller goes on
    // with its next statement.
    try {
        step();
    } catch (const std::exception& error) {
        Debug::LogError(fmt::format("AlarmMessageManager - {} failed | reason : {}", what, error.what()));
    }
}

}  // namespace

// ---- Life of the screen.

void AlarmMessageManager::OnCreate() {
    instance_ = Ref<AlarmMessageManager>(this);
    // A group set on the scene object wins over the one found beside this component. With neither,
    // SetControlsShown does nothing.
    if (!canvasGroup) {
        canvasGroup = Ref<ui::CanvasGroup>(GetComponent<ui::CanvasGroup>());
    }
    // The character must be heard even when the sound switch is off; the switch comes back after.
    savedListenerVolume_ = foundation::SoundController::volume();
    if (device::Audio* audio = OwnerRuntime().Device().audio) {
        audio->SetListenerVolume(1.0f);
    }
    // The controls stay hidden until Fire knows which buttons the alarm needs.
    SetControlsShown(false);
    Step("keeping the screen on", [] { FLAG_KEEP_SCREEN_ON(true); });
    Ref<AlarmMessageManager> self(this);
    // The listener holds a Ref and tests it, so a text that arrives after the screen is gone is
    // dropped. The id is kept for OnDestroy.
    generatedListener_ = voice::SpeakPartPlayer::AddOnGeneratedListener([self](const std::string& text) {
        if (self) {
            self->OnGeneratedText(text);
        }
    });
    // Must come before the first OnUpdate, which sets the music stream to 0; saved later, that 0
    // would be what OnPause and OnDestroy restore.
    Step("saving the music volume", [] { Volume::SaveCurrentVolume(StreamType::STREAM_MUSIC); });
    // The music starts with the screen itself, a frame before the ring's other steps.
    StartMusic();
}

void AlarmMessageManager::OnUpdate() {
    // While paused the user's own music volume stands.
    if (!paused_) {
        // Set again on each update, so a music volume raised while the alarm rings goes back to 0.
        Volume::SetVolume(StreamType::STREAM_MUSIC, 0);
    }
}

// Pausing gives the user's music volume back and resuming takes it away again. Say 0.4 was saved
// at creation: pausing restores 0.4, the user moves it to 0.7 elsewhere, resuming saves 0.7 before
// silencing, and OnDestroy later restores 0.7.
void AlarmMessageManager::OnPause(bool paused) {
    paused_ = paused;
    voice::AndroidMediaPlayer& player = voice::AndroidMediaPlayer::Instance();
    if (paused) {
        Volume::SetPhysicalVolumeButtonAlarmStream(false);
        Volume::SetVolume(StreamType::STREAM_MUSIC, Volume::LoadCurrentVolumeFloat(StreamType::STREAM_MUSIC));
        player.PauseBGM();
        player.Pause();
    } else {
        Volume::SetPhysicalVolumeButtonAlarmStream(true);
        // Save first, then silence: in the other order the saved volume would be 0.
        Volume::SaveCurrentVolume(StreamType::STREAM_MUSIC);
        Volume::SetVolume(StreamType::STREAM_MUSIC, 0);
        player.StartBGM();
        player.Resume();
    }
}

void AlarmMessageManager::OnDestroy() {
    voice::SpeakPartPlayer::RemoveOnGeneratedListener(generatedListener_);
    // Slot bundles that never arrived are passed over, and one failed unload does not stop the
    // others.
    for (const std::string& name : bundleNeedToLoad) {
        if (content::AssetBundleManager::IsBundleLoaded(name)) {
            Step("unloading a line bundle", [&] { content::AssetBundleManager::Unload(name, true, false); });
        }
    }
    // Drops this screen's hold on the clip. LoadAlarmMusic keeps its own handle, so the next ring
    // need not decode it again.
    bgm.reset();
    // Clears the hook that sends voice clips to the WAV player, before that player is destroyed
    // below. Left in place, it would outlive this screen.
    voice::VoiceSpeak::PlayAudioWithJava = std::function<Task<void>(device::ClipHandle)>{};
    // Existing may give null, so closing a screen without a player does not have to make one just
    // to release it.
    if (voice::AndroidMediaPlayer* player = voice::AndroidMediaPlayer::Existing()) {
        Step("releasing the music", [&] {
            player->StopBGM();
            player->ReleaseBGM();
        });
        voice::AndroidMediaPlayer::DestroyInstance();
    }
    Step("restoring the volumes", [] {
        Volume::SetVolume(StreamType::STREAM_MUSIC, Volume::LoadCurrentVolumeFloat(StreamType::STREAM_MUSIC));
        Volume::SetPhysicalVolumeButtonAlarmStream(false);
    });
    Step("letting the screen sleep", [] { FLAG_KEEP_SCREEN_ON(false); });
    if (device::Audio* audio = OwnerRuntime().Device().audio) {
        audio->SetListenerVolume(savedListenerVolume_);
    }
    if (const device::System* system = OwnerRuntime().Device().system) {
        // With an error code, a folder that is missing or cannot be opened gives an empty loop
        // instead of an exception. An entry that cannot be removed is skipped and the rest still
        // go; the folder itself stays.
        std::error_code error;
        const std::filesystem::path folder = std::filesystem::path(system->PrivateDataFolder()) /
                                             voice::AndroidMediaPlayer::DIRECTORY_SUBFOLDER;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            std::error_code skip;
            std::filesystem::remove(entry.path(), skip);
        }
    }
    // Cleared only while it still points here, so a newer screen that has already registered keeps
    // its place.
    if (instance_.Get().Get() == this) {
        instance_ = Ref<AlarmMessageManager>();
    }
}

void AlarmMessageManager::FLAG_KEEP_SCREEN_ON(bool value) {
    device::Activity* activity = Engine().Device().activity;
    if (activity == nullptr) {
        return;
    }
    if (value) {
        activity->AddKeepScreenOn();
    } else {
        activity->ClearKeepScreenOn();
    }
}

// ---- The ring.

device::ClipHandle AlarmMessageManager::LoadAlarmMusic() {
    // Decoded once per run: the second ring of a night starts as fast as the first.
    static PerRun<device::ClipHandle> decoded{};
    if (decoded.Get()) {
        return decoded.Get();
    }
    // A missing file gives null and stores nothing in `decoded`, so the next ring looks for it
    // again.
    const auto bytes = assets::Resources::Of(Engine()).LoadText(std::string(kAlarmMusic) + ".wav");
    if (!bytes) {
        Debug::LogError(fmt::format("AlarmMessageManager - the alarm music {} is missing", kAlarmMusic));
        return nullptr;
    }
    decoded =
        std::make_shared<const device::AudioClip>(voice::WavUtility::ToAudioClip(*bytes, 0, kAlarmMusic));
    return decoded.Get();
}

// Starts or restarts nothing twice: StartMusic is a no-op when OnCreate already ran it. The steps
// that may fail are wrapped, so the lines and buttons further down are still reached.
void AlarmMessageManager::Fire(const std::optional<AlarmInstance>& alarm) {
    phase_ = Phase::Ringing;
    StartMusic();
    Step("showing the character", [] { EnsureCharacter(); });
    Step("lifting the alarm stream", [] {
        // Lifts a stream at exactly 0, so 0 becomes 0.3 while a quiet 0.1 stays as the user chose
        // it.
        if (Volume::GetVolume(StreamType::STREAM_ALARM) == 0) {
            Volume::SetVolume(StreamType::STREAM_ALARM, kMutedAlarmStreamLift);
        }
    });
    Step("emptying the back-key stack", [] { foundation::BackButton::Instance().ClearStack(); });
    Step("routing the volume keys", [] { Volume::SetPhysicalVolumeButtonAlarmStream(true); });
    StartRoutine(PlaySpeakParts(alarm));
    ReleaseCovers();
    SetControlsShown(true);
    // With no alarm there is nothing to snooze, so the screen goes straight into the waking flow.
    // WakeUpClicked stops all routines, which also ends the slot line routine started above if it
    // is still running.
    if (!alarm) {
        HideButtons();
        WakeUpClicked();
        return;
    }
    // One of two layouts is shown. With snoozeTime 5 and no earlier snooze, Wakeup and Snooze
    // appear; after a snooze, or with snoozeTime 0, NoSnoozeWakeup stands alone.
    const bool snoozeOffered = !alarm->wasSnoozed && alarm->snoozeTime > 0;
    SetButtonShown(NoSnoozeWakeup, !snoozeOffered);
    SetButtonShown(Wakeup, snoozeOffered);
    SetButtonShown(Snooze, snoozeOffered);
}

void AlarmMessageManager::EnsureCharacter() {
    // A ring that starts Lark comes before the costume has loaded: the character joins when it has.
    stage::Live2DMain* presenter = stage::Live2DMain::instance.Get().Get();
    if (presenter == nullptr || presenter->Model() != nullptr) {
        return;
    }
    const auto character = content::CharacterAsset::CurrentCharacter();
    const std::string costume = stage::Live2DMain::ActiveLive2DCostume();
    if (!character || costume.empty()) {
        return;
    }
    // The load may finish much later, so the callback holds a Ref and asks for the model again:
    // the presenter may be gone by then, or may have been given its character another way.
    Ref<stage::Live2DMain> shown(presenter);
    auto show = [shown](const content::AssetBundle&) {
        if (shown && shown->Model() == nullptr) {
            shown->Init();
        }
    };
    if (content::AssetBundleManager::IsBundleLoaded(costume)) {
        show(nullptr);
    } else {
        content::AssetBundleManager::LoadAssetBundle(
            costume, content::S3::GetLive2D(costume, character->characterID), show);
    }
}

void AlarmMessageManager::StartMusic() {
    if (musicStarted_) {
        return;
    }
    // Set before the attempt, so a start that fails is not tried again when Fire calls this a
    // second time.
    musicStarted_ = true;
    Step("starting the music", [&] {
        bgm = LoadAlarmMusic();
        if (bgm) {
            voice::AndroidMediaPlayer::Instance().PlayBGM(
                bgm, [] { voice::AndroidMediaPlayer::Instance().SetVolumeBGM(kMusicVolume); }, kMusicVolume);
        }
    });
}

void AlarmMessageManager::ReleaseCovers() {
    Step("lifting the input blocker", [] {
        if (foundation::RaycastBlocker::Instance().IsRaycastBlock()) {
            foundation::RaycastBlocker::Instance().SetRaycastBlock(false);
        }
    });
    foundation::LarkButton::SetAllInteractable(true);
    if (foundation::BackButton* back = foundation::BackButton::Existing()) {
        back->isBlockingBackButton = false;
    }
}

void AlarmMessageManager::SnoozeClicked() {
    // Accepted from Ringing alone, so a double tap, or a tap after wake-up, cannot snooze again.
    if (phase_ != Phase::Ringing) {
        return;
    }
    phase_ = Phase::Snoozing;
    HideButtons();
    // Ends the slot lines. It must come before StartClosingGuard, as it would stop the guard as
    // well.
    StopAllRoutines();
    Step("snoozing", [] { AlarmJikanManager::Snooze(); });
    Ref<AlarmMessageManager> self(this);
    // Started ahead of Say, so the way home is already assured while the line is being prepared.
    StartClosingGuard();
    Say(AlarmJikan_SpeakParts::snooze, [self] {
        if (self) {
            self->GotoHomeScreen();
        }
    });
}

void AlarmMessageManager::WakeUpClicked() {
    // Snoozing and Waking are both final choices. Created passes, unlike in SnoozeClicked, so
    // waking also works before Fire.
    if (phase_ == Phase::Snoozing || phase_ == Phase::Waking) {
        return;
    }
    phase_ = Phase::Waking;
    HideButtons();
    StopAllRoutines();
    Step("waking", [] { AlarmJikanManager::Okita(); });
    StartClosingGuard();
    StartWakeUpLines();
}

// Picks where the waking chain begins. A birthday line leads directly home; otherwise the chain is
// PlayOhayou, PlayNichiji, PlayGanbarou, home. One slot line with isSkipOhayou is enough to begin
// at PlayNichiji. If the birthday check throws, the day counts as an ordinary one.
void AlarmMessageManager::StartWakeUpLines() {
    bool birthday = false;
    Step("reading the birthday",
         [&] { birthday = foundation::SaveData::UserSettings::isTodayUserBirthday(); });
    if (birthday) {
        PlayBirthday();
        return;
    }
    for (const voice::SpeakPartPtr& line : AlarmSpeakParts) {
        if (line && line->isSkipOhayou) {
            PlayNichiji();
            return;
        }
    }
    PlayOhayou();
}

void AlarmMessageManager::PlayBirthday() {
    Ref<AlarmMessageManager> self(this);
    Say(AlarmJikan_SpeakParts::birthday, [self] {
        if (self) {
            self->GotoHomeScreen();
        }
        // Outside the test of `self`, so the date is stored even when the line completes after the
        // screen has gone.
        foundation::SaveData::UserSettings::SetLastBirthday(
            foundation::DateTime_JSON(foundation::LocalNow()));
    });
}

void AlarmMessageManager::PlayOhayou() {
    Ref<AlarmMessageManager> self(this);
    Say(AlarmJikan_SpeakParts::ohayou, [self] {
        if (self) {
            // The next line waits until the bubble has finished and hidden. `self` is tested again
            // inside because the screen can go during that wait.
            self->WaitThenExcecuteExcecuteMethod(0, [self] {
                if (self) {
                    self->PlayNichiji();
                }
            });
        }
    });
}

void AlarmMessageManager::PlayNichiji() {
    Ref<AlarmMessageManager> self(this);
    Say(AlarmJikan_SpeakParts::nichijiyomiage, [self] {
        if (self) {
            self->WaitThenExcecuteExcecuteMethod(0, [self] {
                if (self) {
                    self->PlayGanbarou();
                }
            });
        }
    });
}

void AlarmMessageManager::PlayGanbarou() {
    Ref<AlarmMessageManager> self(this);
    Say(AlarmJikan_SpeakParts::ganbarou, [self] {
        if (self) {
            self->WaitThenExcecuteExcecuteMethod(0, [self] {
                if (self) {
                    self->GotoHomeScreen();
                }
            });
        }
    });
}

// Both callbacks share `done`, so `next` runs at most once even if a line reports both a
// completion and an end. PlayWithJava comes first because the hook must be in place when the clip
// starts.
void AlarmMessageManager::Say(const std::string& key, std::function<void()> next) {
    PlayWithJava();
    auto done = std::make_shared<bool>(false);
    Ref<AlarmMessageManager> self(this);
    auto onCompleted = [done, next] {
        if (!*done) {
            *done = true;
            next();
        }
    };
    // A line that cannot be said moves the flow on as if it had been said, a frame later, so that
    // the flow never runs inside the player's own call.
    auto onEnded = [done, next, self](voice::LineEnd end) {
        // An end that counts as said is left to onCompleted; moving on here as well would skip
        // ahead of it.
        if (*done || !WasNotSaid(end)) {
            return;
        }
        *done = true;
        // The routine needs a living screen, so without one `next` is dropped.
        if (self) {
            self->StartRoutine(self->RunNextFrame(next));
        }
    };
    AlarmJikan_SpeakParts::PlayGroup(key, std::nullopt, std::move(onCompleted), std::move(onEnded));
}

Routine AlarmMessageManager::RunNextFrame(std::function<void()> action) {
    co_await NextFrame();
    action();
}

void AlarmMessageManager::StartClosingGuard() {
    StartRoutine(GoHomeAtTheLatest());
}

Routine AlarmMessageManager::GoHomeAtTheLatest() {
    // One limit covers the whole chain: the 60 seconds run from the click and are shared by up to
    // three lines and the waits between them.
    co_await RealSeconds(kClosingLimitSeconds);
    if (!wentHome_) {
        Debug::LogWarning("AlarmMessageManager - the closing line did not end; going home");
        GotoHomeScreen();
    }
}

void AlarmMessageManager::GotoHomeScreen() {
    // The last line and the guard can both arrive here; the first one loads the scene and later
    // calls do nothing.
    if (wentHome_) {
        return;
    }
    wentHome_ = true;
    if (foundation::SceneLoader* loader = foundation::SceneLoader::instance()) {
        loader->LoadScene(kHomeScene);
    } else {
        OwnerRuntime().LoadScene(kHomeScene);
    }
}

void AlarmMessageManager::WaitThenExcecuteExcecuteMethod(float, std::function<void()> action) {
    StartRoutine(WaitThenExecute(std::move(action)));
}

Routine AlarmMessageManager::WaitThenExecute(std::function<void()> action) {
    // With no bubble set, whichever one the scene holds is hidden without waiting for its text,
    // and the action runs 0.33 seconds later.
    if (!MessageBox) {
        if (auto* box = OwnerRuntime().FindObjectOfType<stage::Home_SerifuBox>()) {
            box->Hide(true);
        }
        co_await Seconds(kAfterHideSeconds);
        action();
        co_return;
    }
    // Bounds the wait, so a bubble that never stops scrolling cannot hold the chain for good.
    const double until = OwnerRuntime().Time().unscaledTime + kClosingLimitSeconds;
    Ref<stage::Home_SerifuBox> box = MessageBox;
    Runtime* runtime = &OwnerRuntime();
    co_await While([box, runtime, until] {
        return box && box->State() == stage::Home_SerifuBox::SerifuBoxState::Show_IsScrolling &&
               runtime->Time().unscaledTime < until;
    });
    co_await Seconds(kBubbleSettleSeconds);
    // Looked up again because the bubble may have gone during the waits. From the end of scrolling
    // to the action takes 0.5 + 0.33 = 0.83 seconds.
    if (MessageBox) {
        MessageBox->Hide(true);
    }
    co_await Seconds(kAfterHideSeconds);
    action();
}

void AlarmMessageManager::OnGeneratedText(const std::string& text) {
    if (MessageBox) {
        MessageBox->SetText(text);
    }
}

void AlarmMessageManager::OnReceivedAlarmMessage(const std::string& message) {
    Debug::Log("OnReceivedAlarmMessage -> " + message);
}

// ---- Controls.

void AlarmMessageManager::SetControlsShown(bool shown) {
    if (canvasGroup) {
        // All three change together, so controls that cannot be seen do not take touches either.
        canvasGroup->alpha = shown ? 1.0f : 0.0f;
        canvasGroup->blocksRaycasts = shown;
        canvasGroup->interactable = shown;
    }
}

void AlarmMessageManager::SetButtonShown(const Ref<foundation::LarkButton>& button, bool shown) {
    if (button) {
        button->Object().SetActive(shown);
    }
}

bool AlarmMessageManager::ButtonShown(const Ref<foundation::LarkButton>& button) const {
    // Reports the active state of the object and its parents; the canvas group's alpha is not
    // considered.
    return button && button->Object().ActiveInHierarchy();
}

void AlarmMessageManager::HideButtons() {
    SetButtonShown(Wakeup, false);
    SetButtonShown(NoSnoozeWakeup, false);
    SetButtonShown(Snooze, false);
}

}  // namespace lark::alarms
