#pragma once
// A character's voice preset, the ".voiceL" file of its speech data, as JSON:
//   {"japanese": {"halfTone": 6, "allPass": 0.50, "speed": 1.0, "volume": -6},
//    "english":  {"voice": "slt", "pitch": 170, "stretch": 1.0}}
// or flat, as the packing tool writes it:
//   {"halfTones": 6, "allPass": 0.5, "speed": 1.0, "gainDb": -6, "englishVoice": "slt"}
// Every key may be left out. The Japanese voice is one speaker, shifted by `halfTone` semitones
// with the all-pass constant `allPass` (the voice's own when left out), `speed` times as fast and
// `volume` dB loud. The English voice is one of flite's, at a mean pitch in Hz (0: its own) and
// `stretch` times as slow.
#include <optional>
#include <string>

namespace lark::desktop {

struct JapaneseVoice {
    double halfTone = 0;
    std::optional<double> allPass;
    double speed = 1.0;
    double volume = -6;  // headroom: the speaker clips at 0 dB on some sentences
};

struct EnglishVoice {
    std::string voice = "slt";
    double pitch = 0;
    double stretch = 1.0;
};

struct VoicePreset {
    JapaneseVoice japanese;
    EnglishVoice english;
    // Identifies the preset in the synthesis cache.
    std::string Key() const;
};

// Values outside what the tools accept are brought inside; an English voice that is not one of
// flite's own is replaced by the default, since flite would fetch a voice named by a path or an
// address. Throws NativeError on malformed JSON.
VoicePreset ParseVoicePreset(const std::string& json);

}  // namespace lark::desktop
