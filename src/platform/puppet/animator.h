#pragma once
// Plays the model's clips: one clip per layer at a time, with a cross-fade into each new clip.
#include <string_view>
#include <vector>

#include "platform/puppet/model.h"

namespace lark::puppet {

class Animator {
public:
    explicit Animator(const Model& model);

    // Cross-fades the clip's layer into it, from the start. False for an unknown name.
    bool Play(std::string_view clip);
    // Every layer back to its default clip.
    void PlayDefaults();
    // Name of the clip a layer plays now; empty when none.
    std::string_view Current(int layer) const;
    // True while a layer is fading or plays a clip that has not reached its end.
    bool Busy(int layer) const;

    void Update(float seconds);
    // Writes the animated parameters over `values`, layer by layer.
    void Apply(std::vector<float>& values) const;

private:
    struct LayerState {
        int clip = -1;
        float time = 0;
        int previous = -1;
        float previousTime = 0;
        float fade = 0;
        float fadeLength = 0;
    };

    void Start(int layer, int clip);
    float Sample(int clip, float time, int parameter, float fallback) const;

    const Model* model;
    std::vector<LayerState> layers;
};

}  // namespace lark::puppet
