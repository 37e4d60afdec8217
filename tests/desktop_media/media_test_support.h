#pragma once
// What the media tests share: a real clock, a sink that collects messages, scratch folders,
// tones and waiting with a limit.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "platform/desktop/audio_sdl.h"
#include "platform/desktop/system_clock.h"
#include "platform/device/audio.h"
#include "platform/device/clock.h"
#include "platform/device/messages.h"

namespace lark::testing {

// The real clock, under the name the media tests know it by.
using SteadyClock = desktop::SystemClock;

class CollectingSink : public device::MessageSink {
public:
    void Post(device::NativeMessage message) override {
        std::lock_guard lock(mutex);
        messages.push_back(std::move(message));
    }
    std::vector<device::NativeMessage> Take() {
        std::lock_guard lock(mutex);
        return messages;
    }
    std::vector<device::NativeMessage> Of(const std::string& method) {
        std::vector<device::NativeMessage> found;
        for (auto& m : Take()) {
            if (m.method == method)
                found.push_back(m);
        }
        return found;
    }

private:
    std::mutex mutex;
    std::vector<device::NativeMessage> messages;
};

// Waits, polling, for at most `limit`; true when the condition held.
inline bool WaitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

inline device::ClipHandle Tone(double hz, double seconds, int rate, float amplitude, int channels = 1) {
    auto clip = std::make_shared<device::AudioClip>();
    clip->name = "tone";
    clip->rate = rate;
    clip->channels = channels;
    auto frames = static_cast<std::size_t>(seconds * rate);
    for (std::size_t i = 0; i < frames; ++i) {
        float v = amplitude *
                  static_cast<float>(std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate));
        for (int c = 0; c < channels; ++c)
            clip->samples.push_back(v);
    }
    return clip;
}

// A fresh folder under the system's temporary folder, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        auto name = std::string("lark-media-") +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
                    std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
        path = std::filesystem::temp_directory_path() / name;
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder() {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
    std::filesystem::path path;
};

// Points SDL at a driver for the life of the object.
class SdlDriver {
public:
    explicit SdlDriver(const std::string& driver, const std::filesystem::path& outFile = {},
                       const std::filesystem::path& inFile = {}) {
        // A sound thread may be starting SDL's audio, which reads these, at this moment.
        desktop::SdlAudioUse::Locked([&] {
            setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
            if (!outFile.empty())
                setenv("SDL_DISKAUDIOFILE", outFile.c_str(), 1);
            if (!inFile.empty())
                setenv("SDL_DISKAUDIOFILEIN", inFile.c_str(), 1);
        });
    }
    ~SdlDriver() {
        desktop::SdlAudioUse::Locked([] {
            unsetenv("SDL_AUDIODRIVER");
            unsetenv("SDL_DISKAUDIOFILE");
            unsetenv("SDL_DISKAUDIOFILEIN");
        });
    }
};

}  // namespace lark::testing
