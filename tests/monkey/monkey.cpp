/*
 * Plays a user with a seeded random generator against the whole app: touches, back keys, pauses,
 * restarts, passing time, rings and network trouble. Step is one round: it acts, or restarts an
 * app that has quit, lets the program settle, then checks for caught exceptions and for alarms
 * that disagree with the scheduler, and at intervals that the home screen can be reached. Note
 * keeps the recent actions, which Fail and the sanitizer callback print with the seed. The random
 * choices share one generator, so an added, dropped or reordered draw changes the rest of a seed's
 * run.
 */
#include "monkey.h"

#include <gtest/gtest.h>
#include <sanitizer/common_interface_defs.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <set>

#include "alarms/editor/alarm_settings.h"
#include "alarms/store/alarm_store.h"
#include "app/application.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"

// Lets a sanitizer report end with the replay line before the process goes; without a sanitizer
// the name stays unresolved.
#pragma weak __sanitizer_set_death_callback

namespace lark::monkey {
namespace {

constexpr std::size_t kRecentKept = 40;
constexpr std::size_t kLogLinesShown = 60;
constexpr int kEscapeSteps = 14;
constexpr double kEscapeSettle = 1.5;
constexpr double kLoadingWait = 5;
// After each action the program runs on for a moment, long enough for most answers to come.
constexpr double kShortestSettle = 0.05;
constexpr double kLongestSettle = 0.6;
constexpr double kFollowUpSettle = 1;
constexpr double kBootLimit = 90;
// Names of the buttons that close or leave what is in front, tried in this order. A running
// stopwatch holds the back key until it is stopped; a tutorial over home is left by its pages.
const std::vector<std::string> kEscapeNames = {
    "Close",          "Back",   "Cancel", "No",   "OK",  "Ok",  "messageButtonClose",
    "NoSnoozeWakeup", "Wakeup", "Okita",  "Stop", "Yes", "Next"};

// Lets the callback, which takes no arguments, reach the live monkey. The constructor sets it and
// the destructor clears it, so it serves one monkey at a time.
const Monkey* current = nullptr;

void PrintReplayOnDeath() {
    if (current != nullptr) {
        std::fprintf(stderr, "%s\n", current->Replay().c_str());
    }
}

bool HasPointerHandler(const SceneObject& object) {
    for (std::size_t k = 0; k < object.ComponentCount(); ++k) {
        Component& component = object.ComponentAt(k);
        if (!component.IsActiveAndEnabled()) {
            continue;
        }
        // A selectable that is not interactable is passed over even if it also handles clicks;
        // another component of the object can still make it count.
        if (auto* selectable = dynamic_cast<ui::Selectable*>(&component)) {
            if (selectable->IsInteractable()) {
                return true;
            }
            continue;
        }
        if (dynamic_cast<ui::PointerClickHandler*>(&component) ||
            dynamic_cast<ui::PointerDownHandler*>(&component)) {
            return true;
        }
    }
    return false;
}

void CollectHandlers(SceneObject& object, std::vector<SceneObject*>& found) {
    // An inactive or dying object is dropped with its whole subtree, as nothing below it is to be
    // touched either.
    if (!object.ActiveSelf() || object.DestroyPending()) {
        return;
    }
    if (HasPointerHandler(object)) {
        found.push_back(&object);
    }
    for (std::size_t k = 0; k < object.ChildCount(); ++k) {
        CollectHandlers(object.Child(k), found);
    }
}

// Cuts off the fraction, so (12.9, 3.2) prints as (12,3): a replay goes by the seed, not by the
// printed points.
std::string PointText(Vec2 point) {
    return "(" + std::to_string(static_cast<int>(point.x)) + "," + std::to_string(static_cast<int>(point.y)) +
           ")";
}

}  // namespace

Monkey::Monkey(WholeApp& app, std::uint32_t seed, std::ostream* trace)
    : app_(app), seed_(seed), random_(seed), trace_(trace) {
    current = this;
    app_.skipDrawing = true;
    ui::EventSystem::Of(app_.App().Engine()).SetDrawingSkipped(true);
    // The weak symbol is null without a sanitizer, and calling it then would crash.
    if (__sanitizer_set_death_callback != nullptr) {
        __sanitizer_set_death_callback(PrintReplayOnDeath);
    }
}

Monkey::~Monkey() {
    current = nullptr;
}

double Monkey::Uniform(double from, double to) {
    return std::uniform_real_distribution<double>(from, to)(random_);
}

// Both ends count: Between(0, 3) gives 0, 1, 2 or 3. The range must not be empty, so callers that
// pick from a list make sure it has an entry.
int Monkey::Between(int from, int to) {
    return std::uniform_int_distribution<int>(from, to)(random_);
}

Vec2 Monkey::RandomPoint() {
    const Vec2 size = app_.device.system.screenSize;
    // Braces evaluate left to right, so x is drawn before y and the order of the draws is fixed.
    return {static_cast<float>(Uniform(0, size.x)), static_cast<float>(Uniform(0, size.y))};
}

// Called before the action runs, save in Network, so that a crash report names the action in
// progress. A step with a follow-up tap notes twice under one number and counts its scene twice.
void Monkey::Note(std::string action) {
    ++scenesSeen_[app_.SceneName()];
    recent_.push_back("#" + std::to_string(actions_) + " [" + app_.SceneName() + "] " + std::move(action));
    if (trace_ != nullptr) {
        const auto& time = app_.App().Engine().Time();
        *trace_ << recent_.back() << " @" << time.frame << " " << WholeApp::LocalText(app_.device.clock.Now())
                << "\n";
    }
    if (recent_.size() > kRecentKept) {
        recent_.pop_front();
    }
}

// actions_ already includes the step in progress, so a replay with this count goes as far as the
// failing action.
std::string Monkey::Replay() const {
    std::string text = "replay with LARK_MONKEY_SEED=" + std::to_string(seed_) +
                       " LARK_MONKEY_ACTIONS=" + std::to_string(actions_) + "; the last actions:";
    for (const std::string& line : recent_) {
        text += "\n  " + line;
    }
    return text;
}

// Returns false in every case, so a check can end with return Fail(...). The failure it adds is
// non-fatal and does not leave the caller by itself.
bool Monkey::Fail(const std::string& what) {
    // The last lines, a run of one repeated line shown once with its count, so that a line written
    // every frame does not hide what came before it.
    const auto& lines = app_.App().LogLines();
    std::vector<std::string> shown;
    for (std::size_t k = lines.size(); k > 0 && shown.size() < kLogLinesShown;) {
        // Walks back from the end, k being one past the run in hand. For the lines a, b, b, b, k
        // is 4 and first becomes 1: "b (3 times)" is kept, then k is 1 and a follows.
        std::size_t first = k - 1;
        while (first > 0 && lines[first - 1] == lines[k - 1]) {
            --first;
        }
        const std::size_t repeats = k - first;
        shown.push_back(lines[k - 1] + (repeats > 1 ? " (" + std::to_string(repeats) + " times)" : ""));
        k = first;
    }
    std::string log;
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        log += "\n  " + *it;
    }
    ADD_FAILURE() << what << "\n" << Replay() << "\nthe end of the log:" << log;
    return false;
}

// Lists what can be touched now in the active and the persistent scene. With escapesOnly it keeps
// the names in kEscapeNames and sorts by their order there, so front() is the one to try first.
std::vector<Monkey::Target> Monkey::Targets(bool escapesOnly) {
    Runtime& engine = app_.App().Engine();
    std::vector<SceneObject*> objects;
    for (Scene* scene : {&engine.ActiveScene(), &engine.PersistentScene()}) {
        for (std::size_t k = 0; k < scene->RootCount(); ++k) {
            CollectHandlers(scene->Root(k), objects);
        }
    }
    const Vec2 size = app_.device.system.screenSize;
    ui::EventSystem& events = ui::EventSystem::Of(engine);
    // One walk for all the points: nothing changes while they are tested.
    events.Walk();
    std::vector<Target> targets;
    for (SceneObject* object : objects) {
        if (escapesOnly && std::ranges::find(kEscapeNames, object->Name()) == kEscapeNames.end()) {
            continue;
        }
        auto* rect = object->GetComponent<ui::RectTransform>();
        if (rect == nullptr || !object->ActiveInHierarchy()) {
            continue;
        }
        const Vec2 centre = ui::ScreenCentre(*rect);
        if (centre.x < 0 || centre.y < 0 || centre.x > size.x || centre.y > size.y) {
            continue;
        }
        // Only what a finger can reach: the touch at its centre lands on it.
        SceneObject* hit = events.HitTestAsWalked(centre);
        // The touch may land on a child, such as a button's label, or on an ancestor; a hit in
        // another branch means that something covers the object.
        if (hit == nullptr ||
            (hit != object && !hit->IsDescendantOf(*object) && !object->IsDescendantOf(*hit))) {
            continue;
        }
        targets.push_back({object->Path(), centre, object->GetComponent<ui::Button>() != nullptr});
    }
    if (escapesOnly) {
        std::vector<Target> ordered;
        for (const std::string& name : kEscapeNames) {
            for (const Target& target : targets) {
                // The slash keeps the match to whole names: "/Close" does not match an object
                // called PanelClose.
                if (target.path.ends_with("/" + name) || target.path == name) {
                    ordered.push_back(target);
                }
            }
        }
        return ordered;
    }
    return targets;
}

// Made of the scene name and the paths of what can be touched, so a new label or colour leaves it
// as it was and does not count as a change in CheckEscape.
std::string Monkey::Fingerprint() {
    std::string text = app_.SceneName();
    for (const Target& target : Targets()) {
        text += "|" + target.path;
    }
    return text;
}

// Does without Targets(), which walks the event system, so handlers that are covered or off the
// screen are listed too.
std::string Monkey::ScreenTrace() const {
    // Only reads the tree: a traced run must go as the untraced run it replays.
    Runtime& engine = app_.App().Engine();
    std::vector<SceneObject*> objects;
    for (Scene* scene : {&engine.ActiveScene(), &engine.PersistentScene()}) {
        for (std::size_t k = 0; k < scene->RootCount(); ++k) {
            CollectHandlers(scene->Root(k), objects);
        }
    }
    std::string text = app_.SceneName() + " @" + std::to_string(engine.Time().frame);
    for (const SceneObject* object : objects) {
        if (object->ActiveInHierarchy()) {
            text += " " + object->Path();
        }
    }
    return text;
}

void Monkey::Settle(double seconds) {
    // Voices and downloads are finished before the frames, so that the program can react within
    // the wait, and again afterwards for those the frames started.
    app_.FinishVoices();
    app_.FinishDownloads();
    // At 60 frames a second, 0.05 s is 3 frames: two undrawn and one drawn.
    const auto frames = static_cast<int>(std::lround(seconds * app_.App().Engine().TargetFrameRate()));
    app_.App().Frames(frames - 1);
    // Nobody looks at the frames in between, but every state the checks see is drawn, so that the
    // drawing of each screen is exercised.
    ui::EventSystem& events = ui::EventSystem::Of(app_.App().Engine());
    events.SetDrawingSkipped(false);
    app_.App().Frame();
    events.SetDrawingSkipped(true);
    app_.FinishVoices();
    app_.FinishDownloads();
}

// ---- Actions

void Monkey::TapTarget() {
    const auto targets = Targets();
    if (targets.empty()) {
        TapAnywhere();
        return;
    }
    // Mostly buttons, which lead to other screens; now and then anything that hears a touch.
    std::vector<Target> buttons;
    std::ranges::copy_if(targets, std::back_inserter(buttons), &Target::button);
    // Buttons win three times in four. With no buttons the && stops before the draw and the choice
    // falls on targets, which is not empty here.
    const auto& from = !buttons.empty() && Between(0, 3) > 0 ? buttons : targets;
    const Target& target = from[static_cast<std::size_t>(Between(0, static_cast<int>(from.size()) - 1))];
    Note("tap " + target.path + " " + PointText(target.centre));
    app_.App().TapAt(target.centre);
    // Half the time the user goes on into what the tap opened (a menu, a panel, a screen), by a
    // button that was not there before.
    if (Between(0, 1) == 0) {
        return;
    }
    Settle(kFollowUpSettle);
    std::set<std::string> before;
    for (const Target& each : targets) {
        before.insert(each.path);
    }
    std::vector<Target> opened;
    for (const Target& each : Targets()) {
        // Compared by path, so a button under a path that was already touchable before the tap
        // does not count as opened.
        if (each.button && !before.contains(each.path)) {
            opened.push_back(each);
        }
    }
    if (!opened.empty()) {
        const Target& next =
            opened[static_cast<std::size_t>(Between(0, static_cast<int>(opened.size()) - 1))];
        Note("then tap " + next.path + " " + PointText(next.centre));
        app_.App().TapAt(next.centre);
    }
}

void Monkey::TapAnywhere() {
    const Vec2 point = RandomPoint();
    Note("tap at " + PointText(point));
    app_.App().TapAt(point);
}

void Monkey::DragSomewhere() {
    const Vec2 from = RandomPoint();
    const Vec2 to = RandomPoint();
    // A few frames make a fling; more make a slow drag.
    const int frames = Between(2, 14);
    Note("drag " + PointText(from) + " to " + PointText(to) + " in " + std::to_string(frames) + " frames");
    app_.App().Drag(from, to, frames);
}

void Monkey::WheelStep() {
    const Vec2 at = RandomPoint();
    const float step = Between(0, 1) == 0 ? -120.0f : 120.0f;
    Note("wheel " + std::to_string(static_cast<int>(step)) + " at " + PointText(at));
    app_.App().Wheel(at, {0, step});
}

void Monkey::Pause() {
    const double away = Uniform(1, 3 * 3600);
    Note("pause for " + std::to_string(static_cast<int>(away)) + " s");
    Runtime& engine = app_.App().Engine();
    // One frame runs paused before the clock jumps by up to three hours, and one runs after the
    // return. Rings that fall due in between are not delivered here.
    engine.SetPaused(true);
    app_.App().Frame();
    app_.App().Skip(away);
    engine.SetPaused(false);
    app_.App().Frame();
}

void Monkey::Restart() {
    Note("restart");
    // Checked before End(), because caughtSeen_ starts again from zero with the new run. On a
    // failure the old run stays up, and Step notices through HasFailure().
    if (!CheckNothingCaught()) {
        return;
    }
    app_.App().End();
    app_.Restart(kBootLimit);
    ++restarts_;
    caughtSeen_ = 0;
    // Step reads this after the action, so the escape check belongs to the same step as the
    // restart.
    escapeDue_ = true;
    // Keeps the ring check meaningful: a run whose alarms were all deleted or switched off gets
    // one switched-on alarm back, stored as an earlier version would have left it.
    if (app_.SceneName() == WholeApp::kHome && !app_.SoonestStoredRing()) {
        alarms::AlarmInstance alarm(Between(0, 23), Between(0, 59), Between(0, 2) * 5, true);
        alarm.ID = Between(0, 4);
        Note("stored alarm " + std::to_string(alarm.ID) + " at " + std::to_string(alarm.hour) + ":" +
             std::to_string(alarm.minute));
        foundation::SaveData::Alarm::Save(alarm);
        // Save alone leaves the alarm unregistered, and CheckRings would report the mismatch.
        alarms::Alarm_Settings::ScheduleAllAlarms();
    }
}

void Monkey::PassTime() {
    const int minutes = Between(1, 240);
    const bool deliver = Between(0, 1) == 0;
    Note("pass " + std::to_string(minutes) + " min" + (deliver ? ", rings delivered" : ""));
    app_.App().Skip(minutes * 60.0);
    // Without delivery the overdue rings stay with the scheduler, a state that CheckRings lets
    // pass.
    if (deliver) {
        app_.scheduler.DeliverDue();
    }
}

void Monkey::DeliverRing() {
    const auto next = app_.scheduler.NextRing();
    if (!next) {
        Note("no ring to deliver");
        return;
    }
    Note("deliver the ring of " + WholeApp::LocalText(*next));
    const auto wait = *next - app_.device.clock.Now();
    // A ring already overdue gives zero or less, and the clock is not moved back for it.
    if (wait > std::chrono::seconds(0)) {
        app_.App().Skip(std::chrono::duration<double>(wait).count());
    }
    app_.scheduler.DeliverDue();
}

void Monkey::Network() {
    switch (Between(0, 2)) {
        case 0:
            app_.web.offline = !app_.web.offline;
            Note(app_.web.offline ? "network off" : "network on");
            break;
        case 1: {
            const int count = Between(1, 5);
            app_.web.failNext = count;
            Note("the next " + std::to_string(count) + " requests fail");
            break;
        }
        default:
            app_.web.offline = false;
            app_.web.failNext = 0;
            Note("network healthy");
            break;
    }
}

void Monkey::Act() {
    // Weights: mostly touches, with the system's events among them.
    const int pick = Between(0, 99);
    // Each bound is the sum of the shares so far: 42 target taps, 10 taps anywhere, 10 drags, 4
    // wheel steps, 10 back keys, 4 pauses, 1 restart, 7 time jumps, 6 rings and 6 network changes
    // make 100.
    if (pick < 42) {
        TapTarget();
    } else if (pick < 52) {
        TapAnywhere();
    } else if (pick < 62) {
        DragSomewhere();
    } else if (pick < 66) {
        WheelStep();
    } else if (pick < 76) {
        Note("back");
        app_.App().Back();
    } else if (pick < 80) {
        Pause();
    } else if (pick < 81) {
        Restart();
    } else if (pick < 88) {
        PassTime();
    } else if (pick < 94) {
        DeliverRing();
    } else {
        Network();
    }
}

// ---- Checks

bool Monkey::CheckNothingCaught() {
    const std::size_t caught = app_.App().CaughtErrors();
    if (caught > caughtSeen_) {
        std::string lines;
        for (const std::string& line : app_.App().ErrorLines()) {
            lines += "\n  " + line;
        }
        // Raised to the count just reported, so that a later check reports new exceptions and not
        // these again.
        caughtSeen_ = caught;
        app_.App().ExpectErrors(caught);
        return Fail("the frame loop caught an exception:" + lines);
    }
    return true;
}

bool Monkey::CheckRings() {
    const std::string scene = app_.SceneName();
    if (scene == app::kFirstScene || scene == WholeApp::kRinging) {
        return true;
    }
    // A ring that is due or sounding now is the ringing screen's to settle.
    const auto now = app_.device.clock.Now();
    // One overdue ring skips the whole comparison, not just its own alarm.
    for (const auto& [id, at] : app_.scheduler.Rings()) {
        if (at <= now) {
            return true;
        }
    }
    const auto expected = app_.SoonestStoredRing();
    const auto registered = app_.scheduler.NextRing();
    // Two empty values are equal, so no switched-on alarm and no registered ring agree. A ring
    // left behind by a deleted alarm sets "none" against a time and fails.
    if (expected == registered) {
        return true;
    }
    const auto text = [](const std::optional<std::chrono::sys_seconds>& at) {
        return at ? WholeApp::LocalText(*at) : std::string("none");
    };
    return Fail("the soonest ring of the switched-on alarms is " + text(expected) + ", the scheduler holds " +
                text(registered));
}

// Each round tries the back key first, then an escape button, then a touch on the middle or a
// wait. A changed fingerprint counts as progress and starts the next round with the back key.
bool Monkey::CheckEscape() {
    std::string trail;
    for (int step = 0; step < kEscapeSteps; ++step) {
        if (app_.AtHome()) {
            return true;
        }
        const std::string before = Fingerprint();
        app_.App().Back();
        Settle(kEscapeSettle);
        trail += " back";
        if (app_.AtHome() || Fingerprint() != before) {
            continue;
        }
        if (const auto escapes = Targets(true); !escapes.empty()) {
            trail += " tap " + escapes.front().path;
            app_.App().TapAt(escapes.front().centre);
            Settle(kEscapeSettle);
            continue;
        }
        // Nothing to press: a dark screen may show its buttons on a touch, and one that is still
        // loading gets its time.
        if (step % 2 == 0) {
            trail += " touch";
            app_.App().TapAt(app_.device.system.screenSize * 0.5f);
            Settle(kEscapeSettle);
            continue;
        }
        trail += " wait";
        Settle(kLoadingWait);
    }
    // The last round may have reached home after the loop's own test at its start.
    if (app_.AtHome()) {
        return true;
    }
    std::string shown;
    for (const Target& target : Targets()) {
        shown += "\n  " + target.path;
    }
    return Fail("the screen \"" + app_.SceneName() +
                "\" cannot be left for the home screen's controls; tried:" + trail +
                "\nwhat can be touched:" + shown);
}

bool Monkey::Step() {
    ++actions_;
    const long restartsBefore = restarts_;
    const auto framesBefore = static_cast<long>(app_.App().Engine().Time().frame);
    if (app_.App().Engine().HasQuit() || app_.App().Engine().QuitRequested()) {
        // The user closed Lark; they start it again.
        app_.App().Frame();
        Restart();
    } else {
        Act();
    }
    Settle(Uniform(kShortestSettle, kLongestSettle));
    // The && stops at the first check that fails, and the escape is then not tried.
    bool kept = CheckNothingCaught() && CheckRings();
    if (kept && (escapeDue_ || actions_ % kEscapeEvery == 0)) {
        escapeDue_ = false;
        Note("escape to the home screen");
        // The escape presses keys and buttons itself, so both checks are run again after it.
        kept = CheckEscape() && CheckNothingCaught() && CheckRings();
    }
    if (trace_ != nullptr) {
        *trace_ << "  = " << ScreenTrace() << "\n";
    }
    const auto framesAfter = static_cast<long>(app_.App().Engine().Time().frame);
    // A restart begins a new frame count. From 500 to 530 adds 30; after a restart that stands at
    // frame 200, 200 is added and the step's frames before the restart are left out.
    frames_ += restarts_ == restartsBefore ? framesAfter - framesBefore : framesAfter;
    // Catches failures added outside the checks above, for instance by a restart that found an
    // exception.
    if (kept && ::testing::Test::HasFailure()) {
        kept = Fail("the driver reported a failure");
    }
    return kept;
}

}  // namespace lark::monkey
