/*
 * Runs the assembled program on a fake device for the closet tests, with a plain home screen in
 * place of the real one. SetUp prepares folders and device, Boot builds the driver and runs to the
 * home scene, and OpenCloset goes on from there to the closet. The other methods tap and read the
 * screen through the driver, so they need Boot to have run. Device and folders belong to the test
 * and not to the driver, which lets Restart start the program again on the data it saved.
 */
#include "closet_fixture.h"

#include <unistd.h>

#include <atomic>

#include "app/application.h"
#include "app/assembly.h"
#include "closet/closet/selection.h"
#include "content/characters/character_asset.h"
#include "content/items/item_catalog.h"
#include "foundation/navigation/stack_scene_manager.h"
#include "foundation/save_data/user_settings.h"
#include "platform/ui/widgets.h"
#include "stage/live2d/character_stage_layout.h"

namespace lark::closet::testing {

namespace {

void PlainHome(Scene&) {
    SceneObject& canvas = ui::Screen("Canvas").Build(nullptr);
    stage::BuildCharacterStage(canvas);
}

}  // namespace

void ClosetTest::SetUp() {
    if (!fs::exists(kPacked / "server" / "dummy.txt")) {
        // Skipping leaves SetUp at once, but TearDown still runs, with no app and an empty root.
        GTEST_SKIP() << "the packed content tree is not built";
    }
    static std::atomic<int> counter{0};
    root = fs::temp_directory_path() /
           ("lark-closet-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(root);
    fs::create_directories(root);
    device.system.dataFolder = (root / "data").string();
    device.system.cacheFolder = (root / "cache").string();
    device.system.version = LARK_VERSION;
    device.system.platform = "Android";
    device.system.developmentBuild = true;
    device.realWeb = &web;
    device.alarmScheduler = &alarms;
    speech = std::make_unique<::lark::testing::FakeSpeechEngine>(device.messages, root / "speech");
    device.speechEngine = speech.get();
}

void ClosetTest::TearDown() {
    app.reset();
    // With an error code the removal does not throw, so a failed clean-up does not fail the test.
    std::error_code error;
    fs::remove_all(root, error);
}

void ClosetTest::Boot(const fs::path& serverTree) {
    server = serverTree;
    auto scenes = app::SceneTable();
    // The home screen here is the character on a canvas: enough to see the costume built anew.
    scenes["HomeScene"] = PlainHome;
    scenes.try_emplace("CharacterSelection", [](Scene&) { ui::Screen("Canvas").Build(nullptr); });
    app = std::make_unique<::lark::testing::Driver>(device, scenes);
    app::ConfigureRuntime(app->Engine(), kPacked / "shipped");
    app::ConnectSubsystems({"file://" + server.string(), "closet-test-password", kPacked / "shipped"});
    // Saved before Start, so the boot runs with a user name already present and is expected to
    // reach the home scene.
    foundation::SaveData::UserSettings::SetUserName("たろう");
    app->Start(app::kFirstScene);
    ASSERT_TRUE(app->RunUntilScene("HomeScene")) << Log();
    app->RunFor(1);
}

// Copies the folders but links the files, so a test can take files away without touching the
// packed tree. The paths in the list are relative to the server folder. Links cannot replace
// existing files, so it can be called once per test.
fs::path ClosetTest::LinkedServer(const std::vector<std::string>& without) {
    const fs::path tree = root / "server";
    fs::create_directories(tree);
    // A folder is visited before what is in it, so the target's parent exists by the time a link
    // is made.
    for (const auto& entry : fs::recursive_directory_iterator(kPacked / "server")) {
        const fs::path target = tree / entry.path().lexically_relative(kPacked / "server");
        if (entry.is_directory()) {
            fs::create_directories(target);
        } else {
            fs::create_symlink(entry.path(), target);
        }
    }
    for (const std::string& file : without) {
        // Removes the link, not the packed file it points to; a name that is not there is passed
        // over.
        fs::remove(tree / file);
    }
    return tree;
}

void ClosetTest::Restart() {
    app->End();
    // The old driver must be gone before Boot builds the next, as both use the same device.
    app.reset();
    Boot(server);
}

// A failed assertion leaves only this method; the calling test goes on unless it checks for the
// failure.
void ClosetTest::OpenCloset() {
    // The home menu opens the closet only once the item catalogue is in.
    ASSERT_TRUE(app->RunUntil([] {
        auto* catalog = content::ItemCatalog::Existing();
        return catalog && catalog->IsCatalogReady();
    })) << Log();
    foundation::StackSceneManager::SceneChange(wardrobe::kClosetScene);
    ASSERT_TRUE(app->RunUntilScene(wardrobe::kClosetScene));
    // The scene is up before its content is, so this also waits until loading has ended and there
    // is something to select.
    ASSERT_TRUE(app->RunUntil([] {
        auto* closet = wardrobe::ClosetManager::singleton();
        return closet && !closet->Loading() && !closet->selections.empty();
    })) << Log();
    app->RunFor(1);
}

// Throws where there is no closet, so a test fails with a message and does not follow a null
// pointer.
wardrobe::ClosetManager& ClosetTest::Closet() {
    auto* closet = wardrobe::ClosetManager::singleton();
    if (!closet) {
        throw std::runtime_error("no closet");
    }
    return *closet;
}

void ClosetTest::TapAndSettle(const std::string& path, double seconds) {
    app->Tap(path);
    app->RunFor(seconds);
}

bool ClosetTest::Shown(const std::string& path) {
    SceneObject* object = app->Find(path);
    // An object can be active itself and still be hidden by a parent, so the whole chain counts.
    return object && object->ActiveInHierarchy();
}

std::vector<std::string> ClosetTest::ShownTiles() {
    std::vector<std::string> ids;
    SceneObject* content = app->Find("Canvas/Base/List/Content");
    if (!content) {
        return ids;
    }
    for (std::size_t i = 0; i < content->ChildCount(); ++i) {
        SceneObject& tile = content->Child(i);
        // Tiles waiting to be destroyed are still children of the list and would otherwise be
        // reported next to their replacements.
        if (tile.ActiveSelf() && !tile.DestroyPending()) {
            if (auto* selection = tile.GetComponent<wardrobe::Selection>();
                selection && selection->itemData) {
                ids.push_back(selection->itemData->itemID);
            }
        }
    }
    return ids;
}

std::string ClosetTest::CurrentCharacter() {
    const auto current = content::CharacterAsset::CurrentCharacter();
    // An empty text stands for no current character.
    return current ? current->characterID : std::string();
}

}  // namespace lark::closet::testing

namespace lark::closet::testing {
std::string ClosetTest::Log() const {
    std::string lines;
    for (const std::string& line : app->LogLines()) {
        lines += "\n  " + line;
    }
    return lines;
}
}  // namespace lark::closet::testing
