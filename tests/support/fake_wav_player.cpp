/*
 * Notes voice clips and background music as plain state. Play and PlayBGM throw NativeError for a
 * missing file before they change anything, and FinishPlay reports to the object and method of the
 * newest play.
 */
#include "fake_wav_player.h"

#include <filesystem>

#include "platform/core/error.h"

namespace lark::testing {

void FakeWavPlayer::Play(const std::string& path, const std::string& object, const std::string& method,
                         float volume) {
    if (!std::filesystem::exists(path))
        throw NativeError("WAV player: no file at " + path);
    plays.push_back({path, object, method, volume});
    voicePlaying = true;
}

void FakeWavPlayer::PlayBGM(const std::string& path, float volume) {
    if (!std::filesystem::exists(path))
        throw NativeError("WAV player: no file at " + path);
    bgmPath = path;
    bgmVolume = volume;
    bgmPlaying = true;
}

void FakeWavPlayer::ReleaseBGM() {
    bgmPath.clear();
    bgmPlaying = false;
}

void FakeWavPlayer::FinishPlay() {
    if (!voicePlaying || plays.empty())
        return;
    // Cleared here, so a second FinishPlay posts nothing until Play runs again.
    voicePlaying = false;
    sink.Post({plays.back().object, plays.back().method, ""});
}

}  // namespace lark::testing
