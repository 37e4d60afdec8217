/*
 * Tests the components that show a text, a picture or a choice according to the current language.
 * The fixture builds a small table directly, without a LocalizationMain in the scene, and objects
 * are given their references by code before a frame runs. A test then switches the language and
 * reads the result from the ui parts.
 */
#include <gtest/gtest.h>

#include "foundation/debug/debug.h"
#include "foundation/localization/localized_components.h"
#include "foundation_fixture.h"
#include "platform/ui/rect_transform.h"

namespace lark::foundation {
namespace {

using testing::FoundationTest;

class LocalisedParts : public FoundationTest {
protected:
    void SetUp() override {
        StartApp();
        LocalizationMain::BuildTable("key,Japanese,English\nhello,こんにちは,Hello\n", "", "");
    }
    void TearDown() override {
        // The language outlives the running application, so it goes back to Japanese, which the
        // tests here expect at their start.
        LocalizationMain::SetCurrentLanguage(LanguageType::Japanese);
        FoundationTest::TearDown();
    }
    // The key and the text reference are set right after the component is added. A caller has to
    // run a frame before it can expect the text from the table.
    LanguageTypeToLabel& AddLabel(const std::string& name, const std::string& key) {
        SceneObject& object = app->Engine().CreateObject(name);
        auto& shown = object.AddComponent<ui::Text>();
        auto& label = object.AddComponent<LanguageTypeToLabel>();
        label.key = key;
        label.label = Ref<ui::Text>(&shown);
        return label;
    }
    static std::string TextOf(LanguageTypeToLabel& label) { return label.label->text; }
};

TEST_F(LocalisedParts, EveryLabelFollowsTheLanguageUntilItIsDestroyed) {
    LanguageTypeToLabel& first = AddLabel("First", "hello");
    // Both labels listen with the same method, which an event manager takes once unless the ids
    // differ, so this second one checks that they are told apart.
    LanguageTypeToLabel& second = AddLabel("Second", "hello");
    LanguageTypeToLabel& keyless = AddLabel("Keyless", "");
    keyless.label->text = "as laid out";
    Debug::ClearKeptLog();
    app->Frame();
    EXPECT_EQ(TextOf(first), "こんにちは");
    EXPECT_EQ(TextOf(keyless), "as laid out") << "an empty key keeps the text";

    LocalizationMain::SetCurrentLanguage(LanguageType::English);
    EXPECT_EQ(TextOf(first), "Hello");
    EXPECT_EQ(TextOf(second), "Hello") << "a second label of the same kind is not refused";

    // The reference is copied out first, since second must not be used once its object is
    // destroyed.
    Ref<ui::Text> secondText = second.label;
    app->Engine().Destroy(second.Object());
    app->Frame();
    LocalizationMain::SetCurrentLanguage(LanguageType::Japanese);
    EXPECT_EQ(TextOf(first), "こんにちは");
    EXPECT_FALSE(secondText) << "gone, and no longer listening";
    // The two left are first and keyless: a label with an empty key listens too, though it leaves
    // its text alone.
    EXPECT_EQ(LocalizationMain::OnLanguageChanged().Count(), 2u);
}

TEST_F(LocalisedParts, PicturesAndTheCaptionFollowTheLanguage) {
    SceneObject& object = app->Engine().CreateObject("Picture");
    auto& image = object.AddComponent<ui::Image>();
    auto& pictures = object.AddComponent<LanguageTypeToImage>();
    // The order of the pictures is the order of the languages, Japanese first. The corner radius,
    // 1 or 2, serves as a mark to tell which one is shown.
    pictures.localizeImage = {ui::Sprite::Rounded(1), ui::Sprite::Rounded(2)};

    SceneObject& caption = app->Engine().CreateObject("Caption");
    auto& terms = caption.AddComponent<AgreeToTermsOfUseText>();
    terms.agreeToTerms_Txt = Ref<ui::Text>(&caption.AddChild("Terms").AddComponent<ui::Text>());
    terms.ofUse_Txt = Ref<ui::Text>(&caption.AddChild("Agree").AddComponent<ui::Text>());
    app->Frame();
    EXPECT_EQ(image.sprite.cornerRadius, 1);
    EXPECT_EQ(terms.agreeToTerms_Txt->text, "利用規約");

    LocalizationMain::SetCurrentLanguage(LanguageType::English);
    // The picture is refreshed by a direct call here, so this checks the choice of picture and not
    // the listening.
    pictures.ImageUpdate();
    EXPECT_EQ(image.sprite.cornerRadius, 2);
    // Switching the caption off and on and running a frame makes it take up the new language.
    caption.SetActive(false);
    caption.SetActive(true);
    app->Frame();
    EXPECT_EQ(terms.ofUse_Txt->text, "Agree to ");
    // English changes the layout of the two parts as well as their words, so place and width are
    // checked too.
    EXPECT_EQ(ui::RectOf(terms.ofUse_Txt->Object()).LocalPosition().x, -125);
    EXPECT_EQ(ui::RectOf(terms.agreeToTerms_Txt->Object()).Size().x, 240);

    Debug::ClearKeptLog();
    // With an empty list there is nothing to pick for the language, and the sprite set before has
    // to stay.
    pictures.localizeImage.clear();
    pictures.ImageUpdate();
    EXPECT_EQ(image.sprite.cornerRadius, 2) << "no pictures: nothing changes";
}

// The builder links toggle and label itself, because the group makes its entries from this
// template and the test reads both through the component.
Template LanguageToggleTemplate() {
    return {"LanguageToggle", [](SceneObject& root) {
                auto& choice = root.AddComponent<LanguageToggle>();
                choice.toggle = Ref<ui::Toggle>(&root.AddComponent<ui::Toggle>());
                choice.label = Ref<ui::Text>(&root.AddChild("Label").AddComponent<ui::Text>());
            }};
}

TEST_F(LocalisedParts, TheLanguageTogglesChooseTheCurrentLanguage) {
    SceneObject& object = app->Engine().CreateObject("Languages");
    auto& choice = object.AddComponent<LanguageSelectionToggleGroup>();
    choice.toggleTemplate = LanguageToggleTemplate();
    app->Frame();
    // One toggle is made for each of the two languages, in the same order as the table columns.
    // This must stop the test if it fails, as the next lines index the list.
    ASSERT_EQ(choice.Toggles().size(), 2u);
    LanguageToggle& japanese = *choice.Toggles()[0];
    LanguageToggle& english = *choice.Toggles()[1];
    EXPECT_EQ(english.label->text, "English");
    EXPECT_TRUE(japanese.toggle->IsOn());
    EXPECT_FALSE(english.toggle->IsOn());

    // Turning one toggle on turns the other off. That switch-off must not set the language back,
    // so the check is on the language that is current when both have changed.
    english.toggle->SetIsOn(true);
    EXPECT_EQ(LocalizationMain::CurrentLanguage(), LanguageType::English) << "the chosen one ends current";
    EXPECT_FALSE(japanese.toggle->IsOn());
    japanese.toggle->SetIsOn(true);
    EXPECT_EQ(LocalizationMain::CurrentLanguage(), LanguageType::Japanese);
}

}  // namespace
}  // namespace lark::foundation
