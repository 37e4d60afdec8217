/*
 * Feeds a known ramp through SDL's disk driver as if it were a microphone and checks that frames
 * come back in place. One test reads them from DesktopMicrophone's loop, one as 16-bit bytes from
 * DesktopMicrophoneStreamer, and the last runs both with no device at all.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "media_test_support.h"
#include "platform/core/error.h"
#include "platform/desktop/microphone.h"
#include "platform/desktop/microphone_streamer.h"

namespace lark::testing {
namespace {

constexpr int kRate = 16000;

// A microphone input file for the disk driver: a ramp of known values, then silence.
std::filesystem::path RampInput(const std::filesystem::path& folder, int frames) {
    std::vector<float> samples;
    // The value climbs from 0 to 0.495 and starts over every 100 frames, so frame 150 holds 0.25.
    for (int i = 0; i < frames; ++i)
        samples.push_back(0.5f * static_cast<float>(i % 100) / 100.0f);
    auto path = folder / "in.raw";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(samples.data()),
               static_cast<std::streamsize>(samples.size() * sizeof(float)));
    return path;
}

TEST(Microphone, CaptureFillsTheLoopAndCopiesWrapRoundItsEnd) {
    ScratchFolder folder;
    SdlDriver driver("disk", folder.path / "out.raw", RampInput(folder.path, kRate));
    desktop::DesktopMicrophone microphone;
    EXPECT_FALSE(microphone.Devices().empty());
    microphone.Start("", kRate, 0.5);
    EXPECT_TRUE(microphone.IsRecording());
    EXPECT_EQ(microphone.LoopFrames(), kRate / 2);
    // Far enough past frame 200 that the copy reads captured frames, not empty ones.
    ASSERT_TRUE(WaitUntil([&] { return microphone.Position() > 1000; }));
    auto heard = microphone.Copy(0, 200);
    ASSERT_EQ(heard.size(), 200u);
    EXPECT_NEAR(heard[150], 0.5f * 50 / 100, 1e-4) << "the frames arrive as they were captured";
    // The second argument is an end position, not a count: from 7990 to the end of the 8000-frame
    // loop and on to 10 makes 20 frames.
    EXPECT_EQ(microphone.Copy(kRate / 2 - 10, 10).size(), 20u);
    microphone.End();
    EXPECT_FALSE(microphone.IsRecording());
    EXPECT_EQ(microphone.Position(), 0);
}

TEST(MicrophoneStreamer, CapturedAudioIsHandedOutOnceAsSixteenBitPcmAndTheReceiverIsTold) {
    ScratchFolder folder;
    SdlDriver driver("disk", folder.path / "out.raw", RampInput(folder.path, kRate));
    SteadyClock clock;
    CollectingSink sink;
    desktop::DesktopMicrophoneStreamer streamer(sink, clock);
    EXPECT_EQ(streamer.AudioStart(kRate), 0);
    EXPECT_TRUE(streamer.IsRecording());
    ASSERT_TRUE(WaitUntil([&] { return sink.Of("OnVoiceDataReceived").size() >= 2; }));
    streamer.AudioStop();
    // Stopping does not discard what was captured, so the buffer can still be fetched here.
    auto bytes = streamer.GetBuffer();
    ASSERT_GE(bytes.size(), 400u);
    auto sample = [&](std::size_t i) {
        // Low byte first, two bytes a sample; the 400 bytes asked for above cover sample 150.
        return static_cast<std::int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    };
    // 0.25 * 32767 is about 8192, with 2 steps allowed for rounding.
    EXPECT_NEAR(sample(150), 0.25 * 32767, 2);
    EXPECT_TRUE(streamer.GetBuffer().empty()) << "handed out once";
    EXPECT_EQ(sink.Of("OnVoiceDataReceived")[0].object, "VoiceTriggerReceiver");
}

TEST(MicrophoneStreamer, WithoutAMicrophoneNothingStarts) {
    SdlDriver driver("no-such-driver");
    SteadyClock clock;
    CollectingSink sink;
    desktop::DesktopMicrophoneStreamer streamer(sink, clock);
    ::testing::internal::CaptureStderr();
    EXPECT_LT(streamer.AudioStart(kRate), 0);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("cannot record"), std::string::npos);
    EXPECT_FALSE(streamer.IsRecording());
    desktop::DesktopMicrophone microphone;
    EXPECT_THROW(microphone.Start("", kRate, 1), NativeError);
}

}  // namespace
}  // namespace lark::testing
