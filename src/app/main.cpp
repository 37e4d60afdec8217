#include <cstdio>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/assembly.h"
#include "app/command_line.h"
#include "app/desktop_services.h"
#include "platform/core/log.h"
#include "platform/desktop/host.h"
#include "platform/desktop/settings_file.h"
#include "platform/desktop/single_instance.h"
#include "platform/ui/theme.h"
#include "stage/help/help_manager.h"

int main(int argc, char** argv) {
    using namespace lark;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const app::CommandLine line = app::ParseCommandLine(arguments);
    if (line.error) {
        std::fprintf(stderr, "lark: %s\n", line.error->c_str());
        return 2;
    }
    if (line.help) {
        std::fputs(app::Usage().c_str(), stdout);
        return 0;
    }
    if (line.version) {
        std::printf("lark %s\n", LARK_VERSION);
        return 0;
    }
    desktop::LarkSettings settings;
    try {
        settings = desktop::LoadSettings(line.settings);
    } catch (const std::invalid_argument& error) {
        std::fprintf(stderr, "lark: %s\n", error.what());
        return 2;
    }
    const app::Folders folders = app::ChooseFolders(line);
    std::error_code error;
    std::filesystem::create_directories(settings.dataDir, error);
    std::filesystem::create_directories(folders.cache, error);
    if (error) {
        std::fprintf(stderr, "lark: cannot create %s: %s\n", settings.dataDir.c_str(),
                     error.message().c_str());
        return 1;
    }
    // One Lark per data folder: a second one hands its ring (or just a raise) to the first.
    auto instance = desktop::SingleInstance::Claim(settings.dataDir, settings.alarmRing);
    if (!instance) {
        return 0;
    }

#ifdef LARK_DEV
    constexpr bool kDevelopment = true;
#else
    constexpr bool kDevelopment = false;
#endif
    desktop::Host host(argc, argv, {settings.dataDir.string(), folders.cache, LARK_VERSION, kDevelopment});
    // Development builds say where this run reads and writes.
    log::Info("lark: {}", settings.Describe());
    // The window first: the services, the scenes and the first screen's content are made while the
    // user already sees it.
    host.ShowWindow(line.windowSize, ui::theme::kNight);
    const std::filesystem::path shipped = app::ShippedFolder();
    int status = 0;
    {
        app::DesktopServices services(host.Device(), settings, shipped);
        services.Install(host.Device());
        host.SetVolumeKeys([&services](int steps) { return services.media.streamVolume.OnVolumeKey(steps); });
        auto runtime = app::MakeRuntime(host.Device(), std::random_device{}(), shipped);
        // The settings file and the command line together: --content-root is already in there.
        app::ConnectSubsystems({settings.contentRoot, settings.speechDataPassword, shipped});
        if (!settings.webSiteRoot.empty()) {
            stage::HelpManager::SetWebSiteRoot(settings.webSiteRoot);
        }
        instance->Listen(*host.Device().messages, [&host] { host.Raise(); });
        runtime->Start(app::kFirstScene);
        status = host.Run(*runtime, line.windowSize);
        host.SetVolumeKeys({});
        // The listener posts into the host's queue: it stops first.
        instance.reset();
        runtime.reset();
    }
    return status;
}
