#pragma once
// Every short sound of the interface, the home and ringing music, the timer's jingle and the voice
// previews, each on a channel of its own; the sound switch of the home menu; and, while the alarm
// rings, the music lowered whenever the character speaks. Voice lines and the alarm tone do not
// pass through here.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/per_run.h"
#include "platform/device/audio.h"
#include "platform/scene/component.h"
#include "platform/scene/scene.h"

namespace lark::foundation {

enum class SE : int {
    BUTTON_OK = 0,
    BUTTON_BACK = 1,
    MENU_OPEN = 2,
    MENU_CLOSE = 3,
    TIMEPICKER = 4,
    SPEECH_START = 5,
    CHARASLIDE = 6,
    CLOTH_CHANGE = 8,
    MUTE_DISABLE = 9,
    START_STOPWATCH = 10,
    END_STOPWATCH = 11,
    ERROR = 12,
};
enum class BGM : int { HOME = 0, ARARM = 1 };
enum class JINGLE : int { TIMER = 0 };

class SoundController final : public Component {
public:
    static constexpr const char* AUDIO_LISTENER_VOLUME = "AUDIO_LISTENER_VOLUME";
    static constexpr float SE_DEFAULT_VOLUME = 1.0f;
    static constexpr float kDuckMinimum = 0.1f;
    static constexpr float kDuckDefault = 0.5f;
    static constexpr float kDuckStep = 0.05f;
    static constexpr const char* kRingingScene = "AlarmJikan";

    static SoundController* instance() { return instance_.Get().Get(); }

    // The clips, set on the object.
    device::ClipHandle bgmHome, bgmAlarm, jingleTimer;
    std::map<SE, device::ClipHandle> seClips;
    // When true the music is not lowered on the ringing screen.
    bool alarmMute = false;

    void PlaySE(SE se, std::function<void()> onFinished = {});
    void PlaySE(int se, std::function<void()> onFinished = {}) {
        PlaySE(static_cast<SE>(se), std::move(onFinished));
    }
    void PlayJingle(JINGLE jingle, std::function<void()> onFinished = {});
    void PlayBGM(BGM bgm);
    void StopBGM();
    void PlayAudioClip(device::ClipHandle clip, std::function<void()> onFinished = {});
    void StopAudioClip();
    // One step of lowering (while the character speaks) or raising the music.
    void DownBgmVolume(float minimumVolume, float defaultVolume);

    // The sound switch: 0 muted, 1 sound on. Mute and Unmute store it and set the listener volume.
    static float volume() { return volume_; }
    static bool isMuted() { return volume_.Get() == 0.0f; }
    static void Mute();
    static void Unmute();

    // Whether the character's voice plays: its voice source, unless a test installs another answer.
    static void SetVoicePlaying(std::function<bool()> playing) { voicePlaying_ = std::move(playing); }

    // The channels, for the ringing screen and tests.
    device::SourceId bgmAudioSource() const { return bgm_; }
    device::SourceId jingleAudioSource() const { return jingle_; }
    device::SourceId seAudioSource1() const { return se_; }
    device::SourceId freeAudioSource() const { return free_; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    enum class Channel { Se, Jingle, Free };
    void PlayOn(Channel channel, device::SourceId source, device::ClipHandle clip,
                std::function<void()> onFinished);
    Routine WaitForEnd(device::SourceId source, std::function<void()> onFinished);
    // Null on a device without sound: every channel then stays silent.
    device::Audio* Audio() const;

    device::SourceId bgm_ = 0, jingle_ = 0, se_ = 0, free_ = 0;
    std::map<Channel, RoutineId> waiters_;
    bool primary_ = false;

    static inline PerRun<Ref<SoundController>> instance_{};
    static inline PerRun<float> volume_{1.0f};
    static inline PerRun<std::function<bool()>> voicePlaying_{};
};

// An interface sound; silent where no sound controller runs (the gallery, a screen of its own),
// and then onFinished runs at once.
inline void PlaySoundEffect(SE se, std::function<void()> onFinished = {}) {
    if (SoundController* sound = SoundController::instance()) {
        sound->PlaySE(se, std::move(onFinished));
    } else if (onFinished) {
        onFinished();
    }
}

// Stops the music when the active scene changes, unless the new scene keeps it.
class BGMManager final : public Component {
public:
    std::string homeSceneName = "HomeScene";
    std::vector<std::string> homeMusicActiveScenes;
    bool stopMusicAfterChangingScene = true;

    void ChangedActiveScene(const std::string& previous, const std::string& next);

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    SubscriptionId subscription_ = 0;
};

}  // namespace lark::foundation
