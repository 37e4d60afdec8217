#pragma once
// Speech recognition over closed phrase lists. Answers go, as on the phone, to the scene object
// "SpeechRecognizer":
//   "OnReceiveState"        "State (NAME)", NAME one of Initializing, InitSuccess, InitFailed,
//                           Listening, Stopped, Failed, Error
//   "OnReceivePartialText"  the phrase heard so far
//   "OnReceiveText"         the final candidates, one per line
//   "OnReceiveError"        an error code, decimal (RecogniserError)
#include <string>

namespace lark::device {

enum class RecogniserError : int {
    ParsingFailed = 0,
    NetworkTimeout = 1,
    Network = 2,
    Audio = 3,
    Server = 4,
    Client = 5,
    SpeechTimeout = 6,
    NoMatch = 7,
    RecognizerBusy = 8,
    InsufficientPermissions = 9,
};

class Recogniser {
public:
    virtual ~Recogniser() = default;
    // Prepares the recogniser; the result arrives as states.
    virtual void Init() = 0;
    virtual void Destroy() = 0;
    // Listens once: until the end of speech, a time-out or Stop.
    virtual void Start() = 0;
    virtual void Stop() = 0;
    // The device language's display name, e.g. "日本語" or "English".
    virtual std::string GetSystemLanguage() = 0;
    // Asks for the available languages; answers nothing.
    virtual void GetGoogleLanguage() = 0;
    // A locale such as "ja-JP"; "ja_JP" is accepted too.
    virtual std::string GetRecognizerLanguage() = 0;
    virtual void SetRecognizerLanguage(const std::string& locale) = 0;
};

}  // namespace lark::device
