#pragma once
// Fetches the speech engine's two data files for a character: the checksums of the dictionary and
// of the voice archive first (through the download service), then the engine downloads, checks and
// unpacks each archive, with the download window showing throughout. Results arrive through the
// three actions; nothing is retried here.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace lark::voice {

class TTSDataDownloader : public std::enable_shared_from_this<TTSDataDownloader> {
public:
    // Addresses ending in ".zip" lose it. The marker TTS_DIC_IS_FILE_EXIST_FLAG as dicURL skips
    // the dictionary.
    static std::shared_ptr<TTSDataDownloader> Create(std::string dicURL, std::string voiceURL,
                                                     std::string password);
    TTSDataDownloader(std::string dicURL, std::string voiceURL, std::string password);

    std::function<void()> OnDownloadStarted;
    std::function<void()> OnDownloadFailed;
    std::function<void()> OnDownloadFinished;

    void BeginDownload();

    // The steps, in order of use.
    void cDicCRCCheckDownloadCompleted(bool isDownloadSucceeded);
    void sDicCRCCheckDownloadCompleted(bool isDownloadSucceeded);
    void MarkerVoiceCRCDownloadCompleted(bool isDownloadSucceeded);
    void NativeDownloadDicLFinish(bool success, const std::string& exception);
    void NativeDownloadVoiceFinish(bool success, const std::string& exception);
    void NativeDownloadProgress(float progress);
    void NativeDownloadRemainingTime(float remainingTime);

    const std::string& DicURL() const { return dicURL; }
    const std::string& VoiceURL() const { return voiceURL; }
    std::int64_t DicCrc() const { return dicCrc; }
    std::int64_t VoiceCRC() const { return voiceCRC; }

private:
    void Fail();
    void InstallHooks(bool dictionary);

    std::string dicURL;
    std::string voiceURL;
    std::string password;
    std::int64_t dicCrc = 0;
    std::int64_t voiceCRC = 0;
    bool failed = false;
};

}  // namespace lark::voice
