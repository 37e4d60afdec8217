#pragma once
// Plays WAV files on the alarm stream: it ignores the listener volume that the mute switch sets.
// One voice player that reports its end, and one music player that loops.
#include <filesystem>

#include "platform/desktop/audio_output.h"
#include "platform/device/messages.h"
#include "platform/device/wav_player.h"

namespace lark::desktop {

class DesktopWavPlayer : public device::WavPlayer {
public:
    DesktopWavPlayer(AudioOutput& audio, device::MessageSink& sink, std::filesystem::path privatePath);
    ~DesktopWavPlayer() override;
    DesktopWavPlayer(const DesktopWavPlayer&) = delete;
    DesktopWavPlayer& operator=(const DesktopWavPlayer&) = delete;

    std::string GetPrivatePath() override;
    void Play(const std::string& path, const std::string& object, const std::string& method,
              float volume) override;
    void Pause() override { audio.Pause(voice); }
    void Resume() override { audio.Resume(voice); }
    void PlayBGM(const std::string& path, float volume) override;
    void StartBGM() override;
    void PauseBGM() override { audio.Pause(music); }
    void StopBGM() override { audio.Stop(music); }
    void ReleaseBGM() override { audio.SetClip(music, nullptr); }
    void SetVolumeBGM(float volume) override { audio.SetVolume(music, volume); }
    bool IsPlaying() override { return audio.IsPlaying(music); }

    device::SourceId MusicSource() const { return music; }

private:
    AudioOutput& audio;
    device::MessageSink& sink;
    std::filesystem::path privatePath;
    device::SourceId voice;
    device::SourceId music;
};

}  // namespace lark::desktop
