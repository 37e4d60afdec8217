#pragma once
// The reading of news aloud. Here only its process-wide state.
#include "platform/core/per_run.h"
#include "platform/scene/component.h"

namespace lark::settings {

class NewsYomiage : public Component {
public:
    enum class NewsYomiageState : int {
        Preparing = 0,
        TTS = 1,
        LastTTS = 2,
        Voice = 3,
        None = 4,
        Finished = 5,
        Closed = 6,
        Failed = 7,
    };
    static inline PerRun<NewsYomiageState> State{NewsYomiageState::Preparing};
    // True while no news sentence is waiting for its completion.
    static inline PerRun<bool> isSpeakPermissionAvailable{true};
};

}  // namespace lark::settings
