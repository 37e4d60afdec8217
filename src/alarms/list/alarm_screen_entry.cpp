#include "alarms/list/alarm_screen_entry.h"

namespace lark::alarms::screen {

void AddScenes(std::map<std::string, SceneBuilder>&) {}

void AddGalleryScenes(std::map<std::string, SceneBuilder>&, bool) {}

void Install() {}

}  // namespace lark::alarms::screen
