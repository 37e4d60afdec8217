#pragma once
// The puppet works in its canvas: x right, y down, in canvas units. Rotations there turn clockwise
// on screen, which is what an artist expects of a positive angle.
#include "platform/core/geometry.h"

namespace lark::puppet {

using Point = Vec2;

}  // namespace lark::puppet
