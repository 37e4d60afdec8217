#include "closet/firstrun/first_run_scene.h"

#include "closet/firstrun/introduction.h"
#include "closet/selection/character_selection.h"
#include "foundation/startup/startup.h"
#include "foundation/widgets/builders.h"
#include "foundation/widgets/look.h"
#include "platform/ui/widgets.h"

namespace lark::closet {

void BuildFirstRunScene(Scene&) {
    SceneObject& canvas = ui::Screen("Canvas").Build(nullptr);
    foundation::build::RoundedPanel(foundation::build::Fill(canvas, "Sky"), foundation::look::kNight, 0)
        .raycastTarget = false;
    BuildIntroduction(canvas);
    canvas.AddComponent<foundation::InitialStartup>();
    CharacterSelection::Ensure();
}

}  // namespace lark::closet
