#pragma once
// The talk engine's controls on the home screen: the microphone button with its pulse, the bubble
// of the user's words, the analysing mark and the first-use hint.
#include "platform/scene/scene_object.h"

namespace lark::stage {

class TalkManager2;

namespace TalkEngineLayout {
inline constexpr float kButtonSize = 176;
inline constexpr float kButtonLift = 110;
inline constexpr float kIconSize = 104;
inline constexpr float kUtteranceLift = 330;
inline constexpr float kUtteranceHeight = 150;
inline constexpr float kNoteWidth = 620;
inline constexpr float kNoteHeight = 110;
inline constexpr float kNoteLift = 310;
// The home screen's buttons that rest during an exchange, by object name.
inline constexpr const char* kMenuButton = "MenuButton";
inline constexpr const char* kSleepButton = "Sleep";
inline constexpr const char* kSpeakerButton = "Speaker";
inline constexpr const char* kDateButton = "Date";
}  // namespace TalkEngineLayout

// Builds the controls under the canvas and returns the engine that drives them.
TalkManager2& BuildTalkControls(SceneObject& homeCanvas);

}  // namespace lark::stage
