#include "platform/desktop/host.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <csignal>

#include "platform/desktop/offscreen.h"
#include "platform/desktop/system_clock.h"
#include "platform/desktop/window.h"
#include "platform/scene/runtime.h"
#include "platform/ui/event_system.h"

namespace lark::desktop {
namespace {

int signalPipe[2] = {-1, -1};

void OnSignal(int) {
    const char byte = 1;
    // Nothing else is safe in a signal handler; the event loop reads the byte.
    [[maybe_unused]] const auto written = write(signalPipe[1], &byte, 1);
}

// Minimised, nothing is drawn and nobody is looking: frames only keep the clock, routines and
// messages (an alarm's ring) moving, once a second.
constexpr int kMinimisedIntervalMs = 1000;
// Left alone, the screen moves only by itself (the character breathing, the clock): this many frames
// a second are smooth enough. Touched, it answers at the full rate for a while.
constexpr int kIdleFrameRate = 15;
constexpr qint64 kInputKeepsFullRateMs = 3000;

// A portrait window that fits the monitor with room for its frame.
QSize FittingSize(QScreen* screen) {
    constexpr double kShare = 0.85;
    const QSize available = screen ? screen->availableSize() : QSize(1080, 1920);
    const int height = static_cast<int>(available.height() * kShare);
    return {height * 9 / 16, height};
}

}  // namespace

struct Host::Impl {
    std::unique_ptr<QGuiApplication> application;
    SystemClock clock;
    QtTimeZone timeZone;
    QtRegex regex;
    QtTextMeasure text;
    std::unique_ptr<DesktopSystem> system;
    device::MessageQueue messages;
    // Made by ShowWindow or Run; gone when Run ends.
    std::unique_ptr<Window> shown;
    std::atomic<Window*> window{nullptr};
    std::function<bool(int)> volumeKeys;
    int paints = 0;
};

Host::Host(int& argc, char** argv, SystemFacts facts) : impl_(std::make_unique<Impl>()) {
    impl_->application = std::make_unique<QGuiApplication>(argc, argv);
    QGuiApplication::setApplicationName("Lark");
    pictures_ = std::make_unique<QtPictures>();
    impl_->system = std::make_unique<DesktopSystem>(std::move(facts));
    device_.clock = &impl_->clock;
    device_.timeZone = &impl_->timeZone;
    device_.regex = &impl_->regex;
    device_.text = &impl_->text;
    device_.pictures = pictures_.get();
    device_.system = impl_->system.get();
    device_.messages = &impl_->messages;
}

// The window and then pictures and fonts go before the application object does.
Host::~Host() {
    impl_->window = nullptr;
    impl_->shown.reset();
    pictures_.reset();
    ForgetFonts();
    impl_.reset();
}

namespace {

QSize WindowSize(std::optional<Vec2> windowSize) {
    return windowSize ? QSize(static_cast<int>(windowSize->x), static_cast<int>(windowSize->y))
                      : FittingSize(QGuiApplication::primaryScreen());
}

}  // namespace

void Host::SetVolumeKeys(std::function<bool(int)> handler) {
    impl_->volumeKeys = std::move(handler);
}

void Host::ShowWindow(std::optional<Vec2> windowSize, Colour blank) {
    if (impl_->shown) {
        return;
    }
    impl_->shown =
        std::make_unique<Window>(*pictures_, nullptr, QColor::fromRgbF(blank.r, blank.g, blank.b, blank.a));
    impl_->shown->resize(WindowSize(windowSize));
    impl_->shown->SetVolumeKeys([this](int steps) { return impl_->volumeKeys && impl_->volumeKeys(steps); });
    impl_->shown->show();
    impl_->window = impl_->shown.get();
    // Sends the window to the display now rather than at the first turn of the event loop.
    QCoreApplication::processEvents();
}

int Host::Run(Runtime& runtime, std::optional<Vec2> windowSize) {
    constexpr Colour kBlack{0, 0, 0, 1};
    ShowWindow(windowSize, kBlack);
    Window& window = *impl_->shown;
    window.Attach(runtime);
    // Closed while the program was being made: the run ends as it does for a window closed later.
    if (!window.isVisible()) {
        runtime.Quit();
    }
    ui::EventSystem::Of(runtime).SetPresenter([&window](const ui::DrawList& list) { window.Present(list); });
    ui::EventSystem::Of(runtime).SetCapturer([this](const ui::DrawList& list, const std::string& path) {
        constexpr int kWidth = 1080;
        constexpr int kHeight = 1920;
        OffscreenSurface surface(kWidth, kHeight, *pictures_);
        surface.Paint(list);
        return surface.SavePng(path);
    });

    if (signalPipe[0] < 0 && socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) {
        signalPipe[0] = signalPipe[1] = -1;
    }
    std::unique_ptr<QSocketNotifier> notifier;
    if (signalPipe[0] >= 0) {
        notifier = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, [&runtime] {
            char byte = 0;
            [[maybe_unused]] const auto got = read(signalPipe[0], &byte, 1);
            runtime.Quit();
        });
        struct sigaction action{};
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &action, nullptr);
        sigaction(SIGINT, &action, nullptr);
    }

    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    const auto interval = [&window, &runtime] {
        if (window.windowState() & Qt::WindowMinimized) {
            return kMinimisedIntervalMs;
        }
        int rate = runtime.TargetFrameRate();
        if (window.MillisecondsSinceInput() < kInputKeepsFullRateMs) {
            rate = std::max(rate, Runtime::kDefaultFrameRate);
        } else if (rate <= Runtime::kDefaultFrameRate) {
            rate = std::min(rate, kIdleFrameRate);
        }
        return 1000 / rate;
    };
    timer.setInterval(interval());
    // Shown again or touched: the new rate at once.
    const auto adjust = [&timer, &interval] {
        if (timer.interval() != interval()) {
            timer.start(interval());
        }
    };
    QObject::connect(&window, &QWindow::windowStateChanged, &timer, adjust);
    window.SetInputListener(adjust);
    std::string clipboard;
    const auto step = [&] {
        runtime.Frame();
        // Text copied in a field goes to the system's clipboard too.
        if (runtime.Input().clipboard != clipboard) {
            clipboard = runtime.Input().clipboard;
            if (QClipboard* system = QGuiApplication::clipboard()) {
                system->setText(QString::fromStdString(clipboard));
            }
        }
        if (runtime.HasQuit()) {
            QGuiApplication::quit();
            return;
        }
        if (timer.interval() != interval()) {
            timer.setInterval(interval());
        }
    };
    QObject::connect(&timer, &QTimer::timeout, step);
    // The first frame is drawn at once, not one interval after the window appeared.
    QTimer::singleShot(0, &timer, step);
    timer.start();
    QObject::connect(impl_->application.get(), &QGuiApplication::lastWindowClosed,
                     [&runtime] { runtime.Quit(); });
    const int status = QGuiApplication::exec();
    // A window closed by its frame: the last frame runs the quit hooks.
    if (!runtime.HasQuit()) {
        runtime.Quit();
        runtime.Frame();
    }
    ui::EventSystem::Of(runtime).SetPresenter({});
    ui::EventSystem::Of(runtime).SetCapturer({});
    impl_->window = nullptr;
    impl_->paints = window.Paints();
    impl_->shown.reset();
    return status;
}

int Host::Paints() const {
    return impl_->paints;
}

void Host::Raise() {
    Impl* impl = impl_.get();
    QMetaObject::invokeMethod(
        impl->application.get(),
        [impl] {
            if (Window* window = impl->window.load()) {
                window->showNormal();
                window->raise();
                window->requestActivate();
            }
        },
        Qt::QueuedConnection);
}

}  // namespace lark::desktop
