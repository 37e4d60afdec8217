#pragma once
// A speech engine that records requests. With `autoAnswer` every request is answered at once
// with a quiet tone whose length follows the text; otherwise the test answers with Answer or
// Fail. Answers are WAV files in `folder`, as the real engine writes them.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/audio.h"
#include "platform/device/messages.h"
#include "platform/device/speech_engine.h"

namespace lark::testing {

class FakeSpeechEngine : public device::SpeechEngine {
public:
    FakeSpeechEngine(device::MessageSink& sink, std::filesystem::path folder);

    device::TtsResult Synthesize(const std::string& text, const std::string& uniqueId,
                                 bool isNormalText) override;
    void Restart(const std::string& data, const std::string& dic) override;
    void Shutdown() override { shutdown = true; }
    bool StartDownloadDictionary(const std::string& url, std::int64_t crc,
                                 const std::string& password) override;
    std::string PrivateDataPath() override { return folder.string(); }

    // Answers the oldest open request with that id.
    void Answer(const std::string& uniqueId, const device::AudioClip& clip);
    void Fail(const std::string& uniqueId);
    // Plays the download of the last StartDownloadDictionary to its end: progress 0, 50, 100,
    // then success (the file appears) or failure.
    void FinishDownload(bool success);
    // A short clip whose length grows with the text.
    static device::AudioClip ToneFor(const std::string& text);

    struct Request {
        std::string text, uniqueId;
        bool isNormalText = true;
    };
    std::vector<Request> requests;  // every request, answered or not
    std::vector<Request> open;      // not yet answered
    bool autoAnswer = true;
    // Synthesize answers this code (and queues nothing) unless it is Success.
    device::TtsResult result = device::TtsResult::Success;
    std::string voice, dictionary;
    int restarts = 0;
    bool shutdown = false;
    std::vector<std::string> downloads;  // urls asked for

private:
    device::MessageSink& sink;
    std::filesystem::path folder;
    int fileCount = 0;
};

// A 16-bit PCM WAV file of the clip.
void WriteTestWav(const std::filesystem::path& path, const device::AudioClip& clip);

}  // namespace lark::testing
