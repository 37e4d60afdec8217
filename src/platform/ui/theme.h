#pragma once
// The look of Lark, in one place: a calm night sky, panels a shade lighter, one pink accent, white
// text, rounded corners, generous spacing, large touch targets. Screens take every value from here.
#include "platform/core/colour.h"
#include "platform/core/geometry.h"

namespace lark::ui::theme {

inline constexpr Colour kNight = Colour::Rgba8(0x1A, 0x1A, 0x4B);
inline constexpr Colour kPanel = Colour::Rgba8(0x3D, 0x3C, 0x62);
inline constexpr Colour kAccent = Colour::Rgba8(0xF7, 0x44, 0x71);
inline constexpr Colour kText = kWhite;
inline constexpr Colour kQuietText = Colour::Rgba8(0xC9, 0xC8, 0xE6);
inline constexpr Colour kShade = Colour::Rgba8(0x0B, 0x0B, 0x24, 0xB0);  // behind dialogs

inline constexpr float kCorner = 36;
inline constexpr float kSpacing = 40;
inline constexpr float kPadding = 48;
inline constexpr float kTouchTarget = 120;

inline constexpr float kBodyText = 44;
inline constexpr float kSmallText = 40;
inline constexpr float kTitleText = 64;
inline constexpr float kClockDigits = 200;

inline constexpr Vec2 kButtonSize{440, 140};
inline constexpr Vec2 kHeaderSize{1080, 180};
inline constexpr float kBubbleWidth = 900;

}  // namespace lark::ui::theme
