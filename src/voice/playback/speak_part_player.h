#pragma once
// The one way every feature has the character say a line: it binds the character's lip-sync to
// the voice, forwards each phrase's cues to the character's animator, plays the line as a one-line
// sequence with its subtitle, returns the character to idle afterwards and reports completion.
// A new line replaces the one playing.
//
//   SpeakPartPlayer::Play(line, [] { ... said ... }, [](LineEnd end) { ... however it ended ... });
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/core/event.h"
#include "voice/lines/speak_part.h"
#include "voice/playback/line_ticket.h"
#include "voice/playback/play_speak_part.h"

namespace lark::voice {

class SpeakPartNullException : public std::runtime_error {
public:
    SpeakPartNullException() : std::runtime_error("the line is missing") {}
};

namespace SpeakPartPlayer {

inline constexpr const char* SPEAKPARTS_DIR = "/SpeakParts/";

using OnCompletedEvent = Event<std::shared_ptr<PlaySpeakPart::Builder>>;
using OnGeneratedEvent = Event<std::string>;

// Lines shipped with the application, by resource path ("C001/SpeakParts/boot1"); set at start.
void SetShippedLines(std::function<SpeakPartPtr(const std::string& path)> loader);

// Says a line. onCompleted runs after the line and its chain have been said; onEnded, when given,
// is told once however the line ends.
void Play(SpeakPartPtr speakPart, std::function<void()> onCompleted = {}, LineTicket::OnEnded onEnded = {});
// Says a line shipped with the application.
void Play(const std::string& speakPartID, std::function<void()> onCompleted = {},
          LineTicket::OnEnded onEnded = {});
void Stop(std::function<void()> onStopped, bool invokeOnCompletedCallback);
// While a line plays: its end leaves the character's pose as it is.
void DontResetAnimation();

// Subtitle listeners: told a line's subtitle when its audio starts ("" with subtitles off).
SubscriptionId AddOnGeneratedListener(std::function<void(const std::string&)> ongenerated);
void RemoveOnGeneratedListener(SubscriptionId id);
SubscriptionId AddOnCompletedListener(
    std::function<void(std::shared_ptr<PlaySpeakPart::Builder>)> oncompleted);
void RemoveOnCompletedListener(SubscriptionId id);
void ClearOnGeneratedListener();
void ClearOnCompletedListener();

// The cue handler and the subtitle handler.
void SpeakPlay(const PhraseDetail& detail);
void OnGenerated(const std::string& x);

bool Playing();
OnCompletedEvent& onCompletedEvent();
OnGeneratedEvent& onGeneratedEvent();

}  // namespace SpeakPartPlayer

}  // namespace lark::voice
