#pragma once
// A small synthesiser for Lark's sound effects, jingles and alarm tunes. A sound is written as a
// source file in JSON, rendered at pack time and shipped as WAV; nothing generated is committed.
//
//   {
//     "tempo": 100,                  beats per minute (default 120)
//     "length": 16,                  beats; default: where the last note ends
//     "loop": true,                  a loop's echo and release tails wrap to its start, so it
//                                    repeats without a seam and lasts exactly `length` beats
//     "peak": 0.7,                   the loudest sample after levelling (default 0.8)
//     "fadeIn": 0, "fadeOut": 0.05,  seconds, for sounds that do not loop
//     "echo": {"delay": 0.3, "feedback": 0.3, "mix": 0.25},
//     "instruments": {
//       "bell": {"partials": [[1, 1], [2, 0.4], [3.01, 0.15]],   frequency ratio, amplitude
//                "wave": "triangle",                            or a shape instead of partials:
//                                                               sine, triangle, square, saw
//                "attack": 0.005, "decay": 0.4, "sustain": 0.2, "release": 0.3,   seconds / level
//                "brightDecay": 2,           upper partials fade faster, per second and ratio step
//                "vibrato": [5.5, 0.004],    rate in Hz, depth as a fraction of the frequency
//                "noise": 0.1, "lowpass": 6000}                   a breath of filtered noise, Hz
//     },
//     "tracks": [{"instrument": "bell", "gain": 0.5, "notes": "C5:1 E5:0.5 r:0.5 C4+G4:2 C5>G5:0.25@0.6"}]
//   }
//
// Notes are tokens PITCH:BEATS, with an optional @VELOCITY (0..1). A pitch is a note name with
// sharp or flat and octave (A4 is 440 Hz), "r" for a rest, several pitches joined by "+" for a
// chord, or FROM>TO for a glide across the note. "|" may separate bars and is ignored.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lark::synth {

// A source that cannot be rendered; the message names the field or note at fault.
class SynthError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr int kSampleRate = 44100;

struct Pcm {
    int sampleRate = kSampleRate;
    std::vector<float> samples;  // mono, -1..1
    bool loop = false;

    double Seconds() const { return static_cast<double>(samples.size()) / sampleRate; }
};

// Renders one source. Deterministic: the same source gives the same samples.
Pcm Render(std::string_view sourceJson);

// 16-bit PCM mono WAV bytes.
std::string EncodeWav(const Pcm& pcm);

// Renders `source` and writes `wav`, through a temporary file, so a reader never sees half a file.
void RenderFile(const std::filesystem::path& source, const std::filesystem::path& wav);

}  // namespace lark::synth
