#pragma once
// A mixer without sound: sources keep time on the device clock, so a clip takes its length in
// fake time and then stops; the test reads what each source plays.
#include <map>

#include "platform/device/audio.h"
#include "platform/device/clock.h"

namespace lark::testing {

class FakeAudio : public device::Audio {
public:
    explicit FakeAudio(const device::Clock& clock) : clock(clock) {}

    device::SourceId CreateSource(device::AudioStream stream) override;
    void DestroySource(device::SourceId source) override;
    void SetClip(device::SourceId source, device::ClipHandle clip) override;
    device::ClipHandle Clip(device::SourceId source) const override;
    void SetLoop(device::SourceId source, bool loop) override;
    void SetVolume(device::SourceId source, float volume) override;
    float Volume(device::SourceId source) const override;
    void Play(device::SourceId source) override;
    void Stop(device::SourceId source) override;
    void Pause(device::SourceId source) override;
    void Resume(device::SourceId source) override;
    bool IsPlaying(device::SourceId source) const override;
    double Time(device::SourceId source) const override;
    float Level(device::SourceId source) const override;
    void SetListenerVolume(float volume) override { listenerVolume = volume; }
    float ListenerVolume() const override { return listenerVolume; }

    // For assertions.
    device::AudioStream StreamOf(device::SourceId source) const;
    int PlayCount(device::SourceId source) const;
    std::size_t SourceCount() const { return sources.size(); }

private:
    struct Source {
        device::AudioStream stream = device::AudioStream::Music;
        device::ClipHandle clip;
        bool loop = false;
        float volume = 1.0f;
        bool playing = false;
        bool paused = false;
        double startedAt = 0;  // monotonic seconds, minus the time already played
        double pausedTime = 0;
        int plays = 0;
    };
    double Now() const;
    const Source* Find(device::SourceId source) const;
    Source* Find(device::SourceId source);

    const device::Clock& clock;
    std::map<device::SourceId, Source> sources;
    device::SourceId nextId = 1;
    float listenerVolume = 1.0f;
};

}  // namespace lark::testing
