#include "platform/desktop/audio_output.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>

namespace lark::desktop {

namespace {
using namespace std::chrono_literals;

constexpr int kBufferFrames = 1024;
// A device is let go after this much silence, so other programs can have it.
constexpr auto kReleaseAfter = 3s;
// While there is no device, how often to look for one.
constexpr auto kRetryEvery = 3s;
// How often the supervisor looks while something plays: often enough that a device-less clip ends
// on time.
constexpr auto kTick = 10ms;
// In silence without a device there is nothing to look after: the supervisor sleeps until a sound
// starts (this bound only keeps the wait from being endless).
constexpr auto kIdleSleep = 60s;

void OutputCallback(void* user, Uint8* stream, int bytes) {
    auto* self = static_cast<AudioOutput*>(user);
    self->Fill(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float) * Mixer::kChannels));
}
}  // namespace

AudioOutput::AudioOutput(device::Clock& clock) : clock(clock) {
    supervisor = std::jthread([this](std::stop_token stop) {
        // Found here rather than on the caller's thread, so that the first sound need not wait.
        sdl.Ready();
        Supervise(stop);
        SdlAudioUse::ForgetThread();
    });
}

AudioOutput::~AudioOutput() {
    supervisor.request_stop();
    if (supervisor.joinable())
        supervisor.join();
    CloseDevice();
}

void AudioOutput::SetClip(device::SourceId source, device::ClipHandle clip) {
    mixer.SetClip(source, std::move(clip));
}

void AudioOutput::Play(device::SourceId source) {
    mixer.Play(source);
    EnsureDevice(false);
    WakeSupervisor();
}

void AudioOutput::Resume(device::SourceId source) {
    mixer.Resume(source);
    EnsureDevice(false);
    WakeSupervisor();
}

void AudioOutput::WakeSupervisor() {
    std::lock_guard lock(wakeMutex);
    wake.request_stop();
}

void AudioOutput::EnsureDevice(bool retry) {
    // While the supervisor is looking for a device, a frame goes on without waiting for it.
    std::unique_lock lock(deviceMutex, std::defer_lock);
    if (retry) {
        lock.lock();
    } else if (!lock.try_lock()) {
        return;
    }
    if (device.load() != 0)
        return;
    auto now = clock.Monotonic();
    if (attempted && (!retry || now - lastAttempt < kRetryEvery))
        return;
    if (attempted)
        SdlAudioUse::Rescan();
    attempted = true;
    lastAttempt = now;

    SDL_AudioSpec want{};
    want.freq = kPreferredRate;
    want.format = AUDIO_F32SYS;
    want.channels = Mixer::kChannels;
    want.samples = kBufferFrames;
    want.callback = OutputCallback;
    want.userdata = this;
    SDL_AudioSpec have{};
    SDL_AudioDeviceID id =
        sdl.Ready() ? SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) : 0;
    if (id == 0) {
        if (!warned) {
            std::fprintf(stderr,
                         "Lark: no sound device (%s). Sounds stay silent until one is found; Lark "
                         "keeps looking.\n",
                         sdl.Ready() ? SDL_GetError() : "no audio driver");
            warned = true;
        }
        return;
    }
    SdlAudioUse::DeviceOpened();
    mixer.SetOutputRate(have.freq);
    device.store(id);
    warned = false;
    SDL_PauseAudioDevice(id, 0);
}

void AudioOutput::CloseDevice() {
    std::lock_guard lock(deviceMutex);
    auto id = device.load();
    if (id == 0)
        return;
    SDL_CloseAudioDevice(id);
    SdlAudioUse::DeviceClosed();
    attempted = false;
    // Only now, so that whoever sees no device can open one at once.
    device.store(0);
}

void AudioOutput::Supervise(std::stop_token stop) {
    auto last = clock.Monotonic();
    auto silentSince = last;
    bool wasPlaying = false;
    while (!stop.stop_requested()) {
        // A sound that starts from here on ends the sleep below; one that started before is seen
        // as playing.
        std::stop_source woken;
        {
            std::lock_guard lock(wakeMutex);
            wake = woken;
        }
        auto now = clock.Monotonic();
        auto elapsed = now - last;
        last = now;
        bool playing = mixer.AnyPlaying();
        if (playing)
            silentSince = now;
        device::Clock::Duration sleep = kTick;
        if (device.load() == 0) {
            if (playing) {
                // Keep time without a device, then look for one now and then. A sound that has just
                // woken the supervisor began a moment ago, not at its last look.
                if (!wasPlaying)
                    elapsed = {};
                auto frames = std::chrono::duration<double>(elapsed).count() * mixer.OutputRate();
                mixer.Advance(static_cast<int>(frames));
                EnsureDevice(true);
            } else {
                sleep = kIdleSleep;
            }
        } else if (!playing) {
            if (now - silentSince >= kReleaseAfter) {
                CloseDevice();
                sleep = kIdleSleep;
            } else {
                sleep = silentSince + kReleaseAfter - now;
            }
        }
        wasPlaying = playing;
        std::stop_callback quit(stop, [&woken] { woken.request_stop(); });
        clock.SleepFor(sleep, woken.get_token());
    }
}

}  // namespace lark::desktop
