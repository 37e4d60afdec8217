#include "app/assembly.h"

#include "content/content_settings.h"
#include "stage/live2d/live2d_main.h"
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
}

}  // namespace lark::app
