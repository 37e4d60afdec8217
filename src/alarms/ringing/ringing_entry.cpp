#include "alarms/ringing/ringing_entry.h"

namespace lark::alarms::ringing {

void AddScenes(std::map<std::string, SceneBuilder>&) {}

void AddGalleryScenes(std::map<std::string, SceneBuilder>&, bool) {}

void Install() {}

}  // namespace lark::alarms::ringing
