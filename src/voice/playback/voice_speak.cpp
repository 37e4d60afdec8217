/*
 * Plays a line's phrases one after another on a single audio source, inside a routine that
 * suspends between clips and cues. Play cuts the routine before it, takes over the line's ticket
 * and starts PlayRoutine, which raises the begin event, plays the clips, fires the cues, then runs
 * the completion and raises the completed event. Stop cuts the routine early and either runs that
 * completion or ends the ticket as stopped. The routine id stays set after a routine has finished,
 * so completionRan is what tells a finished line from a running one.
 */
#include "voice/playback/voice_speak.h"

#include "platform/core/log.h"
#include "platform/device/preferences.h"
#include "platform/scene/runtime.h"
#include "voice/speech/text_to_speech.h"
#include "voice/speech/tts_receiver.h"

namespace lark::voice {

namespace {

constexpr double kMillisecondsPerSecond = 1000.0;

float StoredVolume(const char* key) {
    device::Preferences* preferences = Engine().Device().preferences;
    return preferences ? preferences->GetFloat(key, 1.0f) : 1.0f;
}

}  // namespace

device::Audio* VoiceSpeak::Audio() const {
    return Engine().Device().audio;
}

void VoiceSpeak::OnCreate() {
    // The first component stays the instance. A later one marks itself before asking to be
    // destroyed and returns before it creates a source, so its OnDestroy has nothing to release
    // and leaves the first one's registration alone.
    if (VoiceSpeak* first = instance.Get().Get(); first && first != this) {
        log::Error("TTSWrapperMain seems to be instantiated twice");
        duplicate = true;
        Engine().Destroy(Object());
        return;
    }
    instance = Ref<VoiceSpeak>(this);
    if (device::Audio* audio = Audio()) {
        audioSource = audio->CreateSource(device::AudioStream::Music);
        audio->SetLoop(audioSource, false);
    }
    TextToSpeech& bridge = TextToSpeech::Instance();
    TtsReceiver::Ensure();
    log::Info("VoiceSpeak.OnCreate - Initializing TTS native Instace {}", static_cast<const void*>(&bridge));
}

void VoiceSpeak::OnDestroy() {
    if (duplicate) {
        return;
    }
    // The ticket leaves the member before End runs, so code called from End no longer finds it as
    // the current one.
    if (current) {
        auto ticket = std::move(current);
        ticket->End(LineEnd::Stopped);
    }
    if (device::Audio* audio = Audio(); audio && audioSource != 0) {
        audio->DestroySource(audioSource);
    }
    if (instance.Get().Get() == this) {
        instance = Ref<VoiceSpeak>();
    }
}

float VoiceSpeak::VolumeTTS() {
    // The field starts at -1, outside the valid range of 0 to 1, so the first call loads the
    // stored value and later calls use the cached one. A volume of 0 is valid and needs no second
    // read.
    if (volumeTTS < 0 || volumeTTS > 1) {
        volumeTTS = StoredVolume(VOLUME_TTS);
    }
    return volumeTTS;
}

// Caches and stores the value without touching the source: PlayRoutine applies the volume as each
// clip starts.
void VoiceSpeak::SetVolumeTTS(float value) {
    volumeTTS = value;
    if (device::Preferences* preferences = Engine().Device().preferences) {
        preferences->SetFloat(VOLUME_TTS, value);
    }
}

float VoiceSpeak::VolumeVoice() {
    if (volumeVoice < 0 || volumeVoice > 1) {
        volumeVoice = StoredVolume(VOLUME_VOICE);
    }
    return volumeVoice;
}

void VoiceSpeak::SetVolumeVoice(float value) {
    volumeVoice = value;
    if (device::Preferences* preferences = Engine().Device().preferences) {
        preferences->SetFloat(VOLUME_VOICE, value);
    }
}

void VoiceSpeak::Pull(INowPlayingVoice& playingVoice) {
    log::Info("VoiceSpeak.Pull - IsNowPlay : {}", IsNowPlay);
    playingVoice.OnPlayingVoice(IsNowPlay);
}

void VoiceSpeak::Play(std::vector<PhrasePtr> audioClips, std::function<void()> onCompleted,
                      float afterWaitSecond, TicketPtr ticket) {
    if (routine != 0) {
        if (device::Audio* audio = Audio(); audio && audio->IsPlaying(audioSource)) {
            audio->Stop(audioSource);
        }
        StopRoutine(routine);
        routine = 0;
    }
    // The new ticket is in place before the old one is told, so whoever hears Replaced already
    // sees the new line as current. When the same ticket comes in again it is not ended, and one
    // ticket can span several calls.
    TicketPtr previous = std::exchange(current, ticket);
    if (previous && previous != ticket) {
        previous->End(LineEnd::Replaced);
    }
    completionRan = false;
    routine = StartRoutine(PlayRoutine(std::move(audioClips), std::move(onCompleted), afterWaitSecond));
}

void VoiceSpeak::Play(device::ClipHandle voiceData) {
    if (!voiceData) {
        log::Warning("VoiceSpeak.Play - AudioClipが存在しません");
        return;
    }
    if (device::Audio* audio = Audio()) {
        audio->SetClip(audioSource, std::move(voiceData));
        audio->Play(audioSource);
    }
}

Routine VoiceSpeak::PlayRoutine(std::vector<PhrasePtr> phrases, std::function<void()> onCompleted,
                                float afterWaitSecond) {
    OnBeginPlayAudioClip->Raise(GeneratedText.Get());
    OnComplete = std::move(onCompleted);
    playingVoiceObserver.Notify(IsNowPlay);
    SpeakQueue.clear();
    for (const PhrasePtr& phrase : phrases) {
        // A missing phrase still queues an empty clip, so that the queue and phrases stay in step
        // and index finds the phrase of the clip just taken.
        SpeakQueue.push_back(phrase ? phrase->Clip() : nullptr);
    }
    std::size_t index = 0;
    while (!SpeakQueue.empty()) {
        const PhrasePtr phrase = phrases[index];
        device::ClipHandle clip = SpeakQueue.front();
        SpeakQueue.pop_front();
        device::Audio* audio = Audio();
        if (audio != nullptr) {
            const bool recorded = phrase && phrase->type == PhraseType::Voice;
            audio->SetVolume(audioSource, recorded ? VolumeVoice() : VolumeTTS());
            audio->SetClip(audioSource, clip);
            audio->Play(audioSource);
        }
        // Cue offsets count from here, before the wait for the hook. With start at 10.0 a cue at
        // 500 ms is due at 10.5; if the hook's task ends at 12.0, that cue is already due.
        const double start = Engine().Time().unscaledTime;
        if (auto hook = PlayAudioWithJava.Get(); hook && clip) {
            Task<void> played = hook(clip);
            co_await Until([played] { return !played.Valid() || played.IsDone(); });
        }
        if (phrase && phrase->details) {
            // Works on a copy because the loop suspends between cues, and the phrase's own list
            // could change meanwhile.
            const std::vector<PhraseDetail> cues = *phrase->details;
            for (const PhraseDetail& cue : cues) {
                if (cue.timeInMilliseconds > 0) {
                    const double at = start + cue.timeInMilliseconds / kMillisecondsPerSecond;
                    co_await Until([at] { return Engine().Time().unscaledTime >= at; });
                }
                phraseDetailEventListener.Raise(cue);
            }
        }
        ++index;
        // Holds the next phrase back until the source falls silent. Without an audio device the
        // condition is false at once, so the line still goes through its cues and completion.
        co_await While([this] {
            device::Audio* a = Audio();
            return a != nullptr && a->IsPlaying(audioSource);
        });
    }
    if (afterWaitSecond > 0) {
        co_await Seconds(afterWaitSecond);
    }
    playingVoiceObserver.Notify(IsNowPlay);
    // Set before the callback runs, so that a Stop called from inside it does not run the
    // completion a second time. The callback is called through a copy, which stays alive even if
    // OnComplete is replaced meanwhile.
    completionRan = true;
    if (auto done = OnComplete) {
        done();
    }
    OnPlayCompleted->Raise();
}

void VoiceSpeak::Stop(std::function<void()> onStopped, bool invokeCallBack) {
    if (routine == 0) {
        // Nothing has played yet; a line still being prepared is no longer wanted.
        IsNowPlay = false;
        return;
    }
    StopRoutine(routine);
    routine = 0;
    IsNowPlay = false;
    // A failure in the audio device is logged here, so the completion, the ticket and onStopped
    // below still get their turn.
    try {
        if (device::Audio* audio = Audio(); audio && audio->IsPlaying(audioSource)) {
            audio->Stop(audioSource);
        }
    } catch (const std::exception& error) {
        log::Error("VoiceSpeak.Stop - {}\n", error.what());
    }
    // Reports completion just for a line that was cut short. If the routine had already completed,
    // the exchange yields true and control goes to the ticket branch instead.
    if (invokeCallBack && !std::exchange(completionRan, false)) {
        auto done = std::exchange(OnComplete, nullptr);
        if (done) {
            try {
                done();
            } catch (const std::exception& error) {
                log::Error("VoiceSpeak.Stop - {}\n", error.what());
            }
        }
        OnPlayCompleted->Raise();
    } else if (current) {
        auto ticket = std::move(current);
        ticket->End(LineEnd::Stopped);
    }
    PlayAudioWithJava = nullptr;
    if (onStopped) {
        onStopped();
    }
}

}  // namespace lark::voice
