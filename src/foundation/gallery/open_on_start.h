#pragma once
// For gallery pages: an action run once its scene has started, so that the panel or dialog it
// opens lands in that scene, over what the scene built.
#include <functional>
#include <utility>

#include "platform/scene/component.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace lark::foundation {

class OpenOnStart final : public Component {
public:
    std::function<void(SceneObject&)> open;

protected:
    void OnStart() override {
        if (open) {
            open(Object());
        }
    }
};

inline void OpenOnceStarted(Scene& scene, std::function<void()> open) {
    scene.CreateObject("GalleryOpener").AddComponent<OpenOnStart>().open =
        [open = std::move(open)](SceneObject&) {
            if (open) {
                open();
            }
        };
}

}  // namespace lark::foundation
