#pragma once
#include "platform/scene/scene_object.h"

namespace lark::content {

class DownloadManager;

// The modal progress window: a full-screen frame with a fill bar, a percentage and the time left.
void BuildDownloadWindow(SceneObject& root, DownloadManager& service);

}  // namespace lark::content
