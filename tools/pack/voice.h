#pragma once
// Recorded clips made at pack time: the speech engine speaks a phrase with the character's
// preset, and the result is trimmed of its leading and trailing silence and levelled.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace lark::pack {

struct Pcm {
    int sampleRate = 0;
    std::vector<std::int16_t> samples;  // mono

    double Seconds() const { return sampleRate ? double(samples.size()) / sampleRate : 0; }
};

// Speaks text with a voice preset (the JSON of a character's voice file) through the
// application's own speech engine. Throws std::runtime_error naming the text when it fails.
// readingsJson is the shared list of readings ({"entries": [{"midashi", "yomi"}]}), so that
// recorded clips say names the way the engine does at run time.
Pcm Speak(const std::string& text, const std::string& presetJson, const std::string& readingsJson,
          const std::filesystem::path& scratchFolder);

// Cuts any silence left at both ends, halves a 48 kHz rate, brings the peak to a fixed level, and,
// when lengthMs is set, pads with silence or cuts to exactly that length.
Pcm TrimAndLevel(Pcm pcm, int lengthMs);

// A call: over the last tailFraction of the clip the pitch glides up by semitones (the tail gets
// shorter as it rises), as a name is said when calling someone.
Pcm RiseAtEnd(Pcm pcm, double semitones, double tailFraction);

std::string EncodeWav(const Pcm& pcm);
// Reads a 16-bit PCM WAV; throws std::runtime_error for anything else.
Pcm DecodeWav(const std::string& bytes);

}  // namespace lark::pack
