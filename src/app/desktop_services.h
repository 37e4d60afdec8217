#pragma once
// Every device service of the desktop beyond the window's, made together for one run: the
// preferences, the web, the alarms with their daemon, analytics, the browser, sound, speech and
// recognition. Installs them into the host's device.
#include <filesystem>
#include <memory>

#include "platform/desktop/activity_desktop.h"
#include "platform/desktop/alarm_scheduler_desktop.h"
#include "platform/desktop/analytics_file.h"
#include "platform/desktop/audio_services.h"
#include "platform/desktop/browser_xdg.h"
#include "platform/desktop/keyguard_desktop.h"
#include "platform/desktop/local_notifications_desktop.h"
#include "platform/desktop/preferences_sqlite.h"
#include "platform/desktop/settings_file.h"
#include "platform/desktop/web_curl.h"
#include "platform/device/device.h"

namespace lark::app {

struct DesktopServices {
    DesktopServices(device::Device& device, const desktop::LarkSettings& settings,
                    const std::filesystem::path& shipped);
    // Points the device at these services.
    void Install(device::Device& device);

    desktop::SqlitePreferences preferences;
    desktop::CurlWeb web;
    desktop::FileAnalytics analytics;
    desktop::XdgBrowser browser;
    desktop::DesktopActivity activity;
    desktop::DesktopKeyguard keyguard;
    desktop::DesktopLocalNotifications notifications;
    desktop::DesktopAlarmScheduler alarms;
    desktop::MediaServices media;
};

}  // namespace lark::app
