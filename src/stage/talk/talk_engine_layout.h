#pragma once
// The talk engine's controls on the home screen: the microphone button with its pulse, the bubble
// of the user's words, the analysing mark and the first-use hint.
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace lark::stage {

class TalkManager2;

namespace TalkEngineLayout {
inline constexpr float kButtonSize = 176;
// Level with the home screen's corner buttons.
inline constexpr float kButtonLift = 24;
inline constexpr float kIconSize = 104;
// A corner this round makes a circle of any square.
inline constexpr float kRound = 1000;
inline constexpr float kUtteranceLift = 250;
inline constexpr float kUtteranceHeight = 150;
inline constexpr float kNoteWidth = 620;
inline constexpr float kNoteHeight = 110;
// Above the user's words, which stay shown while the reply is thought over.
inline constexpr float kNoteLift = 430;
// The home screen's buttons that rest during an exchange, by object name.
inline constexpr const char* kMenuButton = "MenuButton";
inline constexpr const char* kSleepButton = "Sleep";
inline constexpr const char* kSpeakerButton = "Speaker";
inline constexpr const char* kDateButton = "Date";
}  // namespace TalkEngineLayout

// Builds the controls under the canvas and returns the engine that drives them.
TalkManager2& BuildTalkControls(SceneObject& homeCanvas);
// The recognition error dialog: a notice that a tap anywhere closes.
Template ErrorOnninTemplate();

}  // namespace lark::stage
