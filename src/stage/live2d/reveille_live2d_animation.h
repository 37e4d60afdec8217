#pragma once
// The animation front of the character model: named motions and faces, and the return to idle.
// This holds what voice output needs of it; the character stage gives it its model.
#include <string>
#include <vector>

#include "platform/scene/component.h"

namespace lark::stage {

class ReveilleLive2DAnimation : public Component {
public:
    static constexpr const char* kIdleMotion = "I_idling_motion_01";
    static constexpr const char* kIdleFace = "00_nomal";

    // Sets the trigger unless a layer already plays a state of that name. An empty name is ignored.
    void TriggerAnimation(const std::string& animationName);
    // Body and face back to idle.
    void TriggerDefaultAnimation();

    // What was asked of the model, in order (the states the layers were sent to).
    const std::vector<std::string>& Triggered() const { return triggered; }
    const std::string& BodyState() const { return bodyState; }
    const std::string& FaceState() const { return faceState; }

private:
    std::vector<std::string> triggered;
    std::string bodyState = kIdleMotion;
    std::string faceState = kIdleFace;
};

}  // namespace lark::stage
