#pragma once
// The desktop window: shows the 1080 x 1920 screen scaled and centred at the window's real
// resolution, and turns the mouse into a finger, the wheel into scrolling (and a pinch), Escape
// and the mouse's back button into the back key, typed and composed text into text events, and
// hands the volume keys to whoever routes them.
// Minimising pauses the application; losing focus does not. It paints only when the draw list
// changed or the window was exposed, into a back buffer that an expose shows again unchanged.
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QRasterWindow>
#include <functional>
#include <limits>

#include "platform/desktop/painter.h"
#include "platform/ui/draw_list.h"

namespace lark {
class Runtime;
}

namespace lark::desktop {

class QtPictures;

class Window final : public QRasterWindow {
public:
    // Until a runtime is attached the window shows `blank` and ignores input.
    Window(QtPictures& pictures, TargetSource* targets, QColor blank = Qt::black);

    // The runtime whose screen is shown and which receives the input from now on.
    void Attach(Runtime& runtime);

    void Present(const ui::DrawList& list);
    // Told of each press, move, wheel turn and key, after the event is queued.
    void SetInputListener(std::function<void()> listener) { inputListener_ = std::move(listener); }
    // Given each volume key, one step up (+1) or down (-1); answers whether it took the key.
    void SetVolumeKeys(std::function<bool(int)> handler) { volumeKeys_ = std::move(handler); }
    qint64 MillisecondsSinceInput() const { return sinceInput_.isValid() ? sinceInput_.elapsed() : kNever; }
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
    static constexpr qint64 kNever = std::numeric_limits<qint64>::max();
    Vec2 ToScreen(QPointF position) const;
    bool Showing() const;
    // Paints the draw list into the back buffer at the window's device size, inside area.
    void RenderBuffer(const QRect& area);

    Runtime* runtime_ = nullptr;
    QtPictures& pictures_;
    TargetSource* targets_;
    ui::DrawList list_;
    QImage buffer_;
    bool bufferStale_ = true;  // the buffer does not hold list_ at the window's size
    bool presented_ = false;   // a draw list has come
    QColor blank_;
    QRect dirty_;  // what changed since the last paint
    QElapsedTimer sinceInput_;
    std::function<void()> inputListener_;
    std::function<bool(int)> volumeKeys_;
    int paints_ = 0;
    bool mouseDown_ = false;
    struct KeyRelease {
        int key = 0;
        unsigned long long timestamp = 0;
    };
    KeyRelease lastRelease_;
};

}  // namespace lark::desktop
