#pragma once
// The stopwatch screen as it is laid out: the character and its bubble above, the digits to the
// tenth of a second, and Start, Stop, Clear and Back.
#include "platform/scene/scene.h"

namespace lark::alarms {

void BuildStopwatchScene(Scene& scene);

}  // namespace lark::alarms
