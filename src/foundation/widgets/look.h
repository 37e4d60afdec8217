#pragma once
// The foundation's look: a calm night sky with one pink accent. Every colour and measure that the
// foundation's dialogs and widgets use is here, so that screens stay consistent.
#include "platform/core/colour.h"
#include "platform/core/geometry.h"

namespace lark::foundation::look {

inline constexpr Colour kNight = Colour::Rgba8(0x1A, 0x1A, 0x4B);
inline constexpr Colour kPanel = Colour::Rgba8(0x3D, 0x3C, 0x62);
inline constexpr Colour kAccent = Colour::Rgba8(0xF7, 0x44, 0x71);
inline constexpr Colour kText = kWhite;
inline constexpr Colour kQuietText = Colour::Rgba8(0xC9, 0xC8, 0xE6);
inline constexpr Colour kQuietButton = Colour::Rgba8(0x56, 0x55, 0x82);
inline constexpr Colour kDim = Colour::Rgba8(0x0B, 0x0B, 0x24, 0xB0);
inline constexpr Colour kSwitchOn = Colour::Rgba8(0x5C, 0xD6, 0x9A);
inline constexpr Colour kSwitchOff = Colour::Rgba8(0x8A, 0x89, 0xA8);

inline constexpr float kCorner = 36;
inline constexpr float kButtonCorner = 60;
inline constexpr float kSpacing = 48;
inline constexpr float kTouchTarget = 120;
inline constexpr float kBodyText = 44;
inline constexpr float kTitleText = 56;
inline constexpr float kSmallText = 40;

inline constexpr Vec2 kScreen{1080, 1920};
inline constexpr Vec2 kDialogSize{900, 640};
inline constexpr Vec2 kButtonSize{380, 130};

// Sorting orders of the layers above every screen.
inline constexpr int kDialogLayer = 50;
inline constexpr int kLoadingLayer = 90;
inline constexpr int kBlockerLayer = 99;

}  // namespace lark::foundation::look
