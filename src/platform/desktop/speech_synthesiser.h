#pragma once
// Synthesis to PCM, synchronous: what the speech engine does on its worker, and what a tool
// calls to record clips ahead of time. Japanese goes to Open JTalk, English to flite.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/desktop/flite.h"
#include "platform/desktop/open_jtalk.h"
#include "platform/desktop/speech_voice.h"

namespace lark::desktop {

class SpeechSynthesiser {
public:
    // `scratch` is a folder of the synthesiser's own for the tools' files.
    explicit SpeechSynthesiser(std::filesystem::path scratch, SpeechTools tools = {});

    // `isNormalText` false: `text` is a reading in notation ("ひ＾のこさん、おはよう").
    // `entries` are headwords to read by their readings. Throws NativeError.
    Speech Synthesise(const std::string& text, const VoicePreset& preset, bool isNormalText = true,
                      const std::vector<ReadingEntry>& entries = {});

private:
    std::filesystem::path scratch;
    OpenJTalk japanese;
    Flite english;
};

}  // namespace lark::desktop
