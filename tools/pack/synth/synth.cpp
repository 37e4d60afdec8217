/*
 * Turns a JSON description of instruments and tracks into mono samples and writes them as a 16-bit
 * WAV file. RenderFile reads the source, Render turns it into samples with JSON errors reported as
 * SynthError, and EncodeWav packs the result. Instruments are parsed first because tracks refer to
 * them by name. Notes are then added into one buffer of doubles, followed by echo, loop folding or
 * tail trimming, and peak scaling, in that order. A track's gain therefore sets its balance
 * against the others, not the final loudness.
 */
#include "tools/pack/synth/synth.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

namespace lark::synth {
namespace {

using Json = nlohmann::json;

constexpr double kTwoPi = 6.283185307179586;
constexpr double kA4 = 440.0;
constexpr int kA4Midi = 69;
constexpr int kShapePartials = 16;
constexpr double kNyquistShare = 0.45;  // partials above this share of the rate are left out
constexpr double kTailSeconds = 4.0;    // room after the last note for release and echo
constexpr double kSilence = 1e-3;       // a one-shot ends where its tail is 60 dB below its peak
constexpr double kMaxSeconds = 120.0;   // a longer sound is a mistake in its source
constexpr int kMaxTempo = 1000;

[[noreturn]] void Fail(const std::string& what) {
    throw SynthError("sound: " + what);
}

// How a note sounds. Times are in seconds and sustain is a level from 0 to 1; the defaults give a
// plain sine.
struct Instrument {
    // Each pair is a frequency as a multiple of the note's own, and an amplitude.
    std::vector<std::pair<double, double>> partials{{1.0, 1.0}};
    double attack = 0.005, decay = 0.2, sustain = 0.6, release = 0.2;
    // A partial of ratio r above 1 fades by exp(-brightDecay * (r - 1)) per second; 0 means no
    // fading.
    double brightDecay = 0;
    // Rate in Hz; depth as a share of the pitch, so 0.01 swings it 1 % either way.
    double vibratoRate = 0, vibratoDepth = 0;
    double noise = 0;
    // Cutoff in Hz; 0 turns the filter off.
    double lowpass = 0;
};

struct Note {
    double start = 0;  // seconds
    double length = 0;
    double from = 0, to = 0;  // Hz
    double velocity = 1;
};

// Returns the fallback unchecked when the key is absent; a value that is present must be finite
// and lie within lo..hi, both ends included.
double Num(const Json& j, const char* key, double fallback, const std::string& where, double lo, double hi) {
    const auto it = j.find(key);
    if (it == j.end()) {
        return fallback;
    }
    if (!it->is_number()) {
        Fail(fmt::format("{}.{} must be a number", where, key));
    }
    const double v = it->get<double>();
    if (!std::isfinite(v) || v < lo || v > hi) {
        Fail(fmt::format("{}.{} = {} is outside {}..{}", where, key, v, lo, hi));
    }
    return v;
}

// Builds the partials of a named wave from harmonics 1 to 16: saw has them all at 1/n, square the
// odd ones at 1/n, triangle the odd ones at 1/(n*n). Sine and an unknown name leave the loop in
// its first round.
std::vector<std::pair<double, double>> Shape(const std::string& wave, const std::string& where) {
    std::vector<std::pair<double, double>> p;
    for (int n = 1; n <= kShapePartials; ++n) {
        if (wave == "sine") {
            return {{1.0, 1.0}};
        } else if (wave == "saw") {
            p.emplace_back(n, 1.0 / n);
        } else if (wave == "square") {
            if (n % 2 == 1) {
                p.emplace_back(n, 1.0 / n);
            }
        } else if (wave == "triangle") {
            if (n % 2 == 1) {
                p.emplace_back(n, 1.0 / (n * n));
            }
        } else {
            Fail(fmt::format("{}: unknown wave \"{}\"", where, wave));
        }
    }
    return p;
}

Instrument ParseInstrument(const Json& j, const std::string& where) {
    if (!j.is_object()) {
        Fail(where + " must be an object");
    }
    Instrument in;
    if (j.contains("wave")) {
        in.partials = Shape(j["wave"].get<std::string>(), where);
    }
    if (const auto it = j.find("partials"); it != j.end()) {
        in.partials.clear();
        for (const Json& p : *it) {
            if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number() ||
                p[0].get<double>() <= 0) {
                Fail(where + ".partials: each is [ratio > 0, amplitude]");
            }
            in.partials.emplace_back(p[0].get<double>(), p[1].get<double>());
        }
        // With no partials RenderNote would divide by a norm of 0.
        if (in.partials.empty()) {
            Fail(where + ".partials is empty");
        }
    }
    in.attack = Num(j, "attack", in.attack, where, 0, 10);
    in.decay = Num(j, "decay", in.decay, where, 0, 30);
    in.sustain = Num(j, "sustain", in.sustain, where, 0, 1);
    in.release = Num(j, "release", in.release, where, 0, 10);
    in.brightDecay = Num(j, "brightDecay", 0, where, 0, 100);
    in.noise = Num(j, "noise", 0, where, 0, 1);
    in.lowpass = Num(j, "lowpass", 0, where, 0, 20000);
    if (const auto it = j.find("vibrato"); it != j.end()) {
        if (!it->is_array() || it->size() != 2) {
            Fail(where + ".vibrato is [rate, depth]");
        }
        in.vibratoRate = (*it)[0].get<double>();
        in.vibratoDepth = (*it)[1].get<double>();
    }
    return in;
}

// Reads a letter, an optional # or b, and an octave. Example: A4 gives midi (4 + 1) * 12 + 9 = 69
// and so 440 Hz; C4 gives 60, nine semitones lower, about 261.6 Hz.
double PitchHz(const std::string& name, const std::string& where) {
    static const std::map<char, int> kSemitone = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                                  {'G', 7}, {'A', 9}, {'B', 11}};
    if (name.size() < 2 || !kSemitone.contains(name[0])) {
        Fail(fmt::format("{}: \"{}\" is not a note", where, name));
    }
    int semitone = kSemitone.at(name[0]);
    size_t i = 1;
    if (name[i] == '#') {
        ++semitone, ++i;
    } else if (name[i] == 'b') {
        --semitone, ++i;
    }
    int octave = 0;
    try {
        size_t used = 0;
        octave = std::stoi(name.substr(i), &used);
        if (i + used != name.size()) {
            throw std::invalid_argument(name);
        }
    } catch (const std::exception&) {
        Fail(fmt::format("{}: \"{}\" is not a note", where, name));
    }
    const int midi = (octave + 1) * 12 + semitone;
    return kA4 * std::pow(2.0, (midi - kA4Midi) / 12.0);
}

double Number(const std::string& text, const std::string& where) {
    try {
        size_t used = 0;
        const double v = std::stod(text, &used);
        // std::stod also accepts "inf", "nan" and a number followed by other text; these tests
        // refuse them, as well as negative values.
        if (used == text.size() && std::isfinite(v) && v >= 0) {
            return v;
        }
    } catch (const std::exception&) {  // NOLINT(bugprone-empty-catch): reported as not a number below
    }
    Fail(fmt::format("{}: \"{}\" is not a number", where, text));
}

// Appends the notes of one track and returns where it ends, in beats.
double ParseNotes(const std::string& text, double secondsPerBeat, std::vector<Note>& notes,
                  const std::string& where) {
    std::istringstream in(text);
    std::string token;
    double beat = 0;
    while (in >> token) {
        if (token == "|") {
            continue;
        }
        const std::string at = where + " note \"" + token + "\"";
        const size_t colon = token.find(':');
        if (colon == std::string::npos) {
            Fail(at + ": write PITCH:BEATS");
        }
        std::string pitch = token.substr(0, colon);
        std::string rest = token.substr(colon + 1);
        double velocity = 1;
        // The velocity is cut off first, because Number accepts nothing after the beats. Values
        // above 1 count as 1.
        if (const size_t v = rest.find('@'); v != std::string::npos) {
            velocity = std::min(1.0, Number(rest.substr(v + 1), at));
            rest = rest.substr(0, v);
        }
        const double beats = Number(rest, at);
        // RenderNote divides by the length, so it must not be 0.
        if (beats <= 0) {
            Fail(at + ": a note lasts more than 0 beats");
        }
        if (pitch != "r") {
            std::istringstream chord(pitch);
            std::string one;
            while (std::getline(chord, one, '+')) {
                Note n{beat * secondsPerBeat, beats * secondsPerBeat, 0, 0, velocity};
                if (const size_t g = one.find('>'); g != std::string::npos) {
                    n.from = PitchHz(one.substr(0, g), at);
                    n.to = PitchHz(one.substr(g + 1), at);
                } else {
                    n.from = n.to = PitchHz(one, at);
                }
                notes.push_back(n);
            }
        }
        beat += beats;
    }
    return beat;
}

// Level of a note t seconds after its start, where gate is the moment it is let go. held gives the
// attack, decay and sustain part: with a sustain of 0.6 the level halfway through the decay is
// 0.8.
double Envelope(const Instrument& in, double t, double gate) {
    const auto held = [&in](double u) {
        if (u < in.attack) {
            return u / in.attack;
        }
        u -= in.attack;
        if (in.decay <= 0 || u >= in.decay) {
            return in.sustain;
        }
        return 1.0 - (1.0 - in.sustain) * (u / in.decay);
    };
    if (t < gate) {
        return held(t);
    }
    if (in.release <= 0) {
        return 0;
    }
    // The release starts from the level reached at the gate, so a note shorter than its attack
    // does not jump: an attack of 0.1 let go at 0.05 fades from 0.5. The squared curve leaves a
    // quarter of that halfway through.
    const double level = held(gate);
    const double r = (t - gate) / in.release;
    return r >= 1 ? 0 : level * (1 - r) * (1 - r);
}

// Deterministic white noise.
struct Noise {
    // RenderNote starts a fresh generator for each note, so a source gives the same noise on each
    // run.
    uint32_t state = 0x9E3779B9u;
    double Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
    }
};

void RenderNote(const Instrument& in, const Note& n, double gain, int rate, std::vector<double>& out) {
    const size_t first = static_cast<size_t>(n.start * rate);
    const size_t count = static_cast<size_t>((n.length + in.release) * rate) + 1;
    // Each partial adds up its own phase, so a glide or vibrato changes the frequency without a
    // jump in the wave.
    std::vector<double> phases(in.partials.size(), 0.0);
    // Upper partials fade by a constant factor per sample.
    std::vector<double> fades(in.partials.size(), 1.0), fadeSteps(in.partials.size(), 1.0);
    for (size_t p = 0; p < in.partials.size(); ++p) {
        fadeSteps[p] = std::exp(-in.brightDecay * std::max(0.0, in.partials[p].first - 1) / rate);
    }
    const double ratio = n.to / n.from;
    // Coefficient of a one-pole low-pass; at 1 the filter line below passes its input through
    // unchanged.
    const double alpha = in.lowpass > 0 ? 1.0 - std::exp(-kTwoPi * in.lowpass / rate) : 1.0;
    double filtered = 0;
    Noise noise;
    double norm = 0;
    for (const auto& [r, a] : in.partials) {
        norm += std::abs(a);
    }
    for (size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double env = Envelope(in, t, n.length);
        // The envelope is also 0 on the first sample of an attack, so the time test is needed to
        // keep the note from ending there.
        if (env <= 0 && t > n.length) {
            break;
        }
        const double glide = std::min(1.0, t / n.length);
        // The exponent makes the glide even in pitch: from 220 to 440 Hz the midpoint is about 311
        // Hz, not 330.
        double f = ratio == 1.0 ? n.from : n.from * std::pow(ratio, glide);
        if (in.vibratoDepth > 0) {
            f *= 1.0 + in.vibratoDepth * std::sin(kTwoPi * in.vibratoRate * t);
        }
        double s = 0;
        for (size_t p = 0; p < in.partials.size(); ++p) {
            const auto [r, a] = in.partials[p];
            const double pf = f * r;
            // Tested per sample because a glide or vibrato can move a partial across the limit,
            // above which it could fold back as a false tone.
            if (pf > rate * kNyquistShare) {
                continue;
            }
            phases[p] += kTwoPi * pf / rate;
            s += a * fades[p] * std::sin(phases[p]);
            fades[p] *= fadeSteps[p];
        }
        s /= norm;
        if (in.noise > 0) {
            s += in.noise * noise.Next();
        }
        filtered += alpha * (s - filtered);
        out[first + i] += filtered * env * gain * n.velocity;
    }
}

}  // namespace

static Pcm RenderSource(std::string_view sourceJson) {
    Json root;
    try {
        root = Json::parse(sourceJson);
    } catch (const Json::parse_error& e) {
        Fail(e.what());
    }
    if (!root.is_object()) {
        Fail("the source is not an object");
    }
    const int rate = kSampleRate;
    const double tempo = Num(root, "tempo", 120, "source", 1, kMaxTempo);
    const double secondsPerBeat = 60.0 / tempo;

    std::map<std::string, Instrument> instruments;
    if (const auto it = root.find("instruments"); it != root.end() && it->is_object()) {
        for (const auto& [name, j] : it->items()) {
            instruments.emplace(name, ParseInstrument(j, "instrument " + name));
        }
    }
    const auto tracks = root.find("tracks");
    if (tracks == root.end() || !tracks->is_array() || tracks->empty()) {
        Fail("\"tracks\" must list at least one track");
    }

    struct Voice {
        // Points into the instruments map, which is complete by now and outlives the voices.
        const Instrument* instrument;
        double gain;
        std::vector<Note> notes;
    };
    std::vector<Voice> voices;
    double endBeat = 0;
    for (size_t t = 0; t < tracks->size(); ++t) {
        const Json& track = (*tracks)[t];
        const std::string where = fmt::format("track {}", t + 1);
        const std::string name = track.value("instrument", "");
        const auto in = instruments.find(name);
        if (in == instruments.end()) {
            Fail(fmt::format("{}: unknown instrument \"{}\"", where, name));
        }
        Voice v{&in->second, Num(track, "gain", 1, where, 0, 4), {}};
        endBeat = std::max(endBeat, ParseNotes(track.value("notes", ""), secondsPerBeat, v.notes, where));
        voices.push_back(std::move(v));
    }
    // In beats. Without a "length" the longest track decides; a given one can be longer, which
    // leaves silence at the end, or shorter.
    const double lengthBeats = Num(root, "length", endBeat, "source", 0, 1e6);
    const double seconds = lengthBeats * secondsPerBeat;
    if (seconds <= 0) {
        Fail("the sound has no length");
    }
    if (seconds > kMaxSeconds) {
        Fail(fmt::format("{:.1f} s is longer than {} s", seconds, kMaxSeconds));
    }
    const bool loop = root.value("loop", false);
    const size_t length = static_cast<size_t>(std::llround(seconds * rate));
    std::vector<double> mix(length + static_cast<size_t>(kTailSeconds * rate), 0.0);
    for (const Voice& v : voices) {
        for (const Note& n : v.notes) {
            RenderNote(*v.instrument, n, v.gain, rate, mix);
        }
    }

    if (const auto it = root.find("echo"); it != root.end()) {
        const double delay = Num(*it, "delay", 0.3, "echo", 0.01, 2);
        const double feedback = Num(*it, "feedback", 0.3, "echo", 0, 0.9);
        const double wet = Num(*it, "mix", 0.25, "echo", 0, 1);
        const size_t d = static_cast<size_t>(delay * rate);
        std::vector<double> line(mix.size(), 0.0);
        // line holds the repeats, fed by the dry mix and by itself d samples earlier. With the
        // defaults a sound returns at 0.3, 0.6 and 0.9 s with 0.25, 0.075 and 0.0225 of its level.
        // mix changes in a second loop, so that the echo is not fed back through it.
        for (size_t i = d; i < mix.size(); ++i) {
            line[i] = mix[i - d] + feedback * line[i - d];
        }
        for (size_t i = 0; i < mix.size(); ++i) {
            mix[i] += wet * line[i];
        }
    }

    if (loop) {
        // Folds the tail back onto the start, so that releases and echoes carry over the seam. The
        // remainder wraps a loop shorter than the tail as often as needed.
        for (size_t i = length; i < mix.size(); ++i) {
            mix[i % length] += mix[i];
        }
        mix.resize(length);
    } else {
        double loudest = 0;
        for (const double v : mix) {
            loudest = std::max(loudest, std::abs(v));
        }
        size_t end = mix.size();
        // Trims the tail but never goes below the written length, even if that ends in silence.
        while (end > length && std::abs(mix[end - 1]) < kSilence * loudest) {
            --end;
        }
        mix.resize(end);
        // Fades apply to one-shots alone; in a loop they would be heard as a dip at each pass.
        const size_t fadeIn = static_cast<size_t>(Num(root, "fadeIn", 0, "source", 0, 10) * rate);
        const size_t fadeOut = static_cast<size_t>(Num(root, "fadeOut", 0.01, "source", 0, 10) * rate);
        for (size_t i = 0; i < std::min(fadeIn, mix.size()); ++i) {
            mix[i] *= static_cast<double>(i) / fadeIn;
        }
        for (size_t i = 0; i < std::min(fadeOut, mix.size()); ++i) {
            mix[mix.size() - 1 - i] *= static_cast<double>(i) / fadeOut;
        }
    }

    double peak = 0;
    for (const double s : mix) {
        peak = std::max(peak, std::abs(s));
    }
    const double target = Num(root, "peak", 0.8, "source", 0.01, 1);
    // Scales the loudest sample to the target: a peak of 2 and a target of 0.8 give 0.4. A silent
    // mix gets 0 instead of a division by 0.
    const double scale = peak > 0 ? target / peak : 0;
    Pcm pcm;
    pcm.sampleRate = rate;
    pcm.loop = loop;
    pcm.samples.reserve(mix.size());
    for (const double s : mix) {
        pcm.samples.push_back(static_cast<float>(s * scale));
    }
    return pcm;
}

Pcm Render(std::string_view sourceJson) {
    try {
        return RenderSource(sourceJson);
    } catch (const Json::exception& e) {
        // A field of the wrong type, such as a number where a name belongs.
        Fail(e.what());
    }
}

std::string EncodeWav(const Pcm& pcm) {
    constexpr int kBits = 16;
    constexpr int kFull = 32767;
    const uint32_t dataBytes = static_cast<uint32_t>(pcm.samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    const auto u32 = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        }
    };
    const auto u16 = [&out](uint16_t v) {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>(v >> 8));
    };
    out += "RIFF";
    // This size leaves out the first 8 bytes of the file: 44 - 8 = 36.
    u32(36 + dataBytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<uint32_t>(pcm.sampleRate));
    u32(static_cast<uint32_t>(pcm.sampleRate * 2));
    u16(2);
    u16(kBits);
    out += "data";
    u32(dataBytes);
    for (const float s : pcm.samples) {
        // Clamped first because samples beyond -1..1 would not fit in 16 bits; 1 becomes 32767 and
        // -1 becomes -32767.
        const auto v = static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * kFull));
        u16(static_cast<uint16_t>(v));
    }
    return out;
}

void RenderFile(const std::filesystem::path& source, const std::filesystem::path& wav) {
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        Fail(fmt::format("cannot read {}", source.string()));
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string bytes;
    try {
        bytes = EncodeWav(Render(text.str()));
    } catch (const SynthError& e) {
        throw SynthError(fmt::format("{}: {}", source.string(), e.what()));
    }
    // Written under another name and then renamed, so a failed write leaves an existing file at
    // the target as it was.
    std::filesystem::path partial = wav;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            Fail(fmt::format("cannot write {}", partial.string()));
        }
    }
    std::filesystem::rename(partial, wav);
}

}  // namespace lark::synth
