/*
 * Puts the application together as a runtime that is ready to start. SceneTable collects the scene
 * builders of the subsystems, MakeRuntime hands them over with the device and the random seed, and
 * ConfigureRuntime adds the theme's background, the shipped resources and the audio decoder. The
 * runtime has to exist first because the later steps look up their systems on it.
 */
#include "app/application.h"

#include "alarms/list/alarm_screen_entry.h"
#include "alarms/ringing/ringing_entry.h"
#include "closet/closet/closet_entry.h"
#include "closet/selection/selection_entry.h"
#include "foundation/startup/startup.h"
#include "platform/assets/bundles.h"
#include "platform/assets/resources.h"
#include "platform/desktop/audio_sdl.h"
#include "platform/ui/event_system.h"
#include "platform/ui/theme.h"
#include "settings/news/news_entry.h"
#include "settings/settings_entry.h"
#include "stage/home/home_entry.h"
#include "stage/talk/talk_entry.h"

namespace lark::app {

std::map<std::string, SceneBuilder> SceneTable() {
    // The map holds one builder per name, so scene names must be unique across the subsystems.
    std::map<std::string, SceneBuilder> scenes = {
        {kFirstScene, foundation::BuildStartupScene},
    };
    stage::home::AddScenes(scenes);
    stage::talk::AddScenes(scenes);
    alarms::ringing::AddScenes(scenes);
    alarms::screen::AddScenes(scenes);
    closet::selection::AddScenes(scenes);
    closet::wardrobe::AddScenes(scenes);
    settings::entry::AddScenes(scenes);
    settings::news::AddScenes(scenes);
    return scenes;
}

void AddGalleryScenes(std::map<std::string, SceneBuilder>& scenes, bool english) {
    stage::home::AddGalleryScenes(scenes, english);
    stage::talk::AddGalleryScenes(scenes, english);
    alarms::ringing::AddGalleryScenes(scenes, english);
    alarms::screen::AddGalleryScenes(scenes, english);
    closet::selection::AddGalleryScenes(scenes, english);
    closet::wardrobe::AddGalleryScenes(scenes, english);
    settings::entry::AddGalleryScenes(scenes, english);
    settings::news::AddGalleryScenes(scenes, english);
}

// Follows the Linux link to the running program: /opt/bin/lark loses its file name and bin, giving
// /opt/share/lark/shipped. If the link cannot be read, the path is empty.
std::filesystem::path ShippedFolder() {
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return {};
    }
    return program.parent_path().parent_path() / "share" / "lark" / "shipped";
}

std::unique_ptr<Runtime> MakeRuntime(const device::Device& device, std::uint32_t seed,
                                     const std::filesystem::path& shipped) {
    RuntimeOptions options;
    options.device = device;
    options.scenes = SceneTable();
    options.randomSeed = seed;
    auto runtime = std::make_unique<Runtime>(std::move(options));
    // ConfigureRuntime sets the event system's background, so the user interface has to be
    // installed first.
    ui::InstallUi(*runtime);
    ConfigureRuntime(*runtime, shipped);
    return runtime;
}

void ConfigureRuntime(Runtime& runtime, const std::filesystem::path& shipped) {
    ui::EventSystem::Of(runtime).background = ui::theme::kNight;
    assets::Resources::Of(runtime).SetRoot(shipped);
    assets::Bundles::Of(runtime).SetAudioDecoder(
        [](std::span<const std::byte> bytes, const std::string& name) {
            // The decoder takes unsigned 8-bit data; the cast gives another view of the same
            // bytes, without a copy.
            const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
            return std::make_shared<const device::AudioClip>(desktop::DecodeWav({data, bytes.size()}, name));
        });
}

}  // namespace lark::app
