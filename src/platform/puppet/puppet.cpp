/*
 * Poses the character once per Update, then answers what to draw and what was hit from that stored
 * pose. Update rebuilds the values from the defaults, lays clips, held values, blink, mouth and
 * look over them in that order, clamps them, and turns the result into one transform and one
 * opacity per part. DrawList and HitTest work from those, so a changed parameter or look target
 * shows after the next Update, while the picture filter acts at once.
 */
#include "platform/puppet/puppet.h"

#include <algorithm>
#include <cmath>

namespace lark::puppet {
namespace {

// An eye blink: closing, shut, opening, then a pause drawn between the two bounds.
constexpr float kBlinkClose = 0.08f;
constexpr float kBlinkShut = 0.05f;
constexpr float kBlinkOpen = 0.12f;
constexpr float kBlinkLength = kBlinkClose + kBlinkShut + kBlinkOpen;
constexpr float kBlinkPauseMin = 2.0f;
constexpr float kBlinkPauseMax = 5.5f;

// Rates per second of the exponential easing of the gaze and of the mouth.
constexpr float kLookRate = 7.0f;
constexpr float kMouthOpenRate = 30.0f;
constexpr float kMouthCloseRate = 14.0f;

// Below this a layer is not drawn and does not catch taps.
constexpr float kInvisible = 0.01f;
constexpr float kCollapsed = 1e-6f;

// The share of the gap that is closed depends on elapsed time alone, so for a fixed target two
// half steps equal one whole step. At rate 7, 0.1 s closes about half of it; 0 s changes nothing.
float Ease(float current, float target, float rate, float seconds) {
    return current + (target - current) * (1.0f - std::exp(-rate * seconds));
}

float BlinkOpenness(float t) {
    if (t < kBlinkClose) {
        return 1.0f - t / kBlinkClose;
    }
    if (t < kBlinkClose + kBlinkShut) {
        return 0.0f;
    }
    return std::min(1.0f, (t - kBlinkClose - kBlinkShut) / kBlinkOpen);
}

}  // namespace

Puppet::Puppet(const Model& model, uint32_t seed)
    : model(&model),
      animator(model),
      values(model.Parameters().size()),
      held(model.Parameters().size()),
      transforms(model.Parts().size()),
      opacities(model.Parts().size(), 1.0f),
      random(seed),
      lookParameters(model.LookParameters()),
      mouthParameters(model.MouthParameters()) {
    nextBlink = std::uniform_real_distribution<float>(kBlinkPauseMin, kBlinkPauseMax)(random);
    // Poses the model at time 0, so DrawList and Parameter have an answer before the first frame.
    Update(0);
}

bool Puppet::Trigger(std::string_view clip) {
    if (clip.empty() || model->FindClip(clip) < 0) {
        return false;
    }
    for (size_t layer = 0; layer < model->Layers().size(); ++layer) {
        if (animator.Current(static_cast<int>(layer)) == clip) {
            return false;
        }
    }
    return animator.Play(clip);
}

void Puppet::TriggerDefaults() {
    animator.PlayDefaults();
}

void Puppet::SetParameter(std::string_view id, float value) {
    if (const int i = model->FindParameter(id); i >= 0) {
        // Kept unclamped: Update puts it in after the clips, then blink, mouth and look still act
        // on it before the final clamp.
        held[i] = value;
    }
}

std::optional<float> Puppet::Parameter(std::string_view id) const {
    const int i = model->FindParameter(id);
    if (i < 0) {
        return std::nullopt;
    }
    return values[i];
}

void Puppet::LookAt(Point canvasPoint) {
    const float r = model->LookRadius();
    const Point c = model->LookCentre();
    // With centre (500, 560) and radius 500, the point (750, 310) gives (0.5, 0.5); y is flipped
    // so that up is positive.
    lookTarget = Point{std::clamp((canvasPoint.x - c.x) / r, -1.0f, 1.0f),
                       std::clamp((c.y - canvasPoint.y) / r, -1.0f, 1.0f)};
}

void Puppet::Update(float seconds) {
    animator.Update(seconds);
    const auto& params = model->Parameters();
    for (size_t i = 0; i < params.size(); ++i) {
        values[i] = params[i].defaultValue;
    }
    animator.Apply(values);
    for (size_t i = 0; i < params.size(); ++i) {
        if (held[i]) {
            values[i] = *held[i];
        }
    }

    float openness = 1.0f;
    if (blinkEnabled) {
        blinkClock += seconds;
        // One cycle is a pause plus one blink. Subtracting it rather than resetting to 0 carries
        // the overshoot into the next cycle.
        if (blinkClock >= nextBlink + kBlinkLength) {
            blinkClock -= nextBlink + kBlinkLength;
            nextBlink = std::uniform_real_distribution<float>(kBlinkPauseMin, kBlinkPauseMax)(random);
        }
        if (blinkClock >= nextBlink) {
            openness = BlinkOpenness(blinkClock - nextBlink);
        }
    }
    for (const int p : model->BlinkParameters()) {
        values[p] *= openness;
    }

    if (mouthSource) {
        mouthLevel = mouthSource();
    }
    const float mouthTarget = std::clamp(mouthLevel * mouthGain, 0.0f, 1.0f);
    mouth = Ease(mouth, mouthTarget, mouthTarget > mouth ? kMouthOpenRate : kMouthCloseRate, seconds);
    for (const int p : mouthParameters) {
        values[p] += mouth;
    }

    const Point target = lookTarget.value_or(Point{});
    look = {Ease(look.x, target.x, kLookRate, seconds), Ease(look.y, target.y, kLookRate, seconds)};
    for (const LookParameter& lp : lookParameters) {
        const float axis = lp.axis == LookAxis::X   ? look.x
                           : lp.axis == LookAxis::Y ? look.y
                                                    : look.x * look.y;
        values[lp.parameter] += axis * lp.factor;
    }

    // The mouth and look are added, so the sum can leave the range: 20 from a clip plus 15 from
    // the look is 35, cut to 30 for a maximum of 30. Bindings must see the cut value.
    for (size_t i = 0; i < params.size(); ++i) {
        values[i] = std::clamp(values[i], params[i].min, params[i].max);
    }

    const auto& parts = model->Parts();
    for (size_t i = 0; i < parts.size(); ++i) {
        const Part& part = parts[i];
        float x = 0, y = 0, rotate = 0, sx = 1, sy = 1, opacity = part.opacity;
        for (const Binding& b : part.bindings) {
            const float v = b.curve.Linear(values[b.parameter]);
            switch (b.property) {
                case Property::X:
                    x += v;
                    break;
                case Property::Y:
                    y += v;
                    break;
                case Property::Rotate:
                    rotate += v;
                    break;
                case Property::Scale:
                    sx *= v, sy *= v;
                    break;
                case Property::ScaleX:
                    sx *= v;
                    break;
                case Property::ScaleY:
                    sy *= v;
                    break;
                case Property::Opacity:
                    opacity *= v;
                    break;
            }
        }
        // Applied right to left: pivot to the origin, scale, turn, then back to the pivot plus the
        // offset. Without the first step the part would swing about the canvas origin.
        const Affine local = Affine::Translation({part.pivot.x + x, part.pivot.y + y}) *
                             Affine::Rotation(rotate) * Affine::Scaling({sx, sy}) *
                             Affine::Translation({-part.pivot.x, -part.pivot.y});
        transforms[i] = part.parent >= 0 ? transforms[part.parent] * local : local;
        // Clamped before the parent's share is applied, so a bound 1.5 under a parent at 0.5 gives
        // 0.5, not 0.75.
        opacities[i] = std::clamp(opacity, 0.0f, 1.0f) * (part.parent >= 0 ? opacities[part.parent] : 1.0f);
    }
}

bool Puppet::Shown(const Part& part) const {
    return part.Drawn() && (!hasPicture || hasPicture(part.picture));
}

std::vector<DrawItem> Puppet::DrawList() const {
    std::vector<DrawItem> items;
    const auto& parts = model->Parts();
    for (size_t i = 0; i < parts.size(); ++i) {
        const Part& part = parts[i];
        if (!Shown(part) || opacities[i] < kInvisible) {
            continue;
        }
        // The picture is a view into the model's string, so an item must not outlive the model.
        items.push_back({static_cast<int>(i), part.picture, part.rectX, part.rectY, part.rectWidth,
                         part.rectHeight, transforms[i], opacities[i]});
    }
    return items;
}

std::optional<std::string> Puppet::HitTest(Point canvasPoint, const OpacitySampler& opaque) const {
    const auto& parts = model->Parts();
    for (size_t i = parts.size(); i-- > 0;) {
        const Part& part = parts[i];
        // A transform scaled to nothing, such as an eye closed by "scaleY" 0, has no inverse to
        // map the point with.
        if (!part.hit || !Shown(part) || opacities[i] < kInvisible ||
            std::abs(transforms[i].Determinant()) < kCollapsed) {
            continue;
        }
        // Undoing the pose lets the point be compared with the rect at rest: (400, 1010) in [300,
        // 700, 400, 620] is u = 0.25, v = 0.5.
        const Point rest = transforms[i].Inverse().Apply(canvasPoint);
        const float u = (rest.x - part.rectX) / part.rectWidth;
        const float v = (rest.y - part.rectY) / part.rectHeight;
        if (u < 0 || u > 1 || v < 0 || v > 1) {
            continue;
        }
        // Where the sampler finds the picture clear, the search goes on to the parts behind.
        if (!opaque || opaque(part.picture, u, v)) {
            return part.id;
        }
    }
    return std::nullopt;
}

}  // namespace lark::puppet
