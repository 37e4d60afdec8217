/*
 * Prepares a stage that needs no real content and then runs the presenter on it. The constructor
 * gives the device a folder of its own and a stored catalogue, and Start creates the driver,
 * registers the costume bundle on an empty screen and only then enters the wanted scene. A test
 * can change the device's preferences or screen between those two steps to affect the first
 * set-up. The helpers that read the model look at the running scene, so they need one with a
 * presenter.
 */
#pragma once
// The character stage on the fake device: a catalogue of two characters, a small costume bundle
// with a rig of two drawn layers, and screens with and without the presenter.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "content/bundles/asset_bundle_manager.h"
#include "content/characters/character_asset.h"
#include "content/content_settings.h"
#include "platform/assets/bundle_archive.h"
#include "platform/core/json.h"
#include "platform/ui/event_system.h"
#include "platform/ui/widgets.h"
#include "stage/live2d/character_stage_layout.h"
#include "stage/live2d/live2d_main.h"
#include "stage/live2d/puppet_model.h"
#include "support/driver.h"

namespace lark::stage::testing {

namespace fs = std::filesystem;

// Must equal the bundle name that the default costume of c001 resolves to, or Start would come up
// without a character.
inline constexpr const char* kCostume = "c001_f_costume_Robe";
// Start does not load this costume. A test that wants it calls LoadBundle first.
inline constexpr const char* kOtherCostume = "c001_f_costume_pajama";

// A character one world unit wide and two high, centred on the world's origin: the body below,
// the head above, which turns with ParamAngleX.
inline constexpr const char* kRig = R"({
  "canvas": {"width": 400, "height": 800, "origin": [200, 400], "unitsPerWorld": 400},
  "parameters": [{"id": "ParamAngleX", "min": -30, "max": 30},
                 {"id": "ParamMouthOpenY", "min": 0, "max": 1},
                 {"id": "ParamEyeLOpen", "min": 0, "max": 1, "default": 1},
                 {"id": "ParamBreath", "min": 0, "max": 1}],
  "parts": [
    {"id": "Body", "picture": "body", "rect": [100, 400, 200, 400], "pivot": [200, 600],
     "bind": [{"param": "ParamBreath", "prop": "scaleY", "keys": [[0, 1], [1, 1.05]]}]},
    {"id": "Head", "picture": "head", "rect": [100, 100, 200, 250], "pivot": [200, 350],
     "bind": [{"param": "ParamAngleX", "prop": "rotate", "keys": [[-30, -10], [30, 10]]}]}
  ],
  "blink": ["ParamEyeLOpen"],
  "mouth": ["ParamMouthOpenY"],
  "look": {"centre": [200, 200], "radius": 400, "params": [{"param": "ParamAngleX", "factor": 30, "axis": "X"}]},
  "layers": [{"name": "motion", "default": "I_idling_motion_01"}, {"name": "face", "default": "00_nomal"}],
  "clips": [
    {"name": "I_idling_motion_01", "layer": 0, "duration": 3, "loop": true,
     "tracks": {"ParamBreath": [[0, 0], [1.5, 1], [3, 0]]}},
    {"name": "00_nomal", "layer": 1, "duration": 1, "loop": true, "tracks": {}},
    {"name": "nod", "layer": 0, "duration": 1, "next": "I_idling_motion_01", "tracks": {}},
    {"name": "smile", "layer": 1, "duration": 1, "loop": true, "tracks": {}}
  ]
})";

// Every costume gets the same rig and pictures and differs in name alone, so tests tell costumes
// apart by name or by model pointer, not by looks.
inline std::string CostumeBundle(const std::string& name, bool withTemplate = true) {
    assets::BundleWriter writer(name);
    // The picture sizes repeat the rects of the rig: 200 by 400 for the body here and 200 by 250
    // for the head.
    writer.Add(assets::AssetType::Picture, "body.svg",
               R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="400"/>)");
    writer.Add(assets::AssetType::Picture, "head.svg",
               R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="250"/>)");
    // The model names both pictures as its dependencies, so it is added together with references
    // to the two entries above.
    writer.Add(assets::AssetType::Model, "model", kRig,
               {{assets::AssetType::Picture, "body.svg"}, {assets::AssetType::Picture, "head.svg"}});
    // The template entry refers to the asset added above as "model", so the two names have to
    // change together. Without this entry the bundle still parses but offers no character.
    if (withTemplate) {
        writer.Add(assets::AssetType::Json, Live2DMain::Live2DBundleAssetName, R"({"template": "model"})");
    }
    return writer.Build();
}

inline content::CharacterAsset Character(const std::string& id) {
    content::CharacterAsset character;
    character.characterID = id;
    character.defaultLive2DBundleName = id + "_f_costume.Robe";
    character.defaultLive2DPositionX = 0;
    // These are the first framing when none is stored: the presenter tests expect a camera y of
    // -0.05 from here.
    character.defaultLive2DPositionY = -0.05;
    character.defaultLive2DOrthographicSize = 1.0;
    return character;
}

class StageTest : public ::testing::Test {
protected:
    StageTest() {
        // The process id keeps test programs that run side by side apart, and the counter does the
        // same for tests within one process.
        static std::atomic<int> counter{0};
        folder = fs::temp_directory_path() /
                 ("lark-stage-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(folder);
        device.system.dataFolder = (folder / "data").string();
        device.system.cacheFolder = (folder / "cache").string();
        content::CharacterAssetList list;
        list.CharacterList = {Character("c001"), Character("c002")};
        // The catalogue is stored as JSON under its own key before any driver exists, so it is
        // already there when the app starts.
        device.preferences.SetString(content::CharacterAssetList::KEY, ToJsonText(list));
    }
    ~StageTest() override {
        // The driver is shut down before its folder is deleted. The error_code form of remove_all
        // reports failure without throwing, and an exception leaving a destructor would end the
        // whole test run.
        app.reset();
        std::error_code error;
        fs::remove_all(folder, error);
    }

    static void HomeScreen(Scene&) {
        SceneObject& canvas = ui::Screen("Canvas").Build(nullptr);
        BuildCharacterStage(canvas);
    }

    // Starts on a screen with the character; the costume bundle is loaded first.
    void Start(const std::string& scene = "HomeScene", bool withTemplate = true) {
        // Three scene names share one builder, so whatever differs between those screens comes
        // from the name alone. Blank builds nothing at all, and Other has a canvas but no stage.
        app = std::make_unique<lark::testing::Driver>(
            device, std::map<std::string, SceneBuilder>{
                        {"HomeScene", HomeScreen},
                        {"Alarm", HomeScreen},
                        {"CharacterSelection", HomeScreen},
                        {"Blank", [](Scene&) {}},
                        {"Other", [](Scene&) { ui::Screen("Canvas").Build(nullptr); }}});
        content::ContentSettings settings;
        settings.shippedFolder = folder / "shipped";
        settings.bundleCacheFolder = folder / "bundles";
        content::SetSettings(settings);
        // Starting on the empty scene leaves time to register the bundle before a presenter looks
        // for its costume.
        app->Start("Blank");
        LoadBundle(kCostume, withTemplate);
        app->Engine().LoadScene(scene);
        // The checks read the last draw list and the puppet's parameters, so some frames must have
        // run on the new scene.
        app->Frames(3);
    }

    void LoadBundle(const std::string& name, bool withTemplate = true) {
        // The bundle is written to bytes and parsed back, so it passes through the archive format
        // and does not skip it.
        content::AssetBundleManager::AddLoadedBundle(std::make_shared<const assets::BundleArchive>(
            assets::BundleArchive::Parse(CostumeBundle(name, withTemplate))));
    }

    void Load(const std::string& scene) {
        app->Engine().LoadScene(scene);
        app->Frames(2);
    }

    // Dereferences without a check, so the current scene must have a presenter.
    Live2DMain& Presenter() { return *Live2DMain::instance.Get(); }
    PuppetModel* Model() { return Presenter().Model(); }
    // Needs a loaded model. An unknown id gives -99, which lies outside every range in kRig, so a
    // misspelt id does not pass for a parameter at rest.
    float Parameter(const char* id) { return Model()->Puppet()->Parameter(id).value_or(-99); }

    // Where a layer of the model is drawn on the screen now: the middle of its picture command, or
    // that fraction of its height down from its top.
    std::optional<Vec2> DrawnCentre(const std::string& picture, float fromTop = 0.5f, float fromLeft = 0.5f) {
        const ui::DrawList& list = ui::EventSystem::Of(app->Engine()).LastDrawList();
        const PuppetModel* model = Model();
        for (const ui::DrawCommand& command : list.commands) {
            if (command.kind != ui::DrawCommand::Kind::Picture) {
                continue;
            }
            for (const auto& item : model->Puppet()->DrawList()) {
                // A draw command is matched to its layer by size, 200 by 250 for the head against
                // 200 by 400 for the body. Two layers of equal size could not be told apart, so
                // keep the sizes in kRig distinct.
                if (item.picture == picture && command.rect.width == item.rectWidth &&
                    command.rect.height == item.rectHeight) {
                    const Rect& r = command.rect;
                    // Y grows upwards here, so a fraction from the top is subtracted: 0.5 of the
                    // head's 250 is 125 below its top. The command's transform then turns that
                    // point into a screen position.
                    return command.transform.Apply({r.x + fromLeft * r.width, r.Top() - fromTop * r.height});
                }
            }
        }
        // No value means that the layer was not drawn in the last frame.
        return std::nullopt;
    }

    fs::path folder;
    lark::testing::FakeDevice device;
    std::unique_ptr<lark::testing::Driver> app;
};

}  // namespace lark::stage::testing
