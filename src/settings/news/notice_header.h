#pragma once
// A row of the news list. Here only the event the home menu's badge listens to.
#include "platform/core/event.h"
#include "platform/core/per_run.h"
#include "platform/scene/component.h"

namespace lark::settings {

class NoticeHeader : public Component {
public:
    // A news item was opened from a row.
    static inline PerRun<Event<>> OnHeaderClicked{};
};

}  // namespace lark::settings
