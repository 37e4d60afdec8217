// The conversation with the real recogniser: synthesised speech reaches it through the sound
// system's microphone path, and the talk engine answers what it hears.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "desktop_media/media_test_support.h"
#include "foundation/save_data/language_setting.h"
#include "platform/desktop/audio_sdl.h"
#include "platform/desktop/recogniser.h"
#include "platform/desktop/speech_synthesiser.h"
#include "talk_fixture.h"

namespace lark::stage::testing {
namespace {

using desktop::DesktopRecogniser;

// One phrase per line, a tab, then its reading in kana. The tab is part of the format, so an
// editor must not turn it into spaces.
const char* kJapanese = R"(おはよう	おはよー
おやすみ	おやすみ
ありがとう	ありがとー
今何時	いまなんじ
タイマー	たいまー
ニュースを読んで	にゅーすをよんで
かわいいね	かわいいね
お腹すいた	おなかすいた
好き	すき
)";

// The English list gives the phrase alone, without a reading.
const char* kEnglish = R"(good morning
good night
thank you
what time is it
start the timer
read the news
how are you
)";

class RealRecognition : public TalkTest {
protected:
    lark::testing::ScratchFolder scratch;
    lark::testing::SteadyClock clock;
    // Built from scratch.path, so scratch has to be declared first; the same holds for input
    // below.
    desktop::SpeechSynthesiser voice{scratch.path / "voice"};
    std::filesystem::path input = scratch.path / "microphone.raw";
    std::unique_ptr<lark::testing::SdlDriver> sound;
    std::unique_ptr<DesktopRecogniser> recogniser;

    void SetUp() override {
        std::ofstream(scratch.path / "ja.phrases") << kJapanese;
        std::ofstream(scratch.path / "en-US.phrases") << kEnglish;
        // Writes plain silence so that the microphone file exists before the sound driver is given
        // its path.
        Speak("");
        // SDL's disk driver plays into one raw file and records from another, so no sound hardware
        // is needed.
        sound = std::make_unique<lark::testing::SdlDriver>("disk", scratch.path / "speaker.raw", input);
        desktop::RecogniserSetup setup;
        setup.phraseFolder = scratch.path;
        recogniser = std::make_unique<DesktopRecogniser>(device.messages, clock, setup);
        // A raw pointer: the fixture keeps ownership, and the recogniser has to live as long as
        // the app may use it.
        device.recogniserOverride = recogniser.get();
    }
    void TearDown() override {
        if (app) {
            app->End();
        }
        // The app goes before the recogniser, since the device still points at the recogniser
        // while the app is alive.
        app.reset();
        recogniser.reset();
    }

    // What the microphone hears next: the speech with a little silence around it.
    void Speak(const std::string& text) {
        // Half a second of silence first. With the two seconds appended below, Speak("") leaves
        // 2.5 seconds of silence.
        std::vector<float> samples(DesktopRecogniser::kRate / 2, 0.0f);
        if (!text.empty()) {
            // The file is raw samples without a header, so nothing could tell a reader of another
            // rate; the clip must already be at the recogniser's.
            auto clip = desktop::ResampleMono(voice.Synthesise(text, desktop::VoicePreset{}).clip,
                                              DesktopRecogniser::kRate);
            samples.insert(samples.end(), clip.samples.begin(), clip.samples.end());
        }
        samples.resize(samples.size() + DesktopRecogniser::kRate * 2, 0.0f);
        // Opening the stream truncates the file, so new speech replaces the old, and the temporary
        // closes it before the function returns.
        std::ofstream(input, std::ios::binary)
            .write(reinterpret_cast<const char*>(samples.data()),
                   static_cast<std::streamsize>(samples.size() * sizeof(float)));
    }

    // Frames at the real frame rate, since the recogniser listens in real time.
    bool InRealTime(const std::function<bool()>& condition, double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // The condition is tested before the time, so one that already holds returns true without
        // running a frame.
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            app->Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(33));
        }
        return true;
    }

    // Presses the microphone with the speech waiting, and returns the subtitle of the reply.
    std::string Exchange(const std::string& text) {
        Speak(text);
        EXPECT_TRUE(InRealTime(
            [&] { return Talk().isTalkButtonAvailable && RecognizerState() != State::Unknown; }, 20));
        // A condition that stays false turns the wait into a plain delay that keeps the frames
        // running; its false result is expected and ignored.
        InRealTime([] { return false; }, 1.1);  // the button's own pause
        Home_SerifuBox::Instance()->HideImmediate();
        // Empties the bubble before the tap, so the non-empty text awaited below belongs to this
        // reply and not the previous one.
        Home_SerifuBox::Instance()->SetText("");
        app->Tap("MicButton");
        EXPECT_TRUE(InRealTime([&] { return !Bubble().empty(); }, 20)) << text << Recent();
        // Copied now, because the wait below runs more frames and the bubble may change in them.
        const std::string said = Bubble();
        EXPECT_TRUE(Speaking()) << "the reply is heard, not only shown";
        EXPECT_TRUE(InRealTime(
            [&] {
                // Looked up anew on each pass: a command may switch scenes and take the manager
                // with it, and a missing manager counts as a finished reply.
                TalkManager2* talk = TalkManager2::Find();
                return talk == nullptr || (!talk->ReplyRoutineRunning() && !Speaking());
            },
            20));
        return said;
    }
};

TEST_F(RealRecognition, SpokenGreetingsGetTheirRepliesCommandsRunAndOtherSpeechGetsTheFallback) {
    Start();
    EXPECT_EQ(Exchange("おはよう"), "おはよう！ほら、起きた起きた！");
    // This sentence is not in the phrase list, so it must end in the fallback line.
    EXPECT_EQ(Exchange("電車が遅れています"), "え？もう一回言ってくれる？");
    EXPECT_EQ(Exchange("タイマー"), "タイマーね、まかせて！");
    // The scene changes some frames after the reply, hence the wait rather than a direct check.
    EXPECT_TRUE(InRealTime([&] { return app->Engine().ActiveScene().Name() == "Timer"; }, 5));
    EXPECT_EQ(opened, std::vector<foundation::AppTag>{foundation::AppTag::Timer});
}

TEST_F(RealRecognition, AnEnglishGreetingIsHeardAndAnswered) {
    // The recogniser is switched directly before the start and the saved setting once the app is
    // running; the test uses both.
    recogniser->SetRecognizerLanguage("en-US");
    Start();
    foundation::SaveData::UserSettings::LanguageSetting::SetVoiceRecognitionLanguage(1);
    EXPECT_EQ(Exchange("good morning"), "おはよう！ほら、起きた起きた！");
}

}  // namespace
}  // namespace lark::stage::testing
