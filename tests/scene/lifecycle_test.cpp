/*
 * Pins down when the engine calls a component's hooks and when its requests take effect. Recorder
 * components write their hooks into one shared journal, and most tests compare that journal with
 * an exact list, so an extra call fails as surely as a missing one. Scene loads, destruction and
 * quitting are requested at once but carried out at the end of a frame, while activation works
 * immediately. The remaining tests cover objects and values that outlast a scene or a run, and
 * messages that arrive from other threads.
 */
#include <gtest/gtest.h>

#include "platform/core/per_run.h"
#include "support/driver.h"

namespace lark {
namespace {

using testing::Driver;
using testing::FakeDevice;

// Shared by the whole file, because scene builders create the components without a link to the
// test. The fixture has to empty it before each test.
std::vector<std::string> journal;

// Writes every hook it gets into the journal, with the object's name.
class Recorder : public Component {
public:
    bool throwInUpdate = false;

protected:
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnUpdate() override {
        if (throwInUpdate) {
            // Thrown before the note, so a failed update leaves no entry in the journal.
            throw std::runtime_error("broken screen");
        }
        Note("update");
    }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    void OnPause(bool paused) override { Note(paused ? "pause" : "resume"); }
    void OnQuit() override { Note("quit"); }

private:
    void Note(const std::string& hook) { journal.push_back(Object().Name() + "." + hook); }
};

// Finds its partner while being created: the whole scene exists before any OnCreate runs.
class Seeker : public Component {
protected:
    void OnCreate() override {
        const bool found = OwnerRuntime().FindObject("Later") != nullptr;
        journal.push_back(found ? "found later" : "later missing");
    }
};

std::map<std::string, SceneBuilder> Scenes() {
    return {
        {"First", [](Scene& scene) { scene.CreateObject("A").AddComponent<Recorder>(); }},
        {"Second",
         [](Scene& scene) {
             // The Seeker's object is made first on purpose: if OnCreate ran as soon as a
             // component was added, "Later" would not exist yet.
             scene.CreateObject("Early").AddComponent<Seeker>();
             scene.CreateObject("Later").AddComponent<Recorder>();
         }},
    };
}

class Lifecycle : public ::testing::Test {
protected:
    // Entries from the test before would otherwise lead the list.
    void SetUp() override { journal.clear(); }
    FakeDevice device;
};

TEST_F(Lifecycle, HooksRunInOrderAcrossASceneLoad) {
    Driver app(device, Scenes());
    app.Start("First");
    // Subscribed after the start, so the load of "First" itself is not reported.
    app.Engine().sceneUnloaded.Subscribe([](Scene& s) { journal.push_back("unloaded " + s.Name()); });
    app.Engine().sceneLoaded.Subscribe([](Scene& s) { journal.push_back("loaded " + s.Name()); });
    // Starting already runs one frame, hence the update.
    EXPECT_EQ(journal, (std::vector<std::string>{"A.create", "A.enable", "A.start", "A.update"}));

    journal.clear();
    app.Engine().LoadScene("Second");
    EXPECT_TRUE(journal.empty()) << "a load takes effect at the end of the frame";
    app.Frame();
    app.Frame();
    // The first frame updates A once more, ends its scene and creates the new one. OnStart and
    // OnUpdate of the new objects wait for the second frame. "Early" has no Recorder and appears
    // only through its Seeker.
    EXPECT_EQ(journal, (std::vector<std::string>{"A.update", "A.disable", "A.destroy", "unloaded First",
                                                 "found later", "Later.create", "Later.enable",
                                                 "loaded Second", "Later.start", "Later.update"}));
}

TEST_F(Lifecycle, AThrowingHookStopsNoOther) {
    Driver app(device, {{"S", [](Scene& scene) {
                             scene.CreateObject("Broken").AddComponent<Recorder>().throwInUpdate = true;
                             scene.CreateObject("Fine").AddComponent<Recorder>();
                         }}});
    // One error for the frame run by Start and one for the frame after it: a component that throws
    // is called again in the next frame. "Fine" is updated in both.
    app.ExpectErrors(2);
    app.Start("S");
    app.Frame();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Fine.update"), 2);
    EXPECT_TRUE(app.Logged("broken screen"));
}

TEST_F(Lifecycle, DeactivationDisablesTheSubtreeAndDestroyWaitsForTheFrameEnd) {
    Driver app(device, {{"S", [](Scene& scene) {
                             auto& parent = scene.CreateObject("P");
                             parent.AddChild("C").AddComponent<Recorder>();
                         }}});
    app.Start("S");
    SceneObject* parent = app.Find("P");
    SceneObject* child = app.Find("P/C");
    journal.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    parent->SetActive(true);
    // No frame has run since the journal was cleared, so both hooks came from within SetActive.
    // Only the child has a Recorder, which shows that the change reaches down the tree.
    EXPECT_EQ(journal, (std::vector<std::string>{"C.disable", "C.enable"}));

    Ref<SceneObject> ref(child);
    // Destroys the parent although the reference is to the child: the whole subtree goes with it.
    app.Engine().Destroy(*parent);
    EXPECT_TRUE(ref) << "destroyed at the end of the frame, not at once";
    app.Frame();
    EXPECT_FALSE(ref);
    // Using a reference to an ended object throws instead of reading freed memory.
    EXPECT_THROW((void)ref->Name(), MissingReference);
}

// Tidies its neighbours away as it ends, as screens do in OnDestroy.
class Tidier : public Component {
protected:
    void OnDestroy() override {
        if (SceneObject* other = Object().OwnerScene()->Find("Other")) {
            // Asks for the component and then for its object, while the scene that holds both is
            // already ending.
            OwnerRuntime().Destroy(*other->GetComponent<Recorder>());
            OwnerRuntime().Destroy(*other);
        }
    }
};

TEST_F(Lifecycle, WhatAnEndingSceneAsksToDestroyEndsWithTheSceneAndNotAgainLater) {
    Driver app(device, {{"S",
                         [](Scene& scene) {
                             scene.CreateObject("Tidy").AddComponent<Tidier>();
                             scene.CreateObject("Other").AddComponent<Recorder>();
                         }},
                        {"T", [](Scene&) {}}});
    app.Start("S");
    journal.clear();
    app.Engine().LoadScene("T");
    // The first frame ends the scene. The other two would bring out a request that was left over
    // and carried out later, as a second "Other.destroy".
    app.Frames(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"Other.update", "Other.disable", "Other.destroy"}));
}

TEST_F(Lifecycle, PauseAndQuitReachEveryActiveComponent) {
    Driver app(device, Scenes());
    app.Start("First");
    journal.clear();
    app.Engine().SetPaused(true);
    app.Engine().SetPaused(false);
    app.Engine().Quit();
    app.Frame();
    EXPECT_TRUE(app.Engine().HasQuit());
    // Pausing and resuming without a frame in between still reports both. The quit waits for the
    // frame and comes after its update.
    EXPECT_EQ(journal, (std::vector<std::string>{"A.pause", "A.resume", "A.update", "A.quit"}));
}

TEST_F(Lifecycle, ObjectsKeptAcrossLoadsSurviveThem) {
    Driver app(device, Scenes());
    app.Start("First");
    SceneObject& keeper = app.Engine().CreateObject("Keeper");
    // Moves the object into the persistent scene, which a load does not unload.
    app.Engine().KeepAcrossLoads(keeper);
    Ref<SceneObject> kept(&keeper);
    app.Engine().LoadScene("Second");
    app.Frame();
    EXPECT_TRUE(kept);
    EXPECT_EQ(kept->OwnerScene()->Name(), Runtime::kPersistentSceneName);
    // A was an ordinary object of the first scene and went with it, which shows that the load
    // really happened.
    EXPECT_EQ(app.Find("A"), nullptr);
}

TEST_F(Lifecycle, AsynchronousLoadsReportProgressUntilDone) {
    Driver app(device, Scenes());
    app.Start("First");
    auto load = app.Engine().LoadSceneAsync("Second");
    std::vector<float> progress;
    while (!load->IsDone()) {
        app.Frame();
        progress.push_back(load->Progress());
    }
    // The load has to spread over at least three frames, and its progress may stand still but not
    // fall.
    EXPECT_GE(progress.size(), 3u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(app.Engine().ActiveScene().Name(), "Second");
}

TEST_F(Lifecycle, AnUnknownSceneIsAnErrorThatLeavesTheScreen) {
    Driver app(device, Scenes());
    app.Start("First");
    app.ExpectErrors(1);
    // The call itself does not throw. The error is logged and counted, and the current scene stays
    // active.
    app.Engine().LoadScene("Nowhere");
    app.Frame();
    EXPECT_EQ(app.Engine().ActiveScene().Name(), "First");
}

// These statics live as long as the process. PerRun is what takes them back to their initial
// values when a new run begins.
struct Menu {
    static inline PerRun<bool> menuActive{false};
    static inline PerRun<std::vector<int>> opened{};
};

TEST_F(Lifecycle, ARestartInOneProcessBeginsClean) {
    {
        // The inner block ends the first run completely before the second driver is made.
        Driver app(device, Scenes());
        app.Start("First");
        Menu::menuActive = true;
        Menu::opened->push_back(3);
    }
    Driver again(device, Scenes());
    again.Start("First");
    EXPECT_FALSE(Menu::menuActive);
    EXPECT_TRUE(Menu::opened->empty());
}

class Receiver : public Component {
public:
    std::vector<std::string> got;

protected:
    void OnCreate() override {
        ReceiveMessage("OnAlarmReceive", [this](const std::string& argument) { got.push_back(argument); });
    }
};

TEST_F(Lifecycle, NativeMessagesReachTheNamedObjectOnTheMainThread) {
    Driver app(device,
               {{"S", [](Scene& scene) { scene.CreateObject("AlarmReceiver").AddComponent<Receiver>(); }}});
    app.Start("S");
    std::thread([&] {
        device.messages.Post({"AlarmReceiver", "OnAlarmReceive", R"({"alarmID":2})"});
    }).join();
    // A message to an object that doesn't exist is logged and dropped, and the other message still
    // arrives.
    device.messages.Post({"Nobody", "OnAlarmReceive", "{}"});
    auto* receiver = app.Engine().FindObjectOfType<Receiver>();
    EXPECT_TRUE(receiver->got.empty());
    app.Frame();
    EXPECT_EQ(receiver->got, (std::vector<std::string>{R"({"alarmID":2})"}));
    EXPECT_TRUE(app.Logged("Nobody.OnAlarmReceive has no receiver"));
}

}  // namespace
}  // namespace lark
