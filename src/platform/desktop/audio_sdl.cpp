/*
 * Shares one SDL audio subsystem among all SdlAudioUse objects and turns WAV data into float clips
 * and back. Counters and a started flag, all under one mutex, decide when the subsystem starts,
 * restarts and stops: the first Ready starts it, and the end of the last SdlAudioUse stops it. A
 * WAV file passes through size trimming, SDL's loader and a per-sample conversion to float.
 * Resampling and writing work on finished clips and need no SDL.
 */
#include "platform/desktop/audio_sdl.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <vector>

#include "platform/core/error.h"

namespace lark::desktop {

namespace {
// Guards the three variables below. It is not recursive, so the Locked-suffixed helpers expect the
// caller to hold it and never take it themselves.
std::mutex subsystemMutex;
int users = 0;
int openDevices = 0;
bool initialised = false;

// A failed start leaves the flag false, so the next call tries again instead of remembering the
// failure.
bool InitLocked() {
    if (initialised)
        return true;
    // Has to precede the init, because SDL reads this hint while it starts.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    initialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    return initialised;
}

void QuitLocked() {
    if (!initialised)
        return;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    initialised = false;
}

// Scales one sample to about -1..1. Unsigned 8-bit is centred on 128, so 0 gives -1, 128 gives 0
// and 255 gives 0.992. A format without a case here turns into silence, not an error.
float ToFloat(const std::uint8_t* p, SDL_AudioFormat format) {
    switch (format) {
        case AUDIO_U8:
            return (static_cast<float>(*p) - 128.0f) / 128.0f;
        case AUDIO_S8:
            return static_cast<float>(static_cast<std::int8_t>(*p)) / 128.0f;
        case AUDIO_S16LSB: {
            std::int16_t v;
            std::memcpy(&v, p, 2);
            return static_cast<float>(v) / 32768.0f;
        }
        case AUDIO_S32LSB: {
            std::int32_t v;
            std::memcpy(&v, p, 4);
            return static_cast<float>(static_cast<double>(v) / 2147483648.0);
        }
        case AUDIO_F32LSB: {
            float v;
            std::memcpy(&v, p, 4);
            return v;
        }
        default:
            return 0.0f;
    }
}

constexpr std::size_t kRiffHeader = 12;  // "RIFF", size, "WAVE"
constexpr std::size_t kChunkHeader = 8;  // id, size

// The caller makes sure that four bytes exist at `at`. Each byte is widened before its shift, so
// the top one cannot run into a sign bit.
std::uint32_t Read32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

void Write32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int k = 0; k < 4; ++k) {
        bytes[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(value >> (8 * k));
    }
}

// The file with every chunk size cut to the bytes that follow it. SDL reserves what a chunk claims
// before reading it, so a damaged 300-byte file could otherwise ask for 4 GiB; a truncated chunk is
// read as far as it goes, as before.
std::vector<std::uint8_t> WithSizesThatFit(std::span<const std::uint8_t> file) {
    std::vector<std::uint8_t> bytes(file.begin(), file.end());
    // Lowers the size field at `at` to `left` if it claims more, and returns the value now stored,
    // which the walk below steps by.
    const auto cut = [&bytes](std::size_t at, std::size_t left) {
        const std::uint32_t size =
            static_cast<std::uint32_t>(std::min<std::uint64_t>(Read32(bytes, at), left));
        Write32(bytes, at, size);
        return size;
    };
    if (bytes.size() < kRiffHeader) {
        return bytes;
    }
    // The RIFF size counts what follows its own field, that is, all but the first 8 bytes: at most
    // 292 in a 300-byte file.
    cut(4, bytes.size() - kChunkHeader);
    std::size_t at = kRiffHeader;
    // The condition keeps the subtraction below from wrapping. An empty chunk still advances by
    // its 8-byte header, so the walk ends.
    while (at + kChunkHeader <= bytes.size()) {
        const std::uint32_t size = cut(at + 4, bytes.size() - at - kChunkHeader);
        // Chunks are padded to an even length: one of 5 bytes takes 8 + 5 + 1 = 14.
        at += kChunkHeader + size + (size & 1u);
    }
    return bytes;
}
}  // namespace

SdlAudioUse::SdlAudioUse() {
    std::lock_guard lock(subsystemMutex);
    ++users;
}

bool SdlAudioUse::Ready() const {
    std::lock_guard lock(subsystemMutex);
    return InitLocked();
}

SdlAudioUse::~SdlAudioUse() {
    std::lock_guard lock(subsystemMutex);
    if (--users == 0)
        QuitLocked();
}

void SdlAudioUse::DeviceOpened() {
    std::lock_guard lock(subsystemMutex);
    ++openDevices;
}

void SdlAudioUse::DeviceClosed() {
    std::lock_guard lock(subsystemMutex);
    --openDevices;
}

void SdlAudioUse::Rescan() {
    std::lock_guard lock(subsystemMutex);
    // Restarting would close devices that are still open, and without users there is nothing to
    // start for.
    if (openDevices > 0 || users == 0)
        return;
    QuitLocked();
    InitLocked();
}

void SdlAudioUse::ForgetThread() {
    SDL_TLSCleanup();
}

// The action runs with the mutex held, so it must not call Ready, Rescan or DecodeWav, nor create
// or destroy an SdlAudioUse: each would lock the same mutex again.
void SdlAudioUse::Locked(const std::function<void()>& action) {
    std::lock_guard lock(subsystemMutex);
    action();
}

device::AudioClip DecodeWav(std::span<const std::uint8_t> file, std::string name) {
    const std::vector<std::uint8_t> bytes = WithSizesThatFit(file);
    // SDL reads straight from this memory without copying it, so `bytes` has to outlive the load.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!stream)
        throw NativeError(std::string("WAV: cannot read the bytes: ") + SDL_GetError());
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    bool loaded = false;
    {
        // Loading reads SDL's hints, which the audio subsystem's start on the sound thread writes.
        std::lock_guard lock(subsystemMutex);
        // The 1 hands the stream to SDL, which frees it whether or not the load succeeds.
        // Compressed data comes back already decoded, and `spec` describes that result.
        loaded = SDL_LoadWAV_RW(stream, 1, &spec, &data, &length) != nullptr;
    }
    if (!loaded) {
        throw NativeError(std::string("WAV: not a WAV file Lark can read (") + SDL_GetError() + ")");
    }
    device::AudioClip clip{
        .name = std::move(name), .rate = spec.freq, .channels = spec.channels, .samples = {}};
    const int width = SDL_AUDIO_BITSIZE(spec.format) / 8;
    if (width <= 0 || spec.channels <= 0) {
        SDL_FreeWAV(data);
        throw NativeError("WAV: unsupported sample format");
    }
    const std::size_t count = length / static_cast<Uint32>(width);
    // Drops an incomplete last frame: 7 samples in stereo become 6, so later code can index by
    // whole frames.
    clip.samples.resize(count - count % static_cast<std::size_t>(spec.channels));
    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        clip.samples[i] = ToFloat(data + i * static_cast<std::size_t>(width), spec.format);
    }
    SDL_FreeWAV(data);
    return clip;
}

device::AudioClip ReadWavFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw NativeError("WAV: cannot open " + path.string());
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return DecodeWav(bytes, path.stem().string());
}

device::AudioClip ResampleMono(const device::AudioClip& clip, int rate) {
    device::AudioClip out{.name = clip.name, .rate = rate, .channels = 1, .samples = {}};
    // Rates or channel counts that cannot be divided by give an empty clip rather than an error.
    if (clip.rate <= 0 || clip.channels <= 0 || rate <= 0)
        return out;
    std::vector<float> mono(static_cast<std::size_t>(clip.Frames()));
    for (std::size_t i = 0; i < mono.size(); ++i) {
        float sum = 0;
        for (int c = 0; c < clip.channels; ++c)
            sum += clip.samples[i * static_cast<std::size_t>(clip.channels) + static_cast<std::size_t>(c)];
        mono[i] = sum / static_cast<float>(clip.channels);
    }
    // Source frames per output frame: 48000 to 16000 gives 3, so 10 frames become 3; 8000 to 16000
    // gives 0.5.
    const double step = static_cast<double>(clip.rate) / rate;
    const auto frames = static_cast<std::size_t>(static_cast<double>(mono.size()) / step);
    out.samples.resize(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        double begin = static_cast<double>(i) * step;
        if (step > 1) {
            // Averages the source frames from `first` up to `last`. With a step of 2.75, output 0
            // takes frames 0 and 1, and output 1 takes frames 2 to 4.
            auto first = static_cast<std::size_t>(begin);
            auto last = std::min(mono.size(), static_cast<std::size_t>(begin + step));
            float sum = 0;
            for (auto k = first; k < last; ++k)
                sum += mono[k];
            out.samples[i] = last > first ? sum / static_cast<float>(last - first) : 0.0f;
        } else {
            auto k = static_cast<std::size_t>(begin);
            // Interpolates between neighbours: at a step of 0.5, output 1 lies halfway between
            // frames 0 and 1. The last frame has no successor and is held. An empty clip never
            // gets here, since `frames` is then 0.
            auto next = std::min(k + 1, mono.size() - 1);
            auto fraction = static_cast<float>(begin - static_cast<double>(k));
            out.samples[i] = mono[k] + (mono[next] - mono[k]) * fraction;
        }
    }
    return out;
}

void WriteWavFile(const std::filesystem::path& path, const device::AudioClip& clip) {
    // Header bytes after the RIFF size field: 4 for "WAVE", 24 for the format chunk and 8 for the
    // data chunk's header.
    constexpr std::uint32_t kHeaderAfterSize = 36;
    constexpr float kFullScale = 32767.0f;
    std::vector<std::uint8_t> bytes;
    auto put = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF));
    };
    auto tag = [&bytes](const char* text) { bytes.insert(bytes.end(), text, text + 4); };
    auto channels = static_cast<std::uint32_t>(clip.channels);
    auto rate = static_cast<std::uint32_t>(clip.rate);
    auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    tag("RIFF");
    put(kHeaderAfterSize + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);
    put(channels, 2);
    put(rate, 4);
    // Bytes per second, then bytes per frame: 192000 and 4 for 48000 Hz stereo.
    put(rate * channels * 2, 4);
    put(channels * 2, 2);
    put(16, 2);
    tag("data");
    put(dataBytes, 4);
    for (float s : clip.samples) {
        // Clamped first, since a louder sample would not fit 16 bits and would wrap into noise.
        // 0.5 becomes 16384 and -1 becomes -32767.
        auto value = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * kFullScale));
        put(static_cast<std::uint16_t>(value), 2);
    }
    auto temporary = path;
    // The temporary file lies in the same folder, so the rename stays within one file system and
    // replaces the target in one step. The block below closes it before that.
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush())
            throw NativeError("WAV: cannot write " + path.string());
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error)
        throw NativeError("WAV: cannot write " + path.string() + ": " + error.message());
}

}  // namespace lark::desktop
