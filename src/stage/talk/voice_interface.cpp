#include "stage/talk/voice_interface.h"

#include <algorithm>

namespace lark::stage::talk::VoiceInterface {

bool CarriesCommand(const voice::SpeakPart& line) {
    return std::any_of(
        line.PhraseList().begin(), line.PhraseList().end(),
        [](const voice::PhrasePtr& phrase) { return phrase && phrase->Tag() == VOICE_INTERFACE; });
}

void Evaluate(const voice::SpeakPartPtr& speakPart, Result& result) {
    result = Result{};
    if (!speakPart) {
        return;
    }
    if (CarriesCommand(*speakPart)) {
        result.voiceTrigger = speakPart->text;
        return;
    }
    if (speakPart->ContinueSpeakPart()) {
        result.speakPart = speakPart->Copy();
        ReEvaluate(result.speakPart, result.speakPart->ContinueSpeakPart(), result);
        if (!result.HasCommand()) {
            // A chain without a command is said as it stands.
            result.speakPart = nullptr;
        }
    }
}

void ReEvaluate(const voice::SpeakPartPtr& parent, const voice::SpeakPartPtr& child, Result& result) {
    voice::SpeakPartPtr from = parent;
    voice::SpeakPartPtr next = child;
    // A chain that loops back on itself ends the search; it is then spoken as it stands.
    for (std::size_t guard = 0; next && guard < kMaxChain; ++guard) {
        if (CarriesCommand(*next)) {
            result.voiceTrigger = next->text;
            from->SetContinueSpeakPart(nullptr);
            return;
        }
        if (!next->ContinueSpeakPart()) {
            return;
        }
        // Move on along a copy, linked from the previous copy.
        voice::SpeakPartPtr copy = next->Copy();
        from->SetContinueSpeakPart(copy);
        from = copy;
        next = copy->ContinueSpeakPart();
    }
}

}  // namespace lark::stage::talk::VoiceInterface
