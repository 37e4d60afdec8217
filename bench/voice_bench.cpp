// Saying a line: how long from the call to the first sample the mixer plays, and how long the
// frames in between take.
#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/desktop/audio_output.h"
#include "platform/desktop/speech_engine.h"
#include "platform/desktop/system_clock.h"
#include "platform/desktop/user_dictionary.h"
#include "platform/device/messages.h"
#include "platform/scene/runtime.h"
#include "stage/live2d/reveille_live2d_animation.h"
#include "voice/lines/bundle_access.h"
#include "voice/playback/speak_part_player.h"
#include "voice/playback/voice_speak.h"
#include "voice/speech/user_lex.h"
#include "voice/tags/line_facts.h"
#include "voice/tags/tag_replace.h"

namespace {

using namespace lark;
using namespace lark::voice;

// Stands in for the profile, menu and timer state that a line's tags ask about. Each answer is a
// constant except the accent, so one run reads the same facts as the next. SayLine registers it by
// raw pointer and has to withdraw it before it goes out of scope.
class BenchFacts final : public LineFacts {
public:
    std::string UserName() override { return "たろう"; }
    std::string Suffix() override { return "Kun"; }
    int Age() override { return 20; }
    Birthday UserBirthday() override { return {2006, 6, 1}; }
    int ElapsedDay() override { return 1; }
    JimakuHyouji Subtitles() override { return JimakuHyouji::Nihongo; }
    MenuLanguage Menu() override { return MenuLanguage::Japanese; }
    std::array<int, 3> TimerSetting() override { return {0, 0, 0}; }
    std::optional<double> TimerRemainingSeconds() override { return std::nullopt; }
    std::optional<std::array<int, 3>> StopwatchShown() override { return std::nullopt; }
    void ApplyAccent(const std::string& name, const std::string& suffix, int index) override {
        // A new accent each time, so that the engine cannot answer from its cache.
        voice::ApplyAccent(name, suffix, index, ++accent % 3);
    }
    // Raised before the remainder is taken, so successive calls pass 1, 2, 0, 1 and so on: no two
    // calls in a row hand on the same accent.
    int accent = 0;
};

// Answers every bundle and clip name with the one clip, so "voice" and "ohayo" in MakeLine need
// not match anything on disk. The handle is empty until SayLine fills it, which has to happen
// before the first line is played.
class OneBundle final : public BundleAccess {
public:
    device::ClipHandle GetClip(std::string_view, std::string_view) override { return clip; }
    bool IsBundleLoaded(std::string_view) override { return true; }
    std::vector<std::string> LoadedBundles() override { return {"voice"}; }
    std::vector<std::shared_ptr<KakinFlag>> LineLists(std::string_view) override { return {}; }
    device::ClipHandle clip;
};

// One second of mono sound: 22050 samples at 22050 a second, built in memory so that no file
// decoding enters the measurement.
device::ClipHandle Recording() {
    auto clip = std::make_shared<device::AudioClip>();
    clip->name = "ohayo";
    clip->rate = 22050;
    clip->channels = 1;
    clip->samples.assign(22050, 0.3f);
    return clip;
}

// Builds a fresh line for each iteration. The line owns its phrases, while each phrase refers back
// to it through a Ref made from the raw pointer. With a name, the {name} phrase stands before the
// recording and has text but no clip, so speech must be made for it; without one, the recording is
// the whole line.
SpeakPartPtr MakeLine(bool withName) {
    auto line = std::make_shared<SpeakPart>();
    line->id = withName ? "named" : "recorded";
    line->inAppID = "voice";
    auto recorded = std::make_shared<Phrase>();
    recorded->type = PhraseType::Voice;
    recorded->clipName = "ohayo";
    recorded->speakPart = Ref<SpeakPart>(line.get());
    if (withName) {
        auto name = std::make_shared<Phrase>();
        name->tag = "{name}";
        name->text = "{name}";
        name->speakPart = Ref<SpeakPart>(line.get());
        line->phrazeList = {name, recorded};
    } else {
        line->phrazeList = {recorded};
    }
    return line;
}

// Sets up real desktop audio and speech devices around a small runtime, then times each line by
// hand. The devices are locals declared before the runtime, which holds pointers to them, and the
// inner block ends the runtime while they still exist.
void SayLine(benchmark::State& state, bool withName) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("lark-bench-voice-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // SDL picks its driver when audio is initialised, so both variables must be set before
    // AudioOutput is built. The disk driver writes the samples to a file, and the benchmark needs
    // no sound card.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (folder / "heard.raw").c_str(), 1);
    desktop::SystemClock clock;
    device::MessageQueue messages;
    desktop::AudioOutput audio(clock);
    desktop::DesktopUserDictionary dictionary(folder / "user_dictionary.json");
    desktop::DesktopSpeechEngine engine(messages, clock,
                                        desktop::SpeechEngineSetup{.privatePath = folder / "files",
                                                                   .tools = {},
                                                                   .fetch = {},
                                                                   .archives = nullptr,
                                                                   .userDictionary = &dictionary});
    BenchFacts facts;
    OneBundle bundles;
    bundles.clip = Recording();
    RuntimeOptions options;
    options.device.messages = &messages;
    options.device.clock = &clock;
    options.device.audio = &audio;
    options.device.speechEngine = &engine;
    options.device.userDictionary = &dictionary;
    options.scenes["Home"] = [](Scene& scene) {
        scene.CreateObject("Voice").AddComponent<VoiceSpeak>();
        scene.CreateObject("Model").AddComponent<stage::ReveilleLive2DAnimation>();
    };
    {
        Runtime runtime(std::move(options));
        runtime.Start("Home");
        SetFacts(&facts);
        SetBundles(&bundles);
        LarkTagReplace::InitializeMe();
        // The Home scene adds VoiceSpeak, so the instance can be asked for its source only after
        // Start.
        const device::SourceId source = VoiceSpeak::Instance()->Speaker();
        double worstFrameMs = 0;
        for (auto _ : state) {
            // The clock starts before MakeLine, so building the line counts towards the result,
            // though it is small beside the frames that follow.
            const auto start = std::chrono::steady_clock::now();
            SpeakPartPlayer::Play(MakeLine(withName));
            // The source's play position serves as the signal: while it is zero nothing has been
            // heard, and the first value above zero ends the measurement.
            while (audio.Time(source) <= 0) {
                const auto frameStart = std::chrono::steady_clock::now();
                runtime.Frame();
                // Keeps the longest single frame over all iterations, not an average. The sleep
                // below lies outside it: a 2 ms frame followed by the pause counts as 2 ms.
                worstFrameMs = std::max(worstFrameMs, std::chrono::duration<double, std::milli>(
                                                          std::chrono::steady_clock::now() - frameStart)
                                                          .count());
                // Half a millisecond instead of a 30 Hz wait, so the measured time is not rounded
                // up to whole display frames, yet the audio and speech threads get the processor.
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
            // Hands over seconds, as UseManualTime requires. Stopping the line comes after this
            // and is not counted.
            state.SetIterationTime(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            // The next iteration's wait would end at once if the source still showed a position
            // above zero, so the line is stopped and a frame run before another is played.
            SpeakPartPlayer::Stop(nullptr, false);
            runtime.Frame();
        }
        state.counters["worst_frame_ms"] = worstFrameMs;
        // Both registrations point at locals of this function and are withdrawn before it returns.
        SetFacts(nullptr);
        SetBundles(nullptr);
        runtime.Quit();
        runtime.Frame();
    }
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    std::filesystem::remove_all(folder);
}

void BM_SayRecordedLineToFirstSample(benchmark::State& state) {
    SayLine(state, false);
}
void BM_SayLineWithNameToFirstSample(benchmark::State& state) {
    SayLine(state, true);
}
// The fixed count keeps the library from calling SayLine repeatedly to find one, which would build
// the devices and the runtime anew each time.
BENCHMARK(BM_SayRecordedLineToFirstSample)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_SayLineWithNameToFirstSample)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
