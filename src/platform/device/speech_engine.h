#pragma once
// The text-to-speech engine. It synthesises off the main thread and answers as on the phone, with
// text messages to the scene object "TtsReceiver":
//   "OnVoiceGenerated"                   {"uniqueId": ..., "fullFilePath": ..., "text": ...}; the
//                                        WAV file is the receiver's to load and delete
//   "OnReceiveError"                     a message, e.g. why a synthesis failed
//   "OnDownloadDictionaryBegin"          ""
//   "OnDictionaryDownloadSize"           bytes, decimal
//   "OnDownloadDictionaryProgress"       whole percent, decimal
//   "OnDictionaryDownloadSpeed"          bytes per second
//   "OnDictionaryDownloadRemainingTime"  seconds
//   "OnDictionaryFileCRC"                the archive's checksum, decimal
//   "OnDownloadDictionaryFinishSuccess"  ""
//   "OnDownloadDictionaryFinishFail"     what went wrong
#include <cstdint>
#include <string>

namespace lark::device {

// The engine's result codes.
enum class TtsResult : int {
    Success = 0,
    Failed = -1,
    Length = -2,
    InvalidText = -3,
    Overflow = -4,
    InvalidString = -5,
    InvalidValue = -6,
    InvalidCall = -7,
    Conflict = -8,
    NoInfoObject = -9,
    InvalidTag = -10,
    Finish = 1,
    Continue = 2,
};

class SpeechEngine {
public:
    virtual ~SpeechEngine() = default;
    // Queues the synthesis of `text`: plain text when `isNormalText`, else a reading in the
    // engine's notation (kana, "＾" after the mora where the pitch falls). Every accepted request
    // is answered once with "OnVoiceGenerated"; a failed one with an empty "fullFilePath".
    virtual TtsResult Synthesize(const std::string& text, const std::string& uniqueId, bool isNormalText) = 0;
    // Switches to a character's voice preset (`data`, a ".voiceL" file name) and list of
    // readings (`dic`, a ".dicL" file name), both in PrivateDataPath. A missing file means the
    // default voice, or no readings.
    virtual void Restart(const std::string& data, const std::string& dic) = 0;
    virtual void Shutdown() = 0;
    // Makes sure that the file named by the last part of `url` (without ".zip") is in
    // PrivateDataPath. True when it already is: no messages follow. False when a download of
    // `url` + ".zip" started: it is checked against `crc` (CRC-32 of the archive), decrypted with
    // `password`, unpacked, and reported by the download messages above.
    virtual bool StartDownloadDictionary(const std::string& url, std::int64_t crc,
                                         const std::string& password) = 0;
    // Absolute folder of the speech data.
    virtual std::string PrivateDataPath() = 0;
};

}  // namespace lark::device
