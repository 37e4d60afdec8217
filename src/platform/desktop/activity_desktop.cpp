/*
 * Keeping the screen on is a wish plus a cookie: the flag records what was last asked for, and the
 * cookie, once the screen saver service has granted one, is what ends the inhibition again. Both
 * are guarded by one mutex, which is held during the blocking D-Bus call, and destruction gives
 * back a cookie still held.
 */
#include "platform/desktop/activity_desktop.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>

namespace lark::desktop {
namespace {

constexpr int kCallTimeoutMs = 1000;
const char kService[] = "org.freedesktop.ScreenSaver";
const char kPath[] = "/org/freedesktop/ScreenSaver";
const char kInterface[] = "org.freedesktop.ScreenSaver";

// D-Bus needs the application object; without one (a test, a headless run) nothing is inhibited.
bool BusUsable() {
    return QCoreApplication::instance() != nullptr && QDBusConnection::sessionBus().isConnected();
}

}  // namespace

DesktopActivity::DesktopActivity(device::MessageSink& messages) : messages_(messages) {}

DesktopActivity::~DesktopActivity() {
    ClearKeepScreenOn();
}

void DesktopActivity::RequestOverlayPermission(std::string_view callbackTarget) {
    // "Menu#OnAnswer" gives object "Menu" and method "OnAnswer"; without a '#' the whole text is
    // the object and the method is empty.
    auto hash = callbackTarget.find('#');
    std::string object(callbackTarget.substr(0, hash));
    std::string method(hash == std::string_view::npos ? std::string_view() : callbackTarget.substr(hash + 1));
    messages_.Post({object, method, "true"});
}

void DesktopActivity::AddKeepScreenOn() {
    std::lock_guard lock(mutex_);
    keepScreenOn_ = true;
    // A second request would overwrite the cookie, and the first inhibition could no longer be
    // ended. Without a cookie, a repeated call tries again.
    if (cookie_ || !BusUsable()) {
        return;
    }
    auto call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "Inhibit");
    call << QStringLiteral("Lark") << QStringLiteral("An alarm clock is showing");
    QDBusReply<std::uint32_t> reply = QDBusConnection::sessionBus().call(call, QDBus::Block, kCallTimeoutMs);
    if (reply.isValid()) {
        cookie_ = reply.value();
    }
}

void DesktopActivity::ClearKeepScreenOn() {
    std::lock_guard lock(mutex_);
    keepScreenOn_ = false;
    if (!cookie_) {
        return;
    }
    if (BusUsable()) {
        auto call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "UnInhibit");
        call << *cookie_;
        QDBusConnection::sessionBus().call(call, QDBus::Block, kCallTimeoutMs);
    }
    // The cookie is forgotten even when the bus is gone or the call failed.
    cookie_.reset();
}

bool DesktopActivity::KeepsScreenOn() const {
    std::lock_guard lock(mutex_);
    return keepScreenOn_;
}

}  // namespace lark::desktop
