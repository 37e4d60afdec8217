#pragma once
// The layout of the alarm screen: the list, the editor with its pickers, the voice selection, the
// error panels and the limit message, on one canvas.
#include "platform/scene/scene.h"

namespace lark::alarms {

void BuildAlarmScene(Scene& scene);

}  // namespace lark::alarms
