#pragma once
// The application as one object: the table of scenes, the runtime on a given device and the
// systems it needs. The desktop program and the journey tests both start it this way.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/scene/runtime.h"

namespace lark::app {

inline constexpr const char* kFirstScene = "Startup";

// Every screen of the application, by scene name.
std::map<std::string, SceneBuilder> SceneTable();
// The gallery's extra pages of the screens above the foundation and content delivery.
void AddGalleryScenes(std::map<std::string, SceneBuilder>& scenes, bool english);

// A runtime on this device with the scenes, the user interface, the WAV decoder of bundles and
// the shipped resources (the folder that holds resources/ and streaming/) installed; not started.
std::unique_ptr<Runtime> MakeRuntime(const device::Device& device, std::uint32_t seed,
                                     const std::filesystem::path& shipped = {});

// What MakeRuntime adds to a runtime that has its user interface: the theme's background, the WAV
// decoder of bundles and the shipped resources.
void ConfigureRuntime(Runtime& runtime, const std::filesystem::path& shipped);

// The shipped resources beside the program: <prefix>/share/lark/shipped for <prefix>/bin/lark.
std::filesystem::path ShippedFolder();

}  // namespace lark::app
