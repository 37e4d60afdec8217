#include "support/driver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <mutex>
#include <thread>

#include "platform/core/log.h"
#include "platform/core/text.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"

namespace lark::testing {
namespace {

// Long enough for any honest worker to reach its next sleep; short enough not to hang a test.
constexpr auto kSettleLimit = std::chrono::seconds(5);
constexpr auto kSettlePoll = std::chrono::microseconds(200);
constexpr int kTapFrames = 2;
std::mutex logMutex;

}  // namespace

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
    runtime_ = std::make_unique<Runtime>(std::move(options));
    ui::InstallUi(*runtime_);
}

Driver::~Driver() {
    End();
    if (CaughtErrors() > expectedErrors_) {
        std::string lines;
        for (const auto& line : errorLines_) {
            lines += "\n  " + line;
        }
        ADD_FAILURE() << "the frame loop caught " << CaughtErrors() << " error(s), " << expectedErrors_
                      << " expected:" << lines;
    }
    log::SetSink({});
}

void Driver::End() {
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

void Driver::Settle() {
    const auto limit = std::chrono::steady_clock::now() + kSettleLimit;
    WorkerPool& workers = runtime_->Workers();
    while (std::chrono::steady_clock::now() < limit) {
        if (workers.Outstanding() <= static_cast<std::size_t>(device_.clock.Sleepers())) {
            return;
        }
        std::this_thread::sleep_for(kSettlePoll);
    }
    ADD_FAILURE() << "the workers did not settle: one is busy or blocked outside the device clock";
}

void Driver::Step(std::chrono::nanoseconds step) {
    Settle();
    device_.clock.Advance(step);
    // Sleepers whose time has come run up to their next sleep before the frame sees them.
    Settle();
    runtime_->Frame();
}

void Driver::Start(const std::string& scene) {
    runtime_->Start(scene);
    Frame();
}

void Driver::Frame() {
    Step(std::chrono::nanoseconds(1'000'000'000 / runtime_->TargetFrameRate()));
}

void Driver::Frames(int count) {
    for (int k = 0; k < count; ++k) {
        Frame();
    }
}

void Driver::RunFor(double seconds) {
    const auto frames = static_cast<int>(std::lround(seconds * runtime_->TargetFrameRate()));
    Frames(frames);
}

void Driver::Skip(double seconds) {
    Step(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(seconds)));
}

bool Driver::RunUntil(const std::function<bool()>& condition, double timeoutSeconds) {
    const auto frames = static_cast<long>(timeoutSeconds * runtime_->TargetFrameRate());
    for (long k = 0; k < frames; ++k) {
        if (condition()) {
            return true;
        }
        Frame();
    }
    if (condition()) {
        return true;
    }
    ADD_FAILURE() << "the condition did not hold within " << timeoutSeconds << " s";
    return false;
}

bool Driver::RunUntilScene(const std::string& scene, double timeoutSeconds) {
    const auto frames = static_cast<long>(timeoutSeconds * runtime_->TargetFrameRate());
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
    if (object == nullptr || !object->ActiveInHierarchy()) {
        ADD_FAILURE() << "cannot tap \"" << path << "\": no such active object";
        return;
    }
    const Vec2 point = CentreOf(path);
    SceneObject* hit = ui::EventSystem::Of(*runtime_).HitTest(point);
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
    runtime_->Input().Push(TextEvent{TextEvent::Kind::Commit, text, 0});
    Frame();
}

void Driver::Preedit(const std::string& text, int caret) {
    runtime_->Input().Push(TextEvent{TextEvent::Kind::Preedit, text, caret});
    Frame();
}

void Driver::Pinch(Vec2 at, float scale) {
    runtime_->Input().Push(PinchEvent{at, scale});
    Frame();
}

void Driver::Wheel(Vec2 at, Vec2 delta) {
    runtime_->Input().Push(ScrollEvent{at, delta});
    Frame();
}

}  // namespace lark::testing
