// Character-model templates, as a costume bundle carries them.
#include <cstdint>

#include "platform/puppet/model.h"
#include "support/harness.h"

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
    } catch (const ModelError&) {
    }
    return 0;
}
