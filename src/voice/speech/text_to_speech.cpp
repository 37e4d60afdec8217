/*
 * Passes synthesis, restart and download requests to the device's speech engine through one lazily
 * created bridge. A synthesis request is first registered with the receiver under its id and then
 * sent; the clip arrives later through the receiver, while empty text and rejected requests are
 * answered with no clip during the call. Calls that need the engine throw NativeError on a device
 * without one.
 */
#include "voice/speech/text_to_speech.h"

#include <filesystem>

#include "platform/core/error.h"
#include "platform/core/log.h"
#include "platform/device/speech_engine.h"
#include "platform/scene/runtime.h"
#include "voice/speech/tts_receiver.h"

namespace lark::voice {

namespace {
PerRun<std::shared_ptr<TextToSpeech>> bridge;
}

TextToSpeech& TextToSpeech::Instance() {
    if (!bridge.Get()) {
        bridge = std::make_shared<TextToSpeech>();
    }
    return *bridge.Get();
}

device::SpeechEngine& TextToSpeech::Engine() {
    device::SpeechEngine* engine = lark::Engine().Device().speechEngine;
    if (engine == nullptr) {
        throw NativeError("this device has no speech engine");
    }
    return *engine;
}

void TextToSpeech::SynthesizeTTS(const std::string& text, const std::string& uniqueId, bool isNormalText,
                                 SynthesisCallback callBack) {
    if (text.empty()) {
        if (callBack) {
            callBack(uniqueId, nullptr);
        }
        return;
    }
    TtsReceiver& receiver = TtsReceiver::Ensure();
    // Registration comes before sending because a rejected request is completed inside
    // SendToEngine, and its callback must already be waiting by then.
    if (!receiver.Process().Add(uniqueId, std::move(callBack), lark::Engine().Time().unscaledTime)) {
        return;  // the same text is already on its way
    }
    SendToEngine(text, uniqueId, isNormalText);
}

void TextToSpeech::SendToEngine(const std::string& text, const std::string& uniqueId, bool isNormalText) {
    const device::TtsResult result = Engine().Synthesize(text, uniqueId, isNormalText);
    if (result != device::TtsResult::Success) {
        log::Error("TextToSpeech.StartSynthesizeToFile -> Synth TTS Failed | result : {} | id : {}",
                   static_cast<int>(result), uniqueId);
        // Nothing will answer a rejected request: it plays as silence.
        TtsReceiver::Ensure().Process().Complete(uniqueId, nullptr);
    }
}

// The flag is set after the engine call, so a throw from Engine() leaves it as it was.
void TextToSpeech::Restart(const std::string& data, const std::string& dic) {
    Engine().Restart(data, dic);
    isTTSInitialized = true;
}

void TextToSpeech::Shutdown() {
    Engine().Shutdown();
}

bool TextToSpeech::StartDownload(const std::string& url, std::int64_t crc, const std::string& password) {
    return Engine().StartDownloadDictionary(url, crc, password);
}

std::string TextToSpeech::PrivateDataPath() {
    return Engine().PrivateDataPath();
}

bool TextToSpeech::IsTTSDataExist(const std::string& fileName) {
    // Accepts a bare file name, so the lookup stays in the private data folder: "a/b" and ".."
    // give false before the disk is touched.
    if (fileName.empty() || fileName.find('/') != std::string::npos || fileName == "..") {
        return false;
    }
    // The error code overload makes a missing or unreadable path come back as false instead of an
    // exception. Without a speech engine, PrivateDataPath still throws.
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::path(Instance().PrivateDataPath()) / fileName,
                                            error);
}

}  // namespace lark::voice
