#pragma once
// The character presenter of the current scene. This holds what voice output needs of it: the
// source whose output drives the model's lip-sync. The character stage builds the model.
#include "platform/core/per_run.h"
#include "platform/core/ref.h"
#include "platform/device/audio.h"
#include "platform/scene/component.h"

namespace lark::stage {

class Live2DMain : public Component {
public:
    static inline PerRun<Ref<Live2DMain>> instance;

    void SetMouthAudioSource(device::SourceId source) { mouthAudioSource = source; }
    device::SourceId MouthAudioSource() const { return mouthAudioSource; }

protected:
    void OnCreate() override { instance = Ref<Live2DMain>(this); }
    void OnDestroy() override {
        if (instance.Get().Get() == this) {
            instance = Ref<Live2DMain>();
        }
    }

private:
    device::SourceId mouthAudioSource = 0;
};

}  // namespace lark::stage
