/*
 * Keeps one playing state for each animator layer and moves it forward by the frame's delta.
 * RunAnimators calls Step on the active animators, and Step calls Advance on the layers in index
 * order. Advance tries triggers first, then moves time, applies the clip and fires cues. Play,
 * triggers, defaults and follow-on states all go through Enter, which resets the layer's time and
 * counts the entry. Layers share one trigger set, so a trigger used by layer 0 is gone when layer
 * 1 looks.
 */
#include "platform/ui/animator.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/scene/runtime.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace lark::ui {

// Grows the list on demand, so naming layer 2 first also creates empty layers 0 and 1. Growth can
// move the layers, so don't hold the returned reference across a call that adds one.
AnimatorLayer& AnimatorController::Layer(int index) {
    if (static_cast<std::size_t>(index) >= layers_.size()) {
        layers_.resize(static_cast<std::size_t>(index) + 1);
    }
    return layers_[static_cast<std::size_t>(index)];
}

// The first state added to a layer becomes its default until SetDefault names another. Adding a
// name again replaces its duration and clip but keeps its cues, transitions and loop flag.
AnimatorState& AnimatorController::AddState(const std::string& name, double duration, Clip clip, int layer) {
    AnimatorLayer& l = Layer(layer);
    AnimatorState& state = l.states[name];
    state.name = name;
    state.duration = duration;
    state.clip = std::move(clip);
    if (l.defaultState.empty()) {
        l.defaultState = name;
    }
    return state;
}

void AnimatorController::SetDefault(const std::string& name, int layer) {
    Layer(layer).defaultState = name;
}

// Only layers with no state enter their default, so an animator that is enabled again goes on from
// where it stood.
void Animator::OnEnable() {
    const auto& layers = controller.Layers();
    playing_.resize(layers.size());
    for (std::size_t k = 0; k < layers.size(); ++k) {
        if (playing_[k].state.empty() && !layers[k].defaultState.empty()) {
            Enter(k, layers[k].defaultState, 0);
        }
    }
}

bool Animator::HasState(const std::string& state, int layer) const {
    const auto& layers = controller.Layers();
    return static_cast<std::size_t>(layer) < layers.size() &&
           layers[static_cast<std::size_t>(layer)].states.contains(state);
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
    if (!HasState(state, layer)) {
        log::Warning("{}: the animator has no state \"{}\" on layer {}", Object().Path(), state, layer);
        return;
    }
    Enter(static_cast<std::size_t>(layer), state, normalizedTime);
}

void Animator::SetTrigger(const std::string& trigger) {
    triggers_.insert(trigger);
}

std::string Animator::CurrentState(int layer) const {
    return static_cast<std::size_t>(layer) < playing_.size() ? playing_[static_cast<std::size_t>(layer)].state
                                                             : "";
}

// The state must exist, since at() throws for an unknown name; Play and the transitions in Advance
// check first. No cue fires here. Entering a 2 second state at 0.5 sets the time to 1, and cues at
// 0.5 or earlier are passed over, because Advance fires only those after the starting time.
void Animator::Enter(std::size_t layer, const std::string& state, float normalizedTime) {
    if (playing_.size() < controller.Layers().size()) {
        playing_.resize(controller.Layers().size());
    }
    const AnimatorState& s = controller.Layers()[layer].states.at(state);
    playing_[layer] = {state, s.duration * normalizedTime, false};
    ++entries_;
    // Applied at once, so the new state's first pose doesn't wait for the next step. A state of
    // zero length gets 0 here and 1 when it is next advanced.
    if (s.clip) {
        s.clip(s.duration > 0 ? normalizedTime : 0);
    }
    OwnerRuntime().MarkChanged();
}

void Animator::Advance(std::size_t layer, double delta) {
    const AnimatorLayer& l = controller.Layers()[layer];
    Playing& p = playing_[layer];
    if (p.state.empty()) {
        return;
    }
    // Triggers first: from the state's own transitions, then from any state.
    const AnimatorState& state = l.states.at(p.state);
    for (const auto& [trigger, target] : state.onTrigger) {
        // Testing a trigger also consumes it, so one SetTrigger call leads to one transition at
        // most.
        if (triggers_.erase(trigger) && l.states.contains(target)) {
            Enter(layer, target, 0);
            return;
        }
    }
    for (const auto& [trigger, target] : l.anyStateTriggers) {
        if (triggers_.erase(trigger) && l.states.contains(target)) {
            Enter(layer, target, 0);
            return;
        }
    }
    // Checked after the triggers, so a state that has ended holds its last pose but can still be
    // left by one.
    if (p.ended) {
        return;
    }
    const double before = p.time;
    p.time += delta;
    const double duration = state.duration;
    // An event may start a state (or restart this one); what it started must stand.
    const std::uint64_t entries = entries_;
    auto restarted = [&] { return entries_ != entries; };
    auto fire = [&](double from, double to) {
        for (const auto& cue : state.cues) {
            const double at = cue.time * duration;
            // The span excludes its start and includes its end, so a cue on a step's boundary
            // isn't fired by both steps. With a duration of 2, a cue at 0.5 falls at 1.0: the step
            // from 0.9 to 1.0 fires it, the one from 1.0 to 1.1 doesn't. A cue at 0 needs its own
            // test, as it is never later than the start.
            if ((at > from || (from == 0 && at == 0)) && at <= to && cue.action) {
                OwnerRuntime().Guard(Object().Path() + " animation event", cue.action);
            }
        }
    };
    if (duration <= 0 || p.time >= duration) {
        if (state.loop && duration > 0) {
            // A wrap fires in two parts. With a duration of 1, a step of 0.3 from 0.9 fires the
            // cues up to 1, wraps the time to 0.2, then fires those from 0 to 0.2.
            fire(before, duration);
            if (restarted()) {
                return;
            }
            p.time = std::fmod(p.time, duration);
            fire(0, p.time);
            if (!restarted() && state.clip) {
                state.clip(static_cast<float>(p.time / duration));
            }
            return;
        }
        // The clip gets exactly 1 however far the step overshot, so the final pose is exact before
        // the closing cues run.
        if (state.clip) {
            state.clip(1);
        }
        // Set before the cues fire: an action that plays a state on this layer overwrites this
        // entry, and writing it afterwards would end the new state.
        p.ended = true;
        p.time = duration;
        fire(before, duration);
        if (!restarted() && !state.next.empty() && l.states.contains(state.next)) {
            // The follower starts at 0; time left over from this step isn't carried into it.
            Enter(layer, state.next, 0);
        }
        return;
    }
    if (state.clip) {
        state.clip(static_cast<float>(p.time / duration));
    }
    fire(before, p.time);
}

void Animator::Step(double delta) {
    if (playing_.size() < controller.Layers().size()) {
        playing_.resize(controller.Layers().size());
    }
    for (std::size_t k = 0; k < controller.Layers().size(); ++k) {
        Advance(k, delta * speed);
    }
    // A trigger that nothing used stays set until used or reset, as on the phone.
    OwnerRuntime().MarkChanged();
}

namespace clips {

// Has zero slope at both ends. For example, 0.25 gives 0.0625 * 2.5 = 0.15625, and 0.5 stays 0.5.
float Smooth(float t) {
    t = Clamp01(t);
    return t * t * (3 - 2 * t);
}

// Holds a Ref rather than a pointer and looks the group up at each call, doing nothing when Get
// gives null.
Clip Fade(Ref<CanvasGroup> group, float from, float to) {
    return [group, from, to](float t) {
        if (CanvasGroup* g = group.Get()) {
            g->alpha = Lerp(from, to, Smooth(t));
        }
    };
}

Clip Move(Ref<RectTransform> rect, Vec2 from, Vec2 to) {
    return [rect, from, to](float t) {
        if (RectTransform* r = rect.Get()) {
            r->anchoredPosition = Lerp(from, to, Smooth(t));
        }
    };
}

}  // namespace clips

void RunAnimators(Runtime& runtime) {
    const double delta = runtime.Time().delta;
    for (Animator* animator : runtime.FindObjectsOfType<Animator>()) {
        if (animator->IsActiveAndEnabled()) {
            Ref<Component> alive(animator);
            runtime.Guard(animator->Object().Path() + " animator", [&] { animator->Step(delta); });
        }
    }
}

}  // namespace lark::ui
