// lark-gallery OUTPUT_DIR: renders every scene of the application, in Japanese and in English, to
// OUTPUT_DIR/<scene>-<language>.png at 1080 x 1920, as the window would show it.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "app/application.h"
#include "app/desktop_services.h"
#include "content/content_settings.h"
#include "content/gallery/content_gallery.h"
#include "foundation/gallery/gallery_scenes.h"
#include "foundation/localization/localization_main.h"
#include "foundation/save_data/language_setting.h"
#include "platform/desktop/host.h"
#include "platform/desktop/painter.h"
#include "platform/desktop/settings_file.h"
#include "platform/scene/runtime.h"
#include "platform/ui/event_system.h"
#include "stage_page.h"

namespace {

// Enough frames (1.5 s) for routines, bundle loads and layout to settle after a scene starts.
constexpr int kSettleFrames = 45;
constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr std::chrono::milliseconds kFramePause{2};

}  // namespace

int main(int argc, char** argv) {
    using namespace lark;
    if (argc != 2) {
        std::fputs("usage: lark-gallery OUTPUT_DIR\n", stderr);
        return 2;
    }
    const std::filesystem::path output = argv[1];
    std::filesystem::create_directories(output);
    const std::filesystem::path scratch = output / "data";
    std::filesystem::create_directories(scratch / "cache");
    desktop::Host host(argc, argv, {scratch.string(), (scratch / "cache").string(), LARK_VERSION, true});
    // The whole device, on a scratch data folder, as the program has it.
    desktop::SettingsOptions options;
    options.dataDir = scratch;
    const desktop::LarkSettings settings = desktop::LoadSettings(options);
    const std::filesystem::path shipped = app::ShippedFolder();
    app::DesktopServices services(host.Device(), settings, shipped);
    services.Install(host.Device());
    int written = gallery::RenderStagePage(host, output);
    for (const std::string language : {"ja", "en"}) {
        auto scenes = app::SceneTable();
        for (auto& [name, builder] : foundation::GalleryScenes(
                 language == "ja" ? foundation::LanguageType::Japanese : foundation::LanguageType::English)) {
            scenes.emplace(name, std::move(builder));
        }
        for (auto& [name, builder] : content::GalleryScenes(language == "en")) {
            scenes.emplace(name, std::move(builder));
        }
        app::AddGalleryScenes(scenes, language == "en");
        for (const auto& [scene, builder] : scenes) {
            auto runtime = app::MakeRuntime(host.Device(), 1, shipped);
            runtime->RegisterScene(scene, builder);
            // The shipped texts and pictures that the packer left beside the programs.
            content::Settings().shippedFolder = shipped;
            // The boot reads the shipped texts; pages that start past it need them too.
            foundation::LocalizationMain::UseShippedTables();
            // The menus and subtitles of this picture's language, as the user would have chosen.
            const bool english = language == "en";
            namespace choice = foundation::SaveData::UserSettings::LanguageSetting;
            choice::SetMenuHyouji(english ? 1 : 0);
            choice::SetJimakuHyouji(english ? 1 : 0);
            foundation::LocalizationMain::SetCurrentLanguage(english ? foundation::LanguageType::English
                                                                     : foundation::LanguageType::Japanese);
            runtime->Start(scene);
            for (int k = 0; k < kSettleFrames; ++k) {
                runtime->Frame();
                // Workers (file reads, the catalogues) get a moment between frames, as in the window.
                std::this_thread::sleep_for(kFramePause);
            }
            QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::black);
            {
                QPainter painter(&image);
                desktop::Paint(painter, ui::EventSystem::Of(*runtime).LastDrawList(),
                               desktop::ScreenPlacement::Fit(image.size()), host.Pictures());
            }
            const auto file = output / (scene + "-" + language + ".png");
            if (!image.save(QString::fromStdString(file.string()))) {
                std::fprintf(stderr, "lark-gallery: cannot write %s\n", file.c_str());
                return 1;
            }
            ++written;
            runtime.reset();
        }
    }
    std::printf("lark-gallery: %d pictures in %s\n", written, output.c_str());
    return 0;
}
