/*
 * Runs the program in lock step with a fake clock, so that a test decides when time passes. The
 * calls that give input put their event in the runtime's queue and then run a frame, and every
 * frame goes through Step: let the workers settle, move the clock, let them settle again, run the
 * frame. Settle compares the pool's counts with the number of sleepers on the clock, and asks
 * SettleWatch for a verdict when that takes long. Log lines are collected from construction on,
 * and the destructor fails the test if more errors were caught than it allowed.
 */
#include "support/driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/core/log.h"
#include "platform/core/text.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "support/settle_watch.h"

namespace lark::testing {
namespace {

// Real time, unlike the device clock, which stands still during the wait.
constexpr auto kSettlePoll = std::chrono::microseconds(200);
// How often a wait that goes on reads the workers' processor time.
constexpr auto kSettleLook = std::chrono::milliseconds(250);
// Half of these pass with the finger down and half after it is up. Press and Release run a frame
// each as well, so a tap takes four frames.
constexpr int kTapFrames = 2;
// Workers may log while the test reads the lines, so the sink, Logged and ForgetLog take this
// lock.
std::mutex logMutex;

}  // namespace

// The count of caught errors does not start at zero for each driver, so the value at the start is
// kept and subtracted. The sink is set before the runtime exists, so that lines from its
// construction are kept too.
Driver::Driver(FakeDevice& device, std::map<std::string, SceneBuilder> scenes, std::uint32_t seed)
    : device_(device), caughtAtStart_(log::CaughtCount()) {
    log::SetSink([this](log::Level level, std::string_view line) {
        std::lock_guard lock(logMutex);
        logLines_.emplace_back(line);
        if (level == log::Level::Error) {
            errorLines_.emplace_back(line);
        }
    });
    log::SetInfoEnabled(true);
    RuntimeOptions options;
    options.device = device_.Assemble();
    options.scenes = std::move(scenes);
    options.randomSeed = seed;
    // Read before the options are moved away below. Settled needs it to tell whether queued work
    // still has a free worker.
    workerCount_ = static_cast<std::size_t>(std::max(1, options.workerThreads));
    // The threads that the runtime starts are its workers: the settle watch times only them.
    const std::vector<int> before = ThreadIds();
    runtime_ = std::make_unique<Runtime>(std::move(options));
    workerThreads_ = NewThreads(before, ThreadIds());
    ui::InstallUi(*runtime_);
}

Driver::~Driver() {
    // The runtime ends first, while the sink is still set, so that errors caught during the
    // shutdown are counted and listed below.
    End();
    if (CaughtErrors() > expectedErrors_) {
        std::string lines;
        for (const auto& line : errorLines_) {
            lines += "\n  " + line;
        }
        ADD_FAILURE() << "the frame loop caught " << CaughtErrors() << " error(s), " << expectedErrors_
                      << " expected:" << lines;
    }
    // The sink holds a pointer to this driver and must not outlive it.
    log::SetSink({});
}

void Driver::End() {
    // A second call does nothing, so a test may end the run itself before the destructor does.
    // Frames and input need the runtime and cannot follow.
    runtime_.reset();
}

std::size_t Driver::CaughtErrors() const {
    return log::CaughtCount() - caughtAtStart_;
}

bool Driver::Logged(const std::string& part) const {
    std::lock_guard lock(logMutex);
    for (const auto& line : logLines_) {
        if (text::Contains(line, part)) {
            return true;
        }
    }
    return false;
}

void Driver::ForgetLog() {
    std::lock_guard lock(logMutex);
    logLines_.clear();
    errorLines_.clear();
}

void Driver::RunWorkersBetweenFrames() {
    workersBetweenFrames_ = true;
    // Held at once, so that work queued before the next Step waits as well.
    runtime_->Workers().SetHeld(true);
}

bool Driver::Settled() {
    // Read in this order the answer cannot be a false "settled": no sleeper wakes while only the
    // main thread moves the clock, so the workers asleep at the first reading are still asleep at
    // the last, and a job that starts or ends in between shows in the last.
    WorkerPool& workers = runtime_->Workers();
    const auto sleepers = static_cast<std::size_t>(device_.clock.Sleepers());
    const std::size_t running = workers.Running();
    const std::size_t outstanding = workers.Outstanding();
    // Every running job sleeps on the clock, and no work is queued unless every worker is taken.
    return running <= sleepers && (outstanding == running || running >= workerCount_);
}

void Driver::Settle() {
    // This also clears the mark of an earlier failure, so a worker that sticks later is reported
    // again.
    if (Settled()) {
        stuck_ = false;
        return;
    }
    // A stuck worker fails the test once; until it settles, the frames go on without waiting.
    if (stuck_) {
        return;
    }
    // Most waits end within the first look; only a longer one reads the workers' processor time.
    const auto began = std::chrono::steady_clock::now();
    auto nextLook = began + kSettleLook;
    std::optional<std::chrono::nanoseconds> usedBefore;
    SettleWatch watch;
    while (!Settled()) {
        std::this_thread::sleep_for(kSettlePoll);
        const auto now = std::chrono::steady_clock::now();
        if (now < nextLook) {
            continue;
        }
        nextLook = now + kSettleLook;
        // The first look only sets the base, so it sees 0 used. Later looks count processor time
        // from there, while the waiting time runs from the start of the wait.
        if (!usedBefore) {
            usedBefore = ProcessorTime(workerThreads_);
        }
        const auto used = ProcessorTime(workerThreads_) - *usedBefore;
        switch (watch.Look(now - began, used)) {
            case SettleWatch::Verdict::Waiting:
                // Goes on with the while loop, not the switch.
                continue;
            case SettleWatch::Verdict::Blocked:
                stuck_ = true;
                ADD_FAILURE()
                    << "the workers did not settle: one is blocked outside the device clock (the workers "
                       "used no processor time for "
                    << std::chrono::duration<double>(SettleWatch::kStillWindow).count() << " s)";
                return;
            case SettleWatch::Verdict::Busy:
                stuck_ = true;
                ADD_FAILURE() << "the workers did not settle: one is busy without end (the workers used "
                              << std::chrono::duration<double>(used).count()
                              << " s of processor time and none reached a sleep on the device clock)";
                return;
        }
    }
}

void Driver::Step(std::chrono::nanoseconds step) {
    // What the last frame queued starts now, and the sleepers whose time has come run up to their
    // next sleep, before the frame sees them.
    WorkerPool& workers = runtime_->Workers();
    // Held work has to start before the clock moves. A job that sleeps 10 ms is then due within a
    // step of 16 ms; started after the move, it would sleep on into the next one.
    workers.SetHeld(false);
    Settle();
    device_.clock.Advance(step);
    Settle();
    // Held again only when asked for; otherwise jobs queued by the frame start while it still
    // runs.
    workers.SetHeld(workersBetweenFrames_);
    runtime_->Frame();
}

void Driver::Start(const std::string& scene) {
    runtime_->Start(scene);
    Frame();
}

void Driver::Frame() {
    // The rate is read for each frame, so a change counts from the next one; it must not be zero.
    // The division drops the rest: at 60 a step is 16,666,666 ns, and 60 steps fall 40 ns short of
    // a second.
    Step(std::chrono::nanoseconds(1'000'000'000 / runtime_->TargetFrameRate()));
}

void Driver::Frames(int count) {
    for (int k = 0; k < count; ++k) {
        Frame();
    }
}

void Driver::RunFor(double seconds) {
    // Rounded, not cut off: 0.29 * 100 comes out just below 29 in floating point and would lose a
    // frame. The count is fixed here, so a change of rate during the run changes the time that
    // passes.
    const auto frames = static_cast<int>(std::lround(seconds * runtime_->TargetFrameRate()));
    Frames(frames);
}

void Driver::Skip(double seconds) {
    // A single step: one frame sees the whole jump, where RunFor would run many.
    Step(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(seconds)));
}

bool Driver::RunUntil(const std::function<bool()>& condition, double timeoutSeconds) {
    // At 60 frames a second the default of 60 s is 3600 frames. A condition that already holds
    // costs none.
    const auto frames = static_cast<long>(timeoutSeconds * runtime_->TargetFrameRate());
    for (long k = 0; k < frames; ++k) {
        if (condition()) {
            return true;
        }
        Frame();
    }
    // The last frame may have made it true. This is also the only look when the time-out is
    // shorter than a frame.
    if (condition()) {
        return true;
    }
    ADD_FAILURE() << "the condition did not hold within " << timeoutSeconds << " s";
    return false;
}

bool Driver::RunUntilScene(const std::string& scene, double timeoutSeconds) {
    const auto frames = static_cast<long>(timeoutSeconds * runtime_->TargetFrameRate());
    // The name is compared before any frame and again after each of the next "frames" frames.
    for (long k = 0; k <= frames; ++k) {
        if (runtime_->ActiveScene().Name() == scene) {
            return true;
        }
        Frame();
    }
    ADD_FAILURE() << "the scene \"" << scene << "\" did not become active within " << timeoutSeconds
                  << " s; the active scene is \"" << runtime_->ActiveScene().Name() << "\"";
    return false;
}

SceneObject* Driver::Find(const std::string& path) {
    if (SceneObject* found = runtime_->FindObject(path)) {
        return found;
    }
    // A path below any active object, e.g. "Menu/Close" under a canvas.
    const auto slash = path.find('/');
    if (slash == std::string::npos) {
        return nullptr;
    }
    SceneObject* head = runtime_->FindObject(path.substr(0, slash));
    // Only the first slash splits the path: "Menu/Close/Icon" looks for "Close/Icon" below "Menu".
    return head ? head->Find(path.substr(slash + 1)) : nullptr;
}

Vec2 Driver::CentreOf(const std::string& path) {
    SceneObject* object = Find(path);
    if (object == nullptr) {
        throw std::runtime_error("no active object \"" + path + "\"");
    }
    auto* rect = object->GetComponent<ui::RectTransform>();
    if (rect == nullptr) {
        throw std::runtime_error("\"" + path + "\" has no rectangle on the screen");
    }
    return ui::ScreenCentre(*rect);
}

void Driver::Tap(const std::string& path) {
    SceneObject* object = Find(path);
    // Checked before CentreOf, which would throw for a missing object; here the test fails but
    // goes on.
    if (object == nullptr || !object->ActiveInHierarchy()) {
        ADD_FAILURE() << "cannot tap \"" << path << "\": no such active object";
        return;
    }
    const Vec2 point = CentreOf(path);
    SceneObject* hit = ui::EventSystem::Of(*runtime_).HitTest(point);
    // A hit on a child, such as a label inside a button, counts as a hit on the object. Anything
    // else covers it, and the touch would go there.
    if (hit == nullptr || (hit != object && !hit->IsDescendantOf(*object))) {
        ADD_FAILURE() << "cannot tap \"" << path << "\": at its centre the touch reaches "
                      << (hit ? "\"" + hit->Path() + "\"" : std::string("nothing"));
        return;
    }
    TapAt(point);
}

void Driver::TapAt(Vec2 point) {
    Press(point);
    Frames(kTapFrames / 2);
    Release(point);
    Frames(kTapFrames / 2);
}

void Driver::Press(Vec2 point, int finger) {
    runtime_->Input().Push(PointerEvent{PointerEvent::Kind::Down, finger, point});
    Frame();
}

void Driver::Move(Vec2 point, int finger) {
    runtime_->Input().Push(PointerEvent{PointerEvent::Kind::Move, finger, point});
    Frame();
}

void Driver::Release(Vec2 point, int finger) {
    runtime_->Input().Push(PointerEvent{PointerEvent::Kind::Up, finger, point});
    Frame();
}

void Driver::Drag(Vec2 from, Vec2 to, int frames, int finger) {
    Press(from, finger);
    for (int k = 1; k <= frames; ++k) {
        // Starts at 1, because Press already stood at the start: 10 frames from 0 to 100 move to
        // 10, 20 and so on. The last move reaches the end, so the release adds none. Without the
        // casts the integer division would give 0 until the last step.
        Move(Lerp(from, to, static_cast<float>(k) / static_cast<float>(frames)), finger);
    }
    Release(to, finger);
}

void Driver::Back() {
    PressKey(Key::Back);
}

void Driver::PressKey(Key key) {
    runtime_->Input().PressKey(key);
    Frame();
}

void Driver::PressCharacterKey(char c) {
    runtime_->Input().PressCharacterKey(c);
    Frame();
}

void Driver::Type(const std::string& text) {
    // The whole text arrives as one commit in one frame, not key by key.
    runtime_->Input().Push(TextEvent{TextEvent::Kind::Commit, text, 0});
    Frame();
}

void Driver::Preedit(const std::string& text, int caret) {
    runtime_->Input().Push(TextEvent{TextEvent::Kind::Preedit, text, caret});
    Frame();
}

void Driver::Pinch(Vec2 at, float scale) {
    // A single event of its own kind; no finger goes down, so code that follows pointers does not
    // see it.
    runtime_->Input().Push(PinchEvent{at, scale});
    Frame();
}

void Driver::Wheel(Vec2 at, Vec2 delta) {
    runtime_->Input().Push(ScrollEvent{at, delta});
    Frame();
}

}  // namespace lark::testing
