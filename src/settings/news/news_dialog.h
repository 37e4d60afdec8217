#pragma once
// The unread-news dialog that the home menu opens on the first home entry of a run. Here only what
// the home menu, the boot greeting and the overlay permission use.
#include <string>
#include <vector>

#include "platform/core/per_run.h"
#include "platform/core/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"

namespace lark::settings {

class NewsDialog : public Component {
public:
    // True once the first news processing of the run is over.
    static inline PerRun<bool> isNewsDialogProcessDone{false};

    // The dialog of the active scene, or null.
    static NewsDialog* Find();
    // Makes a new dialog under `parent`.
    static NewsDialog& Create(SceneObject& parent);
    // Lists the unread items with these file names, in this order.
    Routine UnReadNewsList(std::vector<std::string> list);
    // Stops any news reading.
    static void StopPlayer();
};

}  // namespace lark::settings
