/*
 * Tests how EventManager names, orders and counts its listeners. Listeners write to the shared
 * calls list as they run, so an expected list states both who was called and in what order, while
 * refusals are read back from the log that Debug keeps. The fixture empties both before a test,
 * since they outlive it. Several tests change the listeners from inside a raise and check what is
 * left once it ends; the last one follows the process-wide count from its value at the start.
 */
#include <gtest/gtest.h>

#include "foundation/debug/debug.h"
#include "foundation/events/event_manager.h"

namespace lark::foundation {
namespace {

std::vector<std::string> calls;

// Listeners whose identity is their method, as components register them.
struct Listener : Trackable {
    std::string name;
    EventManager<int>* event = nullptr;
    explicit Listener(std::string n) : name(std::move(n)) {}
    void OnEvent(int value) { calls.push_back(name + ":" + std::to_string(value)); }
    // The event pointer is used unchecked, so a test must set it before the raise.
    void RemoveSelf(int) {
        calls.push_back(name + " removes itself");
        event->RemoveListener(LARK_METHOD(this, Listener, RemoveSelf));
    }
    void Throw(int) { throw std::runtime_error("listener broke"); }
};

// Compares whole lines, not parts of them, so a caller has to give the full logged text.
bool KeptContains(const std::string& text) {
    for (const auto& line : Debug::KeptLog()) {
        if (line == text) {
            return true;
        }
    }
    return false;
}

class Events : public ::testing::Test {
protected:
    void SetUp() override {
        calls.clear();
        Debug::ClearKeptLog();
    }
};

TEST_F(Events, ASameMethodIsOneListenerUnlessAUniqueIdTellsThemApart) {
    EventManager<int> event;
    Listener a("a"), b("b");
    event.AddListener(LARK_METHOD(&a, Listener, OnEvent));
    event.AddListener(LARK_METHOD(&b, Listener, OnEvent));
    // The key is built from the qualified class and method names, with nothing of the object in
    // it. Renaming Listener or moving it to another namespace therefore breaks these literals.
    const std::string key = "lark::foundation::(anonymous namespace)::Listener.OnEvent";
    EXPECT_TRUE(KeptContains("Already contain key. key : " + key));
    // b was refused above, so one raise gives one call, and it goes to a, the first to register.
    event.Invoke(1);
    EXPECT_EQ(calls, std::vector<std::string>{"a:1"});

    EventManager<int> keyed;
    keyed.AddListener(LARK_METHOD(&a, Listener, OnEvent), 512);
    keyed.AddListener(LARK_METHOD(&b, Listener, OnEvent), 513);
    // The id goes in front of the method key with a dot between them, which makes two keys out of
    // one method.
    EXPECT_EQ(keyed.Keys().front(), "512." + key);
    calls.clear();
    keyed.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:2", "b:2"}));

    // Removing needs the same method and id, not the same object.
    keyed.RemoveListener(LARK_METHOD(&b, Listener, OnEvent), 512);
    EXPECT_EQ(keyed.Keys(), std::vector<std::string>{"513." + key});
    // The line above has already taken 512 away, though it named b, so this second removal finds
    // nothing and logs the key it looked for.
    keyed.RemoveListener(LARK_METHOD(&a, Listener, OnEvent), 512);
    EXPECT_TRUE(KeptContains("Key not found!! key : 512." + key));
}

TEST_F(Events, ChangesDuringARaiseWaitUntilItIsOver) {
    EventManager<int> event;
    Listener self("self");
    self.event = &event;
    event.AddListener(LARK_METHOD(&self, Listener, RemoveSelf));
    Listener late("late");
    event.AddListener(Inline<int>([&](int) {
        calls.push_back("adder");
        event.AddListener(LARK_METHOD(&late, Listener, OnEvent));
    }));
    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"self removes itself", "adder"})) << "the added one waits";
    calls.clear();
    // The second raise runs the list as the first one left it: RemoveSelf has gone and late stands
    // in its place, ahead of the adder.
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"late:2", "adder"}))
        << "the removed one is gone; late took its place";
}

TEST_F(Events, AnAddThenRemoveInOneRaiseStaysAndARemoveThenAddIsGone) {
    EventManager<int> event;
    Listener x("x"), y("y");
    // Throw gives y a different key from OnEvent, so x and y do not collide. It stands ahead of
    // the lambda, which must still run after the throw.
    event.AddListener(LARK_METHOD(&y, Listener, Throw), 7);
    event.AddListener(Inline<int>([&](int) {
        // Requests are judged against the map as it stands during the raise. Removing x finds no
        // such key, so its waiting add survives; adding y again meets the old key and is refused,
        // so its waiting removal wins.
        event.AddListener(LARK_METHOD(&x, Listener, OnEvent));
        event.RemoveListener(LARK_METHOD(&x, Listener, OnEvent));  // not in the map yet
        event.RemoveListener(LARK_METHOD(&y, Listener, Throw), 7);
        event.AddListener(LARK_METHOD(&y, Listener, Throw), 7);  // still in the map
    }));
    event.Invoke(0);
    EXPECT_TRUE(event.Contains("lark::foundation::(anonymous namespace)::Listener.OnEvent"));
    EXPECT_FALSE(event.Contains("7.lark::foundation::(anonymous namespace)::Listener.Throw"));
}

TEST_F(Events, AThrowingListenerIsLoggedAndTheNextStillRuns) {
    EventManager<int> event;
    Listener broken("broken"), fine("fine");
    event.AddListener(LARK_METHOD(&broken, Listener, Throw));
    event.AddListener(LARK_METHOD(&fine, Listener, OnEvent));
    EXPECT_NO_THROW(event.Invoke(3));
    EXPECT_EQ(calls, std::vector<std::string>{"fine:3"});
    // The key and the exception's text are logged as separate lines, hence two lookups.
    EXPECT_TRUE(KeptContains("Key : lark::foundation::(anonymous namespace)::Listener.Throw"));
    EXPECT_TRUE(KeptContains("Message : listener broke"));
}

TEST_F(Events, RemoveAllFromAListenerLetsTheRaiseFinishAndKeepsLaterAdds) {
    EventManager<int> event;
    Listener a("a"), b("b"), c("c");
    event.AddListener(Inline<int>([&](int) {
        // The add of c is still waiting when everything is removed. The removal takes the lambda
        // and a, which are in the map, and c goes in afterwards as the one key left.
        event.AddListener(LARK_METHOD(&c, Listener, OnEvent), "c");
        event.RemoveAllListeners();
    }));
    event.AddListener(LARK_METHOD(&a, Listener, OnEvent));
    event.Invoke(1);
    EXPECT_EQ(calls, std::vector<std::string>{"a:1"});
    EXPECT_EQ(event.Keys(),
              std::vector<std::string>{"c.lark::foundation::(anonymous namespace)::Listener.OnEvent"});
}

TEST_F(Events, ARaiseFromInsideAListenerStillDefersChangesToTheOuterRaise) {
    EventManager<int> event;
    Listener late("late");
    int depth = 0;
    event.AddListener(Inline<int>([&](int value) {
        calls.push_back("outer:" + std::to_string(value));
        // Without this guard the inner raise would start another one without end. The first call
        // sees depth 0 and raises again; the nested call sees 1 and just records its value.
        if (depth++ == 0) {
            event.Invoke(value + 1);
            // The inner raise has ended here but the outer one has not reached tail yet, so this
            // change still has to wait.
            event.AddListener(LARK_METHOD(&late, Listener, OnEvent));
        }
    }));
    Listener tail("tail");
    event.AddListener(LARK_METHOD(&tail, Listener, OnEvent));
    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"outer:1", "outer:2", "tail:2", "tail:1"}));
    EXPECT_EQ(event.Count(), 2u) << "late is refused: it has the same method as tail";
}

TEST_F(Events, AFreedPlaceIsTakenByTheNextAddition) {
    EventManager<> event;
    std::vector<std::string> order;
    // The identity is given by hand, so the name alone decides the key and the body can differ
    // freely.
    auto add = [&](const char* name) {
        event.AddListener(Callback<>(MethodId{name, "Run"}, [&order, name] { order.push_back(name); }));
    };
    add("A");
    add("B");
    add("C");
    // An empty body is enough to remove B, because the match is on the MethodId.
    event.RemoveListener(Callback<>(MethodId{"B", "Run"}, [] {}));
    // D fills the gap that B left between A and C, so the order of calls is not simply the order
    // of adding.
    add("D");
    event.Invoke();
    EXPECT_EQ(order, (std::vector<std::string>{"A", "D", "C"}));
}

// The process-wide count that long-run checks read: every way a listener comes or goes moves it,
// including removals deferred past a raise, copies and the end of an event.
TEST_F(Events, TheLiveListenerCountFollowsAddsRemovesCopiesAndEnds) {
    // The count covers the whole process, so the checks below use the difference from this start
    // value.
    const std::int64_t before = listeners::LiveCount();
    {
        EventManager<> keyed;
        Event<> plain;
        const auto callback = [](const char* name) { return Callback<>(MethodId{name, "Run"}, [] {}); };
        keyed.AddListener(callback("A"));
        keyed.AddListener(callback("B"));
        keyed.AddListener(Callback<>(MethodId{"C", "Run"}, [&] { keyed.RemoveListener(callback("A")); }));
        const SubscriptionId id = plain.Subscribe([] {});
        plain.Subscribe([] {});
        // Three keyed listeners and two plain ones.
        EXPECT_EQ(listeners::LiveCount() - before, 5);
        // C asks for A's removal during the raise, and the count drops from 5 to 4 once the raise
        // is over.
        keyed.Invoke();
        EXPECT_EQ(listeners::LiveCount() - before, 4);
        {
            const EventManager<> keyedCopy = keyed;
            Event<> plainCopy = plain;
            // Copies count as listeners of their own: the 4 from before, 2 in keyedCopy and 2 in
            // plainCopy.
            EXPECT_EQ(listeners::LiveCount() - before, 8);
            // A move hands the two listeners over, so nothing is added and nothing is counted
            // twice.
            Event<> moved = std::move(plainCopy);
            EXPECT_EQ(listeners::LiveCount() - before, 8);
        }
        plain.Unsubscribe(id);
        // The id is already gone, so this second call must not lower the count again: 4 becomes 3,
        // not 2.
        plain.Unsubscribe(id);
        EXPECT_EQ(listeners::LiveCount() - before, 3);
        keyed.RemoveAllListeners();
        // What remains is the second plain subscription, which ends with its event at the closing
        // brace.
        EXPECT_EQ(listeners::LiveCount() - before, 1);
    }
    EXPECT_EQ(listeners::LiveCount(), before);
}

}  // namespace
}  // namespace lark::foundation
