#include "platform/desktop/window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "platform/desktop/qt_services.h"
#include "platform/scene/runtime.h"

namespace lark::desktop {
namespace {

// One notch of a wheel: this many screen units of scrolling, and this much zoom.
constexpr float kScrollPerNotch = 120;
constexpr float kPinchPerNotch = 0.1f;
constexpr float kWheelNotch = 120;

}  // namespace

Window::Window(Runtime& runtime, QtPictures& pictures, TargetSource* targets)
    : runtime_(runtime), pictures_(pictures), targets_(targets) {
    setTitle("Lark");
    setFlag(Qt::WindowTitleHint);
}

void Window::Present(const ui::DrawList& list) {
    list_ = list;
    if (isExposed() && windowState() != Qt::WindowMinimized) {
        update();
    }
}

void Window::paintEvent(QPaintEvent*) {
    ++paints_;
    QPainter painter(this);
    painter.fillRect(QRect(QPoint(0, 0), size()), Qt::black);
    Paint(painter, list_, ScreenPlacement::Fit(size()), pictures_, targets_);
}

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
        runtime_.Input().PressKey(Key::Back);
        return;
    }
    if (event->button() != Qt::LeftButton) {
        return;
    }
    mouseDown_ = true;
    runtime_.Input().Push(PointerEvent{PointerEvent::Kind::Down, 0, ToScreen(event->position())});
}

void Window::mouseMoveEvent(QMouseEvent* event) {
    if (mouseDown_) {
        runtime_.Input().Push(PointerEvent{PointerEvent::Kind::Move, 0, ToScreen(event->position())});
    }
}

void Window::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !mouseDown_) {
        return;
    }
    mouseDown_ = false;
    runtime_.Input().Push(PointerEvent{PointerEvent::Kind::Up, 0, ToScreen(event->position())});
}

void Window::wheelEvent(QWheelEvent* event) {
    const Vec2 at = ToScreen(event->position());
    const float notches = static_cast<float>(event->angleDelta().y()) / kWheelNotch;
    runtime_.Input().Push(ScrollEvent{at, {0, notches * kScrollPerNotch}});
    runtime_.Input().Push(PinchEvent{at, 1 + notches * kPinchPerNotch});
}

void Window::keyPressEvent(QKeyEvent* event) {
    Input& input = runtime_.Input();
    const bool control = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Back:
            input.PressKey(Key::Back);
            return;
        case Qt::Key_Backspace:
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
    if (control) {
        if (event->key() == Qt::Key_A) {
            input.PressKey(Key::SelectAll);
        } else if (event->key() == Qt::Key_C) {
            input.PressKey(Key::Copy);
        } else if (event->key() == Qt::Key_X) {
            input.PressKey(Key::Cut);
        } else if (event->key() == Qt::Key_V) {
            if (QClipboard* clipboard = QGuiApplication::clipboard()) {
                input.clipboard = clipboard->text().toStdString();
            }
            input.PressKey(Key::Paste);
        }
        return;
    }
    const QString text = event->text();
    if (event->key() >= Qt::Key_0 && event->key() <= Qt::Key_9) {
        input.PressCharacterKey(static_cast<char>('0' + (event->key() - Qt::Key_0)));
    } else if (event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z) {
        input.PressCharacterKey(static_cast<char>('a' + (event->key() - Qt::Key_A)));
    }
    if (!text.isEmpty() && text.at(0).isPrint()) {
        input.Push(TextEvent{TextEvent::Kind::Commit, text.toStdString(), 0});
    }
}

void Window::HandleInputMethod(QInputMethodEvent* event) {
    Input& input = runtime_.Input();
    if (!event->commitString().isEmpty()) {
        input.Push(TextEvent{TextEvent::Kind::Commit, event->commitString().toStdString(), 0});
    }
    int caret = static_cast<int>(event->preeditString().size());
    for (const auto& attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor) {
            caret = attribute.start;
        }
    }
    input.Push(TextEvent{TextEvent::Kind::Preedit, event->preeditString().toStdString(), caret});
}

bool Window::event(QEvent* event) {
    switch (event->type()) {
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
            runtime_.SetPaused(windowState() & Qt::WindowMinimized);
            break;
        case QEvent::Expose:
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
