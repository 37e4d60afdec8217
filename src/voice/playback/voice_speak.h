#pragma once
// The one playback component of the process. It owns the source the character speaks on (the
// character's lip-sync listens to it), plays a line's clips one after another, fires each
// phrase's face and motion cues at their offsets, raises the begin and completed events that the
// screens use for subtitles and input blocking, and can be stopped.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/per_run.h"
#include "platform/core/task.h"
#include "platform/device/audio.h"
#include "platform/scene/component.h"
#include "voice/lines/speak_part.h"
#include "voice/playback/line_ticket.h"

namespace lark::voice {

class INowPlayingVoice {
public:
    virtual ~INowPlayingVoice() = default;
    virtual void OnPlayingVoice(bool isNowPlay) = 0;
};

template <class T>
class BaseObserverPattern {
public:
    virtual ~BaseObserverPattern() = default;
    std::vector<T*>& Observers() { return observers; }
    void AddObserver(T* observer) { observers.push_back(observer); }
    void DeleteObserver(T* observer) { std::erase(observers, observer); }
    virtual void Notify() = 0;

protected:
    std::vector<T*> observers;
};

class PlayingVoiceObserver final : public BaseObserverPattern<INowPlayingVoice> {
public:
    void Notify() override {}
    void Notify(bool isNowPlay) {
        for (INowPlayingVoice* observer : std::vector<INowPlayingVoice*>(observers)) {
            observer->OnPlayingVoice(isNowPlay);
        }
    }
};

class VoiceSpeak final : public Component {
public:
    static constexpr const char* VOLUME_TTS = "VOLUME_TTS";
    static constexpr const char* VOLUME_VOICE = "VOLUME_VOICE";

    static inline PerRun<Ref<VoiceSpeak>> instance;
    // Also plays each clip elsewhere (the alarm's WAV player); the voice goes on when its task ends.
    static inline PerRun<std::function<Task<void>(device::ClipHandle)>> PlayAudioWithJava;
    // Raised after every line's playback ends, and by Stop when asked to report.
    static inline PerRun<Event<>> OnPlayCompleted;
    // Raised with GeneratedText when a line's audio starts.
    static inline PerRun<Event<std::string>> OnBeginPlayAudioClip;
    static inline PerRun<std::string> GeneratedText;

    // Playback wanted: set by a sequence, cleared when a chain ends, by Stop and by a failed start.
    bool IsNowPlay = false;
    std::deque<device::ClipHandle> SpeakQueue;
    std::function<void()> OnComplete;
    Event<PhraseDetail> phraseDetailEventListener;

    // The found instance, or null.
    static VoiceSpeak* Instance() { return instance.Get().Get(); }

    // Plays phrases with their clips. A playback in progress is cut without its completion.
    void Play(std::vector<PhrasePtr> audioClips, std::function<void()> onCompleted, float afterWaitSecond,
              TicketPtr ticket = nullptr);
    // Plays one clip once, without events.
    void Play(device::ClipHandle voiceData);
    void Stop(std::function<void()> onStopped, bool invokeCallBack);

    device::SourceId Speaker() const { return audioSource; }
    float VolumeTTS();
    void SetVolumeTTS(float value);
    float VolumeVoice();
    void SetVolumeVoice(float value);
    PlayingVoiceObserver& GetPlayingVoiceObserver() { return playingVoiceObserver; }
    void Pull(INowPlayingVoice& playingVoice);
    // The ticket of the line whose clips play now.
    const TicketPtr& CurrentTicket() const { return current; }
    bool HasRoutine() const { return routine != 0; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Routine PlayRoutine(std::vector<PhrasePtr> phrases, std::function<void()> onCompleted,
                        float afterWaitSecond);
    device::Audio* Audio() const;

    device::SourceId audioSource = 0;
    float volumeTTS = -1;
    float volumeVoice = -1;
    PlayingVoiceObserver playingVoiceObserver;
    RoutineId routine = 0;
    // The routine ran to its end and its completion has run: a later stop does not run it again.
    bool completionRan = false;
    TicketPtr current;
    bool duplicate = false;
};

}  // namespace lark::voice
