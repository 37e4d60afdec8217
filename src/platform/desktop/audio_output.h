#pragma once
// Sound out through SDL. Opens the sound device when something plays and releases it after a
// while of silence. In silence without a device nothing here wakes until something plays. Without a device
// Lark says so once on standard error, sources keep time on the device clock (so clips still take their
// length and complete), and the device is looked for again every few seconds.
#include <atomic>
#include <mutex>
#include <thread>

#include "platform/desktop/audio_sdl.h"
#include "platform/desktop/mixer.h"
#include "platform/device/audio.h"
#include "platform/device/clock.h"

namespace lark::desktop {

class AudioOutput : public device::Audio {
public:
    static constexpr int kPreferredRate = 48000;

    explicit AudioOutput(device::Clock& clock);
    ~AudioOutput() override;
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    device::SourceId CreateSource(device::AudioStream stream) override { return mixer.Create(stream); }
    void DestroySource(device::SourceId source) override { mixer.Destroy(source); }
    void SetClip(device::SourceId source, device::ClipHandle clip) override;
    device::ClipHandle Clip(device::SourceId source) const override { return mixer.Clip(source); }
    void SetLoop(device::SourceId source, bool loop) override { mixer.SetLoop(source, loop); }
    void SetVolume(device::SourceId source, float volume) override { mixer.SetVolume(source, volume); }
    float Volume(device::SourceId source) const override { return mixer.Volume(source); }
    void Play(device::SourceId source) override;
    void Stop(device::SourceId source) override { mixer.Stop(source); }
    void Pause(device::SourceId source) override { mixer.Pause(source); }
    void Resume(device::SourceId source) override;
    bool IsPlaying(device::SourceId source) const override { return mixer.IsPlaying(source); }
    double Time(device::SourceId source) const override { return mixer.Time(source); }
    float Level(device::SourceId source) const override { return mixer.Level(source); }
    void SetListenerVolume(float volume) override { mixer.SetListenerVolume(volume); }
    float ListenerVolume() const override { return mixer.ListenerVolume(); }

    Mixer& GetMixer() { return mixer; }
    bool HasDevice() const { return device.load() != 0; }

    // SDL's output callback.
    void Fill(float* out, int frames) { mixer.Mix(out, frames); }

private:
    // `retry`: also after a failed attempt, starting SDL's audio afresh; only the supervisor does
    // that, so that a frame never waits for a rescan.
    void EnsureDevice(bool retry);
    void CloseDevice();
    void Supervise(std::stop_token stop);
    // Ends the supervisor's current sleep, so that a sound that starts is looked after at once.
    void WakeSupervisor();

    device::Clock& clock;
    SdlAudioUse sdl;
    Mixer mixer{kPreferredRate};
    std::mutex deviceMutex;
    std::atomic<std::uint32_t> device{0};
    bool warned = false;
    device::Clock::Duration lastAttempt{};
    bool attempted = false;
    std::mutex wakeMutex;
    std::stop_source wake;
    std::jthread supervisor;
};

}  // namespace lark::desktop
