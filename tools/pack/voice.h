#pragma once
// Recorded clips made at pack time: the speech engine speaks a phrase with the character's
// preset, and the result is trimmed of its leading and trailing silence and levelled.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace lark::pack {

// A character's voice, as the speech engine takes it. Written into the character's voice file.
struct VoicePreset {
    std::string language = "ja";  // "ja" speaks through Open JTalk, "en" through flite
    double halfTones = 0;         // pitch shift
    double allPass = 0.55;        // the voice's brightness
    double speed = 1.0;
    double gainDb = -6;
    std::string englishVoice = "slt";
};

struct Pcm {
    int sampleRate = 0;
    std::vector<std::int16_t> samples;  // mono

    double Seconds() const { return sampleRate ? double(samples.size()) / sampleRate : 0; }
};

// Speaks text (one line; the engine cuts long text, so callers keep phrases short). Throws
// std::runtime_error naming the engine and the text when it fails.
Pcm Speak(const std::string& text, const VoicePreset& preset, const std::filesystem::path& scratchFolder);

// Cuts the silence at both ends, halves a 48 kHz rate, brings the peak to a fixed level, and,
// when lengthMs is set, pads with silence or cuts to exactly that length.
Pcm TrimAndLevel(Pcm pcm, int lengthMs);

std::string EncodeWav(const Pcm& pcm);
// Reads a 16-bit PCM WAV; throws std::runtime_error for anything else.
Pcm DecodeWav(const std::string& bytes);

}  // namespace lark::pack
