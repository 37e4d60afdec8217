/*
 * Connects the home screen to the rest of the program. Two functions add scene builders to a map
 * by name, and Install hands other modules small callbacks that look up the current state whenever
 * they are called, so nothing is captured at install time.
 */
#include "stage/home/home_entry.h"

#include "alarms/permission/overlays_permission_dialog.h"
#include "content/update/home_bundle_updater.h"
#include "foundation/analytics/firebace_data_send.h"
#include "foundation/localization/localization_main.h"
#include "platform/scene/runtime.h"
#include "settings/news/news_dialog.h"
#include "stage/background/background_image.h"
#include "stage/background/haikei_updater.h"
#include "stage/help/help_layout.h"
#include "stage/home/home_gallery.h"
#include "stage/home/home_layout.h"
#include "stage/live2d/live2d_main.h"
#include "stage/menu/menu_manager.h"
#include "voice/greeting/voice_on_boot.h"

namespace lark::stage::home {

void AddScenes(std::map<std::string, SceneBuilder>& scenes) {
    // emplace leaves an existing entry alone, so a builder already registered under the same name
    // wins.
    scenes.emplace("HomeScene", BuildHomeScene);
    scenes.emplace("HelpScene", BuildHelpScene);
}

void AddGalleryScenes(std::map<std::string, SceneBuilder>& scenes, bool english) {
    for (auto& [name, builder] :
         GalleryPages(english ? foundation::LanguageType::English : foundation::LanguageType::Japanese)) {
        // The list is a temporary that lives until the loop ends, so each builder can be moved out
        // of it.
        scenes.emplace(name, std::move(builder));
    }
}

void Install() {
    InstallBackgroundServices();
    InstallMenuServices();
    foundation::FirebaseData_ContentChangeData::SetContentSource(
        [] { return std::pair{Live2DMain::ActiveLive2DCostume(), BackgroundImage::itemID()}; });
    // The greeting of the first home screen waits for the content update, the unread news and the
    // overlay permission, in that order.
    voice::VoiceOnBoot::updaterRunning = [] { return content::Home_BundleUpdater::instance() != nullptr; };
    // Pending until the news dialog reports that it is done, which includes the time before it has
    // opened.
    voice::VoiceOnBoot::newsPending = [] { return !settings::NewsDialog::isNewsDialogProcessDone; };
    // Both parts must hold: without a dialog instance the greeting is not held back, even if the
    // permission would be asked for.
    voice::VoiceOnBoot::permissionPending = [] {
        return alarms::OverlaysPermissionDialog::Instance() != nullptr &&
               alarms::OverlaysPermissionDialog::willThisPermissionShow();
    };
}

}  // namespace lark::stage::home
