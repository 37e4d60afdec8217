/*
 * Plays generated tones and checks what comes out, first through AudioOutput with its own sound
 * thread, then through a bare Mixer that the test drives by hand. With SDL's disk driver the
 * output lands in a file, which ReadFloats loads and Analyse measures; other drivers stand for a
 * missing or silent device. Threaded tests wait with WaitUntil or step a fake clock, while Mixer
 * tests ask for exact frame counts. The last two tests cover the wiring of the media services and
 * the saved alarm volume.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <optional>

#include "media_test_support.h"
#include "platform/desktop/audio_output.h"
#include "platform/desktop/audio_services.h"
#include "platform/desktop/mixer.h"
#include "platform/desktop/stream_volume.h"
#include "support/fake_clock.h"

namespace lark::testing {
namespace {

using desktop::AudioOutput;
using desktop::Mixer;
using device::AudioStream;

// Reads raw floats in the machine's byte order, as the disk driver wrote them; a cut-off value at
// the end is dropped.
std::vector<float> ReadFloats(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<float> out;
    float v;
    while (in.read(reinterpret_cast<char*>(&v), sizeof v))
        out.push_back(v);
    return out;
}

struct Heard {
    double seconds = 0;
    double hz = 0;
    float peak = 0;
    bool channelsEqual = true;
};

// What is audible in interleaved stereo output at `rate`.
Heard Analyse(const std::vector<float>& stereo, int rate) {
    Heard heard;
    // first starts past the end and last at 0, so silence, or one lone audible frame, meets first
    // >= last below and the division by a zero length is not reached.
    std::size_t first = stereo.size(), last = 0;
    for (std::size_t i = 0; i + 1 < stereo.size(); i += 2) {
        if (std::abs(stereo[i]) > 0.01f) {
            first = std::min(first, i);
            last = i;
        }
        heard.peak = std::max(heard.peak, std::abs(stereo[i]));
        if (std::abs(stereo[i] - stereo[i + 1]) > 1e-6f)
            heard.channelsEqual = false;
    }
    if (first >= last)
        return heard;
    int crossings = 0;
    for (std::size_t i = first; i + 2 <= last; i += 2) {
        if ((stereo[i] < 0) != (stereo[i + 2] < 0))
            ++crossings;
    }
    // Both indices count floats, two to a frame. A sine crosses zero twice per cycle: 440 Hz over
    // 0.4 s gives about 352 crossings, and 352 / 2 / 0.4 is 440 again.
    heard.seconds = static_cast<double>(last - first) / 2 / rate;
    heard.hz = crossings / 2.0 / heard.seconds;
    return heard;
}

TEST(AudioOutput, ATonePlaysThroughTheSoundDeviceResampledAndAtItsVolume) {
    ScratchFolder folder;
    auto out = folder.path / "out.raw";
    SdlDriver driver("disk", out);
    SteadyClock clock;
    int rate = 0;
    {
        // The inner block ends the output before its file is read; the rate has to be taken while
        // it still lives.
        AudioOutput audio(clock);
        auto source = audio.CreateSource(AudioStream::Music);
        audio.SetClip(source, Tone(440, 0.4, 22050, 0.8f));
        audio.SetVolume(source, 0.5f);
        audio.Play(source);
        ASSERT_TRUE(audio.HasDevice());
        EXPECT_TRUE(audio.IsPlaying(source));
        EXPECT_TRUE(WaitUntil([&] { return audio.Time(source) > 0.1; }));
        // At volume 0.5 the 0.8 tone peaks at 0.4, so a level above 0.5 must come from before the
        // volume.
        EXPECT_GT(audio.Level(source), 0.5f) << "the level is taken before the volume";
        EXPECT_TRUE(WaitUntil([&] { return !audio.IsPlaying(source); }));
        rate = audio.GetMixer().OutputRate();
    }
    auto heard = Analyse(ReadFloats(out), rate);
    EXPECT_NEAR(heard.hz, 440, 5);
    EXPECT_NEAR(heard.seconds, 0.4, 0.02);
    EXPECT_NEAR(heard.peak, 0.4f, 0.02f);
    EXPECT_TRUE(heard.channelsEqual) << "a mono clip is heard on both channels";
}

TEST(AudioOutput, WithoutASoundDeviceClipsStillTakeTheirTimeAndLarkSaysSoOnce) {
    SdlDriver driver("no-such-driver");
    SteadyClock clock;
    AudioOutput audio(clock);
    auto source = audio.CreateSource(AudioStream::Music);
    audio.SetClip(source, Tone(440, 0.2, 16000, 0.5f));

    ::testing::internal::CaptureStderr();
    // The second round shows that the message is not repeated; finding the same place from both
    // ends below means it was printed once.
    for (int i = 0; i < 2; ++i) {
        auto started = std::chrono::steady_clock::now();
        audio.Play(source);
        EXPECT_TRUE(audio.IsPlaying(source));
        ASSERT_TRUE(WaitUntil([&] { return !audio.IsPlaying(source); }));
        auto took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        EXPECT_GE(took, 0.15) << "a clip without a device still takes its time";
    }
    auto said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(audio.HasDevice());
    EXPECT_NE(said.find("no sound device"), std::string::npos);
    EXPECT_EQ(said.find("no sound device"), said.rfind("no sound device"));
}

// The fake clock, telling how long its last sleeper asked to sleep.
class SleepWatchingClock final : public device::Clock {
public:
    WallTime Now() const override { return clock.Now(); }
    Duration Monotonic() const override { return clock.Monotonic(); }
    bool SleepFor(Duration duration, std::stop_token stop) override {
        // Stored before the fake clock blocks, so a reader sees the length of the sleep now under
        // way, not of the one before.
        lastSleep = duration;
        return clock.SleepFor(duration, std::move(stop));
    }
    int Sleepers() const { return clock.Sleepers(); }
    void Advance(Duration duration) { clock.Advance(duration); }

    FakeClock clock;
    std::atomic<Duration> lastSleep{};
};

// In silence the sound thread sleeps until something plays: a sound after a long quiet must still
// be looked after at once and keep its whole length, not lose the quiet time.
TEST(AudioOutput, ASoundAfterALongSilenceWithoutADeviceKeepsItsLength) {
    using namespace std::chrono_literals;
    SdlDriver driver("no-such-driver");
    SleepWatchingClock clock;
    AudioOutput audio(clock);
    // One sleeper means the sound thread is back in its sleep. Waiting for that between steps
    // keeps the test's clock from running ahead of the thread.
    const auto settled = [&] { return WaitUntil([&] { return clock.Sleepers() == 1; }); };
    ASSERT_TRUE(settled());
    // The quiet ends halfway through a sleep as well as at its end.
    clock.Advance(10min);
    ASSERT_TRUE(settled());
    clock.Advance(30s);
    ASSERT_TRUE(settled());

    auto source = audio.CreateSource(AudioStream::Alarm);
    audio.SetClip(source, Tone(440, 0.2, 16000, 0.5f));
    ::testing::internal::CaptureStderr();
    audio.Play(source);
    // Taken up: the sound thread sleeps in short steps again. A missed wake-up would leave it in
    // its long sleep.
    EXPECT_TRUE(WaitUntil([&] { return clock.lastSleep.load() < 1s; })) << "the sound woke the sound thread";
    int steps = 0;
    // A 0.2 s tone takes 20 steps of 10 ms, with one step of slack either way. Had the quiet been
    // counted, the tone would end far too early; the limit of 200 stops the loop if the tone does
    // not end.
    for (; steps < 200 && audio.IsPlaying(source); ++steps) {
        clock.Advance(10ms);
        ASSERT_TRUE(settled());
    }
    EXPECT_GE(steps, 19) << "the quiet before the sound was not counted";
    EXPECT_LE(steps, 21) << "the sound ended on the clock";
    ::testing::internal::GetCapturedStderr();
}

TEST(AudioOutput, TheDeviceIsLetGoAfterSilenceAndADeviceThatAppearsLaterIsUsed) {
    std::optional<SdlDriver> driver;
    driver.emplace("no-such-driver");
    SteadyClock clock;
    AudioOutput audio(clock);
    auto source = audio.CreateSource(AudioStream::Music);
    audio.SetClip(source, Tone(440, 0.2, 16000, 0.5f));
    // Looped, so the 0.2 s tone is still playing if the device turns up seconds later.
    audio.SetLoop(source, true);
    ::testing::internal::CaptureStderr();
    audio.Play(source);
    ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(audio.HasDevice());

    // emplace destroys the old driver first, which clears the environment variable, and then sets
    // the new one; the other way round the new setting would be lost.
    driver.emplace("dummy");
    audio.Play(source);  // after the change, as a later look for the device will be
    EXPECT_TRUE(WaitUntil([&] { return audio.HasDevice(); }, std::chrono::milliseconds(8000)));
    EXPECT_TRUE(audio.IsPlaying(source));

    audio.Stop(source);
    EXPECT_TRUE(WaitUntil([&] { return !audio.HasDevice(); }, std::chrono::milliseconds(8000)));
    audio.Play(source);
    EXPECT_TRUE(WaitUntil([&] { return audio.HasDevice(); }, std::chrono::milliseconds(100)))
        << "opened again as soon as something plays";
}

// Peak of the mix of one full-scale source under the given gains.
float MixedPeak(AudioStream stream, float volume, float listener, float streamGain) {
    Mixer mixer(48000);
    auto source = mixer.Create(stream);
    // 48 frames make one cycle of 1000 Hz, so frame 12 sits on the crest and the peak is the plain
    // product of the gains.
    mixer.SetClip(source, Tone(1000, 0.05, 48000, 1.0f));
    mixer.SetVolume(source, volume);
    mixer.SetListenerVolume(listener);
    mixer.SetStreamGain(stream, streamGain);
    mixer.Play(source);
    std::vector<float> out(2 * 2400);
    mixer.Mix(out.data(), 2400);
    float peak = 0;
    for (float v : out)
        peak = std::max(peak, std::abs(v));
    return peak;
}

TEST(Mixer, TheListenerVolumeMutesTheEngineButNotTheAlarmStream) {
    struct Case {
        AudioStream stream;
        float volume, listener, streamGain, peak;
    };
    // For Music the peak is volume times listener times stream gain; for Alarm the listener is
    // left out, so a listener of 0 still gives 1 or 0.3.
    for (auto c : {Case{AudioStream::Music, 1, 1, 1, 1}, Case{AudioStream::Music, 0.5f, 1, 1, 0.5f},
                   Case{AudioStream::Music, 1, 0, 1, 0}, Case{AudioStream::Music, 1, 1, 0.2f, 0.2f},
                   Case{AudioStream::Alarm, 1, 0, 1, 1}, Case{AudioStream::Alarm, 1, 0, 0.3f, 0.3f}}) {
        EXPECT_NEAR(MixedPeak(c.stream, c.volume, c.listener, c.streamGain), c.peak, 0.01f)
            << "stream " << static_cast<int>(c.stream) << " volume " << c.volume << " listener "
            << c.listener;
    }
}

TEST(Mixer, AClipKeepsItsLengthAtAnyOutputRateAndLoopsWhenAsked) {
    for (int outputRate : {22050, 44100, 48000}) {
        Mixer mixer(outputRate);
        auto once = mixer.Create(AudioStream::Music);
        auto looped = mixer.Create(AudioStream::Music);
        auto clip = Tone(300, 0.5, 16000, 0.5f);
        mixer.SetClip(once, clip);
        mixer.SetClip(looped, clip);
        mixer.SetLoop(looped, true);
        bool finished = false;
        mixer.SetOnFinished(once, [&] { finished = true; });
        mixer.Play(once);
        mixer.Play(looped);
        // 0.49 s of output stops just short of the 0.5 s clip. The next 0.02 s make 0.51: the
        // one-shot has ended and the loop is 0.01 s into its second round. Multiplying before
        // dividing keeps the count right to within one frame.
        mixer.Advance(outputRate * 49 / 100);
        EXPECT_TRUE(mixer.IsPlaying(once)) << outputRate;
        EXPECT_NEAR(mixer.Time(once), 0.49, 0.001);
        mixer.Advance(outputRate * 2 / 100);
        EXPECT_FALSE(mixer.IsPlaying(once)) << outputRate;
        EXPECT_TRUE(finished);
        EXPECT_TRUE(mixer.IsPlaying(looped));
        EXPECT_NEAR(mixer.Time(looped), 0.01, 0.001);
    }
}

TEST(Mixer, ACutSoundFadesOutInAFewMillisecondsInsteadOfClicking) {
    Mixer mixer(48000);
    auto source = mixer.Create(AudioStream::Music);
    // A constant level instead of a tone: any change in the output is then the fade itself, and
    // each frame can be compared with the one before. One second long, so it does not end by
    // itself within these 10 ms mixes.
    auto level = std::make_shared<device::AudioClip>();
    level->rate = 48000;
    level->channels = 1;
    level->samples.assign(48000, 0.5f);
    mixer.SetClip(source, level);
    mixer.Play(source);
    std::vector<float> out(2 * 480);
    mixer.Mix(out.data(), 480);
    mixer.Stop(source);
    EXPECT_FALSE(mixer.IsPlaying(source)) << "stopped at once for its owner";
    mixer.Mix(out.data(), 480);
    EXPECT_NEAR(out[0], 0.5f, 0.01f);
    for (int i = 1; i < 480; ++i)
        EXPECT_LE(out[2 * i], out[2 * (i - 1)]) << i;
    // Frame 240 at 48000 per second is 5 ms; the factor 2 picks the left channel.
    EXPECT_EQ(out[2 * 240], 0.0f) << "gone after 5 ms";
    mixer.Mix(out.data(), 480);
    EXPECT_EQ(*std::max_element(out.begin(), out.end()), 0.0f);
}

TEST(Mixer, APausedSourceKeepsItsPlaceAndIsSilent) {
    Mixer mixer(48000);
    auto source = mixer.Create(AudioStream::Music);
    mixer.SetClip(source, Tone(300, 1.0, 48000, 0.5f));
    mixer.Play(source);
    mixer.Advance(4800);
    mixer.Pause(source);
    EXPECT_FALSE(mixer.IsPlaying(source));
    EXPECT_EQ(mixer.Level(source), 0.0f);
    // 4800 frames are 0.1 s. This second stretch passes while paused, so counting it would give
    // 0.2 below.
    mixer.Advance(4800);
    mixer.Resume(source);
    EXPECT_NEAR(mixer.Time(source), 0.1, 0.001);
}

TEST(MediaServices, TheDeviceGetsOneMixerUnderEverySoundAndItsStreamGains) {
    ScratchFolder folder;
    SdlDriver driver("dummy");
    SteadyClock clock;
    CollectingSink sink;
    desktop::MediaServices media(sink, clock, nullptr, {folder.path, folder.path / "phrases"});
    device::Device device;
    media.Install(device);
    ASSERT_EQ(device.audio, &media.audio);
    ASSERT_NE(device.speechEngine, nullptr);
    ASSERT_NE(device.recogniser, nullptr);
    device.streamVolume->SetVolume(AudioStream::Alarm, 0.2f);
    EXPECT_NEAR(media.audio.GetMixer().StreamGain(AudioStream::Alarm), 3.0f / 15, 1e-6);
    EXPECT_EQ(device.wavPlayer->GetPrivatePath(), std::filesystem::absolute(folder.path).string());
    EXPECT_EQ(device.speechEngine->PrivateDataPath(), std::filesystem::absolute(folder.path).string());
}

TEST(StreamVolume, StreamsAreGainsInTheMixerAndOnlyTheAlarmVolumeIsKept) {
    ScratchFolder folder;
    auto file = folder.path / "alarm_volume";
    Mixer mixer(48000);
    {
        desktop::DesktopStreamVolume volume(mixer, file);
        EXPECT_EQ(volume.GetVolume(AudioStream::Alarm), volume.GetMaxVolume(AudioStream::Alarm));
        volume.SetVolume(AudioStream::Alarm, 0.3f);
        volume.SetVolume(AudioStream::Music, 0.0f);
        // 0.3 of 15 is 4.5, rounded up to step 5; the volume key then adds one, and 6 is what the
        // file keeps.
        EXPECT_EQ(volume.GetVolume(AudioStream::Alarm), 5);
        EXPECT_NEAR(mixer.StreamGain(AudioStream::Alarm), 5.0f / 15, 1e-6);
        EXPECT_EQ(mixer.StreamGain(AudioStream::Music), 0.0f);
        EXPECT_FALSE(volume.OnVolumeKey(+1)) << "the keys are the system's until routed";
        volume.SetPhysicalVolumeButtonToAlarmStream(true);
        EXPECT_TRUE(volume.OnVolumeKey(+1));
    }
    desktop::DesktopStreamVolume again(mixer, file);
    EXPECT_EQ(again.GetVolume(AudioStream::Alarm), 6);
    // Music was set to 0 in the same mixer, yet comes back at its maximum because it is not saved.
    EXPECT_EQ(again.GetVolume(AudioStream::Music), again.GetMaxVolume(AudioStream::Music));
}

}  // namespace
}  // namespace lark::testing
