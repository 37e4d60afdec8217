#include "alarms/ringing/ringing_entry.h"

#include "alarms/ringing/alarm_jikan_layout.h"
#include "alarms/ringing/alarm_jikan_manager.h"

namespace lark::alarms::ringing {

void AddScenes(std::map<std::string, SceneBuilder>& scenes) {
    scenes.emplace("AlarmJikan", BuildAlarmJikanScene);
}

void AddGalleryScenes(std::map<std::string, SceneBuilder>& scenes, bool) {
    // The ringing screen as a ring opens it: an alarm with a snooze handed over.
    scenes.emplace("AlarmJikan_Ringing", [](Scene& scene) {
        AlarmInstance alarm(7, 0, 5, true);
        alarm.ID = 0;
        AlarmJikanManager::SetAlarmInstance(alarm);
        BuildAlarmJikanScene(scene);
    });
}

void Install() {}

}  // namespace lark::alarms::ringing
