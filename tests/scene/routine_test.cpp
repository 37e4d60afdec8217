/*
 * Covers work that lasts longer than one call: routines that wait over several frames, callbacks
 * bound to components, and tasks on worker threads that need the main thread. Small components
 * record what they reach, and the tests move time forward frame by frame and compare. The common
 * thread is ownership: routines end with their component, callbacks notice a destroyed owner, and
 * workers are released when the engine quits. The last tests cover observed values, templates and
 * seeded random numbers.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "support/driver.h"

namespace lark {
namespace {

using testing::Driver;
using testing::FakeDevice;

// Its routines write down each point they reach, so a test can tell from steps which wait a
// routine is in.
class Waiter : public Component {
public:
    std::vector<std::string> steps;
    bool gate = false;

    // Passes through a frame, a time span, a condition and a nested routine in turn. Starting it
    // with the gate open would make the third wait pass unseen.
    Routine Timed() {
        steps.push_back("begin");
        co_await NextFrame();
        steps.push_back("next frame");
        co_await Seconds(0.5);
        steps.push_back("half a second");
        co_await Until([this] { return gate; });
        steps.push_back("gate");
        co_await Inner(2);
        steps.push_back("after inner");
    }
    // Waits the given number of frames. The awaiting routine goes on only after "inner done" is
    // written.
    Routine Inner(int frames) {
        for (int k = 0; k < frames; ++k) {
            co_await NextFrame();
        }
        steps.push_back("inner done");
    }
    Routine Failing() {
        // Waits first, so that the error arises in a later frame and not inside StartRoutine.
        co_await NextFrame();
        throw std::runtime_error("routine broke");
    }
    Routine Catching() {
        try {
            // The exception from the nested routine comes out of this co_await, where an ordinary
            // catch can take it.
            co_await Failing();
        } catch (const std::exception& error) {
            steps.push_back(std::string("caught ") + error.what());
        }
    }
    // Touches this component after every wait: only safe because the routine ends with it.
    Routine TouchesItself() {
        while (true) {
            co_await NextFrame();
            steps.push_back("tick");
        }
    }
};

std::map<std::string, SceneBuilder> OneWaiter() {
    return {{"S", [](Scene& scene) { scene.CreateObject("W").AddComponent<Waiter>(); }}};
}

TEST(Routine, RunsToItsFirstWaitAtOnceThenWaitsAsAsked) {
    FakeDevice device;
    Driver app(device, OneWaiter());
    app.Start("S");
    auto* w = app.Engine().FindObjectOfType<Waiter>();
    w->StartRoutine(w->Timed());
    // No frame has run since StartRoutine, so the part before the first wait ran inside that call.
    EXPECT_EQ(w->steps, (std::vector<std::string>{"begin"}));
    app.Frame();
    EXPECT_EQ(w->steps.back(), "next frame");
    // 0.4 s is short of the half second. The 0.2 s that follow bring it to 0.6 and past it.
    app.RunFor(0.4);
    EXPECT_EQ(w->steps.back(), "next frame");
    app.RunFor(0.2);
    EXPECT_EQ(w->steps.back(), "half a second");
    // With the gate shut the routine stays where it is, however many frames go by.
    app.Frames(3);
    EXPECT_EQ(w->steps.back(), "half a second");
    w->gate = true;
    app.Frame();
    EXPECT_EQ(w->steps.back(), "gate");
    // Two frames for Inner and one to spare.
    app.Frames(3);
    EXPECT_EQ(w->steps, (std::vector<std::string>{"begin", "next frame", "half a second", "gate",
                                                  "inner done", "after inner"}));
}

TEST(Routine, ScaledSecondsFollowTheTimeScale) {
    FakeDevice device;
    Driver app(device, OneWaiter());
    app.Start("S");
    auto* w = app.Engine().FindObjectOfType<Waiter>();
    // At half speed, 0.5 scaled seconds take a real second. After 0.6 s only 0.3 have counted, and
    // after 1.1 s it is 0.55.
    app.Engine().SetTimeScale(0.5);
    w->StartRoutine(w->Timed());
    app.Frame();
    app.RunFor(0.6);
    EXPECT_EQ(w->steps.back(), "next frame");
    app.RunFor(0.5);
    EXPECT_EQ(w->steps.back(), "half a second");
}

TEST(Routine, ANestedErrorReachesTheAwaitingRoutine) {
    FakeDevice device;
    Driver app(device, OneWaiter());
    app.Start("S");
    auto* w = app.Engine().FindObjectOfType<Waiter>();
    w->StartRoutine(w->Catching());
    // No errors are expected here: one that the awaiting routine catches does not count as
    // uncaught.
    app.Frames(2);
    EXPECT_EQ(w->steps, (std::vector<std::string>{"caught routine broke"}));
}

TEST(Routine, AnUncaughtErrorEndsOnlyThatRoutine) {
    FakeDevice device;
    Driver app(device, OneWaiter());
    app.Start("S");
    app.ExpectErrors(1);
    auto* w = app.Engine().FindObjectOfType<Waiter>();
    const RoutineId failing = w->StartRoutine(w->Failing());
    w->StartRoutine(w->TouchesItself());
    app.Frames(3);
    EXPECT_FALSE(w->IsRoutineRunning(failing));
    // One tick a frame, including the frame in which the other routine of the same component
    // failed.
    EXPECT_EQ(std::count(w->steps.begin(), w->steps.end(), "tick"), 3);
}

TEST(Routine, EndsWithItsOwnerAndTouchesNoFreedMemory) {
    FakeDevice device;
    Driver app(device, OneWaiter());
    app.Start("S");
    auto* w = app.Engine().FindObjectOfType<Waiter>();
    w->StartRoutine(w->TouchesItself());
    app.Frame();
    // From the end of the next frame w points to nothing, which is why the last check asks the
    // engine instead.
    app.Engine().Destroy(w->Object());
    app.Frames(3);  // under ASan a step after the owner's end would be a use after free
    EXPECT_EQ(app.Engine().FindObjectOfType<Waiter>(), nullptr);
}

TEST(Routine, StopsWhenItsObjectIsDeactivated) {
    FakeDevice device;
    Driver app(device, OneWaiter());
    app.Start("S");
    auto* w = app.Engine().FindObjectOfType<Waiter>();
    const RoutineId id = w->StartRoutine(w->TouchesItself());
    w->Object().SetActive(false);
    // Checked without running a frame: deactivation stops the routine at once.
    EXPECT_FALSE(w->IsRoutineRunning(id));
}

class Clicker : public Component {
public:
    int clicks = 0;
    void OnClick() { ++clicks; }
};

TEST(Callback, ABoundMethodOfADestroyedOwnerThrowsInsteadOfTouchingIt) {
    FakeDevice device;
    Driver app(device, {{"S", [](Scene& scene) { scene.CreateObject("C").AddComponent<Clicker>(); }}});
    app.Start("S");
    auto* clicker = app.Engine().FindObjectOfType<Clicker>();
    const Callback<> click = LARK_METHOD(clicker, Clicker, OnClick);
    // The key is made of the full type name and the method, and holds nothing about the particular
    // object.
    EXPECT_EQ(click.Key(), "lark::(anonymous namespace)::Clicker.OnClick");
    click();
    EXPECT_EQ(clicker->clicks, 1);
    app.Engine().Destroy(clicker->Object());
    app.Frame();
    // Alive lets a caller ask first. Calling without asking throws and doesn't reach the freed
    // owner.
    EXPECT_FALSE(click.Alive());
    EXPECT_THROW(click(), MissingReference);
}

TEST(Callback, TheSameMethodOnTwoOwnersHasOneIdentityAndInlineOnesTheirPlace) {
    // Built outside an engine, which is enough because only identities are compared and nothing is
    // called.
    Clicker a;
    Clicker b;
    EXPECT_EQ(LARK_METHOD(&a, Clicker, OnClick).Id(), LARK_METHOD(&b, Clicker, OnClick).Id());
    // Two empty functions that differ only in where they stand in the source, which is what tells
    // their keys apart.
    auto here = Inline([] {});
    auto there = Inline([] {});
    EXPECT_NE(here.Key(), there.Key());
}

TEST(Callback, AReplacedOwnerIsReachedThroughItsType) {
    FakeDevice device;
    Driver app(device, {{"S", [](Scene& scene) { scene.CreateObject("C").AddComponent<Clicker>(); }}});
    app.Start("S");
    auto* stale = app.Engine().FindObjectOfType<Clicker>();
    const Callback<> click = LARK_METHOD(stale, Clicker, OnClick);
    // Loading the same scene again destroys the old Clicker and creates a new one of the same
    // type.
    app.Engine().LoadScene("S");
    app.Frame();
    EXPECT_FALSE(click.Alive());
    // The identity names only type and method, so the engine can find the live component and call
    // it there, as the count below shows.
    EXPECT_TRUE(app.Engine().InvokeOnLiveComponent(click.Id()));
    EXPECT_EQ(app.Engine().FindObjectOfType<Clicker>()->clicks, 1);
}

class Worker : public Component {
public:
    // Both flags are atomic because the worker and the main thread use them at the same time.
    std::atomic<bool> answered{false};
    std::atomic<bool> gaveUp{false};
    Task<int> result;

    // A worker that hands work to the main thread and waits for it in 33 ms steps.
    void AskMainThread() {
        // Fetched on the main thread and handed over as a pointer, so the worker does not go
        // through the component to find it.
        Runtime* runtime = &OwnerRuntime();
        result = runtime->Workers().Run([this, runtime] {
            runtime->PostToMain([this] { answered = true; });
            while (!answered) {
                // False means that the engine is quitting. Without this way out the worker would
                // wait forever for an answer that is no longer run, so it returns -1.
                if (!worker::SleepFor(std::chrono::milliseconds(33))) {
                    gaveUp = true;
                    return -1;
                }
            }
            return 7;
        });
    }
    // Writes through the pointer when the task is done, so the target has to outlive the routine.
    Routine AwaitResult(int* out) { *out = co_await result; }
};

TEST(Workers, AWorkerWaitingForTheMainThreadIsAnsweredInAFrame) {
    FakeDevice device;
    Driver app(device, {{"S", [](Scene& scene) { scene.CreateObject("W").AddComponent<Worker>(); }}});
    app.Start("S");
    auto* w = app.Engine().FindObjectOfType<Worker>();
    w->AskMainThread();
    int out = 0;
    w->StartRoutine(w->AwaitResult(&out));
    // One frame runs the posted answer, the worker notices it after its current sleep, and a later
    // frame brings the result back to the routine.
    app.Frames(4);
    EXPECT_EQ(out, 7);
}

TEST(Workers, QuitWhileAWorkerWaitsForTheMainThreadEndsCleanly) {
    FakeDevice device;
    Driver app(device, {{"S", [](Scene& scene) { scene.CreateObject("W").AddComponent<Worker>(); }}});
    app.Start("S");
    auto* w = app.Engine().FindObjectOfType<Worker>();
    w->AskMainThread();
    app.Engine().Quit();  // the posted answer never runs
    app.Frame();
    EXPECT_TRUE(app.Engine().HasQuit());
    // Read without waiting, so the frame that quits must also have let the worker finish.
    EXPECT_TRUE(w->gaveUp);
    EXPECT_EQ(w->result.Result(), -1);
}

TEST(Workers, QueuedWorkIsCancelledAtQuit) {
    FakeDevice device;
    Driver app(device, {{"S", [](Scene&) {}}});
    app.Start("S");
    app.Engine().Quit();
    app.Frame();
    Task<int> late = app.Engine().Workers().Run([] { return 1; });
    // The task comes back already done and its function is not run. The cancellation shows only
    // when the result is asked for.
    ASSERT_TRUE(late.IsDone());
    EXPECT_THROW(late.Result(), TaskCancelled);
}

}  // namespace
}  // namespace lark

#include "platform/scene/observe.h"

namespace lark {
namespace {

TEST(Observe, ReportsEachChangeOnceInTheNextFrame) {
    FakeDevice device;
    Driver app(device, {{"S", [](Scene& scene) { scene.CreateObject("C").AddComponent<Clicker>(); }}});
    app.Start("S");
    auto* clicker = app.Engine().FindObjectOfType<Clicker>();
    std::vector<int> seen;
    // Compares the value once a frame, so what happens between two frames is seen only as its
    // final state.
    ObserveValue<int>(
        *clicker, [clicker] { return clicker->clicks; }, [&](const int& n) { seen.push_back(n); });
    // The starting value of 0 is not reported.
    app.Frame();
    clicker->clicks = 2;
    clicker->clicks = 3;
    // 2 is overwritten before a frame sees it, so only 3 is reported, and the second frame adds
    // nothing.
    app.Frames(2);
    clicker->clicks = 4;
    app.Frame();
    EXPECT_EQ(seen, (std::vector<int>{3, 4}));
}

TEST(Templates, AreBuiltWholeBeforeTheirComponentsAreCreated) {
    FakeDevice device;
    Driver app(device, {{"S", [](Scene&) {}}});
    app.Start("S");
    struct Probe : Component {
        bool sawSibling = false;
        void OnCreate() override { sawSibling = Object().Parent()->Find("Later") != nullptr; }
    };
    const Template row{"Row", [](SceneObject& root) {
                           // Added before its sibling on purpose: the probe finds "Later" only if
                           // OnCreate waits until the whole template is built.
                           root.AddChild("First").AddComponent<Probe>();
                           root.AddChild("Later");
                       }};
    Ref<SceneObject> first = app.Engine().Instantiate(row);
    // Each call builds a new object from the template, so the two references differ.
    Ref<SceneObject> second = app.Engine().Instantiate(row);
    EXPECT_TRUE(first->Find("First")->GetComponent<Probe>()->sawSibling);
    EXPECT_NE(first, second);
}

TEST(RandomSource, TheSameSeedGivesTheSameRun) {
    // Each call makes its own device and engine, so nothing but the seed can link two runs.
    auto draws = [](std::uint32_t seed) {
        FakeDevice device;
        Driver app(device, {{"S", [](Scene&) {}}}, seed);
        app.Start("S");
        std::vector<int> values;
        for (int k = 0; k < 5; ++k) {
            values.push_back(app.Engine().Random().Range(0, 1000));
        }
        return values;
    };
    EXPECT_EQ(draws(7), draws(7));
    // The seeds are fixed, so this comparison comes out the same in each run and does not depend
    // on luck.
    EXPECT_NE(draws(7), draws(8));
}

}  // namespace
}  // namespace lark
