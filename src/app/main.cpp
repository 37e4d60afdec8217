#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/command_line.h"
#include "platform/desktop/host.h"

int main(int argc, char** argv) {
    using namespace lark;
    const app::CommandLine line = app::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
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
    const app::Folders folders = app::ChooseFolders(line);
    std::error_code error;
    std::filesystem::create_directories(folders.data, error);
    std::filesystem::create_directories(folders.cache, error);
    if (error) {
        std::fprintf(stderr, "lark: cannot create %s: %s\n", folders.data.c_str(), error.message().c_str());
        return 1;
    }

#ifdef LARK_DEV
    constexpr bool kDevelopment = true;
#else
    constexpr bool kDevelopment = false;
#endif
    desktop::Host host(argc, argv, {folders.data, folders.cache, LARK_VERSION, kDevelopment});
    auto runtime = app::MakeRuntime(host.Device(), std::random_device{}(), app::ShippedFolder());
    runtime->Start(app::kFirstScene);
    const int status = host.Run(*runtime, line.windowSize);
    runtime.reset();
    return status;
}
