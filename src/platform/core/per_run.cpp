#include "platform/core/per_run.h"

#include <vector>

namespace lark::per_run {
namespace {

std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}

}  // namespace

void Register(std::function<void()> reset) {
    Resets().push_back(std::move(reset));
}

void ResetAll() {
    for (auto& reset : Resets()) {
        reset();
    }
}

}  // namespace lark::per_run
