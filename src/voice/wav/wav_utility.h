#pragma once
// Audio clips to and from RIFF WAVE files. Clips are always written as 16-bit PCM with the plain
// 44-byte header; reading takes 8, 16, 24 and 32-bit integer PCM and 32 or 64-bit float data, in
// plain or extensible format chunks, and refuses a file whose sizes do not fit its bytes.
//
// Not for: playing (the mixer and the WAV player do that) or resampling.
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/task.h"
#include "platform/device/audio.h"

namespace lark::voice {

// A file that cannot be read or a clip that cannot be written. The message says why.
class WavError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The samples of a clip, copied away from it so that a worker may encode them.
struct WavData {
    int samples = 0;  // frames per channel
    int channels = 0;
    int frequency = 0;  // frames per second
    std::vector<float> data;

    static WavData Of(const device::AudioClip& clip);
};

namespace WavUtility {

inline constexpr int BlockSize_16Bit = 2;
inline constexpr std::size_t kHeaderSize = 44;

// Reads a file in the application's private data folder; any other path is refused with a
// warning and gives nothing. The clip is named "wav".
std::optional<device::AudioClip> ToAudioClip(const std::string& filePath);
// Decodes the bytes of a file. offsetSamples is accepted for callers and not used.
device::AudioClip ToAudioClip(std::span<const std::uint8_t> fileBytes, int offsetSamples,
                              const std::string& name);
device::AudioClip ToAudioClip(std::string_view fileBytes, int offsetSamples, const std::string& name);

// The 16-bit WAV file of a clip.
std::string FromAudioClip(const device::AudioClip& audioClip);
// The same; when saveAsFile, also written to <private data>/<dirname>/<yyMMdd-HHmmss-fff>.wav,
// whose path is returned in filepath (otherwise filepath is emptied).
std::string FromAudioClip(const device::AudioClip& audioClip, std::optional<std::string>& filepath,
                          bool saveAsFile, const std::string& dirname);
// The same from copied samples; the conversion runs on a worker.
Task<std::string> FromAudioClipAsync(int samples, int channels, int frequency, std::vector<float> data);
// The encoding itself, for any thread.
std::string Encode(int samples, int channels, int frequency, std::span<const float> data);

// The name of a format code for the log; unknown codes log a warning and give "".
std::string FormatCode(std::uint16_t code);
int BytesPerSample(int bitDepth);
// 1 for 8, 2 for 16, 4 for 32 bits; throws WavError for any other depth.
int BlockSize(int bitDepth);
std::uint16_t BitDepth(const device::AudioClip& clip);

}  // namespace WavUtility

}  // namespace lark::voice
