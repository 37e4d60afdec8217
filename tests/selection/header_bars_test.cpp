// Every screen that can be left has one header bar: its labelled back button on the same rectangle
// on every screen, and the title between the bar's buttons, on one line, clear of them.
#include <optional>

#include "foundation/localization/localization_main.h"
#include "foundation/save_data/language_setting.h"
#include "foundation/widgets/lark_button.h"
#include "platform/ui/rect_transform.h"
#include "selection_fixture.h"

namespace lark::closet::testing {
namespace {

// The screens with a header, as the gallery shows them (the voice sets and the editor are panels
// of the alarm screen, the news item a page of the news panel).
const char* const kPages[] = {"Alarm",     "Alarm.Editor", "Alarm.VoiceSets",     "Timer",
                              "Stopwatch", "Closet",       "Selection.Screen",    "ProfilePanel",
                              "NewsPanel", "NewsDetail",   "LanguageSelectScene", "HelpScene"};

Rect ScreenRect(SceneObject& object) {
    return ui::RectOf(object).ScreenRect();
}

class HeaderBars : public SelectionTest {
protected:
    // One page in one language, on a program of its own, settled.
    void Show(const std::string& page, bool english) {
        if (app) {
            app->End();
            app.reset();
        }
        auto scenes = app::SceneTable();
        app::AddGalleryScenes(scenes, english);
        app = std::make_unique<lark::testing::Driver>(device, scenes);
        app::ConfigureRuntime(app->Engine(), kPacked / "shipped");
        const auto settings = desktop::LoadSettings({}, LARK_SHIPPED_SETTINGS, root / "none.conf");
        app::ConnectSubsystems(
            {"file://" + (kPacked / "server").string(), settings.speechDataPassword, kPacked / "shipped"});
        foundation::LocalizationMain::UseShippedTables();
        namespace choice = foundation::SaveData::UserSettings::LanguageSetting;
        choice::SetMenuHyouji(english ? 1 : 0);
        foundation::LocalizationMain::SetCurrentLanguage(english ? foundation::LanguageType::English
                                                                 : foundation::LanguageType::Japanese);
        app->Start(page);
        app->RunFor(3);
    }

    // The back buttons on the screen that sit on a bar with a title.
    std::vector<foundation::LarkButton*> HeaderBacks() {
        std::vector<foundation::LarkButton*> backs;
        for (foundation::LarkButton* button : app->Engine().AllOfType<foundation::LarkButton>()) {
            SceneObject& object = button->Object();
            SceneObject* bar = object.Parent();
            if (object.Name() == "Back" && object.ActiveInHierarchy() && bar && bar->Find("Title")) {
                backs.push_back(button);
            }
        }
        return backs;
    }
};

TEST_F(HeaderBars, TheBackButtonStandsAtOnePlaceAndTheTitleFitsBetweenTheButtons) {
    std::optional<Rect> first;
    for (const bool english : {false, true}) {
        for (const char* page : kPages) {
            Show(page, english);
            const std::string where = std::string(page) + (english ? " (English)" : " (Japanese)");
            const auto backs = HeaderBacks();
            ASSERT_FALSE(backs.empty()) << where << ": no back button on a header bar";
            for (foundation::LarkButton* back : backs) {
                const Rect rect = ScreenRect(back->Object());
                if (!first) {
                    first = rect;
                }
                EXPECT_NEAR(rect.x, first->x, 0.5f) << where;
                EXPECT_NEAR(rect.y, first->y, 0.5f) << where;
                EXPECT_NEAR(rect.width, first->width, 0.5f) << where;
                EXPECT_NEAR(rect.height, first->height, 0.5f) << where;

                SceneObject& bar = *back->Object().Parent();
                auto* title = bar.Find("Title")->GetComponent<ui::Text>();
                ASSERT_NE(title, nullptr) << where;
                const Rect titleBox = ScreenRect(title->Object());
                for (foundation::LarkButton* button : bar.GetComponentsInChildren<foundation::LarkButton>()) {
                    EXPECT_TRUE(Intersection(titleBox, ScreenRect(button->Object())).Empty())
                        << where << ": the title meets " << button->Object().Name();
                }
                const ui::TextLayout layout = title->Layout();
                EXPECT_LE(layout.lines.size(), 1u) << where << ": \"" << title->text << "\"";
                EXPECT_LE(layout.width, titleBox.width + 0.5f) << where << ": \"" << title->text << "\"";
                // The label reads in this language, not as a key.
                auto* label = back->Object().Find("Label")->GetComponent<ui::Text>();
                EXPECT_EQ(label->text, english ? "Back" : "もどる") << where;
            }
        }
    }
}

}  // namespace
}  // namespace lark::closet::testing
