#pragma once
// A row of a news list: the date, the title and the "new" mark of one item. A tap tests the
// connection, downloads the item, opens it in the detail view and marks it read.
#include <string>

#include "platform/core/event.h"
#include "platform/core/per_run.h"
#include "platform/core/ref.h"
#include "platform/scene/component.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"
#include "settings/news/news_contents_list.h"

namespace lark::foundation {
class LarkButton;
}

namespace lark::settings {

class NoticeContents;

class NoticeHeader : public Component {
public:
    // A news item was opened from a row: raised with the item.
    static inline PerRun<Event<const NewsContents&>> OnHeaderClicked{};
    // The row's colour in the unread-news dialog.
    static constexpr Colour dialogColor{0.2392157f, 0.2352941f, 0.3843137f, 0.8f};

    Ref<ui::Text> dateText;
    Ref<ui::Text> titleText;
    Ref<foundation::LarkButton> button;
    Ref<SceneObject> newImage;
    Ref<ui::Image> background;
    Ref<NoticeContents> targetNotice;
    std::string fileName;

    void Init(const NewsContents& content, NoticeContents* notice, bool isUnRead,
              const std::string& fileName);
    void Reflesh();
    void TryOpenContent();
    void OnConnectionError();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    Routine TryOpenContentTask();
    bool waiting_ = false;
    bool listening_ = false;
};

}  // namespace lark::settings
