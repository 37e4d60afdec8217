/*
 * Mixes the playing sources into interleaved float output, resampling each clip to the output
 * rate. The control methods change the table of sources under one mutex, and Run takes the same
 * mutex to move the sources forward, with output for Mix and without it for Advance. A source cut
 * off while sounding leaves a short fading copy in the tails, which Run plays out beside the
 * sources.
 */
#include "platform/desktop/mixer.h"

#include <algorithm>
#include <cmath>

namespace lark::desktop {

namespace {
// Lip-sync looks at what was heard just now; 20 ms is about one mouth movement's worth.
constexpr double kLevelWindowSeconds = 0.02;
// Long enough to take the click out of a cut, short enough not to be heard as a fade.
constexpr double kRingOutSeconds = 0.005;

// A channel the clip lacks falls back to its last one, so a mono clip sounds on both sides. In a
// stereo clip, frame 10 of channel 1 is sample 21.
float Sample(const device::AudioClip& clip, std::int64_t frame, int channel) {
    return clip
        .samples[static_cast<std::size_t>(frame * clip.channels + std::min(channel, clip.channels - 1))];
}
}  // namespace

Mixer::Mixer(int outputRate) : outputRate(outputRate) {}

void Mixer::SetOutputRate(int rate) {
    std::lock_guard lock(mutex);
    // Render divides by this rate, so zero and negative values are ignored.
    if (rate > 0)
        outputRate = rate;
}

int Mixer::OutputRate() const {
    std::lock_guard lock(mutex);
    return outputRate;
}

device::SourceId Mixer::Create(device::AudioStream stream) {
    std::lock_guard lock(mutex);
    auto id = nextId++;
    sources[id].stream = stream;
    return id;
}

void Mixer::Destroy(device::SourceId source) {
    // Declared before the lock and so destroyed after it is released: whatever the callback
    // captured may call the mixer from its destructor without deadlock.
    std::function<void()> dropped;
    std::lock_guard lock(mutex);
    if (auto it = sources.find(source); it != sources.end()) {
        dropped = std::move(it->second.onFinished);
        RingOut(it->second);
        sources.erase(it);
    }
}

// The source is left stopped at the start of the new clip, and Play must be called again. The old
// clip's tail keeps its own handle.
void Mixer::SetClip(device::SourceId source, device::ClipHandle clip) {
    std::lock_guard lock(mutex);
    if (auto it = sources.find(source); it != sources.end()) {
        auto& s = it->second;
        RingOut(s);
        s.clip = std::move(clip);
        s.playing = s.paused = false;
        s.position = 0;
    }
}

device::ClipHandle Mixer::Clip(device::SourceId source) const {
    std::lock_guard lock(mutex);
    auto it = sources.find(source);
    return it == sources.end() ? nullptr : it->second.clip;
}

void Mixer::SetLoop(device::SourceId source, bool loop) {
    std::lock_guard lock(mutex);
    if (auto it = sources.find(source); it != sources.end())
        it->second.loop = loop;
}

void Mixer::SetVolume(device::SourceId source, float volume) {
    std::lock_guard lock(mutex);
    if (auto it = sources.find(source); it != sources.end())
        it->second.volume = std::clamp(volume, 0.0f, 1.0f);
}

float Mixer::Volume(device::SourceId source) const {
    std::lock_guard lock(mutex);
    auto it = sources.find(source);
    return it == sources.end() ? 0.0f : it->second.volume;
}

void Mixer::SetOnFinished(device::SourceId source, std::function<void()> onFinished) {
    std::lock_guard lock(mutex);
    if (auto it = sources.find(source); it != sources.end())
        it->second.onFinished = std::move(onFinished);
}

// The one place that sets playing, and it refuses a missing or empty clip. Level and Render rely
// on this: one dereferences the clip unchecked, the other takes a remainder by its length. A
// source that is already playing starts again from the beginning.
void Mixer::Play(device::SourceId source) {
    std::lock_guard lock(mutex);
    auto it = sources.find(source);
    if (it == sources.end() || !it->second.clip || it->second.clip->Frames() == 0)
        return;
    RingOut(it->second);
    it->second.playing = true;
    it->second.paused = false;
    it->second.position = 0;
}

void Mixer::Stop(device::SourceId source) {
    std::lock_guard lock(mutex);
    if (auto it = sources.find(source); it != sources.end()) {
        // Must come before the flags are cleared, because RingOut ignores a source that is not
        // playing.
        RingOut(it->second);
        it->second.playing = it->second.paused = false;
        it->second.position = 0;
    }
}

void Mixer::Pause(device::SourceId source) {
    std::lock_guard lock(mutex);
    if (auto it = sources.find(source); it != sources.end() && it->second.playing) {
        // Also before the flag changes; a second Pause therefore adds no second tail. The position
        // is kept for Resume.
        RingOut(it->second);
        it->second.paused = true;
    }
}

// Clears only the pause, so a stopped source stays stopped.
void Mixer::Resume(device::SourceId source) {
    std::lock_guard lock(mutex);
    if (auto it = sources.find(source); it != sources.end())
        it->second.paused = false;
}

bool Mixer::IsPlaying(device::SourceId source) const {
    std::lock_guard lock(mutex);
    auto it = sources.find(source);
    return it != sources.end() && it->second.playing && !it->second.paused;
}

// Seconds within the clip, counted at the clip's own rate: frame 22050 of a 44100 Hz clip is 0.5.
// A paused source still reports its place, a stopped one 0.
double Mixer::Time(device::SourceId source) const {
    std::lock_guard lock(mutex);
    auto it = sources.find(source);
    if (it == sources.end() || !it->second.clip || !it->second.playing)
        return 0;
    return it->second.position / it->second.clip->rate;
}

// The root mean square of the clip's samples just before the play position, before volume and
// gains are applied. At 48000 Hz the window is 960 frames; it is shorter near the start of the
// clip and does not reach back across a loop.
float Mixer::Level(device::SourceId source) const {
    std::lock_guard lock(mutex);
    auto it = sources.find(source);
    if (it == sources.end() || !it->second.playing || it->second.paused)
        return 0;
    const auto& clip = *it->second.clip;
    auto end = std::min(static_cast<std::int64_t>(it->second.position), clip.Frames());
    auto begin = std::max<std::int64_t>(0, end - static_cast<std::int64_t>(kLevelWindowSeconds * clip.rate));
    if (end <= begin)
        return 0;
    double sum = 0;
    for (auto i = begin * clip.channels; i < end * clip.channels; ++i) {
        sum += static_cast<double>(clip.samples[static_cast<std::size_t>(i)]) *
               clip.samples[static_cast<std::size_t>(i)];
    }
    return static_cast<float>(std::sqrt(sum / static_cast<double>((end - begin) * clip.channels)));
}

void Mixer::SetListenerVolume(float volume) {
    std::lock_guard lock(mutex);
    listenerVolume = std::clamp(volume, 0.0f, 1.0f);
}

float Mixer::ListenerVolume() const {
    std::lock_guard lock(mutex);
    return listenerVolume;
}

void Mixer::SetStreamGain(device::AudioStream stream, float gain) {
    std::lock_guard lock(mutex);
    streamGains[stream] = std::clamp(gain, 0.0f, 1.0f);
}

float Mixer::StreamGain(device::AudioStream stream) const {
    std::lock_guard lock(mutex);
    auto it = streamGains.find(stream);
    return it == streamGains.end() ? 1.0f : it->second;
}

bool Mixer::AnyPlaying() const {
    std::lock_guard lock(mutex);
    return std::any_of(sources.begin(), sources.end(),
                       [](const auto& entry) { return entry.second.playing && !entry.second.paused; });
}

// Takes no lock, so the caller must hold the mutex. With volume 0.5, stream gain 0.8 and listener
// volume 0.5, a Music source gets 0.2 and one on another stream 0.4.
float Mixer::GainOf(const Source& source) const {
    auto it = streamGains.find(source.stream);
    float gain = source.volume * (it == streamGains.end() ? 1.0f : it->second);
    // The listener volume is the engine's; the WAV player's alarm stream is not the engine's.
    if (source.stream == device::AudioStream::Music)
        gain *= listenerVolume;
    return gain;
}

// Called with the mutex held and before the source is changed, since the tail copies its clip and
// position. The gain is fixed here too, so later volume changes do not touch the fade. At 48000 Hz
// a tail lasts 240 frames.
void Mixer::RingOut(const Source& source) {
    if (!source.playing || source.paused || !source.clip)
        return;
    Tail tail{source, GainOf(source), std::max(1, static_cast<int>(kRingOutSeconds * outputRate))};
    // Being cut is not finishing, and the copy should not keep alive what the callback captured.
    tail.sound.onFinished = nullptr;
    tails.push_back(std::move(tail));
}

// Adds to the output rather than replacing it, and returns true when a clip that does not loop
// reaches its end. The gain falls by gainStep each frame, which is 0 for ordinary sources. A null
// output only moves the position.
bool Mixer::Render(Source& source, float* out, int frames, float gain, float gainStep) {
    const auto& clip = *source.clip;
    const auto length = clip.Frames();
    // Clip frames per output frame: a 22050 Hz clip on a 44100 Hz output moves by 0.5.
    const double step = static_cast<double>(clip.rate) / outputRate;
    for (int i = 0; i < frames; ++i, gain -= gainStep) {
        if (source.position >= static_cast<double>(length)) {
            if (!source.loop) {
                source.playing = false;
                source.position = 0;
                return true;
            }
            // Keeps the overshoot, so loops do not drift: position 100.5 in a clip of 100 frames
            // becomes 0.5.
            source.position = std::fmod(source.position, static_cast<double>(length));
        }
        if (out) {
            auto frame = static_cast<std::int64_t>(source.position);
            // The last frame blends towards the first when looping, and otherwise towards itself,
            // so no read passes the end.
            auto next = frame + 1 < length ? frame + 1 : (source.loop ? 0 : frame);
            auto fraction = static_cast<float>(source.position - static_cast<double>(frame));
            for (int c = 0; c < kChannels; ++c) {
                float a = Sample(clip, frame, c);
                float b = Sample(clip, next, c);
                out[i * kChannels + c] += gain * (a + (b - a) * fraction);
            }
        }
        source.position += step;
    }
    // Checked again after the block, so a clip that ends exactly with it is reported now and not
    // one block later.
    if (!source.loop && source.position >= static_cast<double>(length)) {
        source.playing = false;
        source.position = 0;
        return true;
    }
    return false;
}

void Mixer::Run(float* out, int frames) {
    std::vector<std::function<void()>> finished;
    {
        std::lock_guard lock(mutex);
        if (out)
            std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * kChannels, 0.0f);
        for (auto& [id, source] : sources) {
            if (!source.playing || source.paused || !source.clip)
                continue;
            // The callback is copied, because the source may be destroyed before it is called.
            if (Render(source, out, frames, GainOf(source), 0.0f) && source.onFinished)
                finished.push_back(source.onFinished);
        }
        for (auto& tail : tails) {
            int count = std::min(frames, tail.remaining);
            // The fade continues across blocks: of 240 frames, a first block of 100 starts at full
            // gain and the next at 140/240 of it.
            float step =
                tail.gain / static_cast<float>(std::max(1, static_cast<int>(kRingOutSeconds * outputRate)));
            if (out && tail.sound.playing)
                Render(tail.sound, out, count, step * static_cast<float>(tail.remaining), step);
            tail.remaining -= count;
        }
        // A tail also ends early when its clip runs out before the fade does.
        std::erase_if(tails, [](const Tail& tail) { return tail.remaining <= 0 || !tail.sound.playing; });
        if (out) {
            // Limits the finished sum, not each source: 0.8 and 0.7 together give 1.0.
            for (int i = 0; i < frames * kChannels; ++i)
                out[i] = std::clamp(out[i], -1.0f, 1.0f);
        }
    }
    // Called without the lock, so a callback may use Play, Destroy or any other method that takes
    // it. It runs on the thread that called Mix or Advance.
    for (auto& callback : finished)
        callback();
}

void Mixer::Mix(float* out, int frames) {
    Run(out, frames);
}

void Mixer::Advance(int frames) {
    Run(nullptr, frames);
}

}  // namespace lark::desktop
