#pragma once
// The application's side of the speech engine: synthesis requests, restarts with a character's
// voice and dictionary, speech-data downloads and the private data folder. Answers come back as
// messages to the "TtsReceiver" object (tts_receiver.h), which completes the requests.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/per_run.h"
#include "platform/device/audio.h"

namespace lark::device {
class SpeechEngine;
}

namespace lark::voice {

// Called once per request with its id and the clip (null: no audio).
using SynthesisCallback = std::function<void(const std::string& uniqueId, device::ClipHandle clip)>;

class TextToSpeech {
public:
    // The engine's result codes; the bridge only tells zero from non-zero.
    enum class TvsTTSResult : int {
        SUCCESS = 0,
        FAILED = -1,
        LENGTH = -2,
        INVPTXT = -3,
        OVERFLOW = -4,
        INVSTR = -5,
        INVVAL = -6,
        INVCALL = -7,
        CONFLICT = -8,
        NOINFOOBJ = -9,
        INVTAG = -10,
        FINISH = 1,
        CONTINUE = 2,
    };

    // The dictionary address that tells the speech-data download to skip the dictionary.
    static constexpr const char* TTS_DIC_IS_FILE_EXIST_FLAG = "TTS_DIC_IS_FILE_EXIST_FLAG";

    static inline PerRun<bool> isTTSInitialized{false};
    // The password of the speech-data archives: a setting of the application, set at start and
    // never logged.
    static inline PerRun<std::string> ZIP_PASSWORD;

    static TextToSpeech& Instance();

    // Requests a WAV of text (plain text when isNormalText, else a reading in the engine's
    // notation). An empty text is answered at once with no clip. A text already waiting shares
    // the request that is out. A rejected request is answered at once with no clip.
    void SynthesizeTTS(const std::string& text, const std::string& uniqueId, bool isNormalText,
                       SynthesisCallback callBack);
    // Sends the request whether or not one with that id is waiting (the engine's own re-requests).
    void SendToEngine(const std::string& text, const std::string& uniqueId, bool isNormalText);

    static void Restart(const std::string& data, const std::string& dic);
    static void Shutdown();
    // True when the engine needs no download; false when a download started.
    bool StartDownload(const std::string& url, std::int64_t crc, const std::string& password);
    std::string PrivateDataPath();
    static bool IsTTSDataExist(const std::string& fileName);
    static std::string CreateTTSAbsolutePath(const std::string&) { return {}; }

private:
    static device::SpeechEngine& Engine();
};

}  // namespace lark::voice
