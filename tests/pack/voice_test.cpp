/*
 * Checks RiseAtEnd on synthetic sine tones, so that pitch can be measured by counting zero
 * crossings instead of being compared with a recording. The arguments 4.0 and 0.4 ask for four
 * semitones over the last 40 percent of the clip, and the part before that must stay identical
 * sample by sample.
 */
#include "voice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace lark::pack;

namespace {

constexpr int kRate = 24000;

Pcm Tone(double hertz, double seconds) {
    Pcm pcm;
    pcm.sampleRate = kRate;
    for (int i = 0; i < int(seconds * kRate); ++i) {
        pcm.samples.push_back(static_cast<std::int16_t>(
            std::lround(10000 * std::sin(2 * std::numbers::pi * hertz * i / kRate))));
    }
    return pcm;
}

// Rising zero crossings per second over [from, to) samples: the tone's frequency.
double Frequency(const Pcm& pcm, std::size_t from, std::size_t to) {
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i) {
        crossings += pcm.samples[i - 1] < 0 && pcm.samples[i] >= 0;
    }
    return crossings * double(kRate) / double(to - from);
}

}  // namespace

TEST(RiseAtEnd, KeepsTheStartAndRaisesThePitchTowardsTheEnd) {
    const auto plain = Tone(200, 1.0);
    const auto call = RiseAtEnd(plain, 4.0, 0.4);
    const std::size_t head = plain.samples.size() * 6 / 10;
    // The raised tail takes fewer samples, so the result is shorter than the 24000 put in yet
    // longer than the untouched 14400.
    ASSERT_LT(call.samples.size(), plain.samples.size());
    ASSERT_GT(call.samples.size(), head);
    EXPECT_TRUE(std::equal(plain.samples.begin(), plain.samples.begin() + std::ptrdiff_t(head),
                           call.samples.begin()));
    // The last tenth sounds close to four semitones up (200 Hz becomes about 252 Hz).
    const std::size_t end = call.samples.size();
    EXPECT_NEAR(Frequency(call, end - end / 10, end), 200 * std::pow(2.0, 4.0 / 12.0), 15);
    // Crossings are whole counts: the head has 119 in 14400 samples, which reads as about 198 Hz,
    // hence the margin.
    EXPECT_NEAR(Frequency(call, 0, head), 200, 5);
}

TEST(RiseAtEnd, LeavesTinyOrUntouchedClipsAsTheyAre) {
    EXPECT_TRUE(RiseAtEnd(Pcm{kRate, {}}, 4.0, 0.4).samples.empty());
    EXPECT_EQ(RiseAtEnd(Pcm{kRate, {1}}, 4.0, 0.4).samples.size(), 1U);
    EXPECT_EQ(RiseAtEnd(Tone(200, 0.1), 4.0, 0.0).samples, Tone(200, 0.1).samples);
}
