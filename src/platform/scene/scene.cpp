/*
 * Adds root objects to a scene and resolves slash paths, handing what follows the first name to
 * the matching root.
 */
#include "platform/scene/scene.h"

#include "platform/core/text.h"
#include "platform/scene/runtime.h"

namespace lark {

Scene::~Scene() = default;

SceneObject& Scene::CreateObject(std::string name) {
    auto object = std::make_unique<SceneObject>(runtime_, std::move(name));
    object->scene_ = this;
    SceneObject& ref = *object;
    roots_.push_back(std::move(object));
    runtime_.MarkChanged();
    return ref;
}

SceneObject* Scene::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->Name() == first && !root->DestroyPending()) {
            // For "Canvas/Menu", Canvas searches for "Menu"; its result is final, even null, and
            // no later root of that name is tried.
            return slash == std::string_view::npos ? root.get() : root->Find(path.substr(slash + 1));
        }
    }
    return nullptr;
}

}  // namespace lark
