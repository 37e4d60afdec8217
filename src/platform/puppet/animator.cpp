/*
 * Keeps one current clip per model layer and blends the clips' curves into a caller's array of
 * parameter values. Starting a clip demotes the layer's current one to previous, and the two
 * crossfade over the new clip's fade time. Update moves the clocks and chains follow-up clips;
 * Apply only reads that state. Layers apply in index order, so a later layer blends over what
 * earlier ones wrote.
 */
#include "platform/puppet/animator.h"

#include <algorithm>
#include <cmath>

namespace lark::puppet {
namespace {

// A looping clip wraps, so time 5 in a clip of duration 2 samples at 1; any other clip holds its
// last pose once it has run out.
float ClipTime(const Clip& clip, float time) {
    if (clip.loop) {
        return std::fmod(time, clip.duration);
    }
    return std::min(time, clip.duration);
}

}  // namespace

Animator::Animator(const Model& model) : model(&model), layers(model.Layers().size()) {
    PlayDefaults();
    for (LayerState& layer : layers) {
        layer.fade = layer.fadeLength;  // the first pose shows at once, without a fade from rest
    }
}

bool Animator::Play(std::string_view name) {
    const int clip = model->FindClip(name);
    if (clip < 0) {
        return false;
    }
    // The clip itself names its layer. Playing the clip that is already current restarts it,
    // fading from where it had got to.
    Start(model->Clips()[clip].layer, clip);
    return true;
}

void Animator::PlayDefaults() {
    for (size_t i = 0; i < layers.size(); ++i) {
        const int clip = model->FindClip(model->Layers()[i].defaultClip);
        // A layer already on its default is left running, not restarted; one without a known
        // default keeps its clip.
        if (clip >= 0 && layers[i].clip != clip) {
            Start(static_cast<int>(i), clip);
        }
    }
}

std::string_view Animator::Current(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(layers.size()) || layers[layer].clip < 0) {
        return {};
    }
    return model->Clips()[layers[layer].clip].name;
}

bool Animator::Busy(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(layers.size()) || layers[layer].clip < 0) {
        return false;
    }
    const LayerState& s = layers[layer];
    const Clip& clip = model->Clips()[s.clip];
    // A looping clip counts as busy only while it fades in.
    return s.fade < s.fadeLength || (!clip.loop && s.time < clip.duration);
}

void Animator::Start(int layer, int clip) {
    LayerState& s = layers[layer];
    // The old clip and its time must be saved before they are overwritten, since the outgoing clip
    // keeps running through the fade.
    s.previous = s.clip;
    s.previousTime = s.time;
    s.clip = clip;
    s.time = 0;
    s.fade = 0;
    s.fadeLength = model->Clips()[clip].fade;
}

void Animator::Update(float seconds) {
    for (size_t i = 0; i < layers.size(); ++i) {
        LayerState& s = layers[i];
        if (s.clip < 0) {
            continue;
        }
        s.time += seconds;
        s.previousTime += seconds;
        s.fade = std::min(s.fade + seconds, s.fadeLength);
        const Clip& clip = model->Clips()[s.clip];
        if (!clip.loop && s.time >= clip.duration && !clip.next.empty()) {
            Start(static_cast<int>(i), model->FindClip(clip.next));
        }
    }
}

float Animator::Sample(int clip, float time, int parameter, float fallback) const {
    if (clip < 0) {
        return fallback;
    }
    const Clip& c = model->Clips()[clip];
    for (const Track& track : c.tracks) {
        if (track.parameter == parameter) {
            return track.curve.Smooth(ClipTime(c, time));
        }
    }
    return fallback;
}

void Animator::Apply(std::vector<float>& values) const {
    const auto& clips = model->Clips();
    for (const LayerState& s : layers) {
        if (s.clip < 0) {
            continue;
        }
        // A fade of 0.1 out of 0.4 gives weight 0.25; a zero length means full weight and avoids
        // dividing by zero.
        const float weight = s.fadeLength > 0 ? s.fade / s.fadeLength : 1.0f;
        const auto blend = [&](int parameter) {
            // The value already in the array stands in for a clip without a track for this
            // parameter. From 10 to 20 at weight 0.25 gives 12.5.
            const float base = values[parameter];
            const float from = weight < 1 ? Sample(s.previous, s.previousTime, parameter, base) : base;
            const float to = Sample(s.clip, s.time, parameter, base);
            values[parameter] = from + (to - from) * weight;
        };
        for (const Track& track : clips[s.clip].tracks) {
            blend(track.parameter);
        }
        if (weight < 1 && s.previous >= 0) {
            // Parameters only the old clip moved ease back to what lies beneath.
            for (const Track& track : clips[s.previous].tracks) {
                const bool shared =
                    std::any_of(clips[s.clip].tracks.begin(), clips[s.clip].tracks.end(),
                                [&](const Track& t) { return t.parameter == track.parameter; });
                if (!shared) {
                    blend(track.parameter);
                }
            }
        }
    }
}

}  // namespace lark::puppet
