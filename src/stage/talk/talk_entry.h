#pragma once
// The home screen's conversation: the scenes they add, their gallery pages and the services they install at
// start.
#include <map>
#include <string>

#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace lark::stage::talk {

void AddScenes(std::map<std::string, SceneBuilder>& scenes);
// Pages that show panels and dialogs which no scene opens by itself.
void AddGalleryScenes(std::map<std::string, SceneBuilder>& scenes, bool english);
// Called once at start, after the foundation, content and voice are installed.
void Install();

// Makes the talk engine and its controls (the microphone button, the bubble of the user's words,
// the analysing mark, the input blocker) under the home screen's canvas.
void BuildTalkEngine(SceneObject& homeCanvas);

}  // namespace lark::stage::talk
