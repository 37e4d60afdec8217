/*
 * Records how to make an object as functions and child nodes, and carries it out in Build. At and
 * Size queue work that runs before the children are built; With and Active queue work that runs
 * after them. A node from Of wraps an existing object, so its children are built as they are
 * added.
 */
#include "platform/ui/node.h"

#include "platform/scene/runtime.h"

namespace lark::ui {

void Place(RectTransform& rect, Anchor anchor, Vec2 offset) {
    if (anchor == Anchor::Fill) {
        rect.Stretch();
        rect.anchoredPosition = offset;
        return;
    }
    // Depends on Anchor listing its values row by row from the top: Bottom is 7, column 1 and row
    // 2, so x = 0.5 and y = 0.
    const int index = static_cast<int>(anchor);
    const float x = static_cast<float>(index % 3) / 2;
    const int row = index / 3;
    const float y = 1 - static_cast<float>(row) / 2;
    rect.anchorMin = rect.anchorMax = rect.pivot = {x, y};
    rect.anchoredPosition = offset;
}

Node Node::Of(SceneObject& existing) {
    Node node(existing.Name());
    // A plain pointer, so the object must outlive the node's use.
    node.existing_ = &existing;
    return node;
}

Node& Node::At(Anchor anchor, Vec2 offset) {
    setup_.push_back([anchor, offset](SceneObject& object) { Place(RectOf(object), anchor, offset); });
    return *this;
}

Node& Node::Size(Vec2 size) {
    setup_.push_back([size](SceneObject& object) { RectOf(object).SetSize(size); });
    return *this;
}

Node& Node::Named(std::string name) {
    name_ = std::move(name);
    return *this;
}

Node& Node::Active(bool active) {
    after_.push_back([active](SceneObject& object) { object.SetActive(active); });
    return *this;
}

Node& Node::With(std::function<void(SceneObject&)> setup) {
    after_.push_back(std::move(setup));
    return *this;
}

void Node::AddOne(Node child) {
    if (existing_ != nullptr) {
        child.Build(existing_);
    } else {
        children_.push_back(std::move(child));
    }
}

Node& Node::AddAll(std::vector<Node> children) {
    for (Node& child : children) {
        AddOne(std::move(child));
    }
    return *this;
}

// Leaves the node unchanged, so a node without an existing object makes a new one at each call.
SceneObject& Node::Build(SceneObject* parent) const {
    SceneObject& object = existing_ ? *existing_ : Runtime::Current().CreateObject(name_, parent);
    for (const auto& setup : setup_) {
        setup(object);
    }
    for (const Node& child : children_) {
        child.Build(&object);
    }
    // Sizes and placements first, hand-overs and activity last, so that Into finds everything.
    for (const auto& after : after_) {
        after(object);
    }
    return object;
}

}  // namespace lark::ui
