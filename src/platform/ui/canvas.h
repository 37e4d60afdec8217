#pragma once
// Canvases: the roots of the user interface. A root canvas covers the screen; its scaler fits a
// reference resolution into it. Canvases draw in order of their sorting order, the higher on top.
// A group multiplies the alpha of everything below it and can stop it from taking touches.
#include "platform/core/geometry.h"
#include "platform/scene/component.h"

namespace lark::ui {

class Canvas final : public Component {
public:
    int sortingOrder = 0;
    // For a canvas nested in another: draw with its own sorting order instead of in place.
    bool overrideSorting = false;
    // False: nothing under this canvas takes touches (it has no raycaster).
    bool receivesInput = true;

    bool IsRoot() const;
    // Screen units per canvas unit; a nested canvas has its root's.
    float ScaleFactor() const;

protected:
    void OnCreate() override;
};

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class CanvasScaler final : public Component {
public:
    ScaleMode mode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080, 1920};
    ScreenMatchMode matchMode = ScreenMatchMode::MatchWidthOrHeight;
    float match = 0;  // 0: width, 1: height
    float constantScale = 1;

    float ScaleFactorFor(Vec2 screen) const;
};

class CanvasGroup final : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    // A group that ignores the groups above it.
    bool ignoreParentGroups = false;
};

// Clips what is below it to its rectangle, for drawing and for touches. With showGraphic false
// its own graphic is not drawn (but still defines the clip).
class Mask final : public Component {
public:
    bool showGraphic = true;
};

// The screen the interface sees, in pixels; 1080 x 1920 unless the device says otherwise.
Vec2 ScreenSize();

}  // namespace lark::ui
