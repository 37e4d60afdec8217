#include "closet/selection/character_selection.h"

#include "platform/scene/runtime.h"

namespace lark::closet {

CharacterSelection* CharacterSelection::instance() {
    return Engine().FindObjectOfType<CharacterSelection>(true);
}

CharacterSelection& CharacterSelection::Ensure() {
    if (CharacterSelection* existing = instance()) {
        return *existing;
    }
    SceneObject& object = Engine().CreateObject("CharacterSelection");
    Engine().KeepAcrossLoads(object);
    object.SetActive(false);
    return object.AddComponent<CharacterSelection>();
}

void CharacterSelection::Open() {}

void CharacterSelection::OpenFromInitializeStartupMenu() {}

void CharacterSelection::OnClick_BackButton() {}

bool CharacterSelection::IsShown() const {
    return false;
}

}  // namespace lark::closet
