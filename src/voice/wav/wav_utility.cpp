/*
 * Converts between WAVE files and clips of interleaved float samples. Reading walks the file's
 * chunks, takes the format from one and the samples from the next that holds them, and decodes 8
 * to 64 bits into floats; writing always produces 16-bit PCM. Both directions use the same 16-bit
 * scale, so 16-bit data survives a round trip. Malformed input is reported by throwing WavError,
 * while a path outside the private data folder gives an empty result. The encoder works only on
 * its arguments, which lets it run on workers.
 */
#include "voice/wav/wav_utility.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <fmt/chrono.h>

#include "platform/core/log.h"
#include "platform/core/text.h"
#include "platform/device/clock.h"
#include "platform/device/system.h"
#include "platform/scene/runtime.h"

namespace lark::voice {

namespace {

// Format codes as stored in the file. Only the float code changes how samples are decoded; the
// extensible code points to a second code further inside the chunk.
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 65534;
constexpr std::size_t kRiffHeader = 12;
constexpr std::size_t kChunkHeader = 8;
constexpr std::size_t kFmtMinimum = 16;
// In an extensible format chunk, the first two bytes of the sub-format name the real format.
constexpr std::size_t kExtensibleSubFormat = 24;
// The sub-format's two-byte code starts at byte 24, so the chunk must have at least 26 bytes for
// it to be read.
constexpr std::size_t kExtensibleMinimum = 26;
// Used for both reading and writing. The lowest sample, -32768, reads as slightly less than -1 and
// is written back as -32768.
constexpr float kMax16 = 32767.0f;
constexpr double kTwoTo31 = 2147483648.0;
constexpr int kMaxChannels = 64;

// WAVE numbers are little-endian: the bytes 34 12 (hex) give 0x1234. There is no bounds check in
// these readers, so callers must have made sure that the bytes exist.
std::uint16_t Read16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::uint32_t Read32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
bool IdIs(std::span<const std::uint8_t> b, std::size_t at, const char* id) {
    return std::memcmp(b.data() + at, id, 4) == 0;
}

// Writes the low byte first whatever the byte order of the machine.
void Put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
    }
}

// What the decoder needs from the format chunk. For an extensible chunk long enough to have one,
// code is the sub-format's code, not the outer one.
struct Format {
    std::uint16_t code = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
};

// Float data may go past full scale (and a damaged file may hold no number at all); a player
// clips such samples, and so do we, so that the clip can be written as 16-bit data again.
float FullScale(float value) {
    return std::isnan(value) ? 0.0f : std::clamp(value, -1.0f, 1.0f);
}

// Returns one float per stored value, channels still interleaved. The loops test the end of each
// value before reading it, so leftover bytes too few for a whole value are dropped.
std::vector<float> Decode(std::span<const std::uint8_t> data, const Format& format) {
    std::vector<float> values;
    const bool isFloat = format.code == kFormatFloat;
    switch (format.bits) {
        case 8:
            values.reserve(data.size());
            // Byte 0 lies just below -1: it is -1, so that every file read here can be written again.
            for (std::uint8_t byte : data) {
                // 128 is silence and 255 is 1; byte 0 would be -128/127, about -1.008, and is
                // raised to -1.
                values.push_back(std::max(-1.0f, (static_cast<int>(byte) - 128) / 127.0f));
            }
            break;
        case 16:
            values.reserve(data.size() / 2);
            for (std::size_t i = 0; i + 2 <= data.size(); i += 2) {
                values.push_back(static_cast<std::int16_t>(Read16(data, i)) / kMax16);
            }
            break;
        case 24:
            values.reserve(data.size() / 3);
            for (std::size_t i = 0; i + 3 <= data.size(); i += 3) {
                // The three bytes go into the top of a 32-bit number, so the sample's sign bit
                // becomes the number's sign bit and no separate sign extension is needed. The
                // bytes 00 00 40 (hex) become 0x40000000, which divided by 2 to the 31st is 0.5.
                const auto v = static_cast<std::int32_t>((static_cast<std::uint32_t>(data[i]) << 8) |
                                                         (static_cast<std::uint32_t>(data[i + 1]) << 16) |
                                                         (static_cast<std::uint32_t>(data[i + 2]) << 24));
                values.push_back(static_cast<float>(v / kTwoTo31));
            }
            break;
        case 32:
            values.reserve(data.size() / 4);
            for (std::size_t i = 0; i + 4 <= data.size(); i += 4) {
                const std::uint32_t raw = Read32(data, i);
                if (isFloat) {
                    float f;
                    // The bits are copied rather than reached through a cast pointer, which the
                    // language's aliasing rules forbid.
                    std::memcpy(&f, &raw, sizeof f);
                    values.push_back(FullScale(f));
                } else {
                    values.push_back(static_cast<float>(static_cast<std::int32_t>(raw) / kTwoTo31));
                }
            }
            break;
        case 64:
            if (!isFloat) {
                throw WavError("64 bit depth is not supported.");
            }
            values.reserve(data.size() / 8);
            for (std::size_t i = 0; i + 8 <= data.size(); i += 8) {
                const std::uint64_t raw = static_cast<std::uint64_t>(Read32(data, i)) |
                                          (static_cast<std::uint64_t>(Read32(data, i + 4)) << 32);
                double d;
                std::memcpy(&d, &raw, sizeof d);
                values.push_back(FullScale(static_cast<float>(d)));
            }
            break;
        default:
            throw WavError(fmt::format("{} bit depth is not supported.", format.bits));
    }
    return values;
}

// Resolves "." and ".." by text alone, without asking the file system, so it works for files that
// do not exist but does not follow symbolic links.
std::filesystem::path Normal(const std::string& path) {
    return std::filesystem::path(path).lexically_normal();
}

// Compares whole path components, not characters: with the folder "/data/app", "/data/app/a.wav"
// is inside but "/data/app2/a.wav" is not. At least one component must remain after the folder, so
// the folder itself is not inside.
bool IsInside(const std::filesystem::path& file, const std::string& folder) {
    if (folder.empty()) {
        return false;
    }
    const auto root = Normal(folder);
    auto f = file.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++f) {
        if (r->empty()) {
            continue;  // a trailing separator
        }
        if (f == file.end() || *f != *r) {
            return false;
        }
    }
    return f != file.end();
}

// Empty without a runtime or a system service; IsInside then refuses every path, so no file is
// read.
std::string PrivateDataFolder() {
    if (!Runtime::Exists() || Engine().Device().system == nullptr) {
        return {};
    }
    return Engine().Device().system->PrivateDataFolder();
}

}  // namespace

// The first field counts frames, that is samples per channel, while the vector holds the values of
// all channels. Encode relies on this when it multiplies the two counts.
WavData WavData::Of(const device::AudioClip& clip) {
    return {static_cast<int>(clip.Frames()), clip.channels, clip.rate, clip.samples};
}

namespace WavUtility {

// Has two ways to fail: a path outside the folder is logged and gives no clip, while an unreadable
// or malformed file throws. Callers must handle both.
std::optional<device::AudioClip> ToAudioClip(const std::string& filePath) {
    const auto path = Normal(filePath);
    if (!IsInside(path, PrivateDataFolder())) {
        log::Warning(
            "WavUtility.ToAudioClip - only files in the application's data folders are supported | path : {}",
            filePath);
        return std::nullopt;
    }
    // Opens the normalised path, the same one that was checked, not the text passed in.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw WavError("cannot open " + filePath);
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ToAudioClip(bytes, 0, "wav");
}

device::AudioClip ToAudioClip(std::string_view fileBytes, int offsetSamples, const std::string& name) {
    return ToAudioClip(std::span(reinterpret_cast<const std::uint8_t*>(fileBytes.data()), fileBytes.size()),
                       offsetSamples, name);
}

device::AudioClip ToAudioClip(std::span<const std::uint8_t> b, int, const std::string& name) {
    if (b.size() < kRiffHeader + kChunkHeader || !IdIs(b, 0, "RIFF") || !IdIs(b, 8, "WAVE")) {
        throw WavError("not a WAVE file");
    }
    std::optional<Format> format;
    std::optional<std::span<const std::uint8_t>> data;
    std::size_t at = kRiffHeader;
    // Visits chunks in file order and passes over unknown ones. It stops at the first data chunk,
    // so anything behind that is not looked at.
    while (at + kChunkHeader <= b.size() && !data) {
        const std::uint64_t size = Read32(b, at + 4);
        const std::size_t body = at + kChunkHeader;
        // Compared by subtraction, which cannot wrap: the loop condition guarantees that body is
        // within the file. An addition with a size taken from a damaged file could overflow.
        if (size > b.size() - body) {
            throw WavError(fmt::format("the chunk at byte {} runs past the end of the file", at));
        }
        if (IdIs(b, at, "fmt ")) {
            if (size < kFmtMinimum) {
                throw WavError("the format chunk is too short");
            }
            Format f;
            f.code = Read16(b, body);
            f.channels = Read16(b, body + 2);
            // Capped so that a huge stored rate does not turn into a negative int.
            f.rate = static_cast<int>(std::min<std::uint32_t>(Read32(b, body + 4), INT32_MAX));
            f.bits = Read16(b, body + 14);
            // Called for its log line only: an unknown code is warned about and reading continues.
            // It sees the outer code, before an extensible one is replaced.
            FormatCode(f.code);
            if (f.code == kFormatExtensible && size >= kExtensibleMinimum) {
                f.code = Read16(b, body + kExtensibleSubFormat);
            }
            format = f;
        } else if (IdIs(b, at, "data")) {
            // The samples cannot be interpreted without a format, and the loop ends at the data
            // chunk, so a format that follows would never be seen.
            if (!format) {
                throw WavError("the data chunk comes before the format chunk");
            }
            data = b.subspan(body, size);
        }
        // Chunks start at even offsets: a body of 5 bytes at offset 20 is followed by one padding
        // byte, and the next chunk starts at 26. If the padding is missing at the end of the file,
        // at lands one past it and the loop simply ends.
        at = body + size + (size & 1);
    }
    if (!format) {
        throw WavError("the file has no format chunk");
    }
    if (!data) {
        throw WavError("the file has no data chunk");
    }
    // Must come before decoding, since the channel count is a divisor below.
    if (format->channels <= 0 || format->channels > kMaxChannels || format->rate <= 0) {
        throw WavError(fmt::format("{} channels at {} Hz cannot be played", format->channels, format->rate));
    }
    device::AudioClip clip;
    clip.name = name;
    clip.channels = format->channels;
    clip.rate = format->rate;
    // Decode may return a count that does not divide by the channels: 7 values in 2 channels are
    // cut to 6, that is 3 frames.
    clip.samples = Decode(*data, *format);
    // A partial last frame is no frame.
    clip.samples.resize(clip.samples.size() - clip.samples.size() % static_cast<std::size_t>(clip.channels));
    return clip;
}

// Builds the whole file in memory. samples counts frames; data may hold more values than samples
// times channels, and the surplus is ignored, but fewer is an error.
std::string Encode(int samples, int channels, int frequency, std::span<const float> data) {
    if (samples < 0 || channels <= 0 || frequency <= 0) {
        throw WavError("a clip needs channels and a sample rate to be written");
    }
    const std::size_t values = static_cast<std::size_t>(samples) * static_cast<std::size_t>(channels);
    if (values > data.size()) {
        throw WavError("the clip holds fewer samples than it says");
    }
    const std::uint64_t dataSize = values * BlockSize_16Bit;
    // The size fields in the header have 32 bits, so a longer clip could not be described.
    if (dataSize + kHeaderSize > UINT32_MAX) {
        throw WavError("the clip is too long for a WAVE file");
    }
    // Bytes per frame are stored in 16 bits and bytes per second in 32. Stereo at 44100 Hz needs 4
    // and 176400.
    const std::uint64_t frameBytes = static_cast<std::uint64_t>(channels) * BlockSize_16Bit;
    if (frameBytes > UINT16_MAX || frameBytes * static_cast<std::uint64_t>(frequency) > UINT32_MAX) {
        throw WavError("the clip has too many channels or too high a rate for a WAVE file");
    }
    std::string out;
    out.reserve(kHeaderSize + dataSize);
    out += "RIFF";
    // The RIFF size leaves out the first 8 bytes, the identifier and the size field itself.
    Put32(out, static_cast<std::uint32_t>(dataSize + kHeaderSize - 8));
    out += "WAVE";
    out += "fmt ";
    Put32(out, 16);
    Put16(out, kFormatPcm);
    Put16(out, static_cast<std::uint16_t>(channels));
    Put32(out, static_cast<std::uint32_t>(frequency));
    Put32(out, static_cast<std::uint32_t>(frameBytes * static_cast<std::uint64_t>(frequency)));
    Put16(out, static_cast<std::uint16_t>(frameBytes));
    Put16(out, 16);
    out += "data";
    Put32(out, static_cast<std::uint32_t>(dataSize));
    // The samples are written in place: an alarm's music is millions of them.
    const std::size_t header = out.size();
    out.resize(header + dataSize);
    char* at = out.data() + header;
    const float* from = data.data();
    for (std::size_t i = 0; i < values; ++i) {
        // Nearest, halves to even (the default rounding mode).
        const float scaled = std::nearbyint(from[i] * kMax16);
        // Written as a negated range test so that NaN, for which every comparison is false, is
        // refused too. 1.0 gives 32767 and 0.5 gives 16383.5, rounded to 16384, while 1.1 throws
        // instead of wrapping round to a negative sample.
        if (!(scaled >= INT16_MIN && scaled <= INT16_MAX)) {
            throw std::overflow_error(fmt::format("sample {} ({}) is outside the 16-bit range", i, from[i]));
        }
        const auto sample = static_cast<std::uint16_t>(static_cast<std::int16_t>(scaled));
        *at++ = static_cast<char>(sample & 0xFF);
        *at++ = static_cast<char>(sample >> 8);
    }
    return out;
}

// Only the bytes are wanted, so nothing is saved and the folder name has no effect.
std::string FromAudioClip(const device::AudioClip& audioClip) {
    std::optional<std::string> ignored;
    return FromAudioClip(audioClip, ignored, false, "recordings");
}

std::string FromAudioClip(const device::AudioClip& clip, std::optional<std::string>& filepath,
                          bool saveAsFile, const std::string& dirname) {
    log::Info("WavUtility.FromAudioClip - FileSize + {}",
              clip.Frames() * clip.channels * BlockSize_16Bit + 44);
    std::string bytes = Encode(static_cast<int>(clip.Frames()), clip.channels, clip.rate, clip.samples);
    log::Info("WavUtility.FromAudioClip - WriteFileHeader : {}", kRiffHeader);
    log::Info("WavUtility.FromAudioClip - WriteFileFormat : {}", kRiffHeader + kChunkHeader + kFmtMinimum);
    log::Info("WavUtility.FromAudioClip - stream : {}", bytes.size());
    // Cleared before saving and set again only after a successful write, so a value on return
    // names a complete file.
    filepath.reset();
    if (saveAsFile) {
        const auto now = Engine().Device().clock->Now();
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
        // The time is cut to whole seconds because the seconds field would otherwise print its
        // fraction as well; the milliseconds follow separately, so 9.042 seconds end the name as
        // "09-042".
        const std::string stamp =
            fmt::format("{:%y%m%d-%H%M%S}-{:03d}", std::chrono::floor<std::chrono::seconds>(now), ms);
        const std::string folder = fmt::format("{}/{}", PrivateDataFolder(), dirname);
        std::error_code error;
        // A failure here is not reported on its own: the file then cannot be opened, and the check
        // after closing throws.
        std::filesystem::create_directories(folder, error);
        const std::string path = fmt::format("{}/{}.{}", folder, stamp, "wav");
        std::ofstream out(path, std::ios::binary);
        out << bytes;
        // Closed before the check, because data still in the buffer is written only now and may
        // fail.
        out.close();
        if (!out) {
            throw WavError("cannot write " + path);
        }
        filepath = path;
    }
    log::Info("WavUtility.FromAudioClip - return byte length : {}", bytes.size());
    return bytes;
}

// The samples are moved into the job, which owns them while Encode reads them through a span; the
// caller's buffer need not outlive the call.
Task<std::string> FromAudioClipAsync(int samples, int channels, int frequency, std::vector<float> data) {
    return Engine().Workers().Run([samples, channels, frequency, data = std::move(data)] {
        return Encode(samples, channels, frequency, data);
    });
}

// Gives a name for logging, and "" with a warning for a code not listed. Having a name here does
// not mean that the decoder treats the format specially.
std::string FormatCode(std::uint16_t code) {
    switch (code) {
        case 1:
            return "PCM";
        case 2:
            return "ADPCM";
        case 3:
            return "IEEE";
        case 7:
            return "μ-law";
        case kFormatExtensible:
            return "WaveFormatExtensable";
        default:
            log::Warning("Unknown wav code format:{}", code);
            return "";
    }
}

int BytesPerSample(int bitDepth) {
    return bitDepth / 8;
}

// Accepts only 8, 16 and 32 bits. 24 throws here, although BytesPerSample gives 3 for it and the
// decoder reads it.
int BlockSize(int bitDepth) {
    switch (bitDepth) {
        case 8:
            return 1;
        case 16:
            return 2;
        case 32:
            return 4;
        default:
            throw WavError(fmt::format("{} bit depth is not supported.", bitDepth));
    }
}

std::uint16_t BitDepth(const device::AudioClip& clip) {
    if (clip.rate <= 0) {
        return 0;
    }
    return static_cast<std::uint16_t>(static_cast<double>(clip.Frames()) * clip.channels * clip.Seconds() /
                                      clip.rate);
}

}  // namespace WavUtility

}  // namespace lark::voice
