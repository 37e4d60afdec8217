#include "voice/voice_services.h"

#include "content/neighbours.h"
#include "platform/core/log.h"
#include "voice/greeting/voice_on_boot.h"
#include "voice/lines/use_description_set.h"
#include "voice/speech/text_to_speech.h"
#include "voice/speech/tts_data_downloader.h"
#include "voice/tags/replace_voice.h"
#include "voice/tags/tag_replace.h"

namespace lark::voice {

void InstallVoiceServices(const std::string& speechDataPassword) {
    TextToSpeech::ZIP_PASSWORD = speechDataPassword;
    LarkTagReplace::InitializeMe();
    ReplaceVoice::loader = LoadShippedReplaceWords;
}

void InstallContentServices() {
    content::ContentNeighbours services;
    services.restartSpeechEngine = [](const std::string& voiceFile, const std::string& dicFile) {
        TextToSpeech::Restart(voiceFile, dicFile);
    };
    services.isTTSDataExist = [](const std::string& fileName) {
        return TextToSpeech::IsTTSDataExist(fileName);
    };
    services.downloadSpeechData = [](const std::string& dicURL, const std::string& voiceURL,
                                     std::function<void(bool)> done) {
        auto downloader = TTSDataDownloader::Create(dicURL, voiceURL, TextToSpeech::ZIP_PASSWORD.Get());
        auto once = std::make_shared<std::function<void(bool)>>(std::move(done));
        auto report = [once](bool ok) {
            if (auto callback = std::exchange(*once, nullptr)) {
                callback(ok);
            }
        };
        downloader->OnDownloadFinished = [report] { report(true); };
        downloader->OnDownloadFailed = [report] { report(false); };
        downloader->BeginDownload();
    };
    services.resetLineCatalogue = [] { UseDescriptionSet::ResetUseDescDic(); };
    services.addLinesFromBundle = [](const std::string& bundleName) {
        UseDescriptionSet::AddSpeakPartToUseDescDic(bundleName);
    };
    services.rebootGreeting = [] {
        if (VoiceOnBoot* greeter = VoiceOnBoot::Instance.Get().Get()) {
            greeter->Reboot();
        }
    };
    content::InstallNeighbours(services);
}

}  // namespace lark::voice
