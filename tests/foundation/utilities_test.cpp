#include <gtest/gtest.h>

#include "foundation/utilities/scene_extensions.h"
#include "foundation/utilities/small_utilities.h"
#include "foundation_fixture.h"

namespace lark::foundation {
namespace {

using testing::FoundationTest;

struct Tab : Component, INumberTab {
    int start = -1, end = -1;
    void SetInterval(int s, int e) override {
        start = s;
        end = e;
    }
};

struct Overlay : Teleporter<Overlay> {
    bool initialised = false;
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
    auto active = [&] {
        std::vector<int> shown;
        for (int k = 0; k < 25; ++k) {
            if (rows[k]->ActiveSelf()) {
                shown.push_back(k + 1);
            }
        }
        return shown;
    };
    SceneObjectsActivator::ActivateContents(11, 10, rows);
    EXPECT_EQ(active(), (std::vector<int>{11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
    SceneObjectsActivator::ActivateContents(21, 10, rows);
    EXPECT_EQ(active(), (std::vector<int>{21, 22, 23, 24, 25}));

    auto& tabs = app->Engine().CreateObject("Tabs").AddComponent<NumberTabGenerator>();
    tabs.tabTemplate = Template{"Tab", [](SceneObject& root) { root.AddComponent<Tab>(); }};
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
    EXPECT_EQ(SceneScriptExtension::GetAndAssignComponent(owner, cached), nullptr);
    auto& added = holder.AddComponent<NumberTabGenerator>();
    EXPECT_EQ(SceneScriptExtension::GetAndAssignComponent(owner, cached), &added)
        << "an empty lookup is retried";

    Overlay& overlay = Overlay::InstantiatePlaneTeleporter();
    EXPECT_TRUE(overlay.initialised);
    EXPECT_EQ(overlay.Object().Name(), "Overlay");
    EXPECT_EQ(overlay.Object().GetComponent<ui::Canvas>()->sortingOrder, 99);
}

}  // namespace
}  // namespace lark::foundation
