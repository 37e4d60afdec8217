/*
 * Nothing runs in the background: a source stores the clock reading at which it started, and
 * IsPlaying, Time and Level work out the present state from the time elapsed since. The playing
 * flag therefore stays set after a clip has run out, until Stop or SetClip clears it, so ask
 * IsPlaying rather than the flag. Calls with an unknown source id do nothing or return a default.
 */
#include "fake_audio.h"

#include <algorithm>
#include <cmath>

namespace lark::testing {

namespace {
constexpr double kLevelWindowSeconds = 0.02;
}

double FakeAudio::Now() const {
    return std::chrono::duration<double>(clock.Monotonic()).count();
}

const FakeAudio::Source* FakeAudio::Find(device::SourceId source) const {
    auto it = sources.find(source);
    return it == sources.end() ? nullptr : &it->second;
}

FakeAudio::Source* FakeAudio::Find(device::SourceId source) {
    auto it = sources.find(source);
    return it == sources.end() ? nullptr : &it->second;
}

device::SourceId FakeAudio::CreateSource(device::AudioStream stream) {
    // Ids only count up, so a destroyed source's id is not given out again.
    device::SourceId id = nextId++;
    sources[id].stream = stream;
    return id;
}

void FakeAudio::DestroySource(device::SourceId source) {
    sources.erase(source);
}

void FakeAudio::SetClip(device::SourceId source, device::ClipHandle clip) {
    if (auto* s = Find(source)) {
        s->clip = std::move(clip);
        s->playing = false;
        s->paused = false;
    }
}

device::ClipHandle FakeAudio::Clip(device::SourceId source) const {
    const auto* s = Find(source);
    return s ? s->clip : nullptr;
}

void FakeAudio::SetLoop(device::SourceId source, bool loop) {
    if (auto* s = Find(source))
        s->loop = loop;
}

void FakeAudio::SetVolume(device::SourceId source, float volume) {
    if (auto* s = Find(source))
        s->volume = std::clamp(volume, 0.0f, 1.0f);
}

float FakeAudio::Volume(device::SourceId source) const {
    const auto* s = Find(source);
    return s ? s->volume : 0.0f;
}

// Starts from the beginning even when the source is playing or paused. Without a clip the call is
// ignored and not counted in plays.
void FakeAudio::Play(device::SourceId source) {
    auto* s = Find(source);
    if (!s || !s->clip)
        return;
    s->playing = true;
    s->paused = false;
    s->startedAt = Now();
    ++s->plays;
}

void FakeAudio::Stop(device::SourceId source) {
    if (auto* s = Find(source)) {
        s->playing = false;
        s->paused = false;
    }
}

void FakeAudio::Pause(device::SourceId source) {
    auto* s = Find(source);
    if (!s || !IsPlaying(source))
        return;
    // Must be read before paused is set, because Time returns the stored pausedTime for a paused
    // source.
    s->pausedTime = Time(source);
    s->paused = true;
}

void FakeAudio::Resume(device::SourceId source) {
    auto* s = Find(source);
    if (!s || !s->paused)
        return;
    s->paused = false;
    // Moves the start so that the pause does not count: paused at 3 s and resumed at clock 10 s,
    // the start becomes 7 s and Time goes on from 3.
    s->startedAt = Now() - s->pausedTime;
}

bool FakeAudio::IsPlaying(device::SourceId source) const {
    const auto* s = Find(source);
    if (!s || !s->playing || s->paused || !s->clip)
        return false;
    return s->loop || Now() - s->startedAt < s->clip->Seconds();
}

double FakeAudio::Time(device::SourceId source) const {
    const auto* s = Find(source);
    if (!s || !s->clip || !s->playing)
        return 0;
    if (s->paused)
        return s->pausedTime;
    double length = s->clip->Seconds();
    double t = Now() - s->startedAt;
    // Guards the fmod below, which would give NaN for a length of zero.
    if (length <= 0)
        return 0;
    // For a 5 s clip, 12 s after the start, a looping source is at 2 s and any other stays at 5 s.
    return s->loop ? std::fmod(t, length) : std::min(t, length);
}

// The root mean square of the samples in the last 20 ms before the play position, over all
// channels together. At a rate of 48000, one second in, it covers frames 47040 to 48000. Near the
// start the window is shorter, and with no samples in it the level is 0.
float FakeAudio::Level(device::SourceId source) const {
    if (!IsPlaying(source))
        return 0;
    const auto& clip = *Find(source)->clip;
    auto end = static_cast<std::int64_t>(Time(source) * clip.rate);
    auto begin = std::max<std::int64_t>(0, end - static_cast<std::int64_t>(kLevelWindowSeconds * clip.rate));
    end = std::min(end, clip.Frames());
    double sum = 0;
    std::int64_t count = 0;
    // Samples are interleaved, so frame numbers are multiplied by the channel count to index them.
    for (auto i = begin * clip.channels; i < end * clip.channels; ++i, ++count) {
        sum += clip.samples[i] * clip.samples[i];
    }
    return count ? static_cast<float>(std::sqrt(sum / count)) : 0.0f;
}

device::AudioStream FakeAudio::StreamOf(device::SourceId source) const {
    const auto* s = Find(source);
    return s ? s->stream : device::AudioStream::Music;
}

int FakeAudio::PlayCount(device::SourceId source) const {
    const auto* s = Find(source);
    return s ? s->plays : 0;
}

}  // namespace lark::testing
