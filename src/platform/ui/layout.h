#pragma once
// Automatic layout: groups that line their children up, fitters that size a rectangle to its
// content or to an aspect ratio. The layout pass runs every frame after the routines: fitters
// first, from the leaves up, then groups from the root down.
#include "platform/scene/component.h"
#include "platform/ui/text.h"

namespace lark {
class Runtime;
}

namespace lark::ui {

// Overrides what the layout reads of an object. A negative value means "not set".
class LayoutElement final : public Component {
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
};

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
public:
    Padding padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool controlChildWidth = false;
    bool controlChildHeight = false;
    bool forceExpandWidth = false;
    bool forceExpandHeight = false;
    bool reverseArrangement = false;

    virtual bool Horizontal() const = 0;
    // The size the children need, with padding and spacing.
    Vec2 PreferredSize() const;
    void Arrange();
};

class HorizontalLayoutGroup final : public LayoutGroup {
public:
    bool Horizontal() const override { return true; }
};

class VerticalLayoutGroup final : public LayoutGroup {
public:
    bool Horizontal() const override { return false; }
};

enum class FitMode { Unconstrained, MinSize, PreferredSize };

class ContentSizeFitter final : public Component {
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    void Fit();
};

enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };

class AspectRatioFitter final : public Component {
public:
    AspectMode mode = AspectMode::None;
    float aspectRatio = 1;  // width / height
    void Fit();
};

// What the layout reads as an object's preferred size.
Vec2 PreferredSizeOf(SceneObject& object);
// Runs fitters and groups of the whole interface once.
void RunLayout(Runtime& runtime);

}  // namespace lark::ui
