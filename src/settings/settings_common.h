#pragma once
// Small helpers that every settings screen shares.
#include <functional>

#include "foundation/sound/sound_controller.h"
#include "platform/scene/component.h"

namespace lark::settings {

// Runs an action once the scene has started, so that the screens it builds have made themselves.
class AfterStart final : public Component {
public:
    std::function<void()> action;

protected:
    void OnStart() override {
        if (action) {
            action();
        }
    }
};

}  // namespace lark::settings
