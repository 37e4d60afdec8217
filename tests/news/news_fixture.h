/*
 * Gives each news test its own folder, a fake device and a scene that holds the news panel. The
 * constructor wires the device, SetUp skips the test when the content tree is missing, and Start
 * runs the program; the panel and speaker helpers may be used only after Start. Preferences and
 * served answers belong to the device and not to the driver, so a test can set them before Start
 * and find them again after a second one.
 */
#pragma once
// A home screen with the news panel, on the fake device, whose content server is the packed
// content tree over file addresses; a speech engine that answers when the test says so.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/content_settings.h"
#include "foundation/commands/app_interface.h"
#include "foundation/save_data/language_setting.h"
#include "foundation/save_data/save_data.h"
#include "foundation/save_data/user_settings.h"
#include "foundation/widgets/lark_button.h"
#include "platform/ui/widgets.h"
#include "settings/news/news_dialog.h"
#include "settings/news/news_entry.h"
#include "settings/news/news_yomiage.h"
#include "settings/news/notice_contents.h"
#include "settings/news/notice_header.h"
#include "settings/news/notification_panel.h"
#include "stage/live2d/reveille_live2d_animation.h"
#include "stage/live2d/zoom_drag.h"
#include "support/driver.h"
#include "support/fake_speech_engine.h"
#include "voice/playback/voice_speak.h"
#include "voice/tags/information.h"

namespace lark::settings::testing {

namespace fs = std::filesystem;

inline const fs::path kPacked = LARK_PACKED_DIR;
inline constexpr const char* kWelcome = "news_20261201_welcome.json";  // synthesised, three sentences
inline constexpr const char* kVoice = "news_20261210_voice.json";      // recorded, for c001
inline constexpr const char* kCloset = "news_20261220_closet.json";    // not read aloud, with a command
// A row is named after its item's file, so this prefix followed by kCloset is the path to tap for
// that row.
inline constexpr const char* kPanelRows = "Canvas/NotificationPanel/List/Content/";

class NewsTest : public ::testing::Test {
protected:
    // folder and device are declared before engine, which is built from both; changing the order
    // of the members would hand it unbuilt ones.
    NewsTest()
        : folder(fs::temp_directory_path() /
                 ("lark-news-" + std::to_string(::getpid()) + "-" + std::to_string(counter++))),
          engine(device.messages, folder / "speech") {
        fs::create_directories(folder / "data");
        device.speechEngine = &engine;
        device.system.dataFolder = (folder / "data").string();
        device.system.cacheFolder = (folder / "cache").string();
    }
    ~NewsTest() override {
        // The driver goes first because it still uses the device, the engine and the files in the
        // folder.
        app.reset();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    void SetUp() override {
        if (!fs::exists(kPacked / "server" / "NewsContents" / "newsList.json")) {
            GTEST_SKIP() << "the packed content tree is not built";
        }
    }

    // Runs on each load of the scene, so loading HomeScene again gives new objects. The panels are
    // built into the canvas and need it to exist.
    static void Home(Scene& scene) {
        scene.CreateObject("Voice").AddComponent<voice::VoiceSpeak>();
        scene.CreateObject("Model").AddComponent<stage::ReveilleLive2DAnimation>();
        scene.CreateObject("Information").AddComponent<voice::TTSInformation>();
        SceneObject& canvas = ui::Screen("Canvas").Build(nullptr);
        news::BuildHomePanels(canvas);
    }

    void Start(foundation::MenuHyouji menu = foundation::MenuHyouji::Nihongo) {
        // The language is stored before the driver is made, so the first scene already comes up in
        // it.
        device.preferences.SetInt(foundation::SaveData::UserSettings::LanguageSetting::kMenuKey,
                                  static_cast<int>(menu));
        app = std::make_unique<lark::testing::Driver>(
            device, std::map<std::string, SceneBuilder>{{"HomeScene", Home}});
        content::ContentSettings settings;
        settings.serverRoot = "file://" + (kPacked / "server").string();
        settings.shippedFolder = kPacked / "shipped";
        settings.bundleCacheFolder = folder / "bundles";
        // The content addresses and the character source are set before the first scene, whose
        // objects may ask for them as they wake.
        content::SetSettings(settings);
        // The character is read at each request, so a test can change the member while the program
        // runs.
        foundation::SaveData::SetCurrentCharacterIdSource([this] { return character; });
        app->Start("HomeScene");
        news::Install();
        foundation::AppInterface::Screens screens;
        screens.hasHomeMenu = [] { return true; };
        // Records the screens that a news item's command asks for instead of opening them.
        screens.openFromMenu = [this](foundation::AppTag tag) { opened.push_back(tag); };
        foundation::AppInterface::InstallScreens(screens);
        app->Frame();
    }

    NotificationPanel& Panel() { return *NotificationPanel::instance(); }
    NewsListDrawer& PanelRows() { return *Panel().list->newsListDrawer; }
    bool PanelShown() { return Panel().Object().ActiveInHierarchy(); }

    // Opens the news panel as the home menu does, and waits for its rows to fill.
    void OpenPanel() {
        Panel().Show();
        ASSERT_TRUE(app->RunUntil([&] { return PanelShown(); }, 10));
        // The index lists three items, so titles in rows 0 and 2 show that the first and the last
        // have arrived. A closed or half-filled panel fails the wait after ten seconds.
        ASSERT_TRUE(app->RunUntil([&] { return RowTitle(0) != "" && RowTitle(2) != ""; }, 10));
        // Every download rests all buttons for half a second.
        app->RunFor(0.6);
    }
    std::string RowTitle(std::size_t index) {
        // A row that does not exist yet, or has no title object, reads as an empty title, which
        // lets OpenPanel poll while the list fills.
        NoticeHeader* row = PanelRows().Row(index);
        return row && row->titleText ? row->titleText->text : "";
    }
    std::size_t CallsTo(const std::string& file) {
        std::size_t count = 0;
        for (const auto& call : device.web.Calls()) {
            // Compares just the end of the address, so the same file name in another language's
            // folder is counted as well.
            count += call.url.ends_with("/" + file) ? 1 : 0;
        }
        return count;
    }
    bool ErrorShown() {
        NewsNetWorkError* dialog = NewsNetWorkError::Find();
        return dialog != nullptr && dialog->IsOpen();
    }
    // The address must match the one the program asks for exactly, or an answer served under it is
    // not used.
    std::string Url(const std::string& file, const std::string& folderName = "NewsContents") {
        return "file://" + (kPacked / "server" / folderName / file).string();
    }
    NoticeContents& PanelPage() { return *PanelRows().noticeContent; }
    NewsYomiage::NewsYomiageState State() { return NewsYomiage::State; }
    voice::VoiceSpeak& Speaker() { return *voice::VoiceSpeak::Instance(); }
    std::string NowPlaying() {
        auto clip = device.audio.Clip(Speaker().Speaker());
        // The speaker may keep its last clip after the sound ends, so the name counts only while
        // it is playing.
        return clip && device.audio.IsPlaying(Speaker().Speaker()) ? clip->name : "";
    }

    static inline std::atomic<int> counter{0};
    fs::path folder;
    lark::testing::FakeDevice device;
    lark::testing::FakeSpeechEngine engine;
    std::string character = "c001";
    std::vector<foundation::AppTag> opened;
    std::unique_ptr<lark::testing::Driver> app;
};

}  // namespace lark::settings::testing
