/*
 * Plays interface sounds, music, jingles and single clips on four device sources, which belong to
 * the first controller created. The one-shot calls go through PlayOn, which swaps the clip and,
 * when given a callback, starts a routine that polls the source until it falls silent. The sound
 * switch is static state mirrored in the store, so it can be changed without a controller.
 * BGMManager follows scene changes and stops the music through the shared instance.
 */
#include "foundation/sound/sound_controller.h"

#include <algorithm>

#include "foundation/debug/debug.h"
#include "foundation/save_data/save_data.h"
#include "platform/device/preferences.h"
#include "platform/scene/runtime.h"

namespace lark::foundation {

device::Audio* SoundController::Audio() const {
    return OwnerRuntime().Device().audio;
}

void SoundController::OnCreate() {
    // A second controller destroys itself and keeps primary_ false, so its own OnDestroy neither
    // frees sources nor clears the instance the first one set.
    if (instance() != nullptr) {
        OwnerRuntime().Destroy(Object());
        return;
    }
    primary_ = true;
    instance_ = Ref<SoundController>(this);
    device::Audio* audio = Audio();
    if (audio == nullptr) {
        return;
    }
    bgm_ = audio->CreateSource();
    audio->SetLoop(bgm_, true);
    jingle_ = audio->CreateSource();
    se_ = audio->CreateSource();
    audio->SetVolume(se_, SE_DEFAULT_VOLUME);
    free_ = audio->CreateSource();
}

void SoundController::OnStart() {
    if (primary_ && OwnerRuntime().Device().preferences != nullptr) {
        volume_ = SaveData::Store().GetFloat(AUDIO_LISTENER_VOLUME, 1.0f);
    }
}

void SoundController::OnDestroy() {
    if (!primary_) {
        return;
    }
    if (device::Audio* audio = Audio()) {
        for (device::SourceId source : {bgm_, jingle_, se_, free_}) {
            audio->DestroySource(source);
        }
    }
    instance_ = Ref<SoundController>();
}

void SoundController::OnUpdate() {
    if (primary_ && Audio() && !alarmMute && OwnerRuntime().ActiveScene().Name() == kRingingScene) {
        DownBgmVolume(kDuckMinimum, kDuckDefault);
    }
}

void SoundController::PlaySE(SE se, std::function<void()> onFinished) {
    // A sound with no clip set is passed on as a null clip, which empties the channel and plays
    // nothing.
    auto it = seClips.find(se);
    PlayOn(Channel::Se, se_, it == seClips.end() ? nullptr : it->second, std::move(onFinished));
}

void SoundController::PlayJingle(JINGLE jingle, std::function<void()> onFinished) {
    PlayOn(Channel::Jingle, jingle_, jingle == JINGLE::TIMER ? jingleTimer : nullptr, std::move(onFinished));
}

void SoundController::PlayAudioClip(device::ClipHandle clip, std::function<void()> onFinished) {
    PlayOn(Channel::Free, free_, std::move(clip), std::move(onFinished));
}

void SoundController::PlayOn(Channel channel, device::SourceId source, device::ClipHandle clip,
                             std::function<void()> onFinished) {
    device::Audio* audio = Audio();
    if (audio == nullptr) {
        return;
    }
    audio->SetClip(source, nullptr);
    audio->SetClip(source, clip);
    if (!clip) {
        return;
    }
    audio->Play(source);
    // A new callback replaces the one still waiting on this channel; stopping the old routine
    // keeps it from firing when the new clip ends.
    if (onFinished) {
        if (auto it = waiters_.find(channel); it != waiters_.end()) {
            StopRoutine(it->second);
        }
        waiters_[channel] = StartRoutine(WaitForEnd(source, std::move(onFinished)));
    }
}

Routine SoundController::WaitForEnd(device::SourceId source, std::function<void()> onFinished) {
    // Polling starts a frame after Play, so a source that does not report playing at once is not
    // taken for finished. Losing the audio device also ends the wait and runs the callback.
    co_await NextFrame();
    co_await While([this, source] { return Audio() && Audio()->IsPlaying(source); });
    onFinished();
}

void SoundController::PlayBGM(BGM bgm) {
    device::ClipHandle clip = bgm == BGM::HOME ? bgmHome : bgm == BGM::ARARM ? bgmAlarm : nullptr;
    device::Audio* audio = Audio();
    // Asking again for the music already playing lets it go on instead of restarting it.
    if (audio == nullptr || (clip && audio->Clip(bgm_) == clip && audio->IsPlaying(bgm_))) {
        return;
    }
    audio->SetClip(bgm_, clip);
    if (clip) {
        audio->Play(bgm_);
    }
}

void SoundController::StopBGM() {
    if (device::Audio* audio = Audio()) {
        audio->Stop(bgm_);
    }
}

void SoundController::StopAudioClip() {
    if (device::Audio* audio = Audio()) {
        audio->Stop(free_);
        audio->SetClip(free_, nullptr);
    }
}

void SoundController::DownBgmVolume(float minimumVolume, float defaultVolume) {
    device::Audio* audio = Audio();
    if (audio == nullptr) {
        return;
    }
    // Called each frame on the ringing screen, so the change is a ramp: from 0.5, speech gives
    // 0.45, 0.40 and so on down to 0.1 in about eight frames. Raising is capped, so a source at
    // 1.0 drops to 0.5 on the first silent frame. With no voicePlaying_ installed the character
    // counts as silent.
    float v = audio->Volume(bgm_);
    const bool speaking = voicePlaying_.Get() && voicePlaying_.Get()();
    v = speaking ? std::max(v - kDuckStep, minimumVolume) : std::min(v + kDuckStep, defaultVolume);
    audio->SetVolume(bgm_, v);
}

void SoundController::Mute() {
    // Exactly 0, because isMuted compares for equality.
    volume_ = 0.0f;
    SaveData::Store().SetFloat(AUDIO_LISTENER_VOLUME, 0.0f);
    if (device::Audio* audio = Engine().Device().audio) {
        audio->SetListenerVolume(0.0f);
    }
}

void SoundController::Unmute() {
    volume_ = 1.0f;
    SaveData::Store().SetFloat(AUDIO_LISTENER_VOLUME, 1.0f);
    if (device::Audio* audio = Engine().Device().audio) {
        audio->SetListenerVolume(1.0f);
    }
}

void BGMManager::OnStart() {
    Ref<BGMManager> self(this);
    subscription_ = OwnerRuntime().activeSceneChanged.Subscribe([self](Scene& previous, Scene& next) {
        if (self) {
            self->ChangedActiveScene(previous.Name(), next.Name());
        }
    });
    // The scene already active raised no event for this subscriber, so it is handled as if just
    // entered.
    const std::string current = OwnerRuntime().ActiveScene().Name();
    ChangedActiveScene(current, current);
}

void BGMManager::OnDestroy() {
    if (subscription_ != 0) {
        OwnerRuntime().activeSceneChanged.Unsubscribe(subscription_);
    }
}

void BGMManager::ChangedActiveScene(const std::string&, const std::string& next) {
    if (!stopMusicAfterChangingScene) {
        return;
    }
    SoundController* sound = SoundController::instance();
    // Tested before the list, so the home scene stops the music even when homeMusicActiveScenes
    // names it.
    if (next == homeSceneName) {
        if (sound) {
            sound->StopBGM();
        }
        return;
    }
    if (std::find(homeMusicActiveScenes.begin(), homeMusicActiveScenes.end(), next) !=
        homeMusicActiveScenes.end()) {
        return;
    }
    Debug::Log("Moving from home scene, stop bgm");
    if (sound) {
        sound->StopBGM();
    }
}

}  // namespace lark::foundation
