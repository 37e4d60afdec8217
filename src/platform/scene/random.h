#pragma once
// The engine's random source: one per run, seedable so that tests can repeat a run.
#include <cstdint>
#include <random>

namespace lark {

class Random {
public:
    explicit Random(std::uint32_t seed = 1) : engine_(seed), seed_(seed) {}
    void Seed(std::uint32_t seed) {
        engine_.seed(seed);
        seed_ = seed;
    }
    // The seed of the run, for a source of its own that another thread draws from.
    std::uint32_t SeedUsed() const { return seed_; }
    // An integer in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive) {
        if (maxExclusive <= min) {
            return min;
        }
        return std::uniform_int_distribution<int>(min, maxExclusive - 1)(engine_);
    }
    // A float in [min, max].
    float Range(float min, float max) {
        if (max <= min) {
            return min;
        }
        return std::uniform_real_distribution<float>(min, max)(engine_);
    }
    // A float in [0, 1].
    float Value() { return Range(0.0f, 1.0f); }

private:
    std::mt19937 engine_;
    std::uint32_t seed_;
};

}  // namespace lark
