#pragma once
// The unread-news dialog that the home menu opens on the first home entry of a run: it lists the
// unread items, fetched one after another, and opens each in a detail view of its own. Also the
// one stop of any news reading.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/per_run.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "settings/news/news_contents_list.h"

namespace lark::settings {

class NewsDialog : public Component {
public:
    // True once the first news processing of the run is over.
    static inline PerRun<bool> isNewsDialogProcessDone{false};

    Ref<NewsListDrawer> newsListDrawer;

    // The dialog of the active scene, or null.
    static NewsDialog* Find();
    // Makes a new dialog under `parent`.
    static NewsDialog& Create(SceneObject& parent);
    static Template DialogTemplate();
    // Lists the unread items with these file names, in this order. The rows are fetched by a
    // routine of the dialog itself, so that they end with it.
    Routine UnReadNewsList(std::vector<std::string> list);
    void OnClickOkButton();
    void Close();
    // Stops any news reading.
    static void StopPlayer();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Routine FillRows(std::vector<std::string> list);
    bool closed_ = false;
};

}  // namespace lark::settings
