#pragma once
// Speech recognition with PocketSphinx over closed phrase lists. No Japanese model is packaged,
// so Japanese phrases are spelled in the English model's phones; beside the phrases lies a loop
// of single phones, and speech that the loop explains better than any phrase is no match.
// Listening ends at the end of speech, after a time without speech, or on Stop.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/device/audio.h"
#include "platform/device/clock.h"
#include "platform/device/messages.h"
#include "platform/device/recogniser.h"

namespace lark::desktop {

struct RecogniserSetup {
    // Where the phrase lists lie (see recogniser_phrases.h).
    std::filesystem::path phraseFolder;
    std::filesystem::path model = "/usr/share/pocketsphinx/model/en-us/en-us";
    std::filesystem::path dictionary = "/usr/share/pocketsphinx/model/en-us/cmudict-en-us.dict";
    // The device language's display name; empty: taken from the locale of the environment.
    std::string systemLanguage;
    std::string microphone;  // capture device; empty: the default
    // The model and its dictionary take tens of megabytes: they are loaded for the first listen and
    // let go after this long without one.
    std::chrono::milliseconds keepModelFor = std::chrono::minutes(1);
};

class DesktopRecogniser : public device::Recogniser {
public:
    static constexpr int kRate = 16000;

    DesktopRecogniser(device::MessageSink& sink, device::Clock& clock, RecogniserSetup setup);
    ~DesktopRecogniser() override;
    DesktopRecogniser(const DesktopRecogniser&) = delete;
    DesktopRecogniser& operator=(const DesktopRecogniser&) = delete;

    void Init() override;
    void Destroy() override;
    void Start() override;
    void Stop() override;
    std::string GetSystemLanguage() override;
    void GetGoogleLanguage() override {}
    std::string GetRecognizerLanguage() override;
    void SetRecognizerLanguage(const std::string& locale) override;

    // The phrase heard in a clip, or nothing; synchronous, for tools and measurements. Throws
    // NativeError when the model or the phrase list cannot be loaded.
    std::optional<std::string> Recognise(const device::AudioClip& clip);
    // Whether the model is in memory now.
    bool HoldsModel() const { return holdsModel.load(); }

private:
    struct Decoder;
    enum class Command { Init, Listen };
    void Loop(std::stop_token stop);
    void Listen(std::stop_token stop);
    // Loads the model and the current locale's phrases; throws NativeError.
    Decoder& Ready();
    // Throws NativeError when the model or the current locale's phrases are missing; loads nothing.
    void CheckFiles();
    void ReleaseIdleModel();
    void State(const std::string& name);
    void Error(device::RecogniserError error);

    device::MessageSink& sink;
    device::Clock& clock;
    RecogniserSetup setup;

    std::mutex mutex;
    std::condition_variable_any wake;
    std::deque<Command> commands;
    std::string locale = "ja-JP";
    std::atomic<bool> listening{false};
    std::atomic<bool> stopRequested{false};

    std::mutex decoderMutex;
    std::unique_ptr<Decoder> decoder;
    std::atomic<bool> holdsModel{false};
    device::Clock::Duration lastUse{};
    std::jthread worker;
};

}  // namespace lark::desktop
