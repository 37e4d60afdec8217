#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>

#include "foundation/debug/debug.h"
#include "foundation/utilities/scene_extensions.h"
#include "foundation/utilities/screen_shot.h"
#include "foundation/utilities/small_utilities.h"
#include "foundation_fixture.h"
#include "platform/assets/picture.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"

namespace lark::foundation {
namespace {

using testing::FoundationTest;

// Both bounds start at -1, a value no generated page uses, so a tab that never received its
// interval can't pass for one that did.
struct Tab : Component, INumberTab {
    int start = -1, end = -1;
    void SetInterval(int s, int e) override {
        start = s;
        end = e;
    }
};

struct Overlay : Teleporter<Overlay> {
    bool initialised = false;
    // The base Init runs first; the flag then proves that instantiation reached the override and
    // not just the base version.
    void Init() override {
        Teleporter<Overlay>::Init();
        initialised = true;
    }
};

class Utilities : public FoundationTest {};

TEST_F(Utilities, PagesTabsAndCachedReferences) {
    StartApp();
    std::vector<SceneObject*> rows;
    for (int k = 0; k < 25; ++k) {
        rows.push_back(&app->Engine().CreateObject("Row" + std::to_string(k)));
    }
    // Returns one-based row numbers, matching the numbering ActivateContents takes: index 10 is
    // reported as 11.
    auto active = [&] {
        std::vector<int> shown;
        for (int k = 0; k < 25; ++k) {
            if (rows[k]->ActiveSelf()) {
                shown.push_back(k + 1);
            }
        }
        return shown;
    };
    // Start 11 with 10 per page shows rows 11 to 20 and must hide the rest. The next call starts
    // at 21, where only five of the 25 rows remain, so the page ends early instead of running past
    // the vector.
    SceneObjectsActivator::ActivateContents(11, 10, rows);
    EXPECT_EQ(active(), (std::vector<int>{11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
    SceneObjectsActivator::ActivateContents(21, 10, rows);
    EXPECT_EQ(active(), (std::vector<int>{21, 22, 23, 24, 25}));

    auto& tabs = app->Engine().CreateObject("Tabs").AddComponent<NumberTabGenerator>();
    tabs.tabTemplate = Template{"Tab", [](SceneObject& root) { root.AddComponent<Tab>(); }};
    // 25 items make three tabs: 1-10, 11-20 and 21-30. The last interval keeps its full width, so
    // its end is 30 although there are only 25 items.
    tabs.GenerateTab(25);
    ASSERT_EQ(tabs.tabs.size(), 3u);
    EXPECT_EQ(tabs.tabs[1]->GetComponent<Tab>()->start, 11);
    EXPECT_EQ(tabs.tabs[2]->GetComponent<Tab>()->end, 30);
    tabs.DestroyTabs();
    tabs.GenerateTab(0);
    EXPECT_TRUE(tabs.tabs.empty());

    SceneObject& holder = app->Engine().CreateObject("Holder");
    auto& owner = holder.AddComponent<Tab>();
    Ref<NumberTabGenerator> cached;
    // The holder has no generator yet, so the lookup gives null and that null must not be cached
    // as the answer.
    EXPECT_EQ(SceneScriptExtension::GetAndAssignComponent(owner, cached), nullptr);
    auto& added = holder.AddComponent<NumberTabGenerator>();
    EXPECT_EQ(SceneScriptExtension::GetAndAssignComponent(owner, cached), &added)
        << "an empty lookup is retried";

    Overlay& overlay = Overlay::InstantiatePlaneTeleporter();
    EXPECT_TRUE(overlay.initialised);
    EXPECT_EQ(overlay.Object().Name(), "Overlay");
    EXPECT_EQ(overlay.Object().GetComponent<ui::Canvas>()->sortingOrder, 99);
}

TEST_F(Utilities, AScreenShotIsNamedByTheLocalTimeAndWrittenUnderTheDataFolder) {
    namespace fs = std::filesystem;
    // The process id in the folder name keeps test processes running at the same time from
    // deleting each other's pictures.
    const fs::path data = fs::temp_directory_path() / ("lark-shots-" + std::to_string(::getpid()));
    fs::remove_all(data);
    device.system.dataFolder = data.string();
    // 3 March, 04:05:06 in Tokyo.
    device.clock.SetNow(device.timeZone.FromLocal(DateTime{2026, 3, 3, 4, 5, 6}));
    StartApp();
    // Stands in for the real capture and reports success only if the file could be opened and
    // written, so the target folder must exist by then.
    ui::EventSystem::Of(app->Engine()).SetCapturer([](const ui::DrawList&, const std::string& path) {
        return static_cast<bool>(std::ofstream(path) << "png");
    });
    auto& shot = app->Engine().CreateObject("ScreenShot").AddComponent<ScreenShot>();
    app->Frame();

    // Empties the log so that the entries searched for below can only come from this capture.
    Debug::ClearKeptLog();
    app->PressCharacterKey('p');
    app->Frame();
    // The default stamp is month, day, hour, minute, second without a year: 03 03 04 05 06,
    // followed by "img.png".
    EXPECT_TRUE(fs::exists(data / "ScreenShots" / "0303040506img.png"));
    const auto log = Debug::KeptLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "Title: 0303040506img.png"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "CreateFolder: " + data.string() + "/ScreenShots/"),
              log.end());

    shot._timeStampStyle = ScreenShot::TIME_STAMP::YYYYMMDDHHMMSS;
    // The q key shows the canvas that holds the shot button, so it must come before the tap; a
    // second q hides it again.
    app->PressCharacterKey('q');
    app->Frame();
    app->Tap("ScreenShot/ShotCanvas/Shot");
    app->Frame();
    EXPECT_TRUE(fs::exists(data / "ScreenShots" / "20260303040506img.png")) << "the button captures too";
    app->PressCharacterKey('q');
    app->Frame();
    EXPECT_FALSE(app->Find("ScreenShot/ShotCanvas")->ActiveSelf());
    fs::remove_all(data);
}

TEST_F(Utilities, APlaceholderHidesOnlyWhenAnotherPictureArrives) {
    StartApp();
    auto picture = [&](const std::string& name) {
        const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>)";
        return std::make_shared<Picture>(name, device.pictures, std::as_bytes(std::span(svg)));
    };
    auto& target = app->Engine().CreateObject("Target").AddComponent<ui::RawImage>();
    SceneObject& holder = app->Engine().CreateObject("Placeholder");
    auto& placeholder = holder.AddComponent<ui::RawImage>();
    auto& checker = holder.AddComponent<TargetImageChecker>();
    checker.TargetRawImage = Ref<ui::RawImage>(&target);
    app->Frame();
    // Half a second without a target picture gives the checker ample time to hide the placeholder
    // too early.
    app->RunFor(0.5);
    EXPECT_TRUE(placeholder.Enabled()) << "still nothing to show";

    // The local shared pointer owns the picture until the test ends; the target is only handed its
    // raw address.
    auto first = picture("first");
    target.picture = Ref<Picture>(first.get());
    app->Frame();
    EXPECT_FALSE(placeholder.Enabled());
}

}  // namespace
}  // namespace lark::foundation
