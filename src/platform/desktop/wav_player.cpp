/*
 * Drives two sources of the audio output, one for voice clips and one for looping music, which
 * play independently. Play and PlayBGM load a whole WAV file and start it; the other music calls
 * act on the clip loaded last. The audio output must outlive the player, whose destructor gives
 * both sources back.
 */
#include "platform/desktop/wav_player.h"

#include "platform/desktop/audio_sdl.h"

namespace lark::desktop {

DesktopWavPlayer::DesktopWavPlayer(AudioOutput& audio, device::MessageSink& sink,
                                   std::filesystem::path privatePath)
    : audio(audio),
      sink(sink),
      privatePath(std::move(privatePath)),
      voice(audio.CreateSource(device::AudioStream::Alarm)),
      music(audio.CreateSource(device::AudioStream::Alarm)) {
    audio.SetLoop(music, true);
}

DesktopWavPlayer::~DesktopWavPlayer() {
    audio.DestroySource(voice);
    audio.DestroySource(music);
}

std::string DesktopWavPlayer::GetPrivatePath() {
    std::error_code error;
    // A failure to create the folder is ignored here, and the path is returned all the same.
    std::filesystem::create_directories(privatePath, error);
    return std::filesystem::absolute(privatePath).string();
}

void DesktopWavPlayer::Play(const std::string& path, const std::string& object, const std::string& method,
                            float volume) {
    auto clip = std::make_shared<const device::AudioClip>(ReadWavFile(path));
    audio.SetClip(voice, clip);
    audio.SetVolume(voice, volume);
    // The sink outlives the player (the device's owner holds both); the strings are copies.
    audio.GetMixer().SetOnFinished(voice,
                                   [&sink = sink, object, method] { sink.Post({object, method, ""}); });
    // Started last, so that even a very short clip finds its callback in place.
    audio.Play(voice);
}

void DesktopWavPlayer::PlayBGM(const std::string& path, float volume) {
    auto clip = std::make_shared<const device::AudioClip>(ReadWavFile(path));
    audio.SetClip(music, clip);
    audio.SetVolume(music, volume);
    audio.Play(music);
}

void DesktopWavPlayer::StartBGM() {
    // Without a clip, as after ReleaseBGM, there is nothing to start.
    if (!audio.Clip(music) || audio.IsPlaying(music))
        return;
    // A position past zero means the music was paused midway, so it goes on from there.
    if (audio.Time(music) > 0) {
        audio.Resume(music);
    } else {
        audio.Play(music);
    }
}

}  // namespace lark::desktop
