#pragma once
// The animation front of the character model: named motions (layer 0) and faces (layer 1), and the
// return to idle. It sits on the model object and drives the puppet there; on an object without a
// puppet it keeps the states it was asked for, so that a screen without a character still works.
#include <string>
#include <vector>

#include "platform/scene/component.h"

namespace lark::stage {

class PuppetModel;

class ReveilleLive2DAnimation : public Component {
public:
    static constexpr const char* kIdleMotion = "I_idling_motion_01";
    static constexpr const char* kIdleFace = "00_nomal";

    // Sets the trigger unless layer 0 or layer 1 already plays a state of that name. An empty name
    // only logs a warning.
    void TriggerAnimation(const std::string& animationName);
    // Body and face back to idle.
    void TriggerDefaultAnimation();

    // What was asked of the model, in order ("default" for a return to idle).
    const std::vector<std::string>& Triggered() const { return triggered; }
    // The states the two layers play now.
    std::string BodyState() const;
    std::string FaceState() const;

private:
    PuppetModel* Model() const;

    std::vector<std::string> triggered;
    std::string bodyState = kIdleMotion;
    std::string faceState = kIdleFace;
};

}  // namespace lark::stage
