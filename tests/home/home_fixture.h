#pragma once
// The home screen on the fake device: the real home and help scenes, stand-ins for the screens the
// menu leads to, a content server of its own, two characters and the services of the run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "content/characters/character_asset.h"
#include "content/content_settings.h"
#include "content/items/item_catalog.h"
#include "content/neighbours.h"
#include "content/s3.h"
#include "foundation/analytics/firebace_data_send.h"
#include "foundation/navigation/back_button.h"
#include "foundation/save_data/language_setting.h"
#include "foundation/save_data/user_settings.h"
#include "foundation/sound/sound_controller.h"
#include "foundation/threading/main_thread_helper.h"
#include "platform/assets/resources.h"
#include "platform/core/json.h"
#include "stage/home/home_entry.h"
#include "support/driver.h"

namespace lark::stage::home::testing {

namespace fs = std::filesystem;

inline constexpr const char* kServer = "http://content.test";

inline content::CharacterAsset Character(const std::string& id) {
    content::CharacterAsset character;
    character.characterID = id;
    character.defaultLive2DBundleName = id + "_f_costume.Robe";
    return character;
}

class HomeTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        folder = fs::temp_directory_path() /
                 ("lark-home-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(folder);
        fs::create_directories(folder);
        device.system.dataFolder = (folder / "data").string();
        device.system.cacheFolder = (folder / "cache").string();
        content::CharacterAssetList list;
        list.CharacterList = {Character("c001"), Character("c002")};
        device.preferences.SetString(content::CharacterAssetList::KEY, ToJsonText(list));
        device.preferences.SetString(content::CharacterAsset::CURRENT_CHARACTER_KEY, "c001");
        // A user who has seen the tutorial; tests of a first start clear it.
        device.preferences.SetInt("Tutorial", 1);
        device.analytics.collection = true;
        content::ContentSettings settings;
        settings.serverRoot = kServer;
        settings.shippedFolder = folder / "shipped";
        settings.bundleCacheFolder = folder / "bundles";
        content::SetSettings(settings);
    }
    void TearDown() override {
        app.reset();
        std::error_code error;
        fs::remove_all(folder, error);
    }

    // Starts the run on a blank scene with the services the boot would have made.
    void StartApp() {
        app.reset();
        std::map<std::string, SceneBuilder> scenes;
        AddScenes(scenes);
        for (const char* name :
             {"Blank", "Alarm", "Timer", "Stopwatch", "OyasumiMode", "LanguageSelectScene", "Closet"}) {
            scenes.emplace(name, [](Scene&) {});
        }
        app = std::make_unique<lark::testing::Driver>(device, std::move(scenes));
        assets::Resources::Of(app->Engine()).SetRoot(folder / "shipped");
        app->Start("Blank");
        SceneObject& services = app->Engine().CreateObject("Services");
        services.AddComponent<foundation::MainThreadHelper>();
        services.AddComponent<foundation::SoundController>();
        app->Engine().KeepAcrossLoads(services);
        // Analytics were allowed on an earlier start.
        foundation::SaveData::UserSettings::SetFirebase_GDPRCheck(false);
        Install();
        // The speech data are present, so the content update has nothing to offer.
        content::ContentNeighbours present;
        present.isTTSDataExist = [](const std::string&) { return true; };
        content::InstallNeighbours(present);
        app->Frame();
    }

    void GoHome() {
        app->Engine().LoadScene("HomeScene");
        app->Frames(3);
    }

    void SetMenuEnglish(bool english) {
        foundation::SaveData::UserSettings::LanguageSetting::SetMenuHyouji(english ? 1 : 0);
    }

    // The content server answers its reachability file.
    void Online() { device.web.Serve(content::S3::DUMMY(), {200, "ok", {}}); }
    // The item catalogue is built and ready.
    void CatalogueReady(bool withNewItem = false) {
        content::ItemMasterList list;
        content::ItemMaster background("all_bg.city", "", "", content::ItemMaster::ItemType::Haikei, "all",
                                       true, "icon", "preview");
        background.isNew = withNewItem;
        list.itemMasters = std::vector<content::ItemMaster>{background};
        content::ItemCatalog::singleton().Build(list, ToJsonText(list));
    }

    bool Shown(const std::string& path) {
        SceneObject* object = app->Find(path);
        return object != nullptr && object->ActiveInHierarchy();
    }

    void WriteFile(const fs::path& path, const std::string& bytes) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    fs::path folder;
    lark::testing::FakeDevice device;
    std::unique_ptr<lark::testing::Driver> app;
};

}  // namespace lark::stage::home::testing
