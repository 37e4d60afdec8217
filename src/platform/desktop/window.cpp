/*
 * Feeds Qt window events into the attached runtime's input queue and shows the runtime's draw
 * lists through a back buffer. Present compares the new list with the stored one, adds the
 * difference to a dirty area and asks Qt for a paint; paintEvent renders that area into the buffer
 * and copies the exposed part to the window. Input passes through event() first, which swallows it
 * until Attach has been called, so the handlers behind it use the runtime pointer unchecked. Mouse
 * positions go through the same placement that the drawing uses.
 */
#include "platform/desktop/window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include "platform/desktop/qt_services.h"
#include "platform/scene/runtime.h"

namespace lark::desktop {
namespace {

// One notch of a wheel: this many screen units of scrolling, and this much zoom.
constexpr float kScrollPerNotch = 120;
constexpr float kPinchPerNotch = 0.1f;
// Qt reports wheel angles in eighths of a degree, and the usual 15 degree notch is 120 of them.
constexpr float kWheelNotch = 120;

}  // namespace

Window::Window(QtPictures& pictures, TargetSource* targets, QColor blank)
    : pictures_(pictures), targets_(targets), blank_(blank) {
    setTitle("Lark");
    setFlag(Qt::WindowTitleHint);
    // A window that has just opened is watched as closely as one just touched.
    sinceInput_.start();
}

// Keeps only the address, so the runtime must outlive its use here. The paused state is passed on
// at once because state changes before this call reached no runtime.
void Window::Attach(Runtime& runtime) {
    runtime_ = &runtime;
    runtime.SetPaused(windowState() & Qt::WindowMinimized);
}

bool Window::Showing() const {
    return isExposed() && !(windowState() & Qt::WindowMinimized);
}

void Window::Present(const ui::DrawList& list) {
    // Only what changed is painted again, unless the buffer no longer holds the last list.
    if (!bufferStale_ && buffer_.size() == size() * devicePixelRatio()) {
        // Must run before list_ is replaced, since it compares old with new. No value means the
        // whole window; otherwise the area joins the earlier one, as several lists may arrive
        // before one paint.
        const std::optional<QRect> changed = ChangedArea(list_, list, ScreenPlacement::Fit(size()));
        dirty_ = changed ? dirty_.united(*changed) : QRect(QPoint(0, 0), size());
    } else {
        dirty_ = QRect(QPoint(0, 0), size());
    }
    list_ = list;
    presented_ = true;
    // A hidden window keeps its dirty area, and the Expose event later asks for the paint that
    // uses it up.
    if (Showing() && !dirty_.isEmpty()) {
        update(dirty_);
    }
}

void Window::RenderBuffer(const QRect& area) {
    const qreal ratio = devicePixelRatio();
    const QSize pixels = size() * ratio;
    if (buffer_.size() != pixels) {
        // The new image's pixels are uninitialised. paintEvent makes the same size comparison and
        // then passes the whole window as the area, so none of them stay unpainted.
        buffer_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    }
    // Lets painting use window coordinates: at ratio 2 a 540 x 960 window has a 1080 x 1920
    // buffer, yet areas are still given in 540 x 960.
    buffer_.setDevicePixelRatio(ratio);
    if (!presented_) {
        buffer_.fill(blank_);
        return;
    }
    PaintInto(buffer_, list_, pictures_, targets_, area);
}

void Window::paintEvent(QPaintEvent* event) {
    const bool whole = bufferStale_ || buffer_.size() != size() * devicePixelRatio();
    const QRect area = whole ? QRect(QPoint(0, 0), size()) : dirty_.intersected(QRect(QPoint(0, 0), size()));
    if (!area.isEmpty()) {
        // Counts renders of the buffer, not paint events: an expose with nothing dirty only copies
        // and leaves the count alone.
        ++paints_;
        RenderBuffer(area);
    }
    bufferStale_ = false;
    dirty_ = QRect();
    QPainter painter(this);
    // Replaces the window's pixels, alpha included, instead of blending over what was there.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QRect shown = event->rect();
    const qreal ratio = devicePixelRatio();
    // The target is in window units but the source rectangle is in buffer pixels: at ratio 2, an
    // area at 10,20 of 100 x 50 is read from 20,40 at 200 x 100.
    painter.drawImage(
        shown, buffer_,
        QRectF(shown.x() * ratio, shown.y() * ratio, shown.width() * ratio, shown.height() * ratio));
}

// Paints the stored list afresh at the requested size, leaving the back buffer and the dirty area
// untouched.
QImage Window::Render(QSize size) const {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    Paint(painter, list_, ScreenPlacement::Fit(size), pictures_, targets_);
    return image;
}

Vec2 Window::ToScreen(QPointF position) const {
    return ScreenPlacement::Fit(size()).ToScreen(position);
}

void Window::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::BackButton) {
        runtime_->Input().PressKey(Key::Back);
        return;
    }
    if (event->button() != Qt::LeftButton) {
        return;
    }
    mouseDown_ = true;
    runtime_->Input().Push(PointerEvent{PointerEvent::Kind::Down, 0, ToScreen(event->position())});
}

void Window::mouseMoveEvent(QMouseEvent* event) {
    // Hovering is dropped: a Move is queued only between a left press and its release.
    if (mouseDown_) {
        runtime_->Input().Push(PointerEvent{PointerEvent::Kind::Move, 0, ToScreen(event->position())});
    }
}

void Window::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !mouseDown_) {
        return;
    }
    mouseDown_ = false;
    runtime_->Input().Push(PointerEvent{PointerEvent::Kind::Up, 0, ToScreen(event->position())});
}

void Window::wheelEvent(QWheelEvent* event) {
    const Vec2 at = ToScreen(event->position());
    // An angle of 240 is 2 notches, giving a scroll of 240 and a pinch factor of 1.2; -120 gives
    // -120 and 0.9. Both events are queued for each turn.
    const float notches = static_cast<float>(event->angleDelta().y()) / kWheelNotch;
    runtime_->Input().Push(ScrollEvent{at, {0, notches * kScrollPerNotch}});
    runtime_->Input().Push(PinchEvent{at, 1 + notches * kPinchPerNotch});
}

void Window::keyReleaseEvent(QKeyEvent* event) {
    // Kept for keyPressEvent, which treats a press of the same key with the same timestamp as a
    // repeat.
    lastRelease_ = {event->key(), event->timestamp()};
}

void Window::keyPressEvent(QKeyEvent* event) {
    Input& input = runtime_->Input();
    // X repeats a held key as a release and a press at the same moment, not always marked as such.
    const bool repeat = event->isAutoRepeat() ||
                        (lastRelease_.key == event->key() && lastRelease_.timestamp == event->timestamp());
    const bool control = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Back:
            // A held key is one back press: its repeats would close every panel on the stack.
            if (!repeat) {
                input.PressKey(Key::Back);
            }
            return;
        case Qt::Key_Backspace:
            // No repeat check here or on the keys below, so holding one keeps acting.
            input.PressKey(Key::Backspace);
            return;
        case Qt::Key_Delete:
            input.PressKey(Key::Delete);
            return;
        case Qt::Key_Left:
            input.PressKey(Key::Left);
            return;
        case Qt::Key_Right:
            input.PressKey(Key::Right);
            return;
        case Qt::Key_Home:
            input.PressKey(Key::Home);
            return;
        case Qt::Key_End:
            input.PressKey(Key::End);
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            input.PressKey(Key::Enter);
            return;
        case Qt::Key_Tab:
            input.PressKey(Key::Tab);
            return;
        case Qt::Key_Space:
            input.PressKey(Key::Space);
            break;  // and it types a space
        default:
            break;
    }
    // Returns before the character code below, so Ctrl+C neither types a letter nor counts as the
    // shortcut key c.
    if (control) {
        if (event->key() == Qt::Key_A) {
            input.PressKey(Key::SelectAll);
        } else if (event->key() == Qt::Key_C) {
            input.PressKey(Key::Copy);
        } else if (event->key() == Qt::Key_X) {
            input.PressKey(Key::Cut);
        } else if (event->key() == Qt::Key_V) {
            if (QClipboard* clipboard = QGuiApplication::clipboard()) {
                // Filled before the Paste key is queued, so the text is already there when the key
                // is handled.
                input.clipboard = clipboard->text().toStdString();
            }
            input.PressKey(Key::Paste);
        }
        return;
    }
    const QString text = event->text();
    // Shortcut keys count presses, not repeats; the repeated text still types.
    if (!repeat && event->key() >= Qt::Key_0 && event->key() <= Qt::Key_9) {
        input.PressCharacterKey(static_cast<char>('0' + (event->key() - Qt::Key_0)));
    } else if (!repeat && event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z) {
        // Lower case whatever the modifiers: Shift+B presses the character key b, while the text
        // event carries B.
        input.PressCharacterKey(static_cast<char>('a' + (event->key() - Qt::Key_A)));
    }
    // Keeps control characters out of the typed text.
    if (!text.isEmpty() && text.at(0).isPrint()) {
        input.Push(TextEvent{TextEvent::Kind::Commit, text.toStdString(), 0});
    }
}

void Window::HandleInputMethod(QInputMethodEvent* event) {
    Input& input = runtime_->Input();
    if (!event->commitString().isEmpty()) {
        input.Push(TextEvent{TextEvent::Kind::Commit, event->commitString().toStdString(), 0});
    }
    // Without a Cursor attribute the caret stands at the end: 3 for a three-letter composition, or
    // 1 if an attribute starts at 1.
    int caret = static_cast<int>(event->preeditString().size());
    for (const auto& attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor) {
            caret = attribute.start;
        }
    }
    // Sent even when empty, so a plain commit is followed by an empty composition.
    input.Push(TextEvent{TextEvent::Kind::Preedit, event->preeditString().toStdString(), caret});
}

bool Window::event(QEvent* event) {
    // The volume keys need no runtime: taken only while they are routed (to the alarm stream),
    // otherwise left to the system.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_VolumeUp || key == Qt::Key_VolumeDown) {
            // With no handler set the key counts as not taken, and the event is left unaccepted.
            const bool taken = volumeKeys_ && volumeKeys_(key == Qt::Key_VolumeUp ? 1 : -1);
            event->setAccepted(taken);
            return taken;
        }
    }
    if (runtime_ == nullptr) {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseMove:
            case QEvent::Wheel:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::InputMethod:
                return true;
            default:
                return QRasterWindow::event(event);
        }
    }
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress: {
            // The base class calls the handlers above, so the input is queued before the listener
            // hears of it. Key releases and composed text do not come this way and leave the idle
            // timer running.
            const bool handled = QRasterWindow::event(event);
            sinceInput_.start();
            if (inputListener_) {
                inputListener_();
            }
            return handled;
        }
        case QEvent::InputMethod:
            HandleInputMethod(static_cast<QInputMethodEvent*>(event));
            return true;
        case QEvent::InputMethodQuery: {
            auto* query = static_cast<QInputMethodQueryEvent*>(event);
            if (query->queries() & Qt::ImEnabled) {
                query->setValue(Qt::ImEnabled, true);
            }
            query->accept();
            return true;
        }
        case QEvent::WindowStateChange:
            runtime_->SetPaused(windowState() & Qt::WindowMinimized);
            break;
        case QEvent::Expose:
            // Marks nothing dirty, so an unchanged buffer is copied without being rendered again.
            if (isExposed()) {
                update();
            }
            break;
        default:
            break;
    }
    return QRasterWindow::event(event);
}

}  // namespace lark::desktop
