/*
 * Renders small JSON songs through the synth and checks the sound by measurement instead of
 * against stored audio. Render turns a source into a Pcm, EncodeWav turns a Pcm into WAV bytes,
 * and RenderFile is exercised from a source file to an output path. ZeroCrossings stands in for a
 * pitch detector and Peak for a level meter. Faulty sources must end in a SynthError whose text
 * points at the fault, and the last test renders the sound sources that ship with the application.
 */
#include "tools/pack/synth/synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace lark::synth {
namespace {

namespace fs = std::filesystem;

// Counts sign changes between neighbours inside [from, to). Starting at from + 1 keeps the first
// pair inside the window. Zero counts as non-negative, so -0.1, 0, 0.1 is one crossing, not two.
int ZeroCrossings(const std::vector<float>& s, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i) {
        n += (s[i - 1] < 0) != (s[i] < 0);
    }
    return n;
}

// Takes the largest magnitude, so a negative swing counts as much as a positive one; an empty
// buffer gives 0.
float Peak(const std::vector<float>& s) {
    float p = 0;
    for (const float v : s) {
        p = std::max(p, std::abs(v));
    }
    return p;
}

TEST(Synth, PlaysThePitchItIsGivenAtTheLevelAskedFor) {
    // At tempo 60 a beat lasts one second, so A4 fills seconds 0 to 2 and A5 seconds 2 to 3. The
    // first window, 0.5 s to 1.5 s, stays clear of both ends of its note. The tolerance of 4
    // leaves room for phase and for the note's edges.
    const Pcm pcm = Render(R"({"tempo": 60, "peak": 0.5, "instruments": {"s": {"wave": "sine", "sustain": 1}},
                               "tracks": [{"instrument": "s", "notes": "A4:2 A5:1"}]})");
    // One second of A4 crosses zero 880 times, one of A5 1760 times.
    EXPECT_NEAR(ZeroCrossings(pcm.samples, kSampleRate / 2, kSampleRate * 3 / 2), 880, 4);
    EXPECT_NEAR(ZeroCrossings(pcm.samples, kSampleRate * 2, kSampleRate * 3), 1760, 4);
    EXPECT_NEAR(Peak(pcm.samples), 0.5f, 1e-4);
    EXPECT_GE(pcm.Seconds(), 3.0);
    EXPECT_LT(pcm.Seconds(), 3.5) << "the release tail ends the sound";
}

TEST(Synth, LoopsLastExactlyTheirLengthAndWrapTheirTails) {
    // Eight beats at tempo 120 are 8 * 0.5 = 4 seconds. The first seven beats are a rest, so the
    // start of the loop has no note of its own and sound found there must have wrapped round from
    // the end.
    const Pcm pcm = Render(R"({"tempo": 120, "length": 8, "loop": true,
        "echo": {"delay": 0.25, "feedback": 0.5, "mix": 0.5},
        "instruments": {"b": {"wave": "triangle", "decay": 0.3, "sustain": 0, "release": 0.5}},
        "tracks": [{"instrument": "b", "notes": "r:7 C5:1"}]})");
    EXPECT_TRUE(pcm.loop);
    // The size is exact: the tail is folded into the loop and must not lengthen it.
    EXPECT_EQ(pcm.samples.size(), static_cast<size_t>(4 * kSampleRate));
    // The last note rings on past the loop's end, so it is heard again at the start.
    float head = 0;
    // A quarter of a second is half a beat at this tempo, well inside the opening rest.
    for (size_t i = 0; i < kSampleRate / 4; ++i) {
        head = std::max(head, std::abs(pcm.samples[i]));
    }
    EXPECT_GT(head, 0.01f);
}

TEST(Synth, ChordsGlidesAndRendersAreDeterministic) {
    // The noise is the part most likely to differ from one render to the next, so the source
    // includes some beside a chord, a glide and a second voice.
    const char* source =
        R"({"instruments": {"p": {"partials": [[1, 1], [2, 0.3]], "noise": 0.05, "lowpass": 4000}},
                             "tracks": [{"instrument": "p", "notes": "C4+E4+G4:1 | C5>C6:0.5@0.5"}]})";
    const Pcm a = Render(source);
    const Pcm b = Render(source);
    // This has to stop the test on a mismatch, because the memcmp below reads a's byte count from
    // both buffers.
    ASSERT_EQ(a.samples.size(), b.samples.size());
    EXPECT_EQ(std::memcmp(a.samples.data(), b.samples.data(), a.samples.size() * sizeof(float)), 0);
}

TEST(Synth, RefusesBadSourcesNamingTheFault) {
    // Each row pairs a source with a fragment its error message must contain, so the wording
    // around the fragment may change freely. In the row with tempo 1 a beat lasts 60 seconds, so
    // 500 beats ask for 30000 seconds of sound.
    const struct {
        const char* source;
        const char* expected;
    } cases[] = {
        {"[", "parse"},
        {R"({"tracks": []})", "at least one track"},
        {R"({"tracks": [{"instrument": "x", "notes": "C4:1"}]})", "unknown instrument \"x\""},
        {R"({"instruments": {"s": {}}, "tracks": [{"instrument": "s", "notes": "H4:1"}]})",
         "\"H4\" is not a note"},
        {R"({"instruments": {"s": {}}, "tracks": [{"instrument": "s", "notes": "C4"}]})", "PITCH:BEATS"},
        {R"({"instruments": {"s": {}}, "tracks": [{"instrument": "s", "notes": "C4:0"}]})",
         "more than 0 beats"},
        {R"({"instruments": {"s": {"wave": "buzz"}}, "tracks": [{"instrument": "s", "notes": "C4:1"}]})",
         "unknown wave"},
        {R"({"tempo": 1, "instruments": {"s": {}}, "tracks": [{"instrument": "s", "notes": "C4:500"}]})",
         "longer than"},
        {R"({"instruments": {"s": {"sustain": 2}}, "tracks": [{"instrument": "s", "notes": "C4:1"}]})",
         "sustain = 2"},
        {R"({"instruments": {"s": {"wave": 3}}, "tracks": [{"instrument": "s", "notes": "C4:1"}]})",
         "sound:"},
    };
    for (const auto& c : cases) {
        try {
            Render(c.source);
            // Reached when Render returns instead of throwing; the loop then goes on, so one run
            // reports every source that was wrongly accepted.
            ADD_FAILURE() << "accepted: " << c.source;
        } catch (const SynthError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

TEST(Synth, WavHeaderDescribesTheSamples) {
    Pcm pcm;
    pcm.samples = {0.0f, 1.0f, -1.0f, 0.5f};
    const std::string wav = EncodeWav(pcm);
    // 44 bytes of header plus four 16-bit samples of 2 bytes each.
    ASSERT_EQ(wav.size(), 44u + 8u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    // Copies the bytes out because an offset into the string need not be aligned for a uint32_t.
    // The value is read in the host's byte order, so the expectations hold on a little-endian
    // machine.
    const auto u32 = [&wav](size_t at) {
        uint32_t v = 0;
        std::memcpy(&v, wav.data() + at, 4);
        return v;
    };
    // The RIFF size leaves out the first 8 bytes of the file: 52 - 8 = 44. It equals the header
    // length here by coincidence.
    EXPECT_EQ(u32(4), 44u);
    EXPECT_EQ(u32(24), static_cast<uint32_t>(kSampleRate));
    EXPECT_EQ(u32(40), 8u);
    int16_t second = 0;
    // The second sample starts at 44 + 2 = 46; full scale 1.0 must become 32767, the largest
    // int16_t, and not wrap.
    std::memcpy(&second, wav.data() + 46, 2);
    EXPECT_EQ(second, 32767);
}

TEST(Synth, RenderFileNamesTheSourceThatFails) {
    const fs::path dir = fs::temp_directory_path() /
                         ("lark_synth_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::create_directories(dir);
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // RenderFile opens it.
    std::ofstream(dir / "bad.json") << R"({"tracks": [{"instrument": "none", "notes": "C4:1"}]})";
    try {
        RenderFile(dir / "bad.json", dir / "bad.wav");
        ADD_FAILURE() << "accepted";
    } catch (const SynthError& e) {
        EXPECT_NE(std::string(e.what()).find("bad.json"), std::string::npos);
    }
    // A source that fails must not leave an output file behind.
    EXPECT_FALSE(fs::exists(dir / "bad.wav"));
    fs::remove_all(dir);
}

// The application plays these by name; each must render, and the loops must loop.
TEST(ShippedSounds, EverySourceRendersAndTheMusicLoops) {
    const fs::path dir = LARK_SOUNDS_DIR;
    for (const char* name :
         {"B_02_アラーム", "bgm_home", "jingle_timer", "se_ok", "se_back", "se_menu_open", "se_menu_close",
          "se_time_picker", "se_speech_start", "se_chara_slide", "se_cloth_change", "se_mute_disable",
          "se_stopwatch_start", "se_stopwatch_end", "se_error"}) {
        EXPECT_TRUE(fs::exists(dir / (std::string(name) + ".json"))) << name;
    }
    // Walks the folder itself, so a sound missing from the list above is still rendered and
    // checked.
    for (const auto& entry : fs::directory_iterator(dir)) {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const Pcm pcm = Render(text.str());
        EXPECT_LE(Peak(pcm.samples), 1.0f);
        const std::string stem = entry.path().stem().string();
        // rfind with position 0 can match at the start only, which makes this a prefix test.
        if (stem.rfind("se_", 0) == 0) {
            EXPECT_LT(pcm.Seconds(), 1.5) << "an effect is short";
        }
        if (stem == "B_02_アラーム" || stem == "bgm_home") {
            EXPECT_TRUE(pcm.loop);
            EXPECT_GT(pcm.Seconds(), 8.0);
        }
    }
}

}  // namespace
}  // namespace lark::synth
