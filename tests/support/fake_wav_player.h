/*
 * Keeps two independent channels in public fields that a test can read: a voice clip, whose end is
 * posted to the sink, and background music, which posts nothing. No time passes here, so a clip
 * goes on until FinishPlay is called.
 */
#pragma once
// Records what the WAV player was asked to play; FinishPlay sends the completion message.
#include <string>
#include <vector>

#include "platform/device/messages.h"
#include "platform/device/wav_player.h"

namespace lark::testing {

class FakeWavPlayer : public device::WavPlayer {
public:
    FakeWavPlayer(device::MessageSink& sink, std::string privatePath)
        : sink(sink), privatePath(std::move(privatePath)) {}

    std::string GetPrivatePath() override { return privatePath; }
    void Play(const std::string& path, const std::string& object, const std::string& method,
              float volume) override;
    void Pause() override { voicePaused = true; }
    void Resume() override { voicePaused = false; }
    void PlayBGM(const std::string& path, float volume) override;
    // Music starts only while a path is loaded; after ReleaseBGM has cleared it, this leaves the
    // music off.
    void StartBGM() override { bgmPlaying = !bgmPath.empty(); }
    void PauseBGM() override { bgmPlaying = false; }
    void StopBGM() override { bgmPlaying = false; }
    void ReleaseBGM() override;
    void SetVolumeBGM(float volume) override { bgmVolume = volume; }
    // Answers for the background music alone; a running voice clip does not count.
    bool IsPlaying() override { return bgmPlaying; }

    // Ends the clip that Play started, answering as the device would.
    void FinishPlay();

    struct PlayCall {
        std::string path, object, method;
        float volume = 0;
    };
    // Play appends and no method here removes, so the last element is the clip that FinishPlay
    // answers.
    std::vector<PlayCall> plays;
    // Pause leaves this set.
    bool voicePlaying = false;
    bool voicePaused = false;
    std::string bgmPath;
    float bgmVolume = 0;
    bool bgmPlaying = false;

private:
    device::MessageSink& sink;
    std::string privatePath;
};

}  // namespace lark::testing
