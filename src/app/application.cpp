#include "app/application.h"

#include "app/welcome.h"
#include "foundation/startup/startup.h"
#include "platform/assets/bundles.h"
#include "platform/assets/resources.h"
#include "platform/desktop/audio_sdl.h"
#include "platform/ui/event_system.h"
#include "platform/ui/theme.h"

namespace lark::app {

std::map<std::string, SceneBuilder> SceneTable() {
    return {
        {kFirstScene, foundation::BuildStartupScene},
        {"Welcome", BuildWelcome},
    };
}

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
    ui::InstallUi(*runtime);
    ConfigureRuntime(*runtime, shipped);
    return runtime;
}

void ConfigureRuntime(Runtime& runtime, const std::filesystem::path& shipped) {
    ui::EventSystem::Of(runtime).background = ui::theme::kNight;
    assets::Resources::Of(runtime).SetRoot(shipped);
    assets::Bundles::Of(runtime).SetAudioDecoder(
        [](std::span<const std::byte> bytes, const std::string& name) {
            const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
            return std::make_shared<const device::AudioClip>(desktop::DecodeWav({data, bytes.size()}, name));
        });
}

}  // namespace lark::app
