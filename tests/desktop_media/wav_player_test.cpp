/*
 * These tests make real tones with the sox tool and play or decode them. Playback runs on SDL
 * drivers that need no sound card: one writes the mixed output to a file that can be measured, the
 * other discards it. A generated tone has a known peak of 0.5, so a wrong volume or sample scale
 * shows up as a wrong peak.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "media_test_support.h"
#include "platform/core/error.h"
#include "platform/desktop/audio_output.h"
#include "platform/desktop/audio_sdl.h"
#include "platform/desktop/wav_player.h"

namespace lark::testing {
namespace {

// Writes a mono 16 kHz sine of peak 0.5. A failed command is only recorded, since a fatal
// assertion cannot be used in a function that returns a value.
std::filesystem::path SoxTone(const std::filesystem::path& folder, const std::string& name, double seconds,
                              const std::string& format = "-b 16") {
    auto path = folder / name;
    auto command = "sox -n -r 16000 -c 1 " + format + " " + path.string() + " synth " +
                   std::to_string(seconds) + " sine 440 vol 0.5";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return path;
}

TEST(WavPlayer, AVoiceClipPlaysOnTheAlarmStreamThroughAMutedListenerAndReportsItsEnd) {
    ScratchFolder folder;
    auto out = folder.path / "out.raw";
    SdlDriver driver("disk", out);
    SteadyClock clock;
    CollectingSink sink;
    auto wav = SoxTone(folder.path, "voice.wav", 0.3);
    {
        // The inner block destroys the player and the output before the raw file is read, so that
        // the file is finished by then.
        desktop::AudioOutput audio(clock);
        desktop::DesktopWavPlayer player(audio, sink, folder.path);
        audio.SetListenerVolume(0);
        // The object and method names given here are the ones that come back in the message at the
        // end of the clip.
        player.Play(wav.string(), "AndroidMediaPlayer", "OnCompleted", 1.0f);
        EXPECT_TRUE(sink.Take().empty());
        ASSERT_TRUE(WaitUntil([&] { return !sink.Of("OnCompleted").empty(); }));
        auto done = sink.Of("OnCompleted");
        ASSERT_EQ(done.size(), 1u);
        EXPECT_EQ(done[0].object, "AndroidMediaPlayer");
    }
    std::ifstream in(out, std::ios::binary);
    // The raw output is read as 32-bit floats. With the listener at volume 0, a peak still near
    // 0.5 shows that the clip did not go through the listener's volume.
    float v, peak = 0;
    while (in.read(reinterpret_cast<char*>(&v), sizeof v))
        peak = std::max(peak, std::abs(v));
    EXPECT_NEAR(peak, 0.5f, 0.05f);
}

TEST(WavPlayer, MusicLoopsUntilStoppedAndStartsAgain) {
    ScratchFolder folder;
    SdlDriver driver("dummy");
    SteadyClock clock;
    CollectingSink sink;
    desktop::AudioOutput audio(clock);
    desktop::DesktopWavPlayer player(audio, sink, folder.path);
    player.PlayBGM(SoxTone(folder.path, "music.wav", 0.1).string(), 0.5f);
    // The wait is more than three times the length of the 0.1 s tone, so music that did not loop
    // would have ended.
    std::this_thread::sleep_for(std::chrono::milliseconds(350));
    EXPECT_TRUE(player.IsPlaying());
    player.PauseBGM();
    EXPECT_FALSE(player.IsPlaying());
    player.StartBGM();
    EXPECT_TRUE(player.IsPlaying());
    player.StopBGM();
    EXPECT_FALSE(player.IsPlaying());
    // Stopping keeps the music loaded, so it can start again; after the release below there is
    // nothing left to start.
    player.StartBGM();
    EXPECT_TRUE(player.IsPlaying());
    player.ReleaseBGM();
    player.StartBGM();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_TRUE(sink.Take().empty()) << "music reports no end";
}

TEST(WavPlayer, AFileThatIsNoWavIsRefused) {
    ScratchFolder folder;
    SdlDriver driver("dummy");
    SteadyClock clock;
    CollectingSink sink;
    desktop::AudioOutput audio(clock);
    desktop::DesktopWavPlayer player(audio, sink, folder.path);
    // The text has RIFF and WAVE in the right places, so a check of those markers alone would
    // accept it.
    std::ofstream(folder.path / "bad.wav") << "RIFF....WAVEfmt nonsense";
    EXPECT_THROW(player.Play((folder.path / "bad.wav").string(), "AndroidMediaPlayer", "OnCompleted", 1),
                 NativeError);
    EXPECT_THROW(player.PlayBGM((folder.path / "missing.wav").string(), 1), NativeError);
    EXPECT_EQ(player.GetPrivatePath(), std::filesystem::absolute(folder.path).string());
}

TEST(WavDecoding, SoxFilesOfEveryCommonSampleFormatDecodeToTheSameTone) {
    ScratchFolder folder;
    for (std::string format : {"-b 8", "-b 16", "-b 24", "-b 32", "-e floating-point -b 32"}) {
        auto path = SoxTone(folder.path, "tone.wav", 0.25, format);
        auto clip = desktop::ReadWavFile(path);
        EXPECT_EQ(clip.rate, 16000) << format;
        // 0.25 s at 16000 frames per second is 4000 frames, whatever the sample size.
        EXPECT_EQ(clip.Frames(), 4000) << format;
        float peak = 0;
        for (float s : clip.samples)
            peak = std::max(peak, std::abs(s));
        // The tolerance of 0.02 covers the coarse steps of 8-bit samples, 1/128 or about 0.008,
        // but not a wrong scale or zero point.
        EXPECT_NEAR(peak, 0.5f, 0.02f) << format;
    }
}

}  // namespace
}  // namespace lark::testing
