#pragma once
// The templates of the foundation's dialogs, themed. Each brings its own canvas over the screen.
#include "platform/scene/scene.h"

namespace lark::foundation {

Template ConnectionErrorTemplate();
Template LoadingPanelTemplate();
Template LicensePanelTemplate();
// One copyright line of the licence list.
Template CopyrightTemplate();

}  // namespace lark::foundation
