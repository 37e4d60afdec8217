#pragma once
// The news and the developer tools: their pages in the gallery and the services they install at
// start.
#include <map>
#include <string>

#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace lark::settings::news {

void AddScenes(std::map<std::string, SceneBuilder>& scenes);
// Pages that show panels and dialogs which no scene opens by itself.
void AddGalleryScenes(std::map<std::string, SceneBuilder>& scenes, bool english);
// Called once at start, after the foundation, content and voice are installed.
void Install();
// Makes the news panel and the place of the unread-news dialog, hidden, under the home screen's
// canvas.
void BuildHomePanels(SceneObject& homeCanvas);
// A gallery page's builder that first switches the texts to the page's language.
SceneBuilder Localised(bool english, SceneBuilder builder);

}  // namespace lark::settings::news
