#pragma once
// The news shown when the home screen opens. Here only what the boot greeting and the overlay
// permission wait for: the first news processing of the run is over.
#include "platform/core/per_run.h"
#include "platform/scene/component.h"

namespace lark::settings {

class NewsDialog : public Component {
public:
    static inline PerRun<bool> isNewsDialogProcessDone{false};
};

}  // namespace lark::settings
