#include "app/desktop_services.h"

namespace lark::app {

DesktopServices::DesktopServices(device::Device& device, const desktop::LarkSettings& settings,
                                 const std::filesystem::path& shipped)
    : preferences(settings.dataDir / "prefs.db"),
      analytics(*device.clock, settings.dataDir),
      browser(settings.webSiteRoot),
      activity(*device.messages),
      alarms(*device.clock, {settings.dataDir,
                             settings.dataDirGiven,
                             desktop::LarkLaunchCommand(settings.RelaunchArguments()),
                             {}}),
      media(*device.messages, *device.clock, &web, {settings.dataDir, shipped / "resources" / "Recogniser"}) {
}

void DesktopServices::Install(device::Device& device) {
    device.preferences = &preferences;
    device.web = &web;
    device.analytics = &analytics;
    device.browser = &browser;
    device.activity = &activity;
    device.keyguard = &keyguard;
    device.localNotifications = &notifications;
    device.alarmScheduler = &alarms;
    media.Install(device);
}

}  // namespace lark::app
