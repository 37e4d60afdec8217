/*
 * Replaces the content source, the line bundles and the device, and leaves the talk code between
 * them real. Start() installs these parts in an empty scene and only then loads the home scene, so
 * components find them when they wake. Bundle names and intent keywords join the pieces: the
 * source names a script bundle, MemoryBundles holds the lines under that name, and an intent finds
 * its line by an equal situation string. Tests change the public members of the source before
 * Start() for the first load, or later for the next one.
 */
#pragma once
// The home screen's conversation on the fake device: the voice player, the speech bubble and the
// talk controls on one canvas, a character whose talk data and lines are in memory, a server that
// answers the reachability check, and a command router that records where it was sent.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "content/content_settings.h"
#include "content/s3.h"
#include "foundation/commands/app_interface.h"
#include "foundation/save_data/user_settings.h"
#include "foundation/widgets/lark_button.h"
#include "platform/ui/widgets.h"
#include "stage/live2d/reveille_live2d_animation.h"
#include "stage/serifu/home_serifu_box.h"
#include "stage/serifu/home_serifu_box_layout.h"
#include "stage/speech/speech_recognizer_raycast_blocker.h"
#include "stage/talk/talk_data_loader.h"
#include "stage/talk/talk_engine_layout.h"
#include "stage/talk/talk_entry.h"
#include "stage/talk/talk_manager2.h"
#include "stage/talk/voice_interface.h"
#include "support/driver.h"
#include "voice/lines/bundle_access.h"
#include "voice/lines/use_description_set.h"
#include "voice/playback/voice_speak.h"
#include "voice/tags/information.h"

namespace lark::stage::testing {

inline constexpr const char* kServer = "http://127.0.0.1:8471";
inline constexpr const char* kFreeScript = "c001_free_script";
// Used both in the character below and as the key of the line lists. If the two differed, the
// catalogue would stay empty and no reply would be found.
inline constexpr const char* kFunctionScript = "c001_function_script";
inline constexpr const char* kMonthly = "c001_monthly";

// Each intent keyword except "30_話" is repeated as the situation of a line in the TalkTest
// constructor, so a renamed keyword has to change in both places. "07_好き" alone has yuusenJuni 1,
// which lets it win over the others.
inline constexpr const char* kIntents = R"({"entities": [{"keyword": "挨拶", "words": ["やあ"]}], "intents": [
  {"keyword": "01_おはよう挨拶", "response": [], "yuusenJuni": 0, "phrases": [
     {"keyword": "おはよう", "EntitiesID": [], "phraseKeys": []},
     {"keyword": "good morning", "EntitiesID": [], "phraseKeys": []}]},
  {"keyword": "07_好き", "response": [], "yuusenJuni": 1, "phrases": [
     {"keyword": "好き", "EntitiesID": [], "phraseKeys": []}]},
  {"keyword": "28_タイマー", "response": [], "yuusenJuni": 0, "phrases": [
     {"keyword": "タイマー", "EntitiesID": [], "phraseKeys": []}]},
  {"keyword": "30_話", "response": [], "yuusenJuni": 0, "phrases": [
     {"keyword": "話して", "EntitiesID": [], "phraseKeys": []}]}]})";

// The character's content as the loader sees it: everything present and delivered at once.
class MemorySource final : public talk::TalkContentSource {
public:
    std::optional<Character> character =
        Character{"c001", "c001_function", kFunctionScript, "shipped://function", "c001_free"};
    // Empty unless a test sets it, so a press normally leads to no download question.
    std::optional<MonthlySet> monthly;
    // Names of the voice bundles present on the device. A successful download adds to it, which
    // keeps the question from coming back.
    std::set<std::string> cached;
    // Erasing an entry makes that asset missing while its bundle still loads, which is how tests
    // make the talk data or the filter list fail.
    std::map<std::string, std::string> assets{{"ScriptData", kIntents},
                                              {"NGWords", R"({"words": ["ばか"]})"}};
    int loads = 0;
    // The offer before the monthly voice download, and whether that download succeeds.
    std::int64_t offeredSize = 2'000'000;
    bool downloadSucceeds = true;
    int downloads = 0;

    std::optional<Character> CurrentCharacter() const override { return character; }
    std::optional<MonthlySet> MonthlyVoiceSet(const std::string&) const override { return monthly; }
    // Ended, and with no question to the user, so a press is not held up by the version check.
    bool VersionCheckEnded() const override { return true; }
    bool VersionCheckAsksUser() const override { return false; }
    void ResetLineCatalogue() override { voice::UseDescriptionSet::ResetUseDescDic(); }
    // Goes to the real catalogue, which reads the lists through the BundleAccess installed by
    // Start(). That installation has to come before the loader runs.
    void AddLines(const std::string& bundleName) override {
        voice::UseDescriptionSet::AddSpeakPartToUseDescDic(bundleName);
    }
    bool IsLoaded(const std::string&) const override { return true; }
    bool IsCached(const std::string& bundleName) const override { return cached.contains(bundleName); }
    void Unload(const std::string&) override {}
    std::string ScriptAddress(const std::string& name) const override { return "script://" + name; }
    std::string VoiceAddress(const std::string& name, const std::string&) const override {
        return "voice://" + name;
    }
    // The callback runs before Load returns, and the same holds for the other loads here. A caller
    // must have its own state ready before it calls.
    void Load(const std::string&, const std::string&, Done done) override { done(true); }
    void LoadFromCacheOrDownload(const std::string&, const std::string&, Done done) override { done(true); }
    void LoadRecordedVersion(const std::string&, const std::string&, Done done) override { done(true); }
    void CheckForUpdate() override {}
    bool IsUpdateChecking() const override { return false; }
    std::optional<std::string> TextAsset(const std::string&, const std::string& asset) const override {
        if (asset == "ScriptData") {
            // The interface makes this method const, but the count has to change. The cast is
            // allowed because the fixture creates the object as non-const.
            ++const_cast<MemorySource*>(this)->loads;
        }
        auto it = assets.find(asset);
        // A missing asset is reported as no value, not as an empty text, so the two stay distinct
        // for the loader.
        return it == assets.end() ? std::nullopt : std::optional(it->second);
    }
    void VoiceBundleOffer(const std::string&, const std::string&,
                          std::function<void(std::int64_t, bool)> done) override {
        done(offeredSize, true);
    }
    void DownloadVoiceBundle(const std::string& name, const std::string&, Done done) override {
        // Counts attempts, so a failed download is included.
        ++downloads;
        if (downloadSucceeds) {
            cached.insert(name);
        }
        // Called after the cache was updated, so a caller that asks IsCached from the callback
        // gets the new answer.
        done(downloadSucceeds);
    }
};

// Line lists by bundle; every phrase is a recorded second of silence, so lines take real time.
class MemoryBundles final : public voice::BundleAccess {
public:
    // No clips are served by name; the phrases built by Line() carry their own.
    device::ClipHandle GetClip(std::string_view, std::string_view) override { return nullptr; }
    // A bundle counts as loaded as soon as it has an entry, so a test can add one in the middle of
    // a run.
    bool IsBundleLoaded(std::string_view bundle) override { return lists.contains(std::string(bundle)); }
    std::vector<std::string> LoadedBundles() override {
        std::vector<std::string> names;
        for (const auto& [name, list] : lists) {
            names.push_back(name);
        }
        return names;
    }
    std::vector<std::shared_ptr<voice::KakinFlag>> LineLists(std::string_view bundle) override {
        // find() instead of the index operator, which would insert an empty entry and make an
        // unknown bundle look loaded.
        auto it = lists.find(std::string(bundle));
        return it == lists.end() ? std::vector<std::shared_ptr<voice::KakinFlag>>{} : it->second;
    }
    std::map<std::string, std::vector<std::shared_ptr<voice::KakinFlag>>> lists;
};

inline device::ClipHandle Silence(double seconds) {
    auto clip = std::make_shared<device::AudioClip>();
    clip->name = "silence";
    clip->rate = 1000;
    clip->channels = 1;
    // A rate of 1000 keeps clips small: one second is 1000 zero samples. The length is what
    // matters, since a line lasts as long as its clip plays.
    clip->samples.assign(static_cast<std::size_t>(seconds * clip->rate), 0.0f);
    return clip;
}

// A line of one recorded phrase, or of a command phrase when `tag` is the command tag.
inline voice::SpeakPartPtr Line(const std::string& id, const std::string& situation, const std::string& text,
                                const std::string& tag = "") {
    auto line = std::make_shared<voice::SpeakPart>();
    line->id = id;
    line->inAppID = "c001_free";
    line->characterID = "c001";
    line->text = text;
    line->localizeText = text;
    // Without a situation no intent can select the line. It is then reached only as the
    // continuation of another line, like c_timer, or by playing it directly.
    if (!situation.empty()) {
        line->SetUseDescription(situation);
    }
    auto phrase = std::make_shared<voice::Phrase>();
    phrase->type = voice::PhraseType::Voice;
    phrase->tag = tag;
    phrase->text = text;
    phrase->localizetext = text;
    phrase->clip = Silence(1.0);
    // The back link is made from the plain pointer. A second shared_ptr here would form a cycle
    // with phrazeList, and neither object would be freed.
    phrase->speakPart = Ref<voice::SpeakPart>(line.get());
    line->phrazeList.push_back(phrase);
    return line;
}

// A test sets up source, bundles and device, calls Start() once, and then works through the
// helpers. The helpers use ASSERT macros, which on failure leave only the helper: the test body
// carries on, so the first failure reported is the one to look at. The driver must go before the
// members it works with, both in the destructor and in the order of declaration.
class TalkTest : public ::testing::Test {
protected:
    using State = SpeechRecognizer::SpeechRecognizerState;

    TalkTest()
        : folder(std::filesystem::temp_directory_path() /
                 ("lark-talk-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        // The folder name joins the process number and the test name, so tests running in parallel
        // do not share saved data.
        std::filesystem::create_directories(folder / "data");
        device.system.dataFolder = (folder / "data").string();
        device.system.cacheFolder = (folder / "cache").string();
        // Collection is switched on here because some tests read the recorded events.
        device.analytics.collection = true;
        auto list = std::make_shared<voice::KakinFlag>();
        const auto timerCommand = Line("c_timer", "", "[Timer:timer]", talk::VoiceInterface::VOICE_INTERFACE);
        auto timerLine = Line("t_timer1", "28_タイマー", "タイマーね、まかせて！");
        // The spoken line and the command are separate lines joined by this link; the command
        // follows when the speech has ended.
        timerLine->SetContinueSpeakPart(timerCommand);
        // The situations starting with 98 and 99 belong to no entry in kIntents. They are the
        // lines for unmatched speech and for a matched utterance with a filtered word.
        list->speakParts = {Line("ohayo1", "01_おはよう挨拶", "おはよう！ほら、起きた起きた！"),
                            Line("suki1", "07_好き", "えへへ、ありがと！"), timerLine,
                            Line("fb1", "98_Fallback Intent", "え？もう一回言ってくれる？"),
                            Line("ng1", "99_NG word Intent", "そんなことばを使っちゃダメでしょ！")};
        bundles.lists[kFunctionScript] = {list};
    }
    ~TalkTest() override {
        // Empty when a test ended before Start() created it.
        if (app) {
            // The running program is ended while the device, the bundles and the folder still
            // exist; the folder is deleted only after the driver is gone.
            app->End();
        }
        app.reset();
        std::error_code error;
        // The overload with an error code reports a failure without throwing, and an exception
        // leaving a destructor would end the whole test run.
        std::filesystem::remove_all(folder, error);
    }

    // Static, so it can serve as a scene builder without a fixture object. The bubble and the talk
    // controls share one canvas.
    static void Home(Scene& scene) {
        scene.CreateObject("Voice").AddComponent<voice::VoiceSpeak>();
        scene.CreateObject("Model").AddComponent<ReveilleLive2DAnimation>();
        scene.CreateObject("Information").AddComponent<voice::TTSInformation>();
        SceneObject& canvas = ui::Screen("Canvas").Build(nullptr);
        BuildSpeechBubble(canvas, {0, -260});
        talk::BuildTalkEngine(canvas);
    }

    void Start(bool serverAnswers = true, bool withTalkData = true) {
        app = std::make_unique<lark::testing::Driver>(
            device, std::map<std::string, SceneBuilder>{
                        {"Blank", [](Scene&) {}}, {"HomeScene", Home}, {"Timer", [](Scene&) {}}});
        // The home scene must not come first: its components would wake before the bundles, the
        // content source and the screens below are in place.
        app->Start("Blank");
        content::Settings().serverRoot = kServer;
        if (serverAnswers) {
            // Skipped for tests without a connection; the address then has no answer and the
            // reachability check fails.
            device.web.Serve(content::S3::DUMMY(), {200, "ok", {}});
        }
        voice::SetBundles(&bundles);
        TalkManager2::SetContentSource(source);
        foundation::AppInterface::SetScreens({});
        foundation::SaveData::UserSettings::SetFirebase_GDPRCheck(false);
        talk::Install();
        foundation::AppInterface::Screens screens;
        screens.hasHomeMenu = [] { return true; };
        screens.openFromMenu = [this](foundation::AppTag tag) {
            opened.push_back(tag);
            // Other tags are only recorded and the home scene stays, so tests can go on checking
            // its controls after a command.
            if (tag == foundation::AppTag::Timer) {
                app->Engine().LoadScene("Timer");
            }
        };
        foundation::AppInterface::InstallScreens(screens);
        app->Engine().LoadScene("HomeScene");
        // Lets the scene change take effect before Talk() is used, which needs an existing talk
        // manager.
        app->Frames(3);
        ASSERT_TRUE(app->RunUntil(
            [&] { return Talk().isTalkButtonAvailable && (Talk().dfc() || !withTalkData); }, 5));
    }

    // Looked up again on every call, so no pointer outlives a scene change. It must not be called
    // once the home scene has been left, as the result is dereferenced unchecked.
    TalkManager2& Talk() { return *TalkManager2::Find(); }
    SpeechRecognizer& Bridge() { return *Talk().GetSpeechRecognizer(); }
    State RecognizerState() { return Talk().GetSpeechRecognizerState(); }
    SpeechRecognizerRaycastBlocker& Blocker() { return *SpeechRecognizerRaycastBlocker::Instance(); }
    bool Shown(const char* name) {
        SceneObject* object = app->Find(name);
        // An object that does not exist and one hidden by itself or by a parent both count as not
        // shown.
        return object != nullptr && object->ActiveInHierarchy();
    }
    std::string Heard() { return Talk().userSpeechText->text; }
    std::string Bubble() { return Home_SerifuBox::Instance()->text(); }
    bool GloballyBlocked() { return foundation::RaycastBlocker::Instance().IsRaycastBlock(); }

    // Presses the microphone and runs until the recogniser listens.
    void PressAndListen() {
        app->Tap("MicButton");
        ASSERT_TRUE(app->RunUntil([&] { return RecognizerState() == State::Listening; }, 10));
    }
    // Says the candidates, then runs until the reply's line has begun.
    void Say(const std::vector<std::string>& candidates, const std::vector<std::string>& partials = {}) {
        // Without partials the first candidate doubles as the partial text, so candidates must not
        // be empty then.
        device.recogniser.Hear(partials.empty() ? std::vector<std::string>{candidates.front()} : partials,
                               candidates);
        // Any text ends the wait, including that of an earlier reply. A test with several
        // exchanges has to let the bubble clear first or compare the text itself.
        ASSERT_TRUE(app->RunUntil([&] { return !Bubble().empty(); }, 15));
    }
    // Runs until the exchange is over and the home screen usable.
    void UntilSettled() {
        ASSERT_TRUE(app->RunUntil(
            [&] {
                // Each part can end at a different time: the reply routine, the block on the home
                // controls, the return of the button and the sound. Waiting for one alone could
                // let the next press come too early.
                return !Talk().ReplyRoutineRunning() && !Blocker().isBlockingRaycast &&
                       Talk().isTalkButtonAvailable && !Speaking();
            },
            20))
            << Talk().ReplyRoutineRunning() << Blocker().isBlockingRaycast << Talk().isTalkButtonAvailable
            << Speaking() << Recent();
    }
    bool Speaking() {
        voice::VoiceSpeak* speaker = voice::VoiceSpeak::Instance();
        // Without a speaker, as after leaving the home scene, nothing counts as speaking.
        return speaker != nullptr && device.audio.IsPlaying(speaker->Speaker());
    }
    std::string Recent() {
        std::string lines;
        const auto& all = app->LogLines();
        // Starts at the last 40 lines: with 100 lines at 60, with 30 at 0. The comparison comes
        // first because the size is unsigned and 30 - 40 would wrap to a huge index.
        for (std::size_t k = all.size() > 40 ? all.size() - 40 : 0; k < all.size(); ++k) {
            lines += all[k] + "\n";
        }
        return lines;
    }

    std::filesystem::path folder;
    lark::testing::FakeDevice device;
    MemoryBundles bundles;
    std::shared_ptr<MemorySource> source = std::make_shared<MemorySource>();
    std::vector<foundation::AppTag> opened;
    // Declared last and therefore destroyed first, since the driver refers to the device and the
    // scene hooks write to opened.
    std::unique_ptr<lark::testing::Driver> app;
};

}  // namespace lark::stage::testing
