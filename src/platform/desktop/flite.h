#pragma once
// English speech through flite: the text goes in a file, never on a command line, and the
// silence at either end is trimmed.
#include <filesystem>
#include <string>

#include "platform/desktop/open_jtalk.h"
#include "platform/desktop/speech_voice.h"

namespace lark::desktop {

class Flite {
public:
    Flite(SpeechTools tools, std::filesystem::path scratch);
    // Throws NativeError when the tool fails.
    device::AudioClip Speak(const std::string& text, const EnglishVoice& voice);

private:
    SpeechTools tools;
    std::filesystem::path scratch;
};

}  // namespace lark::desktop
