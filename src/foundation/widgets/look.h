#pragma once
// The measures of the foundation's own dialogs and widgets, on top of the theme.
#include "platform/core/colour.h"
#include "platform/core/geometry.h"
#include "platform/ui/theme.h"

namespace lark::foundation::look {

inline constexpr Colour kNight = ui::theme::kNight;
inline constexpr Colour kPanel = ui::theme::kPanel;
inline constexpr Colour kAccent = ui::theme::kAccent;
inline constexpr Colour kText = ui::theme::kText;
inline constexpr Colour kQuietText = ui::theme::kQuietText;
inline constexpr Colour kQuietButton = Colour::Rgba8(0x56, 0x55, 0x82);
inline constexpr Colour kDim = ui::theme::kShade;
inline constexpr Colour kSwitchOn = Colour::Rgba8(0x5C, 0xD6, 0x9A);
inline constexpr Colour kSwitchOff = Colour::Rgba8(0x8A, 0x89, 0xA8);

inline constexpr float kCorner = ui::theme::kCorner;
inline constexpr float kButtonCorner = 60;
inline constexpr float kSpacing = ui::theme::kSpacing;
inline constexpr float kTouchTarget = ui::theme::kTouchTarget;
inline constexpr float kBodyText = ui::theme::kBodyText;
inline constexpr float kTitleText = ui::theme::kTitleText;
inline constexpr float kSmallText = ui::theme::kSmallText;

inline constexpr Vec2 kScreen{1080, 1920};
inline constexpr Vec2 kDialogSize{900, 640};
inline constexpr Vec2 kButtonSize = ui::theme::kButtonSize;

// The header bar of every screen that can be left: the labelled back button at its left end, a
// second button (where a screen has one) across from it, and the title between them, clear of both.
inline constexpr Vec2 kHeaderSize = ui::theme::kHeaderSize;
inline constexpr Vec2 kHeaderButton{260, 120};
inline constexpr float kHeaderMargin = kSpacing;
inline constexpr float kHeaderTitleWidth =
    kHeaderSize.x - 2 * (kHeaderMargin + kHeaderButton.x + kSpacing / 2);

// Sorting orders of the layers above every screen.
inline constexpr int kDialogLayer = 50;
inline constexpr int kLoadingLayer = 90;
inline constexpr int kBlockerLayer = 99;

}  // namespace lark::foundation::look
