#include "app/application.h"

#include "app/welcome.h"
#include "platform/ui/event_system.h"
#include "platform/ui/theme.h"

namespace lark::app {

std::map<std::string, SceneBuilder> SceneTable() {
    return {
        {kFirstScene, BuildWelcome},
    };
}

std::unique_ptr<Runtime> MakeRuntime(const device::Device& device, std::uint32_t seed) {
    RuntimeOptions options;
    options.device = device;
    options.scenes = SceneTable();
    options.randomSeed = seed;
    auto runtime = std::make_unique<Runtime>(std::move(options));
    ui::InstallUi(*runtime);
    ui::EventSystem::Of(*runtime).background = ui::theme::kNight;
    return runtime;
}

}  // namespace lark::app
