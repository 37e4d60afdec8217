#pragma once
// Sleep mode as it is laid out: the character under a night sky, its caption panels where the
// speech bubble sits on other screens, and the two answers to its question.
#include "platform/scene/scene.h"

namespace lark::alarms {

void BuildOyasumiModeScene(Scene& scene);

}  // namespace lark::alarms
