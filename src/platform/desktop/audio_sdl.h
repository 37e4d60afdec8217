#pragma once
// SDL's audio subsystem, shared by sound out and the microphones, and WAV decoding.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>

#include "platform/device/audio.h"

namespace lark::desktop {

// Holds SDL's audio subsystem while it lives. SDL is told to leave the process's signals alone.
// The subsystem starts when first asked for, since finding the sound server takes a while.
class SdlAudioUse {
public:
    SdlAudioUse();
    ~SdlAudioUse();
    SdlAudioUse(const SdlAudioUse&) = delete;
    SdlAudioUse& operator=(const SdlAudioUse&) = delete;
    // Starts the subsystem unless it runs; false while SDL has no audio driver at all (a rescan
    // may find one).
    bool Ready() const;

    // Counts the devices open, so that a rescan never pulls one from under its owner.
    static void DeviceOpened();
    static void DeviceClosed();
    // Starts the subsystem again when no device is open, so that a sound server which started
    // after Lark is found.
    static void Rescan();
    // SDL keeps per-thread state (its error text) for threads it did not make; a worker of ours
    // that has called SDL gives it back with this before it ends.
    static void ForgetThread();
    // Runs action while none of our calls that start SDL's audio is under way: for changing the
    // environment that such a start reads (a test choosing SDL's driver).
    static void Locked(const std::function<void()>& action);
};

// Decodes a RIFF WAVE file (PCM of 8 to 32 bits, float, ADPCM, mu-law, A-law). Throws NativeError.
device::AudioClip DecodeWav(std::span<const std::uint8_t> bytes, std::string name = {});
device::AudioClip ReadWavFile(const std::filesystem::path& path);
// Mono at `rate`, averaging the channels and, when going down, the frames in between.
device::AudioClip ResampleMono(const device::AudioClip& clip, int rate);
// Writes the clip as 16-bit PCM WAV, through a temporary name, so that the file appears whole.
// Throws NativeError.
void WriteWavFile(const std::filesystem::path& path, const device::AudioClip& clip);

}  // namespace lark::desktop
