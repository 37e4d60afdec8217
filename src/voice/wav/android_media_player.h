#pragma once
// Plays clips through the device's WAV player, which rings on the alarm stream whatever the mute
// switch says: each clip is written once as a 16-bit WAV file into the private folder "TEMPWAV"
// and handed over by path; the player's end comes back as a message. Also gives the application's
// private storage path.
//
// A file is named after its clip and the clip's content, so a file is reused only for the same
// clip, and no clip name can lead out of the folder.
#include <functional>
#include <string>

#include "platform/core/per_run.h"
#include "platform/core/ref.h"
#include "platform/core/task.h"
#include "platform/device/audio.h"
#include "platform/scene/component.h"

namespace lark::device {
class WavPlayer;
}

namespace lark::voice {

class AndroidMediaPlayer final : public Component {
public:
    static constexpr const char* SCENEOBJECT_NAME = "AndroidMediaPlayer";
    static constexpr const char* DIRECTORY_SUBFOLDER = "TEMPWAV";
    static constexpr const char* WavPlayer_JAVA_CLASS_NAME = "com.quillonsoft.Utility.WavPlayer";

    static AndroidMediaPlayer& Instance();
    static AndroidMediaPlayer* Existing();
    static void DestroyInstance();

    std::string AndroidPrivatePath();
    void Play(device::ClipHandle clip, std::function<void()> onCompleted, float volume);
    // Completes once the player has been asked to play, not when the clip ends.
    Task<void> PlayAsync(device::ClipHandle clip, std::function<void()> onCompleted, float volume);
    void OnCompleted();
    void PlayBGM(device::ClipHandle clip, std::function<void()> onBeforePlay, float volume);
    void Pause();
    void Resume();
    void StartBGM();
    void PauseBGM();
    void StopBGM();
    void ReleaseBGM();
    void SetVolumeBGM(float value);
    bool IsPlayingBGM();

    // The path of the clip's file, written when missing; "" when it cannot be written.
    std::string WriteWav(const device::ClipHandle& clip);
    Task<std::string> WriteWavAsync(const device::ClipHandle& clip);

    void InitJavaClass();
    void Init() { InitJavaClass(); }
    // Guarded calls on the player: a missing player or an error is logged, never raised.
    void CallJavaMethod(const std::string& methodName, const std::function<void(device::WavPlayer&)>& call);
    template <class T>
    T CallJavaMethodWithReturnValue(const std::string& methodName, T defaultValue,
                                    const std::function<T(device::WavPlayer&)>& call);

    // The file name a clip is written under.
    static std::string FileNameFor(const device::AudioClip& clip);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void StartPlay(const std::string& path, std::function<void()> onCompleted, float volume);
    std::string Folder();

    device::WavPlayer* wavPlayer = nullptr;
    std::string androidPrivatePath;
    std::function<void()> onCompleted;
};

}  // namespace lark::voice
