#pragma once
// Animators: state machines driven by state name. A state plays a clip (a function of its
// normalised time that sets properties), may loop, fires events at given times (the way dialog
// animations call their open and close hooks) and moves on by trigger or when it ends. Layers run
// side by side (a face on layer 1 over a body motion on layer 0). Animators step after the
// routines, before layout.
//
//   AnimatorController dialog;
//   dialog.AddState("Open", 0.25, Clips::Fade(group, 0, 1)).At(1.0, [this] { OnAfterOpen(); });
//   dialog.AddState("Close", 0.2, Clips::Fade(group, 1, 0)).At(1.0, [this] { OnAfterClose(); });
//   animator.controller = dialog;
//   animator.Play("Open");
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/geometry.h"
#include "platform/core/ref.h"
#include "platform/scene/component.h"

namespace lark {
class Runtime;
}

namespace lark::ui {

class CanvasGroup;
class RectTransform;

// Sets what a state animates, for a normalised time from 0 to 1.
using Clip = std::function<void(float normalizedTime)>;

struct AnimatorState {
    std::string name;
    double duration = 0;  // seconds; 0: the clip is applied once at its end
    Clip clip;
    bool loop = false;
    std::string next;  // the state that follows when this one ends (not looping); empty: stay
    struct Cue {
        float time = 0;  // normalised
        std::function<void()> action;
    };
    std::vector<Cue> cues;
    std::map<std::string, std::string> onTrigger;  // trigger -> state

    // Fires an action when the state's normalised time passes t (once per loop).
    AnimatorState& At(float t, std::function<void()> action) {
        cues.push_back({t, std::move(action)});
        return *this;
    }
    AnimatorState& Then(std::string state) {
        next = std::move(state);
        return *this;
    }
    AnimatorState& OnTrigger(std::string trigger, std::string state) {
        onTrigger[std::move(trigger)] = std::move(state);
        return *this;
    }
    AnimatorState& Looping(bool value = true) {
        loop = value;
        return *this;
    }
};

struct AnimatorLayer {
    std::map<std::string, AnimatorState> states;
    std::string defaultState;
    // Triggers that lead to a state from whatever state is playing.
    std::map<std::string, std::string> anyStateTriggers;
};

class AnimatorController {
public:
    AnimatorState& AddState(const std::string& name, double duration, Clip clip = {}, int layer = 0);
    void SetDefault(const std::string& name, int layer = 0);
    std::vector<AnimatorLayer>& Layers() { return layers_; }
    const std::vector<AnimatorLayer>& Layers() const { return layers_; }

private:
    AnimatorLayer& Layer(int index);
    std::vector<AnimatorLayer> layers_;
};

class Animator final : public Component {
public:
    AnimatorController controller;
    double speed = 1;

    // Starts a state from its beginning (or from a normalised time). An unknown state is logged
    // and changes nothing.
    void Play(const std::string& state, int layer = 0, float normalizedTime = 0);
    void SetTrigger(const std::string& trigger);
    bool HasState(const std::string& state, int layer = 0) const;
    // The playing state's name ("" before any state played) and its normalised time.
    std::string CurrentState(int layer = 0) const;

    // The animators' step of the frame.
    void Step(double delta);

protected:
    void OnEnable() override;

private:
    struct Playing {
        std::string state;
        double time = 0;  // seconds into the state
        bool ended = false;
    };
    void Enter(std::size_t layer, const std::string& state, float normalizedTime);
    void Advance(std::size_t layer, double delta);

    std::vector<Playing> playing_;
    std::set<std::string> triggers_;
    std::uint64_t entries_ = 0;  // counts state entries, so a step sees when an event played one
};

// Ready-made clips.
namespace clips {
Clip Fade(Ref<CanvasGroup> group, float from, float to);
Clip Move(Ref<RectTransform> rect, Vec2 from, Vec2 to);
// Eases 0..1 in and out.
float Smooth(float t);
}  // namespace clips

void RunAnimators(Runtime& runtime);

}  // namespace lark::ui
