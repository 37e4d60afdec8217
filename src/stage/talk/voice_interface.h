#pragma once
// Voice commands: a reply line whose phrase carries the tag "{VoiceInterface}" is no speech but an
// in-app command, its text the command ("[Timer:timer]"). A line may lead into a command through
// its continuations; then the lines before the command are spoken and the command runs after them.
// The search works on copies, so the catalogue's lines keep their chains.
#include <cstddef>
#include <string>

#include "voice/lines/speak_part.h"

namespace lark::stage::talk {

namespace VoiceInterface {

inline constexpr const char* VOICE_INTERFACE = "{VoiceInterface}";
// The longest chain of continuations searched for a command.
inline constexpr std::size_t kMaxChain = 64;

struct Result {
    // The command for the in-app command router; empty when the line carries none.
    std::string voiceTrigger;
    // The line to say before the command; null when nothing is to be said first.
    voice::SpeakPartPtr speakPart;

    bool HasCommand() const { return !voiceTrigger.empty(); }
};

bool CarriesCommand(const voice::SpeakPart& line);
void Evaluate(const voice::SpeakPartPtr& speakPart, Result& result);
void ReEvaluate(const voice::SpeakPartPtr& parent, const voice::SpeakPartPtr& child, Result& result);

}  // namespace VoiceInterface

}  // namespace lark::stage::talk
