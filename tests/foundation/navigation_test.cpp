/*
 * Tests the ways between screens: the stack of back key handlers, the loading window, the scene
 * history and the comparison of versions. The scenes are small copies of one builder, each with a
 * panel whose handlers write to the shared closed list. The back key serves the top handler and
 * then pauses, so tests run the clock between presses when they expect the next one to count.
 * Loads take several frames, so a test runs until the scene is there before it looks at the
 * result.
 */
#include <gtest/gtest.h>

#include "foundation/dialogs/error_message.h"
#include "foundation/navigation/back_button.h"
#include "foundation/navigation/scene_loader.h"
#include "foundation/navigation/stack_scene_manager.h"
#include "foundation/version/application_version.h"
#include "foundation_fixture.h"
#include "platform/ui/canvas.h"

namespace lark::foundation {
namespace {

using testing::FoundationTest;

std::vector<std::string> closed;

// The handlers record the name of the object they ran on, so a test sees that a call arrived and
// which method it was.
struct Panel : Component {
    void OnClickClose() { closed.push_back(Object().Name()); }
    void OnClickOther() { closed.push_back(Object().Name() + " other"); }
};

// The loader writes to these three parts, so they are linked while the window is built.
Template LoadingWindow() {
    return {"LoadingWindow", [](SceneObject& root) {
                auto& loader = root.AddComponent<SceneLoader>();
                loader.fillBar = Ref<ui::Image>(&root.AddChild("Bar").AddComponent<ui::Image>());
                loader.percentage = Ref<ui::Text>(&root.AddChild("Percent").AddComponent<ui::Text>());
                loader.estimateTime = Ref<ui::Text>(&root.AddChild("Estimate").AddComponent<ui::Text>());
            }};
}

std::map<std::string, SceneBuilder> Screens() {
    std::map<std::string, SceneBuilder> scenes;
    for (const char* name : {"HomeScene", "Alarm", "Timer", "Closet"}) {
        scenes[name] = [](Scene& scene) {
            auto& persistent = scene.CreateObject("Persistent").AddComponent<PersistentInstantiator>();
            persistent.loadingTemplate = LoadingWindow();
            // The same window is listed a second time here, next to an empty entry. The
            // instantiator has to skip both, which the loader test checks by count.
            persistent.otherPersistentTemplates = {LoadingWindow(), std::nullopt};
            scene.CreateObject("Panel").AddComponent<Panel>();
        };
    }
    return scenes;
}

class Navigation : public FoundationTest {
protected:
    void SetUp() override {
        closed.clear();
        StartApp(Screens());
        app->Engine().LoadScene("HomeScene");
        app->Frame();
    }
    // Looks the panel up on each call, because a load replaces it; a reference kept from before
    // the load would be dead.
    Panel& ThePanel() { return *app->Engine().FindObjectOfType<Panel>(); }
    void Back() { app->Back(); }
};

TEST_F(Navigation, TheBackKeyRunsTheTopHandlerWithAPauseBetweenPresses) {
    BackButton& stack = BackButton::Instance();
    Panel& panel = ThePanel();
    stack.Push(LARK_METHOD(&panel, Panel, OnClickClose));
    stack.Push(LARK_METHOD(&panel, Panel, OnClickClose));
    EXPECT_EQ(stack.Count(), 1u) << "the handler on top replaces itself";
    stack.Push(LARK_METHOD(&panel, Panel, OnClickOther));
    // The same handler may be stacked twice as long as another lies between them: Close, Other,
    // Close makes three entries.
    stack.Push(LARK_METHOD(&panel, Panel, OnClickClose));
    EXPECT_EQ(stack.Count(), 3u);
    // A handler is taken off when it is on top. Here Close is, so asking for Other changes
    // nothing.
    stack.PoppinParty(LARK_METHOD(&panel, Panel, OnClickOther));
    EXPECT_EQ(stack.Count(), 3u) << "another handler is on top";

    Back();
    EXPECT_TRUE(closed.empty()) << "too soon after the stack was made";
    // The early press was ignored without using up the entry, so the same handler is still there
    // for this one.
    app->RunFor(0.4);
    Back();
    EXPECT_EQ(closed, std::vector<std::string>{"Panel"});
    app->RunFor(0.2);
    Back();
    EXPECT_EQ(closed.size(), 1u) << "0.2 s after a handled press";
    // The ignored press does not start the pause anew: 0.2 s before it and 0.2 s after it are
    // together enough.
    app->RunFor(0.2);
    Back();
    EXPECT_EQ(closed, (std::vector<std::string>{"Panel", "Panel other"}));

    stack.isBlockingBackButton = true;
    // A full second rules out the pause, so the flag alone keeps the last entry on the stack.
    app->RunFor(1);
    Back();
    EXPECT_EQ(stack.Count(), 1u);
    stack.isBlockingBackButton = false;
    bool downloading = true;
    // The condition is asked at the time of a press, so changing the local variable is enough to
    // lift the block. It refers to that variable and must be removed before the test returns.
    BackButton::AddBlockingCondition("download", [&] { return downloading; });
    Back();
    EXPECT_EQ(stack.Count(), 1u);
    downloading = false;
    // No time has run since the blocked presses, which shows that a blocked press starts no pause.
    Back();
    EXPECT_EQ(stack.Count(), 0u) << "served at once after the block ends";
    BackButton::RemoveBlockingCondition("download");
    app->RunFor(1);
    Back();  // an empty stack: nothing at all
}

TEST_F(Navigation, TheBackKeyUnwindsADialogOverAPanelOnePressAtATime) {
    BackButton& stack = BackButton::Instance();
    Panel& panel = ThePanel();
    SceneObject& object = app->Engine().CreateObject("Dialog");
    auto& dialog = object.AddComponent<ErrorMessage>();
    object.SetActive(false);
    // Lets the pause that follows the making of the stack run out, so that later refusals come
    // from the block.
    app->RunFor(0.5);

    stack.Push(LARK_METHOD(&panel, Panel, OnClickClose));
    // Open puts the dialog's own entry above the panel's, so the order of these two lines decides
    // what the key closes first.
    dialog.Open();
    ASSERT_TRUE(dialog.IsOpen());
    stack.isBlockingBackButton = true;
    Back();
    EXPECT_TRUE(dialog.IsOpen()) << "a blocked key closes nothing";
    stack.isBlockingBackButton = false;

    Back();
    EXPECT_FALSE(dialog.IsOpen()) << "the dialog on top goes first";
    EXPECT_TRUE(closed.empty());
    app->RunFor(0.4);
    Back();
    EXPECT_EQ(closed, std::vector<std::string>{"Panel"});
    EXPECT_EQ(stack.Count(), 0u);
}

TEST_F(Navigation, StackedDialogsCloseOnePerPressTopFirst) {
    for (int count : {2, 3}) {
        SCOPED_TRACE(count);
        BackButton& stack = BackButton::Instance();
        // The round before closes a lower dialog without taking its entry off the stack, so a new
        // round must start from an empty one.
        stack.ClearStack();
        std::vector<ErrorMessage*> dialogs;
        for (int i = 0; i < count; ++i) {
            SceneObject& object = app->Engine().CreateObject("Dialog" + std::to_string(i));
            dialogs.push_back(&object.AddComponent<ErrorMessage>());
            object.SetActive(false);
        }
        app->RunFor(0.5);
        for (ErrorMessage* dialog : dialogs) {
            dialog->Open();
        }
        dialogs.back()->Open();  // opened again while on top: still one entry
        EXPECT_EQ(stack.Count(), static_cast<std::size_t>(count));

        stack.isBlockingBackButton = true;
        Back();
        EXPECT_EQ(stack.Count(), static_cast<std::size_t>(count)) << "a blocked key closes nothing";
        stack.isBlockingBackButton = false;

        // top is the index of the dialog that this press closes. With three dialogs the first
        // press closes number 2, leaves 0 and 1 open and two entries on the stack.
        for (int top = count - 1; top >= 0; --top) {
            Back();
            for (int i = 0; i < count; ++i) {
                EXPECT_EQ(dialogs[i]->IsOpen(), i < top) << "dialog " << i << " after closing " << top;
            }
            EXPECT_EQ(stack.Count(), static_cast<std::size_t>(top));
            app->RunFor(0.4);
        }

        // Closed by its own button, a lower dialog leaves the one above it on the stack.
        dialogs[0]->Open();
        dialogs[1]->Open();
        // Dialog 0 lies under dialog 1, so closing it leaves both entries in place, and the next
        // press must still reach dialog 1.
        dialogs[0]->Close();
        EXPECT_EQ(stack.Count(), 2u);
        Back();
        EXPECT_FALSE(dialogs[1]->IsOpen());
        for (ErrorMessage* dialog : dialogs) {
            app->Engine().Destroy(dialog->Object());
        }
        // The destroyed dialogs are gone after a frame, before the next round makes objects with
        // the same names.
        app->Frame();
    }
}

TEST_F(Navigation, AHandlerWhoseObjectWasReplacedReachesTheLiveOne) {
    // The entry is bound to the home scene's panel, which the load destroys. The scene Alarm makes
    // another panel of the same class and name, and the press has to land on that one instead of
    // the dead object.
    BackButton::Instance().Push(LARK_METHOD(&ThePanel(), Panel, OnClickClose));
    app->Engine().LoadScene("Alarm");
    app->Frame();
    app->RunFor(0.5);
    Back();
    EXPECT_EQ(closed, std::vector<std::string>{"Panel"});
}

TEST_F(Navigation, TheLoaderShowsProgressBlocksTheKeyAndTellsItsListenersOnce) {
    ASSERT_NE(SceneLoader::instance(), nullptr);
    EXPECT_EQ(PersistentInstantiator::Instantiated().size(), 1u) << "one template, listed twice";
    EXPECT_FALSE(SceneLoader::instance()->Object().ActiveSelf());

    SceneLoader& loader = *SceneLoader::instance();
    int heard = 0;
    // A success adds 1 and a failure 100, so a final value of 1 means exactly one call, and a good
    // one.
    loader.ListenLoadEvent([&](bool ok) { heard += ok ? 1 : 100; });
    loader.LoadScene("Alarm");
    // Block and window are in force as soon as LoadScene returns, before any frame runs, so no
    // press can slip in between.
    EXPECT_TRUE(BackButton::Instance().isBlockingBackButton);
    EXPECT_TRUE(loader.Object().ActiveSelf());
    ASSERT_TRUE(app->RunUntil([&] { return heard > 0; }, 5));
    EXPECT_EQ(app->Engine().ActiveScene().Name(), "Alarm");
    EXPECT_FALSE(BackButton::Instance().isBlockingBackButton);
    EXPECT_FALSE(loader.Object().ActiveSelf());
    // The listener was dropped after the first load, so this second one must leave heard at 1.
    loader.LoadScene("Timer");
    app->RunUntilScene("Timer", 5);
    app->Frames(2);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(PersistentInstantiator::Instantiated().size(), 1u) << "later scenes make nothing";

    // The refusal comes within the call itself. If block or window were set first, no finished
    // load would ever lift them.
    loader.LoadScene("Nowhere");
    EXPECT_FALSE(BackButton::Instance().isBlockingBackButton) << "a scene that does not exist blocks nothing";
    EXPECT_FALSE(loader.Object().ActiveSelf());

    // With this memory value the loader changes scene without its window and without blocking the
    // key, and one frame is enough to arrive.
    device.system.memoryMb = 1536;
    loader.LoadScene("Closet");
    EXPECT_FALSE(BackButton::Instance().isBlockingBackButton);
    EXPECT_FALSE(loader.Object().ActiveSelf());
    app->Frame();
    EXPECT_EQ(app->Engine().ActiveScene().Name(), "Closet");
}

TEST_F(Navigation, PercentageAndTimeLeft) {
    SceneLoader& loader = *SceneLoader::instance();
    // No frame runs between the calls below, so the expected rate is taken as progress per frame
    // at the target rate.
    const double frame = 1.0 / app->Engine().TargetFrameRate();
    struct Case {
        float before, now;
        const char* percent;
        const char* left;
    };
    // (1 - p) / rate: 0.58 / (0.01 / frame) seconds left, and so on.
    const double slow = 0.58 / 75 * frame;     // 75 s left
    // A step this size leaves 0.58 to go at 0.58 / 30.7 per second. The text cuts the fraction to
    // 30 seconds, just as 75 seconds become 1 whole minute.
    const double quick = 0.58 / 30.7 * frame;  // 30.7 s left
    for (const Case& c : {Case{0.42f - float(slow), 0.42f, "42％", "（あと約　1 分）"},
                          Case{0.42f - float(quick), 0.42f, "42％", "（あと約　30 秒）"}}) {
        // The time left comes from the difference between two values in a row, so the first call
        // only sets the starting point and its own estimate is not checked.
        loader.SetPercentage(c.before);
        loader.SetPercentage(c.now);
        EXPECT_EQ(loader.percentage->text, c.percent);
        EXPECT_EQ(loader.estimateTime->text, c.left);
        EXPECT_FLOAT_EQ(loader.fillBar->fillAmount, c.now);
    }
    // Starting a load has to clear the estimate, as there is no pair of values yet to work out a
    // rate from.
    loader.LoadScene("Alarm");
    EXPECT_EQ(loader.estimateTime->text, "") << "no estimate left over from the last load";
    app->RunUntilScene("Alarm", 5);
}

TEST_F(Navigation, TheHistoryHasTheHomeScreenAsItsFloor) {
    using namespace StackSceneManager;
    // SceneChange only starts the load, so both helpers run until the scene is active before the
    // history is read.
    auto goTo = [&](const std::string& scene) {
        SceneChange(scene);
        app->RunUntilScene(scene, 5);
    };
    auto back = [&](const std::string& expected) {
        BackScene();
        app->RunUntilScene(expected, 5);
    };
    goTo("Alarm");
    // The history holds the screens left behind, not the one on show.
    EXPECT_EQ(Entries(), std::vector<std::string>{"HomeScene"});
    goTo("Timer");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"HomeScene", "Alarm"}));
    // Going home does not record Timer, so the two entries stay as they were.
    goTo("HomeScene");
    EXPECT_EQ(Entries().size(), 2u);
    // Leaving home puts a second HomeScene entry on top, which makes three.
    goTo("Closet");
    back("HomeScene");
    // The first step back did not use up the home entry, so this one leads to the same screen
    // again.
    back("HomeScene");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"HomeScene", "Alarm", "HomeScene"}))
        << "the home entry on top stays, so the Alarm entry is never reached";
    // An explicit pop does take the top entry, unlike a step back onto the home screen.
    EXPECT_EQ(SceneStackPop(), "HomeScene");
}

TEST(Version, TheStoreVersionIsComparedByNumbers) {
    struct Case {
        const char* store;
        const char* installed;
        bool newer;
    };
    // Parts are compared as numbers: 10 is above 9 in 1.10.0 against 1.9.3, though it sorts lower
    // as text, and 01 equals 1. A version with too few parts or a letter is never newer, a fourth
    // part does not make one newer, and blanks around a part are accepted.
    for (const Case& c :
         {Case{"1.10.0", "1.9.3", true}, Case{"1.2.3", "1.2.3", false}, Case{"01.2.3", "1.2.3", false},
          Case{"2.0", "1.9.9", false}, Case{"1.2.3.9", "1.2.3", false}, Case{"1.2.x", "1.2.3", false},
          Case{"1.2.4", "1.2.3", true}, Case{" 2 . 0 . 0 ", "1.9.9", true}}) {
        ApplicationVersion store;
        store.version_Android = c.store;
        EXPECT_EQ(ApplicationVersion::IsNewVersionAvailable(store, "Android", c.installed), c.newer)
            << c.store;
        // The iOS version was left unset, so the answer is no even where the Android one is newer.
        EXPECT_FALSE(ApplicationVersion::IsNewVersionAvailable(store, "iOS", c.installed))
            << "iOS reads its own";
    }
    std::vector<int> parts;
    // The middle part does not fit an int, which has to give false and not an exception.
    EXPECT_FALSE(ApplicationVersion::TryGetVersionABC("1.99999999999.0", parts));
    EXPECT_FALSE(ApplicationVersion::TryGetVersionABC(std::nullopt, parts));
    const ApplicationVersion invalid("1.2");
    // A text with two parts is not taken in halves: the three numbers together stay 0.
    EXPECT_EQ(invalid.a() + invalid.b() + invalid.c(), 0);
    const auto record = FromJsonText<ApplicationVersion>(
        R"({"version_iOS":"1.0.0","version_Android":"1.2.0","eventNo":1,"eventYes":2,"googlePlayURL":"u"})");
    EXPECT_EQ(record.eventNo, 1);
    EXPECT_EQ(record.googlePlayURL, "u");
}

}  // namespace
}  // namespace lark::foundation
