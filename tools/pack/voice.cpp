/*
 * Turns phrases into mono 16-bit samples, reshapes those samples and converts them to and from WAV
 * bytes. Speak makes a clip with a speech synthesiser kept per thread, the one piece of state that
 * outlives a call. TrimAndLevel and RiseAtEnd each take a clip by value and return the changed
 * one, so they can be chained in either order. A rise shortens the tail, so a length set by
 * TrimAndLevel holds exactly only when no rise follows it.
 */
#include "voice.h"

#include "platform/core/error.h"
#include "platform/desktop/speech_engine.h"
#include "platform/desktop/speech_synthesiser.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <thread>

namespace lark::pack {

namespace {

constexpr double kSilence = 0.02;  // of full scale: quieter than this counts as silence at the ends
constexpr double kPeak = 0.89;     // -1 dBFS
constexpr int kKeepMs = 30;        // kept around the voiced part so that onsets are not clipped
constexpr int kHalvedRate = 48000;

void PutLe(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// Reads at most four bytes, lowest first, without a bounds check: the caller ensures that at +
// bytes lies inside the string. The unsigned cast stops a byte of 0x80 or more from filling the
// upper bits with ones.
std::uint32_t GetLe(const std::string& in, std::size_t at, int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) {
        value |= std::uint32_t(static_cast<unsigned char>(in[at + i])) << (8 * i);
    }
    return value;
}

}  // namespace

Pcm Speak(const std::string& text, const std::string& presetJson, const std::string& readingsJson,
          const std::filesystem::path& scratchFolder) {
    // The same reading of the list as the speech engine's at run time.
    std::vector<desktop::ReadingEntry> entries;
    for (auto& [midashi, yomi] : desktop::ParseReadingList(readingsJson)) {
        entries.push_back({midashi, yomi});
    }
    // One synthesiser per worker: each keeps its scratch files apart.
    thread_local std::unique_ptr<desktop::SpeechSynthesiser> synthesiser;
    // Later calls on the same thread reuse this object, so scratchFolder matters only when it is
    // made.
    if (!synthesiser) {
        auto id = std::hash<std::thread::id>{}(std::this_thread::get_id());
        synthesiser = std::make_unique<desktop::SpeechSynthesiser>(scratchFolder / std::to_string(id));
    }
    try {
        auto speech = synthesiser->Synthesise(text, desktop::ParseVoicePreset(presetJson), true, entries);
        const auto& clip = speech.clip;
        Pcm pcm;
        pcm.sampleRate = clip.rate;
        int channels = std::max(1, clip.channels);
        pcm.samples.reserve(clip.samples.size() / channels);
        // Averages each frame to mono; an incomplete frame at the end is dropped.
        for (std::size_t i = 0; i + channels <= clip.samples.size(); i += channels) {
            float mixed = 0;
            for (int c = 0; c < channels; ++c) {
                mixed += clip.samples[i + c];
            }
            // Full scale is 32767 both ways, so -32768 never occurs. Stereo 0.5 and 0.25 average
            // to 0.375, which becomes 12287.
            pcm.samples.push_back(
                static_cast<std::int16_t>(std::clamp(mixed / channels, -1.0f, 1.0f) * 32767));
        }
        // Thrown inside the try on purpose: the handler below adds the phrase to the message.
        if (pcm.samples.empty()) {
            throw std::runtime_error("the speech engine gave no sound");
        }
        return pcm;
    } catch (const std::exception& e) {
        throw std::runtime_error("the speech engine could not speak \"" + text + "\": " + e.what());
    }
}

Pcm TrimAndLevel(Pcm pcm, int lengthMs) {
    // Averages neighbouring pairs, which softens the highest frequencies before half the samples
    // go; an odd last sample is dropped. Other rates pass through unchanged.
    if (pcm.sampleRate == kHalvedRate) {
        std::vector<std::int16_t> halved(pcm.samples.size() / 2);
        for (std::size_t i = 0; i < halved.size(); ++i) {
            halved[i] =
                static_cast<std::int16_t>((int(pcm.samples[2 * i]) + int(pcm.samples[2 * i + 1])) / 2);
        }
        pcm.samples = std::move(halved);
        pcm.sampleRate /= 2;
    }
    // Starts at 1 so that a clip of zeros does not divide by zero when the gain is worked out.
    int peak = 1;
    for (auto s : pcm.samples) {
        peak = std::max(peak, std::abs(int(s)));
    }
    const int threshold = int(kSilence * 32767);
    auto loud = [&](std::int16_t s) { return std::abs(int(s)) > threshold; };
    auto first = std::find_if(pcm.samples.begin(), pcm.samples.end(), loud);
    auto last = std::find_if(pcm.samples.rbegin(), pcm.samples.rend(), loud);
    // A clip with nothing above the threshold (655) is not cut. Otherwise, at 24 kHz, keep is 720
    // samples: with 10000 samples, loud from 2000 to 7999, the range kept is 1280 up to 8720. Both
    // ends are clamped to the clip.
    if (first != pcm.samples.end()) {
        std::ptrdiff_t keep = std::ptrdiff_t(pcm.sampleRate) * kKeepMs / 1000;
        auto begin = std::max<std::ptrdiff_t>(0, (first - pcm.samples.begin()) - keep);
        auto end = std::min<std::ptrdiff_t>(
            std::ptrdiff_t(pcm.samples.size()),
            std::ptrdiff_t(pcm.samples.size()) - (last - pcm.samples.rbegin()) + keep);
        pcm.samples = std::vector<std::int16_t>(pcm.samples.begin() + begin, pcm.samples.begin() + end);
    }
    double gain = kPeak * 32767.0 / peak;
    for (auto& s : pcm.samples) {
        s = static_cast<std::int16_t>(std::clamp(std::lround(s * gain), -32767l, 32767l));
    }
    // Comes last, so the padding cannot affect the peak or be trimmed away. 1500 ms at 24 kHz
    // gives 36000 samples; zero or less keeps the natural length.
    if (lengthMs > 0) {
        pcm.samples.resize(std::size_t(pcm.sampleRate) * lengthMs / 1000, 0);
    }
    return pcm;
}

Pcm RiseAtEnd(Pcm pcm, double semitones, double tailFraction) {
    const std::size_t count = pcm.samples.size();
    const auto tailStart =
        static_cast<std::size_t>(double(count) * (1.0 - std::clamp(tailFraction, 0.0, 1.0)));
    // Interpolation needs a sample and its successor, so a tail too short for that leaves the clip
    // as it was.
    if (count < 2 || tailStart + 1 >= count) {
        return pcm;
    }
    // Frequency ratio of the full rise: 12 semitones give 2, and a negative value gives less than
    // 1, a fall with a longer tail.
    const double top = std::pow(2.0, semitones / 12.0);
    const double tailLength = double(count - tailStart);
    std::vector<std::int16_t> out(pcm.samples.begin(), pcm.samples.begin() + std::ptrdiff_t(tailStart));
    // Read the tail faster and faster: the step grows from 1 to top along it.
    for (double at = double(tailStart); at < double(count - 1);) {
        auto i = static_cast<std::size_t>(at);
        double frac = at - double(i);
        double mixed = pcm.samples[i] * (1.0 - frac) + pcm.samples[i + 1] * frac;
        out.push_back(static_cast<std::int16_t>(std::lround(mixed)));
        // The step depends on the position in the source, not on the samples written. With top 2
        // and a tail of 500 samples, it is 1.5 at the middle, and about 347 samples come out. It
        // stays above zero, so the loop ends.
        at += 1.0 + (top - 1.0) * (at - double(tailStart)) / tailLength;
    }
    pcm.samples = std::move(out);
    return pcm;
}

// Writes a 44-byte header and then the samples. The RIFF size leaves out the first 8 bytes, hence
// 36 + dataBytes: 24000 samples give 48000 data bytes, a RIFF size of 48036 and a file of 48044
// bytes.
std::string EncodeWav(const Pcm& pcm) {
    std::string out = "RIFF";
    std::uint32_t dataBytes = static_cast<std::uint32_t>(pcm.samples.size() * 2);
    PutLe(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);
    PutLe(out, 1, 2);
    PutLe(out, pcm.sampleRate, 4);
    PutLe(out, pcm.sampleRate * 2, 4);
    PutLe(out, 2, 2);
    PutLe(out, 16, 2);
    out += "data";
    PutLe(out, dataBytes, 4);
    for (auto s : pcm.samples) {
        PutLe(out, static_cast<std::uint16_t>(s), 2);
    }
    return out;
}

// Walks the chunks until the first "data", skipping those it does not know. Of several channels
// only the first is kept.
Pcm DecodeWav(const std::string& bytes) {
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        throw std::runtime_error("not a WAV file");
    }
    Pcm pcm;
    int channels = 0;
    int bits = 0;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        std::string id = bytes.substr(at, 4);
        std::uint32_t size = GetLe(bytes, at + 4, 4);
        std::size_t body = at + 8;
        // A chunk that claims more than the file holds is cut to what is there, which keeps the
        // reads below in bounds. The loop condition ensures that body is not past the end, so the
        // subtraction cannot wrap.
        if (size > bytes.size() - body) {
            size = static_cast<std::uint32_t>(bytes.size() - body);
        }
        if (id == "fmt " && size >= 16) {
            if (GetLe(bytes, body, 2) != 1) {
                throw std::runtime_error("the WAV is not PCM");
            }
            channels = int(GetLe(bytes, body + 2, 2));
            pcm.sampleRate = int(GetLe(bytes, body + 4, 4));
            bits = int(GetLe(bytes, body + 14, 2));
        } else if (id == "data") {
            // Both values are still 0 if no "fmt " chunk came first, so that order is required
            // too.
            if (bits != 16 || channels < 1) {
                throw std::runtime_error("the WAV is not 16-bit PCM");
            }
            std::size_t frames = size / (2 * channels);
            pcm.samples.resize(frames);
            for (std::size_t i = 0; i < frames; ++i) {
                pcm.samples[i] = static_cast<std::int16_t>(GetLe(bytes, body + i * 2 * channels, 2));
            }
            return pcm;
        }
        // Chunks start at even offsets: a body of 5 bytes is followed by one padding byte that its
        // size does not count.
        at = body + size + (size & 1);
    }
    throw std::runtime_error("the WAV has no data");
}

}  // namespace lark::pack
