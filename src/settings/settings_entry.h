#pragma once
// The profile and the language settings: the scenes they add, their gallery
// pages and the services they install at start.
#include <map>
#include <string>

#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace lark::settings::entry {

void AddScenes(std::map<std::string, SceneBuilder>& scenes);
// Pages that show panels and dialogs which no scene opens by itself.
void AddGalleryScenes(std::map<std::string, SceneBuilder>& scenes, bool english);
// Called once at start, after the foundation, content and voice are installed.
void Install();

// Makes the panels that open over the home screen (the profile, and through the news entry the news panel)
// and the place of the unread-news dialog, hidden, under the home screen's canvas.
void BuildHomePanels(SceneObject& homeCanvas);

}  // namespace lark::settings::entry
