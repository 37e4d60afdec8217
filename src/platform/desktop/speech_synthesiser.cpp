/*
 * Picks one of two voices for a text and returns the speech it made; both are given the same
 * scratch folder.
 */
#include "platform/desktop/speech_synthesiser.h"

#include "platform/desktop/speech_reading.h"

namespace lark::desktop {

SpeechSynthesiser::SpeechSynthesiser(std::filesystem::path scratchFolder, SpeechTools tools)
    : scratch(std::move(scratchFolder)), japanese(tools, scratch), english(tools, scratch) {
    std::filesystem::create_directories(scratch);
}

Speech SpeechSynthesiser::Synthesise(const std::string& text, const VoicePreset& preset, bool isNormalText,
                                     const std::vector<ReadingEntry>& entries) {
    // A text in reading notation skips the language check and goes straight to the Japanese voice.
    if (isNormalText && IsEnglishText(text))
        return {english.Speak(text, preset.english), {}};
    return japanese.Speak(text, !isNormalText, preset.japanese, entries);
}

}  // namespace lark::desktop
