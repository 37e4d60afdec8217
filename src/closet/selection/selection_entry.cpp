#include "closet/selection/selection_entry.h"

#include "closet/firstrun/first_run_scene.h"
#include "closet/firstrun/introduction.h"
#include "closet/selection/character_selection.h"
#include "closet/selection/selection_gallery.h"
#include "foundation/startup/startup.h"

namespace lark::closet::selection {

void AddScenes(std::map<std::string, SceneBuilder>& scenes) {
    scenes[kFirstRunScene] = BuildFirstRunScene;
}

void AddGalleryScenes(std::map<std::string, SceneBuilder>& scenes, bool english) {
    AddSelectionGalleryPages(scenes, english);
}

void Install() {
    foundation::InitialStartup::SetOpener(
        [] { CharacterSelection::Ensure().OpenFromInitializeStartupMenu(); });
}

}  // namespace lark::closet::selection
