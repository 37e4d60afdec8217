/*
 * Keeps clip, loop and volume in the component and forwards them to a mixer source whenever one
 * exists. OnCreate applies what was set earlier, so the setters may be called before it. A source_
 * of 0 means there is none, and then the calls do nothing and the readings are 0 or false.
 */
#include "platform/assets/audio_source.h"

#include "platform/scene/runtime.h"

namespace lark::assets {

void AudioSource::OnCreate() {
    audio_ = OwnerRuntime().Device().audio;
    if (audio_ != nullptr) {
        source_ = audio_->CreateSource(stream);
        audio_->SetVolume(source_, volume_);
        audio_->SetLoop(source_, loop_);
        if (clip_) {
            audio_->SetClip(source_, clip_);
        }
    }
}

void AudioSource::OnStart() {
    if (playOnStart) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    if (audio_ != nullptr && source_ != 0) {
        audio_->DestroySource(source_);
        // Cleared so that later calls find no source and a second destroy does nothing.
        source_ = 0;
    }
}

void AudioSource::SetClip(device::ClipHandle clip) {
    clip_ = std::move(clip);
    if (audio_ != nullptr && source_ != 0) {
        audio_->SetClip(source_, clip_);
    }
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (audio_ != nullptr && source_ != 0) {
        audio_->SetLoop(source_, loop);
    }
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (audio_ != nullptr && source_ != 0) {
        audio_->SetVolume(source_, volume_);
    }
}

void AudioSource::Play() {
    // A request made while the component is inactive is dropped, not kept for when it is enabled.
    if (audio_ != nullptr && source_ != 0 && IsActiveAndEnabled()) {
        audio_->Play(source_);
    }
}

void AudioSource::Stop() {
    if (audio_ != nullptr && source_ != 0) {
        audio_->Stop(source_);
    }
}

bool AudioSource::IsPlaying() const {
    return audio_ != nullptr && source_ != 0 && audio_->IsPlaying(source_);
}

double AudioSource::Time() const {
    return audio_ != nullptr && source_ != 0 ? audio_->Time(source_) : 0;
}

float AudioSource::Level() const {
    return audio_ != nullptr && source_ != 0 ? audio_->Level(source_) : 0;
}

void SetListenerVolume(float volume) {
    if (auto* audio = Runtime::Current().Device().audio) {
        audio->SetListenerVolume(std::clamp(volume, 0.0f, 1.0f));
    }
}

float ListenerVolume() {
    const auto* audio = Runtime::Current().Device().audio;
    // Without an audio device the volume reads as full, and SetListenerVolume has no effect on it.
    return audio ? audio->ListenerVolume() : 1.0f;
}

}  // namespace lark::assets
