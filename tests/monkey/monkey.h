#pragma once
// A seeded monkey: from one seed, a sequence of what a user, the system and the network do to the
// program (taps on visible buttons and anywhere, drags, wheel steps, the back key, pausing,
// restarts, time passing, rings, network faults), with the program's promises checked as it goes:
//   - nothing the frame loop catches (an exception that escaped a handler);
//   - every screen can be left: back keys and close buttons lead home within a few steps, to a
//     home screen whose controls a touch reaches (no window or dialog left over it);
//   - the soonest ring of the switched-on alarms is the one the scheduler holds.
// The same seed gives the same sequence, so a failure names what replays it.
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "whole_app.h"

namespace lark::monkey {

class Monkey {
public:
    // The escape check runs after this many actions, and after every restart.
    static constexpr int kEscapeEvery = 25;

    // With a trace, every action is written to it with the frame and the fake time it began at,
    // and every step ends with the screen it left: two traces of one seed show where two runs part.
    Monkey(WholeApp& app, std::uint32_t seed, std::ostream* trace = nullptr);
    ~Monkey();

    // One action and the checks after it. False once a promise is broken (the test has failed).
    bool Step();
    long Actions() const { return actions_; }
    // Frames run and restarts made so far, for what an action costs.
    long Frames() const { return frames_; }
    long Restarts() const { return restarts_; }
    // The seed and the last actions, for a failure message.
    std::string Replay() const;
    // How many actions each scene saw: what the run reached.
    const std::map<std::string, long>& ScenesSeen() const { return scenesSeen_; }

private:
    struct Target {
        std::string path;
        Vec2 centre;
        // A button, not just something that hears touches (a character, a background).
        bool button = false;
    };

    void Act();
    void TapTarget();
    void TapAnywhere();
    void DragSomewhere();
    void WheelStep();
    void Pause();
    void Restart();
    void PassTime();
    void DeliverRing();
    void Network();
    void Settle(double seconds);

    bool CheckNothingCaught();
    bool CheckRings();
    bool CheckEscape();

    std::vector<Target> Targets(bool escapesOnly = false);
    std::string Fingerprint();
    std::string ScreenTrace() const;
    Vec2 RandomPoint();
    double Uniform(double from, double to);
    int Between(int from, int to);
    void Note(std::string action);
    bool Fail(const std::string& what);

    WholeApp& app_;
    std::uint32_t seed_;
    std::mt19937 random_;
    long actions_ = 0;
    long frames_ = 0;
    long restarts_ = 0;
    std::size_t caughtSeen_ = 0;
    bool escapeDue_ = false;
    std::deque<std::string> recent_;
    std::ostream* trace_;
    std::map<std::string, long> scenesSeen_;
};

}  // namespace lark::monkey
