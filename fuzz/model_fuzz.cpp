// Character-model templates, as a costume bundle carries them: a model that reads is put on a
// puppet, which plays each of its clips for a few frames, looks at a point, is drawn and is touched.
#include <cstdint>

#include "platform/puppet/model.h"
#include "platform/puppet/puppet.h"
#include "support/harness.h"

namespace {

constexpr float kFrame = 1.0f / 30;
constexpr int kFramesPerClip = 4;
constexpr std::uint32_t kSeed = 1;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lark::puppet;
    try {
        const Model model = Model::Parse(lark::fuzz::Text(data, size));
        for (const auto& parameter : model.Parameters()) {
            model.FindParameter(parameter.id);
        }
        for (const auto& part : model.Parts()) {
            model.FindPart(part.id);
        }
        Puppet puppet(model, kSeed);
        puppet.TriggerDefaults();
        puppet.LookAt(model.LookCentre());
        puppet.SetMouthSource([] { return 0.5f; });
        for (const auto& clip : model.Clips()) {
            puppet.Trigger(clip.name);
            for (int k = 0; k < kFramesPerClip; ++k) {
                puppet.Update(kFrame);
            }
        }
        puppet.Update(kFrame);
        puppet.DrawList();
        puppet.HitTest(model.LookCentre());
    } catch (const ModelError&) {
    }
    return 0;
}
