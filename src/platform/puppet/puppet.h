#pragma once
// One living character: a model's parameters moved by its animator, an eye blink, a look target
// and lip-sync, posed once a frame into the list of layers to draw.
//
//   puppet::Puppet ember(model);
//   ember.SetMouthSource([&audio, voice] { return audio.Level(voice); });
//   ember.Trigger("happy_bounce");
//   ember.Update(frameSeconds);
//   for (const puppet::DrawItem& item : ember.DrawList()) { /* picture, rect, transform, opacity */ }
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/puppet/affine.h"
#include "platform/puppet/animator.h"
#include "platform/puppet/model.h"

namespace lark::puppet {

// One layer to draw: the costume's picture fitted to `rect` (canvas units), then `transform`
// from the canvas at rest to the posed canvas, at `opacity`.
struct DrawItem {
    int part = 0;
    std::string_view picture;
    float rectX = 0, rectY = 0, rectWidth = 0, rectHeight = 0;
    Affine transform;
    float opacity = 1;
};

// Whether a picture is opaque at (u, v), each 0..1 across its rect. Lets a renderer that knows the
// pixels make hit tests exact; without it a layer's whole rect counts.
using OpacitySampler = std::function<bool(std::string_view picture, float u, float v)>;

class Puppet {
public:
    // The model must outlive the puppet.
    explicit Puppet(const Model& model, uint32_t seed = std::random_device{}());

    // Animation front. Does nothing, and answers false, for an unknown or empty name and for the
    // clip that a layer already plays; otherwise cross-fades into it.
    bool Trigger(std::string_view clip);
    void TriggerDefaults();
    std::string_view Current(int layer) const { return animator.Current(layer); }
    bool Busy(int layer) const { return animator.Busy(layer); }

    // Holds a parameter at a value over what the animation says, until cleared.
    void SetParameter(std::string_view id, float value);
    // The posed value after the last Update; nullopt for an unknown id.
    std::optional<float> Parameter(std::string_view id) const;

    void SetBlinkEnabled(bool enabled) { blinkEnabled = enabled; }

    // Which parameters follow the look target, and how far; starts as the model's list. A screen
    // may narrow it or change a factor or axis.
    void SetLookParameters(std::vector<LookParameter> parameters) { lookParameters = std::move(parameters); }
    const std::vector<LookParameter>& LookParameters() const { return lookParameters; }
    // Which parameters the lip-sync opens; starts as the model's list.
    void SetMouthParameters(std::vector<int> parameters) { mouthParameters = std::move(parameters); }

    // Look target in canvas coordinates; the head and eyes ease towards it and back when cleared.
    void LookAt(Point canvasPoint);
    void StopLook() { lookTarget.reset(); }

    // Lip-sync: the mouth opens with level × gain (a level is an RMS loudness, 0..1).
    void SetMouthGain(float gain) { mouthGain = gain; }
    void SetMouthLevel(float level) { mouthLevel = level; }
    // Read once per Update; an empty function stops the source.
    void SetMouthSource(std::function<float()> source) { mouthSource = std::move(source); }

    // Which pictures the costume has; the others are neither drawn nor hit.
    void SetPictureFilter(std::function<bool(std::string_view picture)> has) { hasPicture = std::move(has); }

    void Update(float seconds);

    // Back to front, after the last Update. Layers at opacity 0 are left out.
    std::vector<DrawItem> DrawList() const;
    // The frontmost hittable drawn part under a canvas point.
    std::optional<std::string> HitTest(Point canvasPoint, const OpacitySampler& opaque = {}) const;

private:
    bool Shown(const Part& part) const;

    const Model* model;
    Animator animator;
    std::vector<float> values;
    std::vector<std::optional<float>> held;
    std::vector<Affine> transforms;
    std::vector<float> opacities;

    std::mt19937 random;
    bool blinkEnabled = true;
    float blinkClock = 0;
    float nextBlink = 0;

    std::vector<LookParameter> lookParameters;
    std::vector<int> mouthParameters;
    std::optional<Point> lookTarget;
    Point look;

    float mouthGain = 1;
    float mouthLevel = 0;
    float mouth = 0;
    std::function<float()> mouthSource;
    std::function<bool(std::string_view)> hasPicture;
};

}  // namespace lark::puppet
