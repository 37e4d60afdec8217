/*
 * Builds the desktop's device services as members of one object, then points the host's device at
 * them in a separate Install step.
 */
#include "app/desktop_services.h"

#include "alarms/store/alarm_store.h"

namespace lark::app {
namespace {

// A saved alarm must ring even after a power cut right after the save.
bool AlarmRecord(std::string_view key) {
    // A match anywhere in the key counts, not just at its start.
    return key.find(foundation::SaveData::Alarm::KEY_ALARM_INSTANCE) != std::string_view::npos;
}

}  // namespace

// Members are built in the header's order, so web, declared before media, is ready when media
// takes its address.
DesktopServices::DesktopServices(device::Device& device, const desktop::LarkSettings& settings,
                                 const std::filesystem::path& shipped)
    : preferences(settings.dataDir / "prefs.db", AlarmRecord),
      analytics(*device.clock, settings.dataDir),
      browser(settings.webSiteRoot),
      activity(*device.messages),
      alarms(*device.clock, {settings.dataDir,
                             settings.dataDirGiven,
                             desktop::LarkLaunchCommand(settings.RelaunchArguments()),
                             {}}),
      media(*device.messages, *device.clock, &web, {settings.dataDir, shipped / "resources" / "Recogniser"}) {
}

// The device receives the addresses of members, so this object must stay in place and outlive the
// device's use of them.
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
