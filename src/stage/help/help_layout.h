#pragma once
// The help screen as one layout: the header, the links to the web site and the licences, the
// version and the user's id at the bottom.
#include "platform/scene/scene.h"

namespace lark::stage {

void BuildHelpScene(Scene& scene);

}  // namespace lark::stage
