/*
 * Assembles the first-run scene: a voice object, then one canvas with the background, the
 * introduction and the startup component. The opener is set before the startup component is
 * attached, so it is already there when that component comes to life; calling it opens the
 * character selection in its first-run mode.
 */
#include "closet/firstrun/first_run_scene.h"

#include "closet/firstrun/introduction.h"
#include "closet/selection/character_selection.h"
#include "foundation/startup/startup.h"
#include "foundation/widgets/builders.h"
#include "foundation/widgets/look.h"
#include "platform/ui/widgets.h"
#include "voice/playback/voice_speak.h"
#include "voice/tags/information.h"

namespace lark::closet {

void BuildFirstRunScene(Scene& scene) {
    // The character speaks on this scene: the voice and the facts its lines read.
    SceneObject& voice = scene.CreateObject("VoiceSpeak");
    voice.AddComponent<voice::VoiceSpeak>();
    voice.AddComponent<voice::TTSInformation>();
    SceneObject& canvas = ui::Screen("Canvas").Build(nullptr);
    // Left out of raycasts, so the background cannot catch a tap.
    foundation::build::RoundedPanel(foundation::build::Fill(canvas, "Sky"), foundation::look::kNight, 0)
        .raycastTarget = false;
    BuildIntroduction(canvas);
    foundation::InitialStartup::SetOpener(
        [] { CharacterSelection::Ensure().OpenFromInitializeStartupMenu(); });
    canvas.AddComponent<foundation::InitialStartup>();
    CharacterSelection::Ensure();
}

}  // namespace lark::closet
