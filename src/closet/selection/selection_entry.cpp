#include "closet/selection/selection_entry.h"

#include "alarms/store/alarm_store.h"
#include "closet/firstrun/first_run_scene.h"
#include "closet/firstrun/introduction.h"
#include "closet/selection/selection_gallery.h"
#include "content/neighbours.h"

namespace lark::closet::selection {

void AddScenes(std::map<std::string, SceneBuilder>& scenes) {
    scenes[kFirstRunScene] = BuildFirstRunScene;
}

void AddGalleryScenes(std::map<std::string, SceneBuilder>& scenes, bool english) {
    AddSelectionGalleryPages(scenes, english);
}

void Install() {
    HandProfileToIntroduction();
    // A character switch reloads the new character's alarms and schedules them; the alarm screens
    // may have installed this already.
    if (!content::Neighbours().reloadAlarms) {
        content::ContentNeighbours services;
        services.reloadAlarms = [](std::function<void()> done) {
            foundation::SaveData::Alarm::LoadAlarmBundleForCurrentCharacer(std::move(done));
        };
        content::InstallNeighbours(services);
    }
}

}  // namespace lark::closet::selection
