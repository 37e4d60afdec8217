#pragma once
// Sound out: one mixer with sources, a listener volume and per-stream gains. The engine's sources,
// the WAV player and the speech engine's clips all play through it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lark::device {

// Decoded audio: interleaved float samples in -1..1. Shared, immutable once made, so that the
// mixer's thread can keep playing a clip that its owner has already let go.
struct AudioClip {
    std::string name;
    int rate = 0;      // frames per second
    int channels = 0;  // 1 mono, 2 stereo
    std::vector<float> samples;

    std::int64_t Frames() const {
        return channels > 0 ? static_cast<std::int64_t>(samples.size()) / channels : 0;
    }
    double Seconds() const { return rate > 0 ? static_cast<double>(Frames()) / rate : 0.0; }
};

using ClipHandle = std::shared_ptr<const AudioClip>;

// The phone's audio streams; each has a gain inside the mixer (see StreamVolume).
enum class AudioStream : int { System = 1, Ring = 2, Music = 3, Alarm = 4, Notification = 5 };

using SourceId = std::uint32_t;

// Not thread-safe for callers: use it from the main thread (the mixer itself runs elsewhere).
// An unknown source id is ignored by every call and reads as stopped.
class Audio {
public:
    virtual ~Audio() = default;

    // Music is where the engine's sources play; the listener volume applies to that stream only.
    virtual SourceId CreateSource(AudioStream stream = AudioStream::Music) = 0;
    virtual void DestroySource(SourceId source) = 0;

    // Setting a clip stops the source. A null clip leaves it without one.
    virtual void SetClip(SourceId source, ClipHandle clip) = 0;
    virtual ClipHandle Clip(SourceId source) const = 0;
    virtual void SetLoop(SourceId source, bool loop) = 0;
    // The source's own volume, 0..1.
    virtual void SetVolume(SourceId source, float volume) = 0;
    virtual float Volume(SourceId source) const = 0;

    // Plays the clip from the start; without a clip nothing plays.
    virtual void Play(SourceId source) = 0;
    virtual void Stop(SourceId source) = 0;
    // A paused source keeps its place and reads as not playing.
    virtual void Pause(SourceId source) = 0;
    virtual void Resume(SourceId source) = 0;
    virtual bool IsPlaying(SourceId source) const = 0;
    // Seconds into the clip.
    virtual double Time(SourceId source) const = 0;
    // Loudness of what the source plays now, 0..1 (RMS over the last few milliseconds), taken
    // before the source's, the stream's and the listener's gains. Drives lip-sync.
    virtual float Level(SourceId source) const = 0;

    // The engine's global listener volume, 0..1.
    virtual void SetListenerVolume(float volume) = 0;
    virtual float ListenerVolume() const = 0;
};

}  // namespace lark::device
