#pragma once
// An audio source: a component that plays one clip at a time through the device's mixer, on one
// of the phone's streams. It stops when disabled and gives its mixer source back when destroyed.
// Without an audio device it stays silent and reads as stopped.
#include "platform/assets/bundles.h"
#include "platform/device/audio.h"
#include "platform/scene/component.h"

namespace lark::assets {

class AudioSource : public Component {
public:
    // The stream is fixed when the source is created.
    device::AudioStream stream = device::AudioStream::Music;
    bool playOnStart = false;

    void SetClip(device::ClipHandle clip);
    void SetClip(const Ref<AudioClipAsset>& clip) { SetClip(clip ? clip->Clip() : nullptr); }
    device::ClipHandle Clip() const { return clip_; }
    void SetLoop(bool loop);
    bool Loop() const { return loop_; }
    void SetVolume(float volume);
    float Volume() const { return volume_; }

    void Play();
    void Stop();
    bool IsPlaying() const;
    // Seconds into the clip.
    double Time() const;
    // The level of what plays now, 0..1, for lip-sync.
    float Level() const;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    device::Audio* audio_ = nullptr;
    device::SourceId source_ = 0;
    device::ClipHandle clip_;
    bool loop_ = false;
    float volume_ = 1;
};

// The volume of everything the application plays, 0..1.
void SetListenerVolume(float volume);
float ListenerVolume();

}  // namespace lark::assets
