/*
 * Works out how many screen units one canvas unit covers. Canvas::ScaleFactor finds the outermost
 * canvas and asks the scaler on that object, or gives 1 if it has none.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/scene_object.h"
#include "platform/ui/rect_transform.h"

namespace lark::ui {

void Canvas::OnCreate() {
    RectOf(Object());
}

bool Canvas::IsRoot() const {
    SceneObject* parent = Object().Parent();
    return parent == nullptr || parent->GetComponentInParent<Canvas>() == nullptr;
}

float Canvas::ScaleFactor() const {
    // A nested canvas lies in its root's units, so it reports the root's factor.
    const Canvas* root = this;
    // Runs to the top without stopping, so the last canvas found is the outermost; a scaler on a
    // nested canvas isn't consulted.
    for (SceneObject* p = Object().Parent(); p; p = p->Parent()) {
        if (const auto* canvas = p->GetComponent<Canvas>()) {
            root = canvas;
        }
    }
    if (const auto* scaler = root->Object().GetComponent<CanvasScaler>()) {
        return scaler->ScaleFactorFor(ScreenSize());
    }
    return 1;
}

float CanvasScaler::ScaleFactorFor(Vec2 screen) const {
    // A reference side of zero or less can't be divided by, so it also falls back to the constant
    // scale.
    if (mode == ScaleMode::ConstantPixelSize || referenceResolution.x <= 0 || referenceResolution.y <= 0) {
        return constantScale;
    }
    const float byWidth = screen.x / referenceResolution.x;
    const float byHeight = screen.y / referenceResolution.y;
    // With a reference of 1080 x 1920 and a screen of 2160 x 1920 the ratios are 2 and 1. A match
    // of 0.5 gives about 1.41, Expand gives 1 and Shrink gives 2.
    switch (matchMode) {
        case ScreenMatchMode::MatchWidthOrHeight:
            // Interpolated in log space, so that a half-way match treats both axes alike.
            return std::exp2(Lerp(std::log2(byWidth), std::log2(byHeight), Clamp01(match)));
        case ScreenMatchMode::Expand:
            return std::min(byWidth, byHeight);
        case ScreenMatchMode::Shrink:
            return std::max(byWidth, byHeight);
    }
    return 1;
}

}  // namespace lark::ui
