/*
 * Draws world graphics through a camera into its render target as a list of commands.
 * RenderCameras calls Render on the active cameras; Render filters the graphics by layer, sorts
 * them and gives each a matrix made from its Transform2D chain and WorldToTarget.
 */
#include "platform/ui/camera.h"

#include <algorithm>

#include "platform/scene/runtime.h"

namespace lark::ui {

Affine Transform2D::LocalToWorld() const {
    Affine m = LocalToParent();
    for (SceneObject* p = Object().Parent(); p; p = p->Parent()) {
        if (auto* t = p->GetComponent<Transform2D>()) {
            // Each parent is multiplied on the left, so the object's own transform applies first.
            // Ancestors without a Transform2D add nothing.
            m = t->LocalToParent() * m;
        }
    }
    return m;
}

void Transform2D::SetWorldPosition(Vec2 world) {
    // Cancelling the object's own transform leaves that of its parents. With the parent at (10, 0)
    // and the object at (2, 0), a world target of (15, 0) sets position to (5, 0).
    const Affine parent = LocalToWorld() * LocalToParent().Inverse();
    position = parent.Inverse().Apply(world);
}

Vec2 Camera::Position() const {
    if (const auto* t = Object().GetComponent<Transform2D>()) {
        return t->WorldPosition();
    }
    return {};
}

Affine Camera::WorldToTarget() const {
    const RenderTarget* t = target.Get();
    const float height = t ? static_cast<float>(t->Height()) : 1920;
    const float width = t ? static_cast<float>(t->Width()) : 1080;
    // The view is twice orthographicSize tall: a height of 1920 and a size of 5 give 192 pixels
    // per unit. The lower bound keeps a size of 0 from dividing by zero.
    const float pixelsPerUnit = height / (2 * std::max(orthographicSize, 1e-4f));
    // Read from right to left: move the camera to the origin, scale, then shift to the target's
    // centre. Only the camera's position counts, not its rotation or scale.
    return Affine::Translation({width / 2, height / 2}) * Affine::Scaling({pixelsPerUnit, pixelsPerUnit}) *
           Affine::Translation(-Position());
}

void Camera::Render() {
    RenderTarget* t = target.Get();
    if (t == nullptr) {
        return;
    }
    DrawList list;
    list.background = background;
    if (background.a > 0) {
        DrawCommand fill;
        fill.kind = DrawCommand::Kind::Fill;
        fill.rect = {0, 0, static_cast<float>(t->Width()), static_cast<float>(t->Height())};
        fill.colour = background;
        list.commands.push_back(fill);
    }
    struct Item {
        int order;
        std::size_t index;
        const WorldGraphic* graphic;
        Affine transform;
    };
    std::vector<Item> items;
    const Affine toTarget = WorldToTarget();
    for (WorldGraphic* graphic : OwnerRuntime().FindObjectsOfType<WorldGraphic>()) {
        const auto* transform = graphic->Object().GetComponent<Transform2D>();
        // A graphic without a Transform2D counts as layer 0, order 0, at the world's origin.
        const int layer = transform ? transform->layer : 0;
        if (!graphic->IsActiveAndEnabled() || (cullingMask & (1u << layer)) == 0) {
            continue;
        }
        items.push_back({transform ? transform->sortingOrder : 0, items.size(), graphic,
                         toTarget * (transform ? transform->LocalToWorld() : Affine{})});
    }
    // std::sort isn't stable, so the index keeps graphics of equal order in the sequence they were
    // found. Lower orders draw first and end up beneath.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return a.order != b.order ? a.order < b.order : a.index < b.index;
    });
    for (const Item& item : items) {
        DrawContext context{list, item.transform, 1};
        item.graphic->DrawWorld(context);
    }
    // Replaced only once the list is complete, so an exception while drawing leaves the previous
    // contents.
    t->contents_ = std::move(list);
}

void RenderCameras(Runtime& runtime) {
    for (Camera* camera : runtime.FindObjectsOfType<Camera>()) {
        if (camera->IsActiveAndEnabled()) {
            runtime.Guard(camera->Object().Path() + " camera", [camera] { camera->Render(); });
        }
    }
}

}  // namespace lark::ui
