/*
 * Connects the conversation to the rest of the application by passing on gallery pages, installing
 * two callbacks and building the controls. The callbacks look up their target when called, so they
 * can be installed before any home screen exists.
 */
#include "stage/talk/talk_entry.h"

#include "foundation/commands/app_interface.h"
#include "stage/speech/speech_recognizer_raycast_blocker.h"
#include "stage/talk/talk_engine_layout.h"
#include "stage/talk/talk_gallery.h"
#include "stage/talk/talk_manager2.h"

namespace lark::stage::talk {

void AddScenes(std::map<std::string, SceneBuilder>&) {}

void AddGalleryScenes(std::map<std::string, SceneBuilder>& scenes, bool english) {
    for (auto& [name, builder] : GalleryPages(english)) {
        // A name already in the map keeps its builder, because emplace does not overwrite.
        scenes.emplace(name, std::move(builder));
    }
}

void Install() {
    foundation::AppInterface::Screens screens;
    screens.stopRecognition = [] {
        // Does nothing while no engine is found.
        if (TalkManager2* engine = TalkManager2::Find()) {
            engine->StopRecognition();
        }
    };
    screens.liftSpeechInputBlocker = [] {
        if (SpeechRecognizerRaycastBlocker* blocker = SpeechRecognizerRaycastBlocker::Instance()) {
            blocker->DeactivatRaycastBlocker();
        }
    };
    foundation::AppInterface::InstallScreens(screens);
}

void BuildTalkEngine(SceneObject& homeCanvas) {
    // The returned engine is not kept here; stopRecognition reaches it through TalkManager2::Find.
    BuildTalkControls(homeCanvas);
}

}  // namespace lark::stage::talk
