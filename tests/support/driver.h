#pragma once
// The test driver: runs a Runtime on the fake device, frame by frame, through the real input path.
//
//   FakeDevice device;
//   Driver app(device, {{"Home", BuildHome}});
//   app.Start("Home");
//   app.Tap("Canvas/Menu/Close");
//   app.RunUntilScene("Alarm");
//
// Before every frame the workers settle (each has finished or sleeps on the fake clock, and queued
// work waits only for a free worker), then the clock moves one frame on; nothing sleeps in real
// time. A worker that stays blocked outside the fake clock, or computes without end, fails the test. A test
// in which the frame loop caught an exception fails, unless the test said it expected it.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/runtime.h"
#include "support/fake_device.h"

namespace lark::testing {

class Driver {
public:
    static constexpr double kDefaultTimeout = 60;

    explicit Driver(FakeDevice& device, std::map<std::string, SceneBuilder> scenes = {},
                    std::uint32_t seed = 1);
    ~Driver();

    Runtime& Engine() { return *runtime_; }
    // From now on work queued in a frame starts after it, and no worker runs beside a frame: a run
    // then goes the same way on any machine at any load, which a replayed seed needs. Without it,
    // workers and frames overlap as in the program.
    void RunWorkersBetweenFrames();
    FakeDevice& Device() { return device_; }

    // Loads the first scene and runs one frame.
    void Start(const std::string& scene);
    void Frame();
    void Frames(int count);
    // Runs frames at the target frame rate for this much fake time.
    void RunFor(double seconds);
    // Moves the clock on in one jump and runs one frame (a night in one step).
    void Skip(double seconds);
    // Runs frames until the condition holds; fails the test on time-out. Returns whether it held.
    bool RunUntil(const std::function<bool()>& condition, double timeoutSeconds = kDefaultTimeout);
    bool RunUntilScene(const std::string& scene, double timeoutSeconds = kDefaultTimeout);

    // ---- Input, in screen units (y up).
    // Taps the centre of the named object (a path from a scene root or an object name). Fails the
    // test when the object is missing, inactive, or something else is hit at that point.
    void Tap(const std::string& path);
    void TapAt(Vec2 point);
    void Press(Vec2 point, int finger = 0);
    void Move(Vec2 point, int finger = 0);
    void Release(Vec2 point, int finger = 0);
    // Drags from one point to another over several frames.
    void Drag(Vec2 from, Vec2 to, int frames = 10, int finger = 0);
    void Back();
    void PressKey(Key key);
    // A letter or digit key (developer shortcuts).
    void PressCharacterKey(char c);
    void Type(const std::string& text);
    void Preedit(const std::string& text, int caret);
    void Wheel(Vec2 at, Vec2 delta);
    // The wheel as a zoom: two fingers around the point, moving apart for a scale above 1.
    void Pinch(Vec2 at, float scale);

    // The object's centre on the screen; throws when it is missing or has no rectangle.
    Vec2 CentreOf(const std::string& path);
    SceneObject* Find(const std::string& path);

    // ---- Errors caught by the frame loop.
    // Allows this many more caught errors (each logged line is still shown on failure).
    void ExpectErrors(std::size_t count) { expectedErrors_ += count; }
    std::size_t CaughtErrors() const;
    const std::vector<std::string>& ErrorLines() const { return errorLines_; }
    const std::vector<std::string>& LogLines() const { return logLines_; }
    bool Logged(const std::string& part) const;
    // Forgets the lines kept so far (a long run would otherwise keep every line it ever wrote).
    void ForgetLog();

    // Ends the run (OnQuit, workers cancelled, every PerRun reset) before the driver goes.
    void End();

private:
    bool Settled();
    void Settle();
    void Step(std::chrono::nanoseconds step);

    FakeDevice& device_;
    std::unique_ptr<Runtime> runtime_;
    std::size_t workerCount_ = 0;
    std::vector<int> workerThreads_;
    bool stuck_ = false;
    bool workersBetweenFrames_ = false;
    std::size_t expectedErrors_ = 0;
    std::size_t caughtAtStart_ = 0;
    std::vector<std::string> errorLines_;
    std::vector<std::string> logLines_;
};

}  // namespace lark::testing
