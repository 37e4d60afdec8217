#include "stage/live2d/reveille_live2d_animation.h"

#include "platform/core/log.h"

namespace lark::stage {

void ReveilleLive2DAnimation::TriggerAnimation(const std::string& animationName) {
    if (animationName.empty()) {
        log::Warning("ReveilleLive2DAnimation - TriggerAnimation was called with null or empty string");
        return;
    }
    if (animationName == bodyState || animationName == faceState) {
        return;
    }
    triggered.push_back(animationName);
    // Faces are named by number ("00_nomal"), motions by letter.
    if (!animationName.empty() && animationName[0] >= '0' && animationName[0] <= '9') {
        faceState = animationName;
    } else {
        bodyState = animationName;
    }
}

void ReveilleLive2DAnimation::TriggerDefaultAnimation() {
    bodyState = kIdleMotion;
    faceState = kIdleFace;
    triggered.push_back("default");
}

}  // namespace lark::stage
