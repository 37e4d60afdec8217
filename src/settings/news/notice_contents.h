#pragma once
// The page that shows one news item over its list: date, title, body, an optional picture from the
// news folder and an optional link. Opening it starts the reading aloud; a tap on the picture or
// the link runs the item's command or opens its address, and the page closes shortly after.
#include <string>

#include "platform/core/per_run.h"
#include "platform/core/ref.h"
#include "platform/scene/component.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "settings/news/news_contents_list.h"

namespace lark::foundation {
class LarkButton;
}

namespace lark {
class Picture;
}

namespace lark::settings {

class NewsYomiage;

class NoticeContents final : public Component {
public:
    static constexpr double kCloseAfterLinkSeconds = 0.5;

    Ref<NewsYomiage> playNewsContent;
    Ref<SceneObject> parent;
    Ref<SceneObject> pageHeader;
    Ref<ui::Text> dateText;
    Ref<ui::Text> headText;
    Ref<ui::Text> messageText;
    Ref<ui::Image> image;
    Ref<foundation::LarkButton> imageButton;
    Ref<ui::Text> linkText;
    Ref<foundation::LarkButton> linkButton;
    Ref<ui::RectTransform> thisRect;
    Ref<SceneObject> backGround;
    Ref<ui::ContentSizeFitter> fitter;
    Ref<ui::ScrollRect> scrollRect;
    // The screen's own header, hidden while the page is open.
    Ref<SceneObject> screenHeader;

    // The reading routine and the page that runs it.
    struct ReadingRoutine {
        Ref<NoticeContents> page;
        RoutineId id = 0;
    };
    static inline PerRun<ReadingRoutine> playNewsRoutine{};
    static void StopReading();

    void SetContent(const NewsContents& newsContents, bool isUnRead, const std::string& fileName);
    void Close();
    void SilentClose();
    bool IsOpen() const { return open_; }
    // The seconds the item has been open, without the time spent outside the application.
    double OpenSeconds() const { return openSeconds_; }

    static void LinkTextAlignment(ui::Text& text, const std::string& value);

    void PlayNewsVoice(const NewsContents& newsContents);
    void ExecuteFromNews(const std::string& text);
    void OnSerifuBoxStateChanged();

protected:
    void OnUpdate() override;
    void OnPause(bool paused) override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void InitContent();
    void Open();
    void SetRect();
    void SetNewsContentImage(const std::string& bytes, const NewsContents& newsContents);
    void ClearPicture();
    Routine OpenRoutine();
    Routine PlayNewsRoutine(std::string message, std::vector<std::string> phoneticText, std::string wavName);
    Routine WaitClose();

    bool open_ = false;
    bool timerRunning_ = false;
    bool paused_ = false;
    double openSeconds_ = 0;
    std::shared_ptr<Picture> picture_;
    RoutineId pictureRequest_ = 0;
    RoutineId waitClose_ = 0;
};

}  // namespace lark::settings
