#pragma once
// Plays WAV files on the alarm stream, whatever the mute switch or listener volume say: one voice
// player and one looping music player. A clip started by Play answers, when it ends, with a text
// message (empty argument) to the object and method it was given, e.g. "AndroidMediaPlayer",
// "OnCompleted".
#include <string>

namespace lark::device {

class WavPlayer {
public:
    virtual ~WavPlayer() = default;
    // The application's private storage folder, absolute.
    virtual std::string GetPrivatePath() = 0;
    // Throws NativeError when the file cannot be read as WAV.
    virtual void Play(const std::string& path, const std::string& object, const std::string& method,
                      float volume) = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    // Loops the file until stopped. Throws NativeError when it cannot be read.
    virtual void PlayBGM(const std::string& path, float volume) = 0;
    virtual void StartBGM() = 0;
    virtual void PauseBGM() = 0;
    virtual void StopBGM() = 0;
    virtual void ReleaseBGM() = 0;
    virtual void SetVolumeBGM(float volume) = 0;
    // Whether the music plays.
    virtual bool IsPlaying() = 0;
};

}  // namespace lark::device
