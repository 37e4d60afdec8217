#pragma once
// The speech engine: synthesis on a worker of its own, answered as on the phone; a character's
// voice preset (".voiceL") and list of readings (".dicL") from its speech data; the user
// dictionary; and the download of speech data, checked, decrypted and unpacked.
//
// A ".dicL" file is a list of readings, either in the user dictionary's JSON form,
// {"data":[{"midashi":"ひのこ","yomi":"ひ＾のこ"}]}, or as lines "ひのこ,ヒ＾ノコ" with "#" for
// comments; the user's own entries win over it.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <list>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "platform/desktop/speech_synthesiser.h"
#include "platform/desktop/user_dictionary.h"
#include "platform/device/archives.h"
#include "platform/device/clock.h"
#include "platform/device/messages.h"
#include "platform/device/speech_engine.h"
#include "platform/device/web.h"

namespace lark::desktop {

// Downloads `url` to `destination`, reporting bytes so far and the total (0 when unknown).
// Throws on failure; returns early, throwing, when `stop` is requested.
using FetchFile = std::function<void(
    const std::string& url, const std::filesystem::path& destination,
    const std::function<void(std::int64_t received, std::int64_t total)>& progress, std::stop_token stop)>;

// Speech data through the device's web client (http, https and file addresses).
FetchFile WebFetch(device::Web& web, device::Clock& clock);

struct SpeechEngineSetup {
    std::filesystem::path privatePath;
    SpeechTools tools;
    // The web client for speech data. Without one only file addresses can be fetched.
    FetchFile fetch;
    device::Archives* archives = nullptr;
    DesktopUserDictionary* userDictionary = nullptr;
};

class DesktopSpeechEngine : public device::SpeechEngine {
public:
    DesktopSpeechEngine(device::MessageSink& sink, device::Clock& clock, SpeechEngineSetup setup);
    ~DesktopSpeechEngine() override;
    DesktopSpeechEngine(const DesktopSpeechEngine&) = delete;
    DesktopSpeechEngine& operator=(const DesktopSpeechEngine&) = delete;

    device::TtsResult Synthesize(const std::string& text, const std::string& uniqueId,
                                 bool isNormalText) override;
    void Restart(const std::string& data, const std::string& dic) override;
    void Shutdown() override;
    bool StartDownloadDictionary(const std::string& url, std::int64_t crc,
                                 const std::string& password) override;
    std::string PrivateDataPath() override;

    // Blocks until every queued synthesis has been answered; for tests and tools.
    void WaitUntilIdle();

private:
    struct Request {
        std::string text, uniqueId;
        bool isNormalText = true;
    };
    struct Download {
        std::string url;
        std::int64_t crc = 0;
        std::string password;
    };
    void SynthesisLoop(std::stop_token stop);
    void Answer(const Request& request);
    device::ClipHandle Cached(const std::string& key);
    void Remember(const std::string& key, device::ClipHandle clip);
    std::vector<ReadingEntry> ReadingsLocked() const;

    void DownloadLoop(std::stop_token stop);
    void RunDownload(const Download& download, std::stop_token stop);
    void Post(const std::string& method, std::string argument);

    device::MessageSink& sink;
    device::Clock& clock;
    SpeechEngineSetup setup;
    SpeechSynthesiser synthesiser;

    std::mutex mutex;
    std::condition_variable_any wake;
    std::condition_variable_any idle;
    std::deque<Request> requests;
    std::deque<Download> downloads;
    bool busy = false;
    VoicePreset preset;
    std::map<std::string, std::string> characterReadings;
    std::uint64_t restarts = 0;

    std::list<std::pair<std::string, device::ClipHandle>> cache;
    std::unordered_map<std::string, std::list<std::pair<std::string, device::ClipHandle>>::iterator>
        cacheIndex;
    std::uint64_t fileCount = 0;

    std::jthread synthesisWorker;
    std::jthread downloadWorker;
};

// The entries of a ".dicL" file; entries that are no reading are left out.
std::map<std::string, std::string> ParseReadingList(const std::string& text);

// CRC-32 (the ZIP polynomial) of a file; throws NativeError when it cannot be read.
std::uint32_t FileCrc32(const std::filesystem::path& path);

}  // namespace lark::desktop
