/*
 * Maintains the object tree through owning child vectors and raw parent pointers, where only a
 * root stores its scene. SetActive and SetParent both read the hierarchy activity before their
 * change and hand it to ApplyActivity, which calls the runtime for the components below only when
 * the outcome differs. SetParent and SetSiblingIndex also advance the runtime's structure count,
 * so that cached searches are rebuilt in the new order.
 */
#include "platform/scene/scene_object.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/text.h"
#include "platform/scene/runtime.h"

namespace lark {

SceneObject::SceneObject(Runtime& runtime, std::string name) : runtime_(runtime), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

std::string SceneObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

bool SceneObject::ActiveInHierarchy() const {
    for (const SceneObject* object = this; object; object = object->parent_) {
        if (!object->activeSelf_) {
            return false;
        }
    }
    return true;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    // Must be read before the flag changes. Under an inactive parent both readings are false, so
    // flipping the flag reaches no component.
    const bool wasActive = ActiveInHierarchy();
    activeSelf_ = active;
    ApplyActivity(wasActive);
}

void SceneObject::ApplyActivity(bool wasActive) {
    const bool nowActive = ActiveInHierarchy();
    if (wasActive == nowActive) {
        return;
    }
    runtime_.MarkChanged();
    // Children whose own flag is off do not change; the rest follow this object.
    std::vector<SceneObject*> stack{this};
    while (!stack.empty()) {
        SceneObject* object = stack.back();
        stack.pop_back();
        if (object != this && !object->activeSelf_) {
            continue;
        }
        // The index and the fresh size check tolerate components being appended during the calls
        // below; iterators would not survive a reallocation.
        for (std::size_t k = 0; k < object->components_.size(); ++k) {
            Component& component = *object->components_[k];
            if (nowActive) {
                runtime_.Activate(component);
            } else {
                runtime_.StopRoutinesOf(component);
                runtime_.Deactivate(component);
            }
        }
        // Pushed in reverse because the stack pops the last entry first: for children A, B, C it
        // visits A and its subtree, then B, then C.
        for (auto it = object->children_.rbegin(); it != object->children_.rend(); ++it) {
            stack.push_back(it->get());
        }
    }
}

Scene* SceneObject::OwnerScene() const {
    const SceneObject* root = this;
    while (root->parent_) {
        root = root->parent_;
    }
    // Descendants hold null in scene_, so moving a root's whole tree needs no update below it.
    return root->scene_;
}

bool SceneObject::IsDescendantOf(const SceneObject& ancestor) const {
    for (const SceneObject* object = parent_; object; object = object->parent_) {
        if (object == &ancestor) {
            return true;
        }
    }
    return false;
}

void SceneObject::SetParent(SceneObject* parent, int siblingIndex) {
    // Either case would close a loop of parents, and the walks up parent_ would never end.
    if (parent == this || (parent && parent->IsDescendantOf(*this))) {
        log::Error("{} cannot become a child of itself or of its own descendant", Path());
        return;
    }
    // Activity and scene are both taken while the old parent link stands, since the scene is found
    // by climbing it.
    const bool wasActive = ActiveInHierarchy();
    Scene* scene = OwnerScene();
    auto& from = parent_ ? parent_->children_ : scene->roots_;
    auto it = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
    // Ownership leaves the vector first, so erase removes an empty slot instead of destroying this
    // object.
    std::unique_ptr<SceneObject> self = std::move(*it);
    from.erase(it);

    auto& to = parent ? parent->children_ : scene->roots_;
    // Measured after the removal, so within one parent the index counts the remaining siblings:
    // moving A to 1 in A, B, C gives B, A, C.
    const auto index = siblingIndex < 0 || static_cast<std::size_t>(siblingIndex) > to.size()
                           ? to.size()
                           : static_cast<std::size_t>(siblingIndex);
    parent_ = parent;
    scene_ = parent ? nullptr : scene;
    to.insert(to.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
    runtime_.MarkChanged();
    runtime_.StructureChanged();
    ApplyActivity(wasActive);
}

int SceneObject::SiblingIndex() const {
    const auto& siblings = parent_ ? parent_->children_ : OwnerScene()->roots_;
    for (std::size_t k = 0; k < siblings.size(); ++k) {
        if (siblings[k].get() == this) {
            return static_cast<int>(k);
        }
    }
    return -1;
}

void SceneObject::SetSiblingIndex(int index) {
    auto& siblings = parent_ ? parent_->children_ : OwnerScene()->roots_;
    const int current = SiblingIndex();
    std::unique_ptr<SceneObject> self = std::move(siblings[static_cast<std::size_t>(current)]);
    siblings.erase(siblings.begin() + current);
    // With three siblings the removal leaves two, so 2 puts the object last, as does a negative or
    // larger index.
    const auto target = index < 0 || static_cast<std::size_t>(index) > siblings.size()
                            ? siblings.size()
                            : static_cast<std::size_t>(index);
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(target), std::move(self));
    runtime_.MarkChanged();
    runtime_.StructureChanged();
}

SceneObject& SceneObject::AddChild(std::string name) {
    auto child = std::make_unique<SceneObject>(runtime_, std::move(name));
    child->parent_ = this;
    SceneObject& ref = *child;
    children_.push_back(std::move(child));
    runtime_.MarkChanged();
    return ref;
}

SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* object = this;
    for (const std::string& part : text::Split(path, "/")) {
        // Empty parts are skipped, so "Menu//Close" works like "Menu/Close" and an empty path
        // returns this object.
        if (part.empty()) {
            continue;
        }
        const SceneObject* next = nullptr;
        for (const auto& child : object->children_) {
            if (child->name_ == part && !child->destroyPending_) {
                // The first live match is final: with two children named Menu, the rest of the
                // path is searched only under the first.
                next = child.get();
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        object = next;
    }
    return const_cast<SceneObject*>(object);
}

SceneObject* SceneObject::FindDescendant(std::string_view name) const {
    for (const auto& child : children_) {
        if (child->name_ == name && !child->destroyPending_) {
            return child.get();
        }
        // The child's whole subtree comes before its next sibling, so a deep match here wins over
        // a shallower one further on.
        if (SceneObject* below = child->FindDescendant(name)) {
            return below;
        }
    }
    return nullptr;
}

Component& SceneObject::Attach(std::unique_ptr<Component> component, std::string_view typeName) {
    component->object_ = this;
    component->typeName_ = typeName;
    Component& ref = *component;
    components_.push_back(std::move(component));
    // Registered last, when the component already has its object, type name and owner; ref stays
    // valid because only the pointer moved.
    runtime_.Register(ref);
    return ref;
}

}  // namespace lark
