/*
 * Runs a chain of callbacks that downloads the dictionary and then the voice archive.
 * BeginDownload fetches the dictionary's checksum and then the voice's, each handler registering
 * the next; the engine then takes the dictionary, and NativeDownloadDicLFinish starts the voice
 * archive. With the marker as dictionary address, the chain fetches the voice checksum alone and
 * joins at that same step. StartDownload returning true means nothing had to be fetched, so the
 * finish step is called directly; otherwise the receiver's hooks call it later.
 */
#include "voice/speech/tts_data_downloader.h"

#include "content/download/download_manager.h"
#include "platform/core/log.h"
#include "platform/core/text.h"
#include "voice/speech/text_to_speech.h"
#include "voice/speech/tts_receiver.h"

namespace lark::voice {

namespace {

constexpr const char* kChecksumSuffix = "CRC";

// The checksum address is built from the shortened one: "voice.zip" becomes "voice", and its
// checksum is asked for at "voiceCRC". The marker does not end in ".zip", so it passes unchanged
// and still matches in BeginDownload.
std::string WithoutZip(std::string url) {
    return text::EndsWith(url, ".zip") ? text::ReplaceAll(url, ".zip", "") : url;
}

content::DownloadManager& Downloads() {
    return content::DownloadManager::Instance();
}

void Call(const std::function<void()>& action) {
    if (action) {
        action();
    }
}

}  // namespace

std::shared_ptr<TTSDataDownloader> TTSDataDownloader::Create(std::string dicURL, std::string voiceURL,
                                                             std::string password) {
    return std::make_shared<TTSDataDownloader>(std::move(dicURL), std::move(voiceURL), std::move(password));
}

TTSDataDownloader::TTSDataDownloader(std::string dic, std::string voice, std::string pass)
    : dicURL(WithoutZip(std::move(dic))), voiceURL(WithoutZip(std::move(voice))), password(std::move(pass)) {}

void TTSDataDownloader::BeginDownload() {
    TtsReceiver::Ensure();  // the engine reports to it
    Call(OnDownloadStarted);
    Downloads().ShowWindow(false);
    Downloads().SetPercentage(0, true);
    // The listener holds a reference that keeps the downloader alive while the checksum is
    // fetched. shared_from_this needs an owning shared_ptr, so objects must come from Create, not
    // from the stack.
    auto self = shared_from_this();
    if (dicURL == TextToSpeech::TTS_DIC_IS_FILE_EXIST_FLAG) {
        Downloads().ListenDownloadEvent([self](bool ok) { self->MarkerVoiceCRCDownloadCompleted(ok); });
        Downloads().DownloadCRC(voiceURL + kChecksumSuffix);
    } else {
        Downloads().ListenDownloadEvent([self](bool ok) { self->cDicCRCCheckDownloadCompleted(ok); });
        Downloads().DownloadCRC(dicURL + kChecksumSuffix);
    }
}

// Reports failure at most once in the life of the object; BeginDownload does not reset the flag.
void TTSDataDownloader::Fail() {
    if (failed) {
        return;
    }
    failed = true;
    Call(OnDownloadFailed);
}

void TTSDataDownloader::cDicCRCCheckDownloadCompleted(bool ok) {
    if (!ok) {
        Downloads().ListenDownloadEvent(nullptr);
        Fail();
        return;
    }
    Downloads().ShowWindow(false);
    Downloads().SetPercentage(0, true);
    // DownloadedCRC serves both files, so the dictionary's value must be read before the voice's
    // checksum is requested below.
    dicCrc = Downloads().DownloadedCRC();
    auto self = shared_from_this();
    Downloads().ListenDownloadEvent([self](bool next) { self->sDicCRCCheckDownloadCompleted(next); });
    Downloads().DownloadCRC(voiceURL + kChecksumSuffix);
}

// Receives the voice archive's checksum, the dictionary's having been kept one step earlier. With
// both in hand the engine can start on the dictionary.
void TTSDataDownloader::sDicCRCCheckDownloadCompleted(bool ok) {
    Downloads().ListenDownloadEvent(nullptr);
    if (!ok) {
        Fail();
        return;
    }
    Downloads().ShowWindow(false);
    Downloads().SetPercentage(0, true);
    voiceCRC = Downloads().DownloadedCRC();
    if (TextToSpeech::Instance().StartDownload(dicURL, dicCrc, password)) {
        NativeDownloadDicLFinish(true, "");
        return;
    }
    InstallHooks(true);
    Downloads().ShowWindow(false);
    Downloads().SetPercentage(0, false);
}

void TTSDataDownloader::MarkerVoiceCRCDownloadCompleted(bool ok) {
    voiceCRC = Downloads().DownloadedCRC();
    Downloads().ListenDownloadEvent(nullptr);
    if (!ok) {
        Fail();
        return;
    }
    NativeDownloadDicLFinish(true, "");
}

// Points the receiver's hooks at this object; the flag decides whether the next finish message
// means the dictionary or the voice archive. Progress hooks hold it weakly, so they do not prolong
// its life.
void TTSDataDownloader::InstallHooks(bool dictionary) {
    std::weak_ptr<TTSDataDownloader> weak = shared_from_this();
    TtsReceiver::DownloadProgress = [weak](float p) {
        if (auto self = weak.lock()) {
            self->NativeDownloadProgress(p);
        }
    };
    TtsReceiver::RemainingTime = [weak](float s) {
        if (auto self = weak.lock()) {
            self->NativeDownloadRemainingTime(s);
        }
    };
    // The finished hook holds the downloader: nothing else may while the engine works.
    auto self = shared_from_this();
    TtsReceiver::DownloadFinished = [self, dictionary](bool success, std::string error) {
        if (dictionary) {
            self->NativeDownloadDicLFinish(success, error);
        } else {
            self->NativeDownloadVoiceFinish(success, error);
        }
    };
}

// Also reached directly with success when the dictionary needs no download, so the voice archive
// starts from here on each path.
void TTSDataDownloader::NativeDownloadDicLFinish(bool success, const std::string&) {
    if (!success) {
        Downloads().HideWindow(true, true);
        Fail();
        return;
    }
    if (TextToSpeech::Instance().StartDownload(voiceURL, voiceCRC, password)) {
        NativeDownloadVoiceFinish(true, "");
        return;
    }
    InstallHooks(false);
    Downloads().ShowWindow(false);
    Downloads().SetPercentage(0, false);
}

void TTSDataDownloader::NativeDownloadVoiceFinish(bool success, const std::string&) {
    // Clearing DownloadFinished below may drop the last other reference to this object. This local
    // one keeps it alive until the result has been reported.
    auto self = shared_from_this();
    Downloads().HideWindow(true, true);
    // The hooks are cleared before the result goes out, so an action that starts another download
    // can install its own without losing them here.
    TtsReceiver::DownloadProgress = nullptr;
    TtsReceiver::RemainingTime = nullptr;
    TtsReceiver::DownloadFinished = nullptr;
    if (success) {
        Call(OnDownloadFinished);
    } else {
        Fail();
    }
}

void TTSDataDownloader::NativeDownloadProgress(float progress) {
    Downloads().SetPercentage(progress, false);
}

void TTSDataDownloader::NativeDownloadRemainingTime(float remainingTime) {
    Downloads().SetTimeRemaining(remainingTime);
}

}  // namespace lark::voice
