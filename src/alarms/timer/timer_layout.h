#pragma once
// The timer screen as it is laid out: the character and its bubble above, the digits, Start and
// Set below, Stop while it runs, and the setting panel with three drums over everything.
#include "platform/scene/scene.h"

namespace lark::alarms {

void BuildTimerScene(Scene& scene);

}  // namespace lark::alarms
