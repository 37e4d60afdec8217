/*
 * Runs the flite program once for each utterance and returns the sound it wrote as a clip. Every
 * call works in its own numbered directory under the scratch path, where the text goes in and the
 * WAV comes out. That directory is removed when the tool reports failure, when the WAV cannot be
 * read and when the clip has been loaded.
 */
#include "platform/desktop/flite.h"

#include <atomic>
#include <fstream>
#include <sstream>

#include "platform/core/error.h"
#include "platform/desktop/audio_sdl.h"
#include "platform/desktop/speech_process.h"

namespace lark::desktop {

namespace {
using namespace std::chrono_literals;
constexpr auto kToolLimit = 30s;
// Shared by all Flite objects in the process, and atomic, so that concurrent calls get different
// directory names.
std::atomic<int> fliteCounter{0};

std::string Format(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}
}  // namespace

Flite::Flite(SpeechTools tools, std::filesystem::path scratch)
    : tools(std::move(tools)), scratch(std::move(scratch)) {}

device::AudioClip Flite::Speak(const std::string& text, const EnglishVoice& voice) {
    auto work = scratch / ("flite-" + std::to_string(++fliteCounter));
    std::filesystem::create_directories(work);
    // The temporary stream closes at the end of this statement, so the text is on file before the
    // tool starts.
    std::ofstream(work / "text.txt") << text << "\n";
    std::vector<std::string> argv{tools.flite,
                                  "-voice",
                                  voice.voice,
                                  "-f",
                                  (work / "text.txt").string(),
                                  "-o",
                                  (work / "speech.wav").string()};
    if (voice.pitch > 0) {
        argv.insert(argv.end(), {"--setf", "int_f0_target_mean=" + Format(voice.pitch)});
    }
    // A stretch of exactly 1.0 passes no option; 1.25 adds "duration_stretch=1.25".
    if (voice.stretch != 1.0)
        argv.insert(argv.end(), {"--setf", "duration_stretch=" + Format(voice.stretch)});
    auto result = RunProcess(argv, "", kToolLimit);
    if (result.exitCode != 0) {
        std::filesystem::remove_all(work);
        throw NativeError("flite failed: " + result.errors.substr(0, 200));
    }
    device::AudioClip clip;
    try {
        clip = ReadWavFile(work / "speech.wav");
    } catch (...) {
        std::filesystem::remove_all(work);
        throw;
    }
    std::filesystem::remove_all(work);
    clip.name = "tts";
    TrimSilence(clip);
    return clip;
}

}  // namespace lark::desktop
