#pragma once
// The tutorial overlays as the home screen lays them out: a shaded canvas of their own with a
// panel of pages, page dots, and the buttons that move on, close or lead to the closet.
#include "platform/scene/scene_object.h"
#include "stage/help/tutorial.h"

namespace lark::stage {

struct TutorialLayout {
    static constexpr int kSortingOrder = 20;
};

// Built hidden; the home menu shows the one the first start asks for.
Tutorial& BuildTutorial(SceneObject& root);
EnglishTutorial& BuildEnglishTutorial(SceneObject& root);

}  // namespace lark::stage
