#include "stage/talk/talk_entry.h"

namespace lark::stage::talk {

void AddScenes(std::map<std::string, SceneBuilder>&) {}

void AddGalleryScenes(std::map<std::string, SceneBuilder>&, bool) {}

void Install() {}

void BuildTalkEngine(SceneObject&) {}

}  // namespace lark::stage::talk
