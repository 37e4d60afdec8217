#pragma once
// The home menu. Here only what the alarms need: whether the menu is open.
#include "platform/core/per_run.h"
#include "platform/scene/component.h"

namespace lark::stage {

class MenuManager : public Component {
public:
    // The home menu is open.
    static inline PerRun<bool> menuActive{false};
};

}  // namespace lark::stage
