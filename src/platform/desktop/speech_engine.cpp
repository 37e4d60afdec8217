/*
 * Turns text into WAV files and fetches speech data, each on its own worker thread, and reports
 * the results as messages to one receiver. Callers queue work under one mutex and wake the workers
 * through one condition variable; a worker takes an entry under the lock and does the slow part
 * without it. Synthesis copies voice, readings and cache key in one locked step, so a Restart
 * meanwhile affects later answers, not the current one. A download passes through a work folder,
 * the CRC check and the unpacking before a rename puts it in the private folder, where Restart
 * reads its files.
 */
#include "platform/desktop/speech_engine.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/error.h"
#include "platform/desktop/archives.h"
#include "platform/desktop/audio_sdl.h"

namespace lark::desktop {

namespace {
constexpr std::size_t kCacheSize = 64;
constexpr const char* kReceiver = "TtsReceiver";
constexpr std::uint32_t kCrcPolynomial = 0xEDB88320u;
constexpr std::size_t kCrcChunk = 1 << 16;
constexpr int kWholePercent = 100;

// A file that cannot be opened gives the same empty text as an empty file; Restart relies on this
// to fall back to the default voice and no readings.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in)
        return {};
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The data file that an address names: its last part, without ".zip".
std::string DataName(const std::string& url) {
    // Without a '/', find_last_of gives npos and npos + 1 wraps to 0, so the whole address is the
    // name. "data/voice.zip" gives "voice"; an address ending in '/' gives "", which RunDownload
    // refuses.
    auto name = url.substr(url.find_last_of('/') + 1);
    if (name.ends_with(".zip"))
        name.resize(name.size() - 4);
    return name;
}

// The fetcher used when the setup brings none. The copy is a single step, so progress is told
// once, as complete, and the stop token is not looked at.
void FetchLocalFile(const std::string& url, const std::filesystem::path& destination,
                    const std::function<void(std::int64_t, std::int64_t)>& progress, std::stop_token) {
    constexpr std::string_view kFileScheme = "file://";
    if (!url.starts_with(kFileScheme))
        throw NativeError("no web client for " + url);
    std::filesystem::path source = url.substr(kFileScheme.size());
    auto size = static_cast<std::int64_t>(std::filesystem::file_size(source));
    std::filesystem::copy_file(source, destination, std::filesystem::copy_options::overwrite_existing);
    progress(size, size);
}
}  // namespace

// The returned function keeps references to web and clock, so both must outlive it and the engine
// that holds it.
FetchFile WebFetch(device::Web& web, device::Clock& clock) {
    return [&web, &clock](const std::string& url, const std::filesystem::path& destination,
                          const std::function<void(std::int64_t, std::int64_t)>& progress,
                          std::stop_token stop) {
        using namespace std::chrono_literals;
        constexpr auto kPoll = 100ms;
        auto request = web.Download(url, destination);
        auto report = [&] {
            std::int64_t total = 0;
            // Without a Content-Length the total stays 0, which the progress callback takes as
            // unknown and reports nothing for.
            if (auto length = request->Header("Content-Length"))
                total = std::strtoll(length->c_str(), nullptr, 10);
            progress(static_cast<std::int64_t>(request->BytesReceived()), total);
        };
        while (!request->IsDone()) {
            if (stop.stop_requested()) {
                request->Cancel();
                throw NativeError("the download of " + url + " was stopped");
            }
            clock.SleepFor(kPoll, stop);
            report();
        }
        if (request->Failed())
            throw NativeError("the download of " + url + " failed: " + request->Error());
        // The request can finish between two polls, so the final byte count is reported once more
        // after success; RunDownload drops the repeat if the percentage has not moved.
        report();
    };
}

// Tries the JSON form first and falls back to lines when Parse answers nothing. A line is split at
// its first comma, so further commas stay in the reading, and a later line with the same midashi
// replaces the earlier one.
std::map<std::string, std::string> ParseReadingList(const std::string& text) {
    if (auto entries = DesktopUserDictionary::Parse(text))
        return *entries;
    std::map<std::string, std::string> entries;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        auto comma = line.find(',');
        if (line.empty() || line.front() == '#' || comma == std::string::npos)
            continue;
        ReadingEntry entry{line.substr(0, comma), line.substr(comma + 1)};
        // EntryLine gives an empty line for an entry it cannot use; such entries are dropped here
        // and do not reach the synthesiser.
        if (!OpenJTalk::EntryLine(entry).empty())
            entries[entry.midashi] = entry.yomi;
    }
    return entries;
}

std::uint32_t FileCrc32(const std::filesystem::path& path) {
    // One step of the CRC for each byte value, eight shifts done in advance. It is built once, on
    // the first call; C++ makes that initialisation thread-safe.
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? kCrcPolynomial ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw NativeError("cannot read " + path.string());
    std::uint32_t crc = 0xFFFFFFFFu;
    std::vector<char> buffer(kCrcChunk);
    // The last, partly filled chunk makes read fail yet leaves gcount above 0, so it is still
    // counted; the read after it yields 0 and ends the loop. An empty file skips the loop and
    // gives 0xFFFFFFFF ^ 0xFFFFFFFF = 0.
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
        for (std::streamsize i = 0; i < in.gcount(); ++i) {
            crc = table[(crc ^ static_cast<unsigned char>(buffer[static_cast<std::size_t>(i)])) & 0xFF] ^
                  (crc >> 8);
        }
    }
    return crc ^ 0xFFFFFFFFu;
}

// The synthesiser is built from the member setup, since setupIn has been moved from by then; this
// needs setup to be declared before synthesiser. The workers start last, when the members they use
// and the tts folder exist.
DesktopSpeechEngine::DesktopSpeechEngine(device::MessageSink& sink, device::Clock& clock,
                                         SpeechEngineSetup setupIn)
    : sink(sink),
      clock(clock),
      setup(std::move(setupIn)),
      synthesiser(setup.privatePath / ".speech", setup.tools) {
    if (!setup.fetch)
        setup.fetch = FetchLocalFile;
    // Answers of an earlier run that nobody collected.
    std::error_code error;
    std::filesystem::remove_all(setup.privatePath / "tts", error);
    std::filesystem::create_directories(setup.privatePath / "tts");
    synthesisWorker = std::jthread([this](std::stop_token stop) {
        SynthesisLoop(stop);
        SdlAudioUse::ForgetThread();
    });
    downloadWorker = std::jthread([this](std::stop_token stop) { DownloadLoop(stop); });
}

// Both workers are asked to stop before either is joined, so they wind down side by side. The
// joins happen in the jthread destructors; being declared last, the threads are destroyed first,
// while the mutex, queues and cache they use still exist.
DesktopSpeechEngine::~DesktopSpeechEngine() {
    synthesisWorker.request_stop();
    downloadWorker.request_stop();
    wake.notify_all();
}

// Called from both workers and from the thread that calls Shutdown, so the sink has to accept
// messages from several threads. The callers here do not hold the mutex while posting.
void DesktopSpeechEngine::Post(const std::string& method, std::string argument) {
    sink.Post({kReceiver, method, std::move(argument)});
}

std::string DesktopSpeechEngine::PrivateDataPath() {
    std::error_code error;
    std::filesystem::create_directories(setup.privatePath, error);
    return std::filesystem::absolute(setup.privatePath).string();
}

// Success means queued, not spoken; the outcome comes later as OnVoiceGenerated with the same
// uniqueId. Empty text is refused at once and gets no message.
device::TtsResult DesktopSpeechEngine::Synthesize(const std::string& text, const std::string& uniqueId,
                                                  bool isNormalText) {
    if (text.empty())
        return device::TtsResult::InvalidString;
    std::lock_guard lock(mutex);
    requests.push_back({text, uniqueId, isNormalText});
    // Both workers wait on wake, so all are notified: notify_one might rouse just the download
    // worker, which would go back to sleep and leave the request lying.
    wake.notify_all();
    return device::TtsResult::Success;
}

// Just the file name of each path is used, looked up in the private folder. Files are read and
// parsed before the lock is taken, so the synthesis worker is not held up by them.
void DesktopSpeechEngine::Restart(const std::string& data, const std::string& dic) {
    VoicePreset next;
    if (auto text = ReadFile(setup.privatePath / std::filesystem::path(data).filename()); !text.empty()) {
        try {
            next = ParseVoicePreset(text);
        } catch (const NativeError& error) {
            std::fprintf(stderr, "Lark: voice preset %s cannot be read (%s); the default voice speaks\n",
                         data.c_str(), error.what());
        }
    }
    auto readings = ParseReadingList(ReadFile(setup.privatePath / std::filesystem::path(dic).filename()));
    std::lock_guard lock(mutex);
    preset = next;
    characterReadings = std::move(readings);
    // The count is part of the cache key, so clips made with the former voice or readings no
    // longer match and age out of the cache.
    ++restarts;
}

// Drops the requests still waiting, each answered with an empty path. The one being spoken is
// finished by the worker, and downloads go on. The swap lets the messages be posted without the
// lock.
void DesktopSpeechEngine::Shutdown() {
    std::deque<Request> dropped;
    {
        std::lock_guard lock(mutex);
        dropped.swap(requests);
    }
    // Nobody waits for ever on a request that will not be spoken.
    for (const auto& request : dropped) {
        Post("OnVoiceGenerated",
             nlohmann::json{{"uniqueId", request.uniqueId}, {"fullFilePath", ""}, {"text", request.text}}
                 .dump());
    }
}

void DesktopSpeechEngine::WaitUntilIdle() {
    std::unique_lock lock(mutex);
    // An empty queue is not enough: the worker removes a request before answering it, and busy
    // covers that time. Downloads are not waited for.
    idle.wait(lock, [this] { return requests.empty() && !busy; });
}

// The caller holds the mutex. User entries are laid over the character's by midashi, so with
// "ヒ＾ノコ" from the character and "ひの＾こ" from the user for "ひのこ", the result holds just the second.
std::vector<ReadingEntry> DesktopSpeechEngine::ReadingsLocked() const {
    auto merged = characterReadings;
    if (setup.userDictionary) {
        for (const auto& entry : setup.userDictionary->Entries())
            merged[entry.midashi] = entry.yomi;
    }
    std::vector<ReadingEntry> entries;
    for (const auto& [midashi, yomi] : merged)
        entries.push_back({midashi, yomi});
    return entries;
}

device::ClipHandle DesktopSpeechEngine::Cached(const std::string& key) {
    auto it = cacheIndex.find(key);
    if (it == cacheIndex.end())
        return nullptr;
    // Moves the clip to the front as the most recently used. splice relinks the node without
    // copying, so the iterator kept in cacheIndex stays valid.
    cache.splice(cache.begin(), cache, it->second);
    return it->second->second;
}

// The caller holds the mutex. The list runs from newest to oldest use and cacheIndex points into
// it, so both must change together; the 65th clip pushes out the one at the back.
void DesktopSpeechEngine::Remember(const std::string& key, device::ClipHandle clip) {
    if (cacheIndex.contains(key))
        return;
    cache.emplace_front(key, std::move(clip));
    cacheIndex[key] = cache.begin();
    if (cache.size() > kCacheSize) {
        // The index entry goes first, because its key is read from the list node that pop_back
        // destroys.
        cacheIndex.erase(cache.back().first);
        cache.pop_back();
    }
}

void DesktopSpeechEngine::SynthesisLoop(std::stop_token stop) {
    while (true) {
        Request request;
        {
            std::unique_lock lock(mutex);
            // Answers false only when a stop is requested and the queue is empty, so requests
            // queued before the engine's end are still answered.
            if (!wake.wait(lock, stop, [this] { return !requests.empty(); }))
                return;
            request = std::move(requests.front());
            requests.pop_front();
            busy = true;
        }
        Answer(request);
        std::lock_guard lock(mutex);
        busy = false;
        idle.notify_all();
    }
}

void DesktopSpeechEngine::Answer(const Request& request) {
    VoicePreset voice;
    std::vector<ReadingEntry> entries;
    std::string key;
    device::ClipHandle clip;
    std::uint64_t count = 0;
    {
        std::lock_guard lock(mutex);
        voice = preset;
        entries = ReadingsLocked();
        auto dictionaryVersion = setup.userDictionary ? setup.userDictionary->Version() : 0;
        // Holds what the sound depends on. A voice key V, normal text, 2 restarts, dictionary
        // version 5 and the text "はい" give "V|n|2|5|はい". A new input to the synthesis must be
        // added here, or old clips would be served.
        key = voice.Key() + (request.isNormalText ? "|n|" : "|r|") + std::to_string(restarts) + "|" +
              std::to_string(dictionaryVersion) + "|" + request.text;
        clip = Cached(key);
        // Counted for cache hits too, so each answer gets a file of its own and does not overwrite
        // one that the receiver may still be reading.
        count = ++fileCount;
    }
    std::string path;
    try {
        if (!clip) {
            // Runs without the mutex, so Synthesize and Restart do not wait for the speech tools;
            // the lock is taken again just to store the clip.
            auto speech = synthesiser.Synthesise(request.text, voice, request.isNormalText, entries);
            clip = std::make_shared<const device::AudioClip>(std::move(speech.clip));
            std::lock_guard lock(mutex);
            Remember(key, clip);
        }
        auto file = setup.privatePath / "tts" / ("speech-" + std::to_string(count) + ".wav");
        WriteWavFile(file, *clip);
        path = std::filesystem::absolute(file).string();
    } catch (const std::exception& error) {
        // path is still empty here, and OnVoiceGenerated follows all the same, so whoever waits
        // for this uniqueId gets an answer.
        Post("OnReceiveError", std::string("speech synthesis failed: ") + error.what());
    }
    Post("OnVoiceGenerated",
         nlohmann::json{{"uniqueId", request.uniqueId}, {"fullFilePath", path}, {"text", request.text}}
             .dump());
}

// True means the data is already there and no message follows; false means a download was queued
// and its messages will tell the outcome.
bool DesktopSpeechEngine::StartDownloadDictionary(const std::string& url, std::int64_t crc,
                                                  const std::string& password) {
    auto name = DataName(url);
    if (!name.empty() && IsSafeEntryName(name) && std::filesystem::exists(setup.privatePath / name))
        return true;
    std::lock_guard lock(mutex);
    downloads.push_back({url, crc, password});
    wake.notify_all();
    return false;
}

void DesktopSpeechEngine::DownloadLoop(std::stop_token stop) {
    while (true) {
        Download download;
        {
            std::unique_lock lock(mutex);
            if (!wake.wait(lock, stop, [this] { return !downloads.empty(); }))
                return;
            download = std::move(downloads.front());
            downloads.pop_front();
        }
        RunDownload(download, stop);
    }
}

// Runs on the download worker. Failures, thrown or found by a check, go through fail, which clears
// the partial files and posts the reason.
void DesktopSpeechEngine::RunDownload(const Download& download, std::stop_token stop) {
    auto name = DataName(download.url);
    auto work = setup.privatePath / ".download";
    auto archive = work / (name + ".zip.part");
    auto unpacked = work / (name + ".unpack");
    auto fail = [&](const std::string& why) {
        std::error_code error;
        std::filesystem::remove(archive, error);
        std::filesystem::remove_all(unpacked, error);
        Post("OnDownloadDictionaryFinishFail", why);
    };
    Post("OnDownloadDictionaryBegin", "");
    if (name.empty() || !IsSafeEntryName(name) || name.find('/') != std::string::npos) {
        fail("speech data address names no file: " + download.url);
        return;
    }
    try {
        std::filesystem::create_directories(work);
        auto started = clock.Monotonic();
        // Starts below 0 so that 0 percent is reported too.
        int lastPercent = -1;
        bool sizeTold = false;
        setup.fetch(
            download.url + ".zip", archive,
            [&](std::int64_t received, std::int64_t total) {
                if (total <= 0)
                    return;
                if (!sizeTold) {
                    Post("OnDictionaryDownloadSize", std::to_string(total));
                    sizeTold = true;
                }
                // Whole percent, rounded down: 512 of 2048 bytes give 25. Polls that leave it
                // unchanged post nothing, which keeps the number of messages small.
                int percent = static_cast<int>(received * kWholePercent / total);
                if (percent == lastPercent)
                    return;
                lastPercent = percent;
                double seconds = std::chrono::duration<double>(clock.Monotonic() - started).count();
                // Average bytes per second since the start: 1000000 bytes after 4 s give 250000,
                // and with 2000000 still to come the remaining time is 8 s.
                double speed = seconds > 0 ? static_cast<double>(received) / seconds : 0;
                Post("OnDownloadDictionaryProgress", std::to_string(percent));
                Post("OnDictionaryDownloadSpeed", std::to_string(speed));
                Post("OnDictionaryDownloadRemainingTime",
                     std::to_string(speed > 0 ? static_cast<double>(total - received) / speed : 0.0));
            },
            stop);
        auto crc = FileCrc32(archive);
        Post("OnDictionaryFileCRC", std::to_string(crc));
        // The sum is taken over the archive as downloaded, before unpacking. Negative values are
        // ruled out before the cast, which would turn them into huge numbers.
        if (download.crc < 0 || static_cast<std::uint64_t>(download.crc) != crc) {
            fail("speech data " + name + " does not match its checksum");
            return;
        }
        if (!setup.archives)
            throw NativeError("no archive reader");
        // Clears what an interrupted run may have left, so that the file found below comes from
        // this archive.
        std::filesystem::remove_all(unpacked);
        setup.archives->Extract(archive, unpacked, download.password);
        auto found = unpacked / name;
        if (!std::filesystem::is_regular_file(found)) {
            fail("the archive of " + name + " does not hold " + name);
            return;
        }
        // The work folder lies inside the private folder, so this is normally a plain rename on
        // one file system, and no half-written file shows under the name that
        // StartDownloadDictionary checks.
        std::filesystem::rename(found, setup.privatePath / name);
        std::filesystem::remove(archive);
        std::filesystem::remove_all(unpacked);
    } catch (const std::exception& error) {
        fail(error.what());
        return;
    }
    Post("OnDownloadDictionaryFinishSuccess", "");
}

}  // namespace lark::desktop
