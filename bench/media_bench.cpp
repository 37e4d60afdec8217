// Sound, speech and recognition: what a user waits for.
#include <benchmark/benchmark.h>

#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <numbers>
#include <thread>

#include "platform/desktop/mixer.h"
#include "platform/desktop/recogniser.h"
#include "platform/desktop/speech_engine.h"
#include "platform/desktop/speech_synthesiser.h"
#include "platform/desktop/system_clock.h"

namespace {

using namespace lark;

// Twenty characters, as a line with the user's name would be.
const std::string kSentence = "おはようございます、今日は七時に起きましょう";

// Lets the benchmark wait for answers that may be posted from another thread; mutex guards
// answers.
class CountingSink : public device::MessageSink {
public:
    // Only finished voices are counted. Other messages wake the waiter too, which then checks the
    // count and goes back to waiting.
    void Post(device::NativeMessage message) override {
        std::lock_guard lock(mutex);
        if (message.method == "OnVoiceGenerated")
            ++answers;
        changed.notify_all();
    }
    // count is the total since the sink was made. It returns at once when that many answers are
    // already in, and otherwise blocks without a time limit.
    void WaitFor(int count) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return answers >= count; });
    }
    std::mutex mutex;
    std::condition_variable changed;
    int answers = 0;
};

// The name is fixed, so a later run gets the same folder with whatever was left in it.
std::filesystem::path Scratch(const std::string& name) {
    auto path = std::filesystem::temp_directory_path() / ("lark-bench-" + name);
    std::filesystem::create_directories(path);
    return path;
}

void BM_SynthesiseTwentyCharacters(benchmark::State& state) {
    desktop::SpeechSynthesiser synthesiser(Scratch("synthesis"));
    double seconds = 0;
    for (auto _ : state)
        seconds = synthesiser.Synthesise(kSentence, desktop::VoicePreset{}).clip.Seconds();
    // The length of the speech made, to set against the time taken to make it.
    state.counters["speech_s"] = seconds;
}
BENCHMARK(BM_SynthesiseTwentyCharacters)->Unit(benchmark::kMillisecond)->Iterations(5);

// From the request to the answer, through the engine: the first time, then from its cache.
void BM_EngineAnswer(benchmark::State& state) {
    // Declared before the engine, which is given references to both, so they outlive it.
    CountingSink sink;
    desktop::SystemClock clock;
    desktop::SpeechEngineSetup setup;
    setup.privatePath = Scratch("engine");
    desktop::DesktopSpeechEngine engine(sink, clock, setup);
    bool repeat = state.range(0) != 0;
    int asked = 0;
    // Puts the sentence through the engine once before timing, so that the measured requests
    // repeat a text it has already answered.
    if (repeat) {
        engine.Synthesize(kSentence, "warm", true);
        sink.WaitFor(++asked);
    }
    for (auto _ : state) {
        // A fresh text each time unless the cache is measured.
        engine.Synthesize(repeat ? kSentence : kSentence + std::to_string(asked), std::to_string(asked),
                          true);
        // Waits before the next request, so only one is open at a time. asked is also the suffix
        // of the fresh texts: 0, 1, 2 and so on.
        sink.WaitFor(++asked);
    }
    // The fresh texts are the same in each run, so a folder left behind could answer them from its
    // cache.
    std::filesystem::remove_all(setup.privatePath);
}
BENCHMARK(BM_EngineAnswer)
    ->Arg(0)
    ->Arg(1)
    ->ArgNames({"cached"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// One output buffer with eight resampled sources: the mixer's share of the sound thread.
void BM_MixEightSources(benchmark::State& state) {
    constexpr int kFrames = 1024;
    desktop::Mixer mixer(48000);
    auto clip = std::make_shared<device::AudioClip>();
    clip->rate = 22050;
    clip->channels = 1;
    // Two seconds of one channel at 22,050 Hz, below the mixer's 48,000 Hz, so each source has to
    // be resampled.
    for (int i = 0; i < 22050 * 2; ++i)
        clip->samples.push_back(0.3f * static_cast<float>(std::sin(i * 0.05)));
    for (int i = 0; i < 8; ++i) {
        auto source = mixer.Create(device::AudioStream::Music);
        mixer.SetClip(source, clip);
        // A buffer is about 21 ms, so the two-second clip would run out after some 94 of them, and
        // the rest would measure sources that had ended.
        mixer.SetLoop(source, true);
        mixer.Play(source);
    }
    std::vector<float> out(kFrames * desktop::Mixer::kChannels);
    for (auto _ : state) {
        mixer.Mix(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
    }
    // The sound this buffer holds, 1000 * 1024 / 48000 = 21.3 ms: the mixing has to take less than
    // that to keep up.
    state.counters["buffer_ms"] = 1000.0 * kFrames / 48000;
}
BENCHMARK(BM_MixEightSources)->Unit(benchmark::kMicrosecond);

// Decoding time against the length of the speech.
void BM_RecogniseAPhrase(benchmark::State& state) {
    auto folder = Scratch("recogniser");
    // One phrase a line, some with a second spelling after a tab. The temporary stream closes at
    // the end of the statement, so the file is complete before the recogniser is made.
    std::ofstream(folder / "ja.phrases")
        << "おはよう\tおはよー\nおやすみ\nありがとう\tありがとー\n今何時\tいまなんじ\n";
    CountingSink sink;
    desktop::SystemClock clock;
    desktop::RecogniserSetup setup;
    setup.phraseFolder = folder;
    desktop::DesktopRecogniser recogniser(sink, clock, setup);
    desktop::SpeechSynthesiser voice(folder / "voice");
    // One of the phrases listed above, spoken by the synthesiser, so no recording is needed.
    auto speech = voice.Synthesise("今何時", desktop::VoicePreset{}).clip;
    // One recognition before the loop keeps any first-time work out of the figure.
    recogniser.Recognise(speech);
    for (auto _ : state)
        benchmark::DoNotOptimize(recogniser.Recognise(speech));
    state.counters["speech_s"] = speech.Seconds();
}
BENCHMARK(BM_RecogniseAPhrase)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
