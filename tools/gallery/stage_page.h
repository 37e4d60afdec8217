#pragma once
// The character stage page of the gallery: every character in every costume, one sheet per
// costume with a cell for each face and motion of its rig.
#include <filesystem>

namespace lark::desktop {
class Host;
}

namespace lark::gallery {

// Writes OUTPUT/stage-<costume>.png for every costume bundle of the packed content server; gives
// the number of pictures written.
int RenderStagePage(desktop::Host& host, const std::filesystem::path& output);

}  // namespace lark::gallery
