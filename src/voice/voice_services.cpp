/*
 * Ties the voice classes to the rest of the program by storing functions in them. One installer
 * sets the speech-data password, the tag processor and the loaders of shipped content; the other
 * fills a table of callbacks and hands it to content delivery. The callbacks read shared state
 * when they run, so the password must be set before the first download starts, not before the
 * table is installed.
 */
#include "voice/voice_services.h"

#include "content/neighbours.h"
#include "platform/assets/resources.h"
#include "platform/core/json.h"
#include "platform/core/log.h"
#include "platform/scene/runtime.h"
#include "voice/greeting/voice_on_boot.h"
#include "voice/lines/speak_part.h"
#include "voice/lines/use_description_set.h"
#include "voice/playback/speak_part_player.h"
#include "voice/speech/text_to_speech.h"
#include "voice/speech/tts_data_downloader.h"
#include "voice/tags/replace_voice.h"
#include "voice/tags/tag_replace.h"

namespace lark::voice {
namespace {

// A line shipped among the application's resources, as the packer writes it; a record that does
// not parse counts as missing.
SpeakPartPtr LoadShippedLine(const std::string& path) {
    // Resources are reached through the engine, so without a runtime the line counts as missing
    // and Engine() is not called.
    if (!Runtime::Exists()) {
        return nullptr;
    }
    const auto text = assets::Resources::Of(Engine()).LoadText(path);
    if (!text) {
        return nullptr;
    }
    try {
        return SpeakPart::FromJson(ParseJson(*text));
    } catch (const std::exception& error) {
        log::Error("the shipped line {} does not parse: {}", path, error.what());
        return nullptr;
    }
}

}  // namespace

void InstallVoiceServices(const std::string& speechDataPassword) {
    TextToSpeech::ZIP_PASSWORD = speechDataPassword;
    LarkTagReplace::InitializeMe();
    ReplaceVoice::loader = LoadShippedReplaceWords;
    SpeakPartPlayer::SetShippedLines(LoadShippedLine);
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
        // Both outcome handlers share this one function. The first report takes it out before
        // calling it, so done runs at most once, even if a second event arrives or the callback
        // itself leads to another report. An empty done is simply not called.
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
        // With no greeter present the request does nothing.
        if (VoiceOnBoot* greeter = VoiceOnBoot::Instance.Get().Get()) {
            greeter->Reboot();
        }
    };
    content::InstallNeighbours(services);
}

}  // namespace lark::voice
