#include "platform/core/method.h"

#include <mutex>
#include <unordered_map>

namespace lark::methods {
namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_map<std::string, Invoker> invokers;
};
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

void Register(const std::string& key, Invoker invoker) {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.invokers.try_emplace(key, invoker);
}

Invoker Find(const std::string& key) {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    auto it = registry.invokers.find(key);
    return it == registry.invokers.end() ? nullptr : it->second;
}

}  // namespace lark::methods
