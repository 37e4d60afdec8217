#pragma once
// A scene: one screen's objects. Scenes are built by a builder function registered by name; the
// persistent scene holds the objects kept across loads.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/scene/scene_object.h"

namespace lark {

class Scene final : public Trackable {
public:
    Scene(Runtime& runtime, std::string name) : runtime_(runtime), name_(std::move(name)) {}
    ~Scene() override;

    const std::string& Name() const { return name_; }
    bool IsLoaded() const { return loaded_; }
    std::size_t RootCount() const { return roots_.size(); }
    SceneObject& Root(std::size_t index) const { return *roots_[index]; }
    // A new root object of this scene.
    SceneObject& CreateObject(std::string name);
    // A root by name, or a descendant by path ("Canvas/Menu"); active or not.
    SceneObject* Find(std::string_view path) const;

private:
    friend class Runtime;
    friend class SceneObject;

    Runtime& runtime_;
    std::string name_;
    bool loaded_ = false;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

// Builds a scene's objects. A scene is built whole, with its references set, before any OnCreate.
using SceneBuilder = std::function<void(Scene&)>;
// Builds a template's objects under its root.
using TemplateBuilder = std::function<void(SceneObject& root)>;

struct Template {
    std::string name;
    TemplateBuilder build;
};

}  // namespace lark
