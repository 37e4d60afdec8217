#pragma once
// The news panel over the home screen: opened from the home menu after a connection test, it
// shows the news list. An active panel object means the panel is open.
#include "platform/core/per_run.h"
#include "platform/core/ref.h"
#include "platform/scene/component.h"
#include "platform/ui/graphic.h"
#include "settings/news/news_contents_list.h"

namespace lark::settings {

class NotificationPanel : public Component {
public:
    // The panel while it exists, or null; an active panel object means the panel is open.
    static NotificationPanel* instance();

    // Catches every touch while the connection is tested.
    Ref<ui::Image> raycastBlockimage;
    Ref<NotificationList> list;

    void Show();
    // Opens with the rows built last, without a connection test or a download.
    void ShowCache();
    void Close(bool isPlay);
    // The back key and the panel's button.
    void Hide();
    void OnClick_OK() { Hide(); }
    // Hides the panel, with the back sound when asked; the back-key entry stays.
    void HideNow(bool play);
    void OnConnectSucessed();
    void OnConnectFailed();
    // True while its blocking image catches pointer hits (the connection is being tested).
    bool BlocksInput() const;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void SetBlocking(bool blocking);
    static inline PerRun<Ref<NotificationPanel>> instance_{};
};

}  // namespace lark::settings
