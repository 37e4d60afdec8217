/*
 * Stands in for speech synthesis with real files and posted messages. Synthesize records the
 * request and, if `result` is Success, queues it in `open`; Answer or Fail takes it out again and
 * posts OnVoiceGenerated as JSON, with the path of a WAV file or an empty path. Dictionary
 * downloads run apart from this: StartDownloadDictionary notes the url and FinishDownload plays
 * the rest.
 */
#include "fake_speech_engine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <numbers>

namespace lark::testing {

namespace {

constexpr int kToneRate = 16000;
constexpr double kSecondsPerByte = 0.02;
constexpr double kToneHz = 220;
constexpr float kToneAmplitude = 0.2f;

// Writes the lowest byte first, as WAV needs, whatever the byte order of the machine: 16000 in
// four bytes is 80 3E 00 00.
template <typename T>
void Put(std::ofstream& out, T value) {
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        out.put(static_cast<char>((static_cast<std::uint64_t>(value) >> (8 * i)) & 0xFF));
    }
}

std::string BaseName(const std::string& url) {
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole string is the
    // name. "a/b.zip" gives "b".
    auto name = url.substr(url.find_last_of('/') + 1);
    if (name.ends_with(".zip"))
        name.resize(name.size() - 4);
    return name;
}

}  // namespace

void WriteTestWav(const std::filesystem::path& path, const device::AudioClip& clip) {
    std::ofstream out(path, std::ios::binary);
    auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size counts what follows its own eight bytes: 36 bytes of header and the samples.
    // 320 samples make 640 data bytes and a size of 676.
    Put<std::uint32_t>(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    Put<std::uint32_t>(out, 16);
    Put<std::uint16_t>(out, 1);
    Put<std::uint16_t>(out, static_cast<std::uint16_t>(clip.channels));
    Put<std::uint32_t>(out, static_cast<std::uint32_t>(clip.rate));
    Put<std::uint32_t>(out, static_cast<std::uint32_t>(clip.rate * clip.channels * 2));
    Put<std::uint16_t>(out, static_cast<std::uint16_t>(clip.channels * 2));
    Put<std::uint16_t>(out, 16);
    out.write("data", 4);
    Put<std::uint32_t>(out, dataBytes);
    for (float s : clip.samples) {
        // The clamp keeps the product within 16 bits, as a sample of 1.5 would otherwise give
        // 49151. Going through int16_t keeps negative samples in two's complement: -1.0 becomes
        // -32767, stored as 0x8001.
        Put<std::uint16_t>(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(
                                    std::lround(std::clamp(s, -1.0f, 1.0f) * 32767))));
    }
}

FakeSpeechEngine::FakeSpeechEngine(device::MessageSink& sink, std::filesystem::path folder)
    : sink(sink), folder(std::move(folder)) {
    std::filesystem::create_directories(this->folder);
}

device::AudioClip FakeSpeechEngine::ToneFor(const std::string& text) {
    device::AudioClip clip{.name = "tts", .rate = kToneRate, .channels = 1, .samples = {}};
    // The length follows the bytes of the text, not its characters: "abc" gives 960 frames. An
    // empty text counts as one byte, so the clip still has 320 frames.
    auto frames =
        static_cast<std::size_t>(kToneRate * kSecondsPerByte * std::max<std::size_t>(text.size(), 1));
    clip.samples.resize(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        clip.samples[i] =
            kToneAmplitude * static_cast<float>(std::sin(2 * std::numbers::pi * kToneHz * i / kToneRate));
    }
    return clip;
}

device::TtsResult FakeSpeechEngine::Synthesize(const std::string& text, const std::string& uniqueId,
                                               bool isNormalText) {
    requests.push_back({text, uniqueId, isNormalText});
    if (result != device::TtsResult::Success)
        return result;
    // Queued before the automatic answer, because Answer looks the id up in `open` and does
    // nothing if it is not there.
    open.push_back(requests.back());
    if (autoAnswer)
        Answer(uniqueId, ToneFor(text));
    return device::TtsResult::Success;
}

void FakeSpeechEngine::Answer(const std::string& uniqueId, const device::AudioClip& clip) {
    auto it =
        std::find_if(open.begin(), open.end(), [&](const Request& r) { return r.uniqueId == uniqueId; });
    if (it == open.end())
        return;
    auto path = folder / ("tts_" + std::to_string(++fileCount) + ".wav");
    WriteTestWav(path, clip);
    // Built before the erase, which ends the use of `it` and its text.
    nlohmann::json answer{{"uniqueId", uniqueId}, {"fullFilePath", path.string()}, {"text", it->text}};
    open.erase(it);
    sink.Post({"TtsReceiver", "OnVoiceGenerated", answer.dump()});
}

void FakeSpeechEngine::Fail(const std::string& uniqueId) {
    auto it =
        std::find_if(open.begin(), open.end(), [&](const Request& r) { return r.uniqueId == uniqueId; });
    if (it == open.end())
        return;
    nlohmann::json answer{{"uniqueId", uniqueId}, {"fullFilePath", ""}, {"text", it->text}};
    open.erase(it);
    sink.Post({"TtsReceiver", "OnVoiceGenerated", answer.dump()});
}

void FakeSpeechEngine::Restart(const std::string& data, const std::string& dic) {
    voice = data;
    dictionary = dic;
    ++restarts;
}

bool FakeSpeechEngine::StartDownloadDictionary(const std::string& url, std::int64_t crc,
                                               const std::string& password) {
    // True means the file is already in the folder, and then no url is noted and no message
    // posted. False means the outcome comes later, from FinishDownload.
    if (std::filesystem::exists(folder / BaseName(url)))
        return true;
    downloads.push_back(url);
    sink.Post({"TtsReceiver", "OnDownloadDictionaryBegin", ""});
    return false;
}

void FakeSpeechEngine::FinishDownload(bool success) {
    if (downloads.empty())
        return;
    for (const char* percent : {"0", "50", "100"}) {
        sink.Post({"TtsReceiver", "OnDownloadDictionaryProgress", percent});
    }
    if (success) {
        // BaseName gives the same name that StartDownloadDictionary looks for, so asking for this
        // url again returns true. The stream closes at the end of the statement, so the file is
        // complete before the success message goes out.
        std::ofstream(folder / BaseName(downloads.back())) << "speech data";
        sink.Post({"TtsReceiver", "OnDownloadDictionaryFinishSuccess", ""});
    } else {
        sink.Post({"TtsReceiver", "OnDownloadDictionaryFinishFail", "download failed"});
    }
}

}  // namespace lark::testing
