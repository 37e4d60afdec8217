#pragma once
// Lark's one mixer: sources with clips, per-stream gains and the listener volume, resampled to the
// output's rate. Thread-safe: the main thread changes sources while the output thread mixes.
// Knows nothing of the sound device (see audio_output.h).
#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "platform/device/audio.h"

namespace lark::desktop {

class Mixer {
public:
    static constexpr int kChannels = 2;

    explicit Mixer(int outputRate);

    // The output's rate; positions are kept in clip frames, so a change keeps every place.
    void SetOutputRate(int rate);
    int OutputRate() const;

    device::SourceId Create(device::AudioStream stream);
    void Destroy(device::SourceId source);
    void SetClip(device::SourceId source, device::ClipHandle clip);
    device::ClipHandle Clip(device::SourceId source) const;
    void SetLoop(device::SourceId source, bool loop);
    void SetVolume(device::SourceId source, float volume);
    float Volume(device::SourceId source) const;
    // Called on the mixing thread, outside the mixer's lock, when a source reaches the end of a
    // clip it does not loop.
    void SetOnFinished(device::SourceId source, std::function<void()> onFinished);

    void Play(device::SourceId source);
    void Stop(device::SourceId source);
    void Pause(device::SourceId source);
    void Resume(device::SourceId source);
    bool IsPlaying(device::SourceId source) const;
    double Time(device::SourceId source) const;
    float Level(device::SourceId source) const;

    void SetListenerVolume(float volume);
    float ListenerVolume() const;
    void SetStreamGain(device::AudioStream stream, float gain);
    float StreamGain(device::AudioStream stream) const;

    bool AnyPlaying() const;
    // Writes `frames` interleaved stereo frames of the mix to `out`, clipped to -1..1.
    void Mix(float* out, int frames);
    // Moves every playing source on by `frames` output frames, as Mix would, without sound.
    void Advance(int frames);

private:
    struct Source {
        device::AudioStream stream = device::AudioStream::Music;
        device::ClipHandle clip;
        bool loop = false;
        float volume = 1.0f;
        bool playing = false;
        bool paused = false;
        double position = 0;  // in clip frames
        std::function<void()> onFinished;
    };
    // A sound that was cut off, fading out over a few milliseconds so that it does not click.
    struct Tail {
        Source sound;
        float gain = 0;
        int remaining = 0;
    };
    float GainOf(const Source& source) const;
    void RingOut(const Source& source);
    // Adds the source to `out` (null: only moves it on) at `gain`, less `gainStep` each frame;
    // true when it has just reached the end of a clip it does not loop.
    bool Render(Source& source, float* out, int frames, float gain, float gainStep);
    void Run(float* out, int frames);

    mutable std::mutex mutex;
    int outputRate;
    std::map<device::SourceId, Source> sources;
    std::vector<Tail> tails;
    std::map<device::AudioStream, float> streamGains;
    device::SourceId nextId = 1;
    float listenerVolume = 1.0f;
};

}  // namespace lark::desktop
