#include "app/assembly.h"

#include "alarms/list/alarm_screen_entry.h"
#include "alarms/ringing/ringing_entry.h"
#include "closet/closet/closet_entry.h"
#include "closet/selection/selection_entry.h"
#include "content/content_settings.h"
#include "settings/news/news_entry.h"
#include "settings/settings_entry.h"
#include "stage/home/home_entry.h"
#include "stage/live2d/live2d_main.h"
#include "stage/talk/talk_entry.h"
#include "voice/voice_services.h"

namespace lark::app {

void ConnectSubsystems(const RunSettings& settings) {
    content::ContentSettings where = content::Settings();
    if (!settings.contentRoot.empty()) {
        where.serverRoot = settings.contentRoot;
    }
    if (!settings.shipped.empty()) {
        where.shippedFolder = settings.shipped;
    }
    content::SetSettings(std::move(where));
    // Installs the tag processor as well, which in turn lends content delivery the speech engine,
    // its data download and the line catalogue.
    voice::InstallVoiceServices(settings.speechDataPassword);
    stage::InstallPresenterServices();
    stage::home::Install();
    stage::talk::Install();
    alarms::ringing::Install();
    alarms::screen::Install();
    closet::selection::Install();
    closet::wardrobe::Install();
    settings::entry::Install();
    settings::news::Install();
}

}  // namespace lark::app
