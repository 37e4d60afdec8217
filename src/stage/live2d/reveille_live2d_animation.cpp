/*
 * Passes requests for named states on to the puppet of the model object, and answers which state
 * each layer is in. Every path goes through Model(), which gives null until the rig is loaded;
 * from then on the puppet's own layers are the truth and the two stored strings are no longer
 * read. Without a rig, a request simply becomes the current state of the body or the face.
 */
#include "stage/live2d/reveille_live2d_animation.h"

#include "foundation/debug/debug.h"
#include "stage/live2d/puppet_model.h"

namespace lark::stage {
namespace {

constexpr int kBodyLayer = 0;
constexpr int kFaceLayer = 1;

}  // namespace

PuppetModel* ReveilleLive2DAnimation::Model() const {
    auto* model = GetComponent<PuppetModel>();
    return model != nullptr && model->Loaded() ? model : nullptr;
}

std::string ReveilleLive2DAnimation::BodyState() const {
    if (const PuppetModel* model = Model()) {
        return std::string(model->Puppet()->Current(kBodyLayer));
    }
    return bodyState;
}

std::string ReveilleLive2DAnimation::FaceState() const {
    if (const PuppetModel* model = Model()) {
        return std::string(model->Puppet()->Current(kFaceLayer));
    }
    return faceState;
}

void ReveilleLive2DAnimation::TriggerAnimation(const std::string& animationName) {
    if (animationName.empty()) {
        foundation::Debug::LogWarning("TriggerAnimation was called with null or empty string");
        return;
    }
    if (animationName == BodyState() || animationName == FaceState()) {
        return;
    }
    // Recorded with or without a rig; empty names and states already playing have returned above
    // and leave no entry.
    triggered.push_back(animationName);
    if (PuppetModel* model = Model()) {
        model->Puppet()->Trigger(animationName);
        return;
    }
    // Without a rig, faces are told from motions by their leading digit ("00_nomal").
    if (animationName[0] >= '0' && animationName[0] <= '9') {
        faceState = animationName;
    } else {
        bodyState = animationName;
    }
}

void ReveilleLive2DAnimation::TriggerDefaultAnimation() {
    triggered.push_back("default");
    bodyState = kIdleMotion;
    faceState = kIdleFace;
    if (PuppetModel* model = Model()) {
        model->Puppet()->TriggerDefaults();
    }
}

}  // namespace lark::stage
