// A line said by the real speech engine through the real mixer, heard on SDL's disk driver.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "desktop_media/media_test_support.h"
#include "platform/core/text.h"
#include "platform/desktop/audio_output.h"
#include "platform/desktop/speech_engine.h"
#include "platform/desktop/user_dictionary.h"
#include "platform/scene/runtime.h"
#include "support/fake_device.h"
#include "voice/playback/speak_part_player.h"
#include "voice/speech/user_lex.h"
#include "voice/tags/tag_replace.h"
#include "voice_fixture.h"

namespace lark::voice::testing {
namespace {

// Reads raw floats in native byte order with no header. A tail shorter than one float makes read
// fail and is dropped. A file that cannot be opened gives an empty vector, which leaves the peak
// at 0 and fails the last check.
std::vector<float> ReadFloats(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<float> out;
    float v;
    while (in.read(reinterpret_cast<char*>(&v), sizeof v)) {
        out.push_back(v);
    }
    return out;
}

// Registers the name's accent in the engine's own dictionary, as the application does.
class AccentFacts final : public LineFacts {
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
        // The qualifier is needed: inside this class a plain ApplyAccent finds the member, which
        // takes three arguments, and the call with four would not compile.
        voice::ApplyAccent(name, suffix, index, 0);
    }
};

TEST(RealEngine, ALineOfRecordedAndSynthesisedPhrasesIsHeardInOrderWithSubtitleAndCues) {
    // The shell returns nonzero when the command cannot be found. Skipping here comes before the
    // folder, the audio output or the engine is made.
    if (std::system("command -v open_jtalk >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "open_jtalk is not installed";
    }
    lark::testing::ScratchFolder folder;
    const auto heardFile = folder.path / "heard.raw";
    // Declared ahead of the audio output, so it is set up first and destroyed after it.
    lark::testing::SdlDriver driver("disk", heardFile);
    lark::testing::SteadyClock clock;
    lark::testing::FakeDevice fake;
    desktop::AudioOutput audio(clock);
    desktop::DesktopUserDictionary dictionary(folder.path / "user_dictionary.json");
    desktop::DesktopSpeechEngine engine(fake.messages, clock,
                                        desktop::SpeechEngineSetup{.privatePath = folder.path / "files",
                                                                   .tools = {},
                                                                   .fetch = {},
                                                                   .archives = nullptr,
                                                                   .userDictionary = &dictionary});
    AccentFacts facts;
    TestBundles bundles;
    bundles.loaded = {"voice_bundle"};
    // The bundle finds this clip under "ohayo", but the clip's own name is "tone", and that name
    // is what the order check sees.
    bundles.clips["voice_bundle"]["ohayo"] = lark::testing::Tone(440, 0.6, 22050, 0.5f);

    RuntimeOptions options;
    options.device = fake.Assemble();
    options.device.clock = &clock;
    options.device.audio = &audio;
    options.device.speechEngine = &engine;
    options.device.userDictionary = &dictionary;
    options.scenes["Home"] = [](Scene& scene) {
        scene.CreateObject("Voice").AddComponent<VoiceSpeak>();
        scene.CreateObject("Model").AddComponent<stage::ReveilleLive2DAnimation>();
    };
    // The options hold pointers to the locals above. The runtime is declared after them and
    // therefore destroyed before them.
    Runtime runtime(std::move(options));
    runtime.Start("Home");
    SetFacts(&facts);
    SetBundles(&bundles);
    LarkTagReplace::InitializeMe();

    std::vector<std::string> subtitles;
    SpeakPartPlayer::AddOnGeneratedListener([&](const std::string& x) { subtitles.push_back(x); });
    auto greeting = Recorded("ohayo", "おはよう、");
    // Both phrases carry a cue. Those two names are expected as the first triggers, in phrase
    // order, followed by "default", which neither phrase asks for.
    greeting->details =
        std::make_shared<std::vector<PhraseDetail>>(std::vector<PhraseDetail>{{"01_smile", "", 0}});
    auto name = Tts("{name}", "{name}");
    name->details =
        std::make_shared<std::vector<PhraseDetail>>(std::vector<PhraseDetail>{{"", "M_wave", 100}});
    // One recording is followed by five synthesised phrases in a row. Those five are joined into
    // one clip, which is why two clip names are expected rather than six.
    auto line = Line("real", {greeting, name, Tts("、いまは", "{ttsscript}"), Tts("{hour}", "{hour}"),
                              Tts("{min}", "{min}"), Tts("だよ", "{ttsscript}")});
    bool said = false;
    SpeakPartPlayer::Play(line, [&] { said = true; });

    const VoiceSpeak& speaker = *VoiceSpeak::Instance();
    std::vector<std::string> order;
    // Real time passes here, so a line that fails to finish ends the loop after 30 seconds and
    // fails on said instead of hanging.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!said && std::chrono::steady_clock::now() < limit) {
        runtime.Frame();
        if (auto clip = audio.Clip(speaker.Speaker()); clip && audio.IsPlaying(speaker.Speaker())) {
            // The loop sees the same clip on many frames. A name is added when it differs from the
            // last one, so a clip polled a hundred times still counts once.
            if (order.empty() || order.back() != clip->name) {
                order.push_back(clip->name);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(said);
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], "tone");
    ASSERT_EQ(subtitles.size(), 1u);
    // The subtitle is a single text for the whole line, with the tags already replaced. The hour
    // and minute in the middle are left out of the comparison, which covers the two ends.
    EXPECT_TRUE(text::StartsWith(subtitles[0], "おはよう、たろうくん、いまは")) << subtitles[0];
    EXPECT_TRUE(text::EndsWith(subtitles[0], "分だよ")) << subtitles[0];
    const auto& triggered = runtime.FindObjectOfType<stage::ReveilleLive2DAnimation>()->Triggered();
    EXPECT_EQ(triggered, (std::vector<std::string>{"01_smile", "M_wave", "default"}));
    // The entry is keyed by name and honorific together, and its reading carries the accent mark
    // after the first kana.
    EXPECT_NE(dictionary.Find("たろうくん").find("た＾ろうくん"), std::string::npos);

    // The mixer played the recording, then the synthesised speech.
    runtime.Quit();
    runtime.Frame();
    // The facts and bundles are locals reached through global pointers. They stay set through the
    // frame after Quit and are cleared before they go out of scope.
    SetFacts(nullptr);
    SetBundles(nullptr);
    const auto samples = ReadFloats(heardFile);
    // The peak shows that sound reached the output. Which clip made it is settled by the order
    // check above.
    float peak = 0;
    for (float v : samples) {
        peak = std::max(peak, std::abs(v));
    }
    EXPECT_GT(peak, 0.2f);
}

}  // namespace
}  // namespace lark::voice::testing
