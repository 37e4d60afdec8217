/*
 * Drives the language screen by tapping its choices and checks three results: the marks on the
 * screen, the values saved for the current character, and what reaches the fake recogniser and
 * analytics. The current character is the fixture's characterId, which the save data reads through
 * a callback, so assigning it changes whose settings are used. End and Start together act as a
 * restart: the caches are cleared, and what is still there must have been stored.
 */
#include "content/characters/character_asset.h"
#include "foundation/localization/localization_main.h"
#include "foundation/navigation/stack_scene_manager.h"
#include "profile_fixture.h"
#include "settings/language/language_setting.h"

namespace lark::settings::testing {
namespace {

constexpr const char* kScreen = "LanguageSelectScene";

class LanguageTest : public ProfileTest {
protected:
    std::string G(const std::string& rest) { return "Canvas/Groups/" + rest; }
    // A path that is not found counts as unchecked, so a false result alone does not prove that
    // the button exists.
    bool Checked(const std::string& path) {
        SceneObject* object = app->Find(G(path));
        return object != nullptr && object->GetComponent<foundation::CheckButton>()->value();
    }
    void Choose(const std::string& path) {
        app->Tap(G(path));
        app->Frames(2);
    }
};

TEST_F(LanguageTest, EachChoiceActsAtOnceIsKeptPerCharacterAndSurvivesARestart) {
    Start(kScreen);
    EXPECT_TRUE(Checked("Menu/MenuNihongo"));
    EXPECT_FALSE(Shown("Canvas/Groups/Analytics"));  // only with English menus

    Choose("Jimaku/JimakuNashi");
    Choose("OnseiNinshiki/OnseiNinshikiEigo");
    Choose("Recognition/RecognitionEnglish_GB");
    EXPECT_EQ(device.recogniser.locale, "en-GB");
    EXPECT_TRUE(Checked("Recognition/RecognitionEnglish_GB"));
    EXPECT_FALSE(Checked("Recognition/RecognitionJapanese"));
    Choose("Menu/MenuEigo");
    // The screen was built again in English, with the analytics group.
    EXPECT_EQ(app->Engine().ActiveScene().Name(), kScreen);
    EXPECT_EQ(foundation::LocalizationMain::CurrentLanguage(), foundation::LanguageType::English);
    EXPECT_TRUE(Checked("Menu/MenuEigo"));
    EXPECT_TRUE(Shown("Canvas/Groups/Analytics"));

    // The stored numbers for the choices above: 1 for English menus, 2 for JimakuNashi, 1 for
    // OnseiNinshikiEigo and 9 for en-GB.
    EXPECT_EQ(Language::menuHyouji(), 1);
    EXPECT_EQ(Language::JimakuHyouji(), 2);
    EXPECT_EQ(Language::OnseiNinshikiHyouji(), 1);
    EXPECT_EQ(Language::VoiceRecognitionLanguage(), 9);

    // Another character has its own choices.
    characterId = "c002";
    Choose("Recognition/RecognitionJapanese");
    EXPECT_EQ(device.recogniser.locale, "ja-JP");
    characterId = "c001";

    End();
    // Emptied so that the en-GB expected below can only come from the screen opening again, not
    // from the earlier tap.
    device.recogniser.locale = "";
    Start(kScreen);
    EXPECT_TRUE(Checked("Menu/MenuEigo"));
    EXPECT_TRUE(Checked("Jimaku/JimakuNashi"));
    EXPECT_TRUE(Checked("OnseiNinshiki/OnseiNinshikiEigo"));
    EXPECT_TRUE(Checked("Recognition/RecognitionEnglish_GB"));
    EXPECT_EQ(device.recogniser.locale, "en-GB");  // applied again when the screen opens
    // 0 is Japanese, chosen above while c002 was current; c001's choice of 9 has not touched it.
    EXPECT_EQ(Language::GetVoiceRecognitionLanguage("c002"), 0);
}

TEST_F(LanguageTest, SwitchingAnalyticsOffStopsCollectionAndDeletesTheData) {
    Start(kScreen);
    Language::SetMenuHyouji(1);
    // The analytics group belongs to the English menus, and the screen opened above was built in
    // Japanese. Storing the language does not go through a tap, so the scene is loaded again to
    // build the group.
    app->Engine().LoadScene(kScreen);
    app->Frames(2);
    EXPECT_EQ(device.analytics.collection, true);
    Choose("Analytics/DataTransmissionOFF");
    EXPECT_EQ(device.analytics.collection, false);
    EXPECT_EQ(device.analytics.resets, 1);
    EXPECT_EQ(Language::FirebaseDataTransmission(), 1);
    // Each press deletes again; turning it on deletes nothing.
    Choose("Analytics/DataTransmissionOFF");
    EXPECT_EQ(device.analytics.resets, 2);
    Choose("Analytics/DataTransmissionON");
    EXPECT_EQ(device.analytics.collection, true);
    EXPECT_EQ(device.analytics.resets, 2);
    Choose("Analytics/DataTransmissionOFF");

    // Opening the screen with analytics off keeps collection off without deleting.
    End();
    // Clears the fake's record, so the false expected next must be set by opening the screen. The
    // resets stay at 3, one for each of the three presses on off so far.
    device.analytics.collection.reset();
    Start(kScreen);
    EXPECT_EQ(device.analytics.collection, false);
    EXPECT_EQ(device.analytics.resets, 3);
    app->Tap("Canvas/Groups/Analytics/AnalyticsHelp");
    app->RunFor(0.5);
    EXPECT_TRUE(Shown("Canvas/AnalyticsAndSupportHelp"));
    app->Tap("Canvas/AnalyticsAndSupportHelp/Shade");
    app->RunFor(0.5);
    EXPECT_FALSE(Shown("Canvas/AnalyticsAndSupportHelp"));
}

TEST_F(LanguageTest, BackReturnsToTheHomeScreen) {
    Start();
    // The screen is entered from the home screen through the scene stack, not started directly, so
    // that Back has a scene to return to.
    foundation::StackSceneManager::SceneChange(kScreen);
    app->RunUntilScene(kScreen);
    app->Frames(2);
    app->Tap("Canvas/Header/Back");
    EXPECT_TRUE(app->RunUntilScene("HomeScene"));
}

// Raises the change event by hand, with the language screen never opened. characterId stays c001
// throughout, so en-AU, stored as 7 for c002, can only come from the event's new character. For
// c003, with nothing stored, the recogniser must fall back to ja-JP rather than keep en-AU.
TEST_F(LanguageTest, TheRecogniserFollowsTheNewCharactersLanguage) {
    Start();
    Language::SetVoiceRecognitionLanguage("c002", 7);
    content::CharacterAsset from;
    from.characterID = "c001";
    content::CharacterAsset to;
    to.characterID = "c002";
    content::CharacterAsset::onCharacterChanged().Raise(from, to);
    EXPECT_EQ(device.recogniser.locale, "en-AU");
    to.characterID = "c003";  // nothing stored
    content::CharacterAsset::onCharacterChanged().Raise(from, to);
    EXPECT_EQ(device.recogniser.locale, "ja-JP");
}

}  // namespace
}  // namespace lark::settings::testing
