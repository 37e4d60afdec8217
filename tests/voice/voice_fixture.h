/*
 * VoiceTest owns the folder, device, engine, facts and bundles, and Start builds the app on top of
 * them. The voice code gets the facts and bundles by address, so a test can change them between
 * two frames or calls. Tts, Recorded and Line build a line by hand, and its recorded clips are
 * looked up in TestBundles by the line's bundle and the phrase's clip name. A derived fixture must
 * call Start before it uses app, Speaker, Animator or NowPlaying.
 */
#pragma once
// A home-like scene for voice tests: the playback component, the character's animator and the
// information provider, on the fake device with a fake speech engine and in-memory bundles.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "stage/live2d/reveille_live2d_animation.h"
#include "support/driver.h"
#include "support/fake_speech_engine.h"
#include "voice/lines/bundle_access.h"
#include "voice/lines/speak_part.h"
#include "voice/playback/voice_speak.h"
#include "voice/tags/information.h"
#include "voice/tags/line_facts.h"

namespace lark::voice::testing {

// Facts a test sets as it likes.
class TestFacts final : public LineFacts {
public:
    std::string UserName() override { return userName; }
    std::string Suffix() override { return suffix; }
    int Age() override { return age; }
    Birthday UserBirthday() override { return birthday; }
    int ElapsedDay() override { return elapsedDay; }
    JimakuHyouji Subtitles() override { return subtitles; }
    MenuLanguage Menu() override { return menu; }
    std::array<int, 3> TimerSetting() override { return timer; }
    std::optional<double> TimerRemainingSeconds() override { return remaining; }
    std::optional<std::array<int, 3>> StopwatchShown() override { return stopwatch; }
    void ApplyAccent(const std::string& name, const std::string& honorific, int) override {
        // Keeps name and honorific and drops the accent index, so tests can count registrations
        // but not check the accent.
        accents.push_back(name + "|" + honorific);
    }
    std::string ActiveCostume() override { return costume; }

    std::string userName = "たろう";
    std::string suffix = "Kun";
    int age = 20;
    Birthday birthday{2006, 6, 1};
    int elapsedDay = 3;
    JimakuHyouji subtitles = JimakuHyouji::Nihongo;
    MenuLanguage menu = MenuLanguage::Japanese;
    // Hours, minutes and seconds, so the default is five minutes.
    std::array<int, 3> timer{0, 5, 0};
    // Empty means that no timer is running, which differs from a timer with zero seconds left.
    std::optional<double> remaining;
    std::optional<std::array<int, 3>> stopwatch;
    std::vector<std::string> accents;
    std::string costume = "c001_costume_basic";
};

// Bundles in memory: clips by bundle and name, line lists by bundle.
class TestBundles final : public BundleAccess {
public:
    device::ClipHandle GetClip(std::string_view bundle, std::string_view clip) override {
        // The map's keys are strings and its find takes a string, so the view has to be copied
        // first. An unknown bundle or clip gives null. The loaded list is not consulted, so a test
        // fills in both.
        auto b = clips.find(std::string(bundle));
        if (b == clips.end()) {
            return nullptr;
        }
        auto c = b->second.find(std::string(clip));
        return c == b->second.end() ? nullptr : c->second;
    }
    bool IsBundleLoaded(std::string_view bundle) override {
        return std::find(loaded.begin(), loaded.end(), bundle) != loaded.end();
    }
    std::vector<std::string> LoadedBundles() override { return loaded; }
    std::vector<std::shared_ptr<KakinFlag>> LineLists(std::string_view bundle) override {
        auto it = lists.find(std::string(bundle));
        // An unknown bundle gives an empty list rather than an error.
        return it == lists.end() ? std::vector<std::shared_ptr<KakinFlag>>{} : it->second;
    }
    // Removes the bundle from all three tables, so a later lookup cannot find part of it. Line
    // lists already handed out stay alive through their shared pointers.
    void Unload(const std::string& bundle) {
        std::erase(loaded, bundle);
        lists.erase(bundle);
        clips.erase(bundle);
    }

    std::map<std::string, std::map<std::string, device::ClipHandle>> clips;
    std::map<std::string, std::vector<std::shared_ptr<KakinFlag>>> lists;
    std::vector<std::string> loaded;
};

// A clip of silence this many seconds long.
inline device::ClipHandle Silence(double seconds, const std::string& name = "clip") {
    auto clip = std::make_shared<device::AudioClip>();
    clip->name = name;
    // The low rate keeps clips small and the sums easy: 0.5 seconds is 500 samples. The cast below
    // cuts off a fraction of a sample.
    clip->rate = 1000;
    clip->channels = 1;
    clip->samples.assign(static_cast<std::size_t>(seconds * clip->rate), 0.0f);
    return clip;
}

// A tag, when given, decides what is spoken; with {ttsscript} or no tag it is the text itself.
inline PhrasePtr Tts(std::string text, std::string tag = "") {
    auto phrase = std::make_shared<Phrase>();
    phrase->type = PhraseType::TTS;
    phrase->text = std::move(text);
    phrase->tag = std::move(tag);
    return phrase;
}

// The text is what the subtitle shows for the recording, while clipName must match a key in the
// bundle's clips.
inline PhrasePtr Recorded(std::string clipName, std::string text = "") {
    auto phrase = std::make_shared<Phrase>();
    phrase->type = PhraseType::Voice;
    phrase->clipName = std::move(clipName);
    phrase->text = std::move(text);
    return phrase;
}

inline SpeakPartPtr Line(std::string id, std::vector<PhrasePtr> phrases, std::string text = "",
                         std::string bundle = "voice_bundle") {
    auto line = std::make_shared<SpeakPart>();
    line->id = std::move(id);
    line->inAppID = std::move(bundle);
    line->characterID = "c001";
    line->text = std::move(text);
    for (auto& phrase : phrases) {
        // Set before the move on the next line, which leaves this handle null. The line lives on
        // the heap, so its address holds while handles to it are passed around. A phrase added to
        // the list later needs this reference set by hand.
        phrase->speakPart = Ref<SpeakPart>(line.get());
        line->phrazeList.push_back(std::move(phrase));
    }
    return line;
}

class VoiceTest : public ::testing::Test {
protected:
    // The process id and test name keep tests that run at the same time out of each other's
    // folders. The engine is built from device and folder, so both must stay declared before it in
    // the class.
    VoiceTest()
        : folder(std::filesystem::temp_directory_path() /
                 ("lark-voice-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          engine(device.messages, folder / "speech") {
        device.speechEngine = &engine;
        device.system.dataFolder = (folder / "data").string();
        std::filesystem::create_directories(folder / "data");
    }
    ~VoiceTest() override {
        // The app goes first, while the device, engine, facts and bundles it uses still exist. The
        // folder is deleted after that, when the app no longer works in it.
        app.reset();
        std::filesystem::remove_all(folder);
    }

    // Changes to the device that the app should start with, such as a user dictionary, belong
    // before this call.
    void Start() {
        app = std::make_unique<lark::testing::Driver>(
            device, std::map<std::string, SceneBuilder>{
                        {"Home", [](Scene& scene) {
                             scene.CreateObject("Voice").AddComponent<VoiceSpeak>();
                             scene.CreateObject("Model").AddComponent<stage::ReveilleLive2DAnimation>();
                             scene.CreateObject("Information").AddComponent<TTSInformation>();
                         }}});
        app->Start("Home");
        SetFacts(&facts);
        SetBundles(&bundles);
    }

    // Dereferences the component that the Home scene creates, so it is valid only after Start.
    VoiceSpeak& Speaker() { return *VoiceSpeak::Instance(); }
    stage::ReveilleLive2DAnimation& Animator() {
        return *app->Engine().FindObjectOfType<stage::ReveilleLive2DAnimation>();
    }
    // The clip the character's source holds now, by name.
    std::string NowPlaying() {
        auto clip = device.audio.Clip(Speaker().Speaker());
        // A source can still hold a clip that has stopped. Checking IsPlaying as well makes that
        // case, like a source with no clip, give an empty name.
        return clip && device.audio.IsPlaying(Speaker().Speaker()) ? clip->name : "";
    }

    std::filesystem::path folder;
    lark::testing::FakeDevice device;
    lark::testing::FakeSpeechEngine engine;
    TestFacts facts;
    TestBundles bundles;
    std::unique_ptr<lark::testing::Driver> app;
};

}  // namespace lark::voice::testing
