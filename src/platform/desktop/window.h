#pragma once
// The desktop window: shows the 1080 x 1920 screen scaled and centred at the window's real
// resolution, and turns the mouse into a finger, the wheel into scrolling (and a pinch), Escape
// and the mouse's back button into the back key, typed and composed text into text events.
// Minimising pauses the application; losing focus does not. It paints only when the draw list
// changed or the window was exposed.
#include <QInputMethodEvent>
#include <QRasterWindow>

#include "platform/desktop/painter.h"
#include "platform/ui/draw_list.h"

namespace lark {
class Runtime;
}

namespace lark::desktop {

class QtPictures;

class Window final : public QRasterWindow {
public:
    Window(Runtime& runtime, QtPictures& pictures, TargetSource* targets);

    void Present(const ui::DrawList& list);
    int Paints() const { return paints_; }
    // The screen as the window shows it, at a given size, for screenshots.
    QImage Render(QSize size) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void HandleInputMethod(QInputMethodEvent* event);
    bool event(QEvent* event) override;

private:
    Vec2 ToScreen(QPointF position) const;

    Runtime& runtime_;
    QtPictures& pictures_;
    TargetSource* targets_;
    ui::DrawList list_;
    int paints_ = 0;
    bool mouseDown_ = false;
    struct KeyRelease {
        int key = 0;
        unsigned long long timestamp = 0;
    };
    KeyRelease lastRelease_;
};

}  // namespace lark::desktop
