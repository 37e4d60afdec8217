#include <gtest/gtest.h>

#include "stage/speech/native_sound_recorder.h"
#include "stage/speech/onnin_debugger.h"
#include "support/fake_microphone.h"
#include "support/fake_microphone_streamer.h"
#include "talk_fixture.h"

namespace lark::stage::testing {
namespace {

using talk::NativeSoundRecorder;

TEST(SoundRecorderBytes, SamplesBecomeLittleEndianSixteenBitPcm) {
    struct Case {
        float sample;
        std::uint8_t low, high;
    };
    for (const Case& c : {Case{1.0f, 0xFF, 0x7F}, Case{-1.0f, 0x01, 0x80}, Case{0.0f, 0x00, 0x00},
                          Case{0.5f, 0xFF, 0x3F}, Case{3.0f, 0xFF, 0x7F}, Case{-3.0f, 0x01, 0x80}}) {
        const auto bytes = NativeSoundRecorder::convertAudioDataToBytes({c.sample});
        ASSERT_EQ(bytes.size(), 2u);
        EXPECT_EQ(bytes[0], c.low) << c.sample;
        EXPECT_EQ(bytes[1], c.high) << c.sample;
    }
    EXPECT_EQ(NativeSoundRecorder::BinaryOfByte(5), "00000101");
    EXPECT_EQ(NativeSoundRecorder::BinaryOfByte(0xFF), "11111111");
    EXPECT_EQ(NativeSoundRecorder::BinaryOfByte(0x80), "10000000");
}

TEST_F(TalkTest, TheRecorderReadsEachSampleOnceOnEitherPathAndKeepsItsPathWhileRecording) {
    lark::testing::FakeMicrophone microphone;
    lark::testing::FakeMicrophoneStreamer streamer(device.messages);
    device.microphone = &microphone;
    device.microphoneStreamer = &streamer;
    Start();
    NativeSoundRecorder& recorder = NativeSoundRecorder::Instance();
    ASSERT_EQ(recorder.Start(16000, 2), 0);
    EXPECT_EQ(recorder.SwitchRecordType(), NativeSoundRecorder::RecordType::HOST) << "not while recording";
    microphone.Feed({0.25f, 0.25f, 0.25f});
    EXPECT_EQ(recorder.GetBuffer().size(), 6u);
    EXPECT_TRUE(recorder.GetBuffer().empty()) << "nothing new was heard";
    EXPECT_EQ(recorder.End(), 0);

    EXPECT_EQ(recorder.SwitchRecordType(), NativeSoundRecorder::RecordType::NATIVE);
    ASSERT_EQ(recorder.Start(16000, 2), 0);
    streamer.Feed({1.0f, -1.0f});
    EXPECT_EQ(recorder.GetBuffer(), (std::vector<std::uint8_t>{0xFF, 0x7F, 0x01, 0x80}));
    EXPECT_TRUE(recorder.GetBuffer().empty());
    EXPECT_EQ(recorder.End(), 0);
}

TEST_F(TalkTest, TheDebugOverlayCountsTheCandidatesHeardForEachIntent) {
    Start();
    SceneObject& overlay = app->Find("Canvas")->AddChild("OnninDebugger");
    auto& label = overlay.AddComponent<ui::Text>();
    auto& debugger = overlay.AddComponent<talk::OnninDebugger>();
    debugger.text = Ref<ui::Text>(&label);
    app->Frames(1);
    for (int k = 0; k < 3; ++k) {
        Talk().OnOnninCompleted.Invoke({"01_おはよう挨拶", {"おはよう"}});
    }
    Talk().OnOnninCompleted.Invoke({"", {"えっと", "ねえ"}});
    EXPECT_EQ(label.text, "01_おはよう挨拶\n　・おはよう - 3\n\n\n　・えっと - 1\n　・ねえ - 1\n\n");
}

}  // namespace
}  // namespace lark::stage::testing

namespace lark::stage::testing {
namespace {

TEST_F(TalkTest, TheRecognitionErrorDialogRunsEachOpenersActionOnceAndCloses) {
    Start();
    Ref<SceneObject> made = app->Engine().Instantiate(ErrorOnninTemplate());
    auto* dialog = made->GetComponent<talk::ErrorOnnin>();
    int first = 0;
    int second = 0;
    dialog->Open([&] { ++first; });
    app->RunFor(0.5);
    app->Tap("ErrorOnnin/Screen");
    app->RunFor(0.5);
    EXPECT_EQ(first, 1);
    EXPECT_FALSE(dialog->IsOpen());
    dialog->Open([&] { ++second; });
    app->RunFor(0.5);
    dialog->OnClick_Screen();
    EXPECT_EQ(first, 1) << "an action runs for the opening that added it only";
    EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace lark::stage::testing
