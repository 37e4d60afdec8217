/*
 * Drives the profile panel by taps and typed text, then checks the three places its choices can
 * land: the stored Profile, the speech dictionary and the stack of back handlers. Stored values
 * are seeded before the panel opens, because opening copies them into its widgets. The accent and
 * honorific pickers write to the dictionary as soon as their Decide is tapped, while Profile waits
 * for the panel's own OK. Leaving by Back therefore keeps the seeded values.
 */
#include "foundation/navigation/stack_scene_manager.h"
#include "profile_fixture.h"
#include "settings/profile/name_reading.h"
#include "stage/serifu/home_serifu_box.h"

namespace lark::settings::testing {
namespace {

// Pass the rest without a leading slash, since one is added here: P("OK") is kPanel followed by
// "/OK".
std::string P(const std::string& rest) {
    return std::string(kPanel) + "/" + rest;
}

struct ConfirmCase {
    const char* name;
    const char* dialog;  // nullptr: the profile is stored
};

TEST_F(ProfileTest, ConfirmingShowsOneDialogPerInvalidNameAndStoresNothing) {
    Start();
    Profile::SetUserName("もと");
    OpenPanel();
    // Digits have a dialog of their own, and the full-width １ counts as a digit just like the
    // ASCII 1. The emoji case fails although its first two characters are good kana, so one bad
    // character is enough.
    const ConfirmCase cases[] = {
        {"abc1", "ErrorNumberIsNotAllowed"},   {"abc!", "ErrorHiraganaKatakana"},
        {"ゆう１", "ErrorNumberIsNotAllowed"}, {"   ", "ErrorNameIsEmpty"},
        {"おおばか", "ErrorNGWord"},           {"はる😀", "ErrorHiraganaKatakana"},
    };
    for (const ConfirmCase& c : cases) {
        // The field is set directly because EnterName raises ErrorNameIsEmpty by itself for a
        // blank name. This way the dialog that is compared comes from the OK tap.
        Panel().changeUserName->SetValue(c.name);
        Tap(P("OK"));
        EXPECT_EQ(OpenDialogs(), std::vector<std::string>{c.dialog}) << c.name;
        EXPECT_TRUE(Shown(kPanel)) << c.name;
        // The complete list of dialogs is compared, so one left open here would fail the next
        // case. Back takes away the dialog while the panel stays, and the 0.7 seconds give it time
        // to close.
        app->Back();
        app->RunFor(0.7);
        EXPECT_TRUE(OpenDialogs().empty()) << c.name;
    }
    EXPECT_EQ(Profile::UserName(), "もと");
}

TEST_F(ProfileTest, ConfirmingAHiraganaNameStoresItsAccentAndTeachesTheSpeechEngine) {
    Start();
    Profile::SetUserName("もと");
    Profile::SetSuffixKey("Kun");
    Profile::SetLoginCount(1);
    OpenPanel();
    EnterName("はるか");
    Tap(P("Accent"));
    ASSERT_TRUE(Shown(P("AccentMenu/Panel")));
    // Tiles count from zero and the mark follows the chosen kana: index 1 is る, which gives はる＾か,
    // while index 0 would give は＾るか.
    Tap(P("AccentMenu/Panel/Panel/Row1/Tile1"));
    Tap(P("AccentMenu/Panel/Panel/Decide"));
    EXPECT_FALSE(Shown(P("AccentMenu/Panel")));
    // The picker registers the name with the honorific shown.
    EXPECT_EQ(dictionary.stored.at("はるかくん"), "はる＾かくん");
    Tap(P("OK"));

    EXPECT_FALSE(Shown(kPanel));
    EXPECT_EQ(Profile::UserName(), "はるか");
    EXPECT_EQ(Profile::AccentIndex(), 1);  // written after the name, which resets it
    EXPECT_EQ(Profile::AccentedUserName(), "はる＾か");
    EXPECT_EQ(dictionary.stored.at("はるか"), "はる＾か");
    // Confirming also registers entries that do not depend on the typed name. A katakana word gets
    // its reading in hiragana, so クロガネ is stored as く＾ろがね.
    EXPECT_EQ(dictionary.stored.at("ひのこ"), "ひ＾のこ");
    EXPECT_EQ(dictionary.stored.at("クロガネ"), "く＾ろがね");
    // Confirming takes its back handler off the stack.
    EXPECT_EQ(foundation::BackButton::Instance().Count(), 0u);
}

TEST_F(ProfileTest, AKanjiNameIsStoredButTakesNoAccentAndNoDictionaryEntry) {
    Start();
    OpenPanel();
    EnterName("山田");
    // The accent button is stricter than OK: it refuses kanji with a dialog, while the OK tap
    // below stores the same name without one.
    Tap(P("Accent"));
    EXPECT_EQ(OpenDialogs(), std::vector<std::string>{"ErrorHiraganaKatakana"});
    EXPECT_FALSE(Shown(P("AccentMenu/Panel")));
    Tap(P("ErrorHiraganaKatakana/Shade"));
    Tap(P("OK"));
    EXPECT_EQ(Profile::UserName(), "山田");
    EXPECT_FALSE(dictionary.stored.contains("山田"));
    EXPECT_TRUE(dictionary.stored.contains("ひのこ"));
}

TEST_F(ProfileTest, BackStoresNothingAndForgetsTheHonorificBeingEdited) {
    Start();
    Profile::SetUserName("もと");
    Profile::SetSuffixKey("San");
    OpenPanel();
    EnterName("ゆう");
    Tap(P("Yobikata"));
    Tap(P("YobikataMenu/Panel/Panel/Kun"));
    Tap(P("YobikataMenu/Panel/Panel/Decide"));
    // Decide changes the label at once, before anything is stored. SuffixKey still reads San after
    // Back, so the label tells nothing about the stored profile.
    EXPECT_EQ(Panel().yobikata_txt->text, "くん");
    Tap(P("Header/Back"));
    EXPECT_FALSE(Shown(kPanel));
    EXPECT_EQ(Profile::UserName(), "もと");
    EXPECT_EQ(Profile::SuffixKey(), "San");
    EXPECT_EQ(Panel().changeYobikata->suffix, "");
    EXPECT_EQ(foundation::BackButton::Instance().Count(), 0u);
}

TEST_F(ProfileTest, TheHonorificIsRegisteredWithTheNameAndStoredOnConfirm) {
    Start();
    OpenPanel();
    EnterName("ゆう");
    Tap(P("Yobikata"));
    // An empty stored key opens on "none".
    EXPECT_TRUE(Panel().changeYobikata->Nashi()->isActive);
    Tap(P("YobikataMenu/Panel/Panel/Kun"));
    Tap(P("YobikataMenu/Panel/Panel/Decide"));
    // No accent was picked for this name, so its reading is the plain text without a ＾ mark.
    EXPECT_EQ(dictionary.stored.at("ゆうくん"), "ゆうくん");
    Tap(P("OK"));
    EXPECT_EQ(Profile::SuffixKey(), "Kun");

    // Choosing "none" writes the entry without a suffix.
    dictionary.stored.clear();
    OpenPanel();
    Tap(P("Yobikata"));
    EXPECT_TRUE(Panel().changeYobikata->Kun()->isActive);
    Tap(P("YobikataMenu/Panel/Panel/Nashi"));
    Tap(P("YobikataMenu/Panel/Panel/Decide"));
    // OK registers the bare name as well, so without the clear above this entry could be left over
    // from the first confirmation.
    EXPECT_EQ(dictionary.stored.at("ゆう"), "ゆう");
    EXPECT_EQ(Panel().yobikata_txt->text, "なし");
}

TEST_F(ProfileTest, TheTestPlaybackReadsTheNameWithTheChosenAccentAndHonorific) {
    Start();
    Profile::SetUserName("はるか");
    Profile::SetSuffixKey("Chan");
    // The index has to be set after the name, because storing a name resets the accent.
    Profile::SetAccentIndex(0);
    OpenPanel();
    // The stored accent is heard before the picker has opened, and a choice cancelled is not.
    Tap(P("Test"));
    EXPECT_EQ(dictionary.stored.at("はるかちゃん"), "は＾るかちゃん");
    Tap(P("Accent"));
    Tap(P("AccentMenu/Panel/Panel/Row1/Tile2"));
    Tap(P("AccentMenu/Panel/Panel/Cancel"));
    // With the dictionary emptied, at() throws if the next playback writes nothing, instead of
    // finding the entry of the first playback.
    dictionary.stored.clear();
    Tap(P("Test"));
    EXPECT_EQ(dictionary.stored.at("はるかちゃん"), "は＾るかちゃん");
    // Editing the field and leaving it with the same name keeps the accent chosen for it.
    EnterName("はるか");
    EXPECT_EQ(Panel().AccentIndex, 0);
    Tap(P("Accent"));
    EXPECT_TRUE(Panel().changeAccentMenu->userName[0]->isAccentON);
    Tap(P("AccentMenu/Panel/Panel/Row1/Tile2"));
    Tap(P("AccentMenu/Panel/Panel/Decide"));
    dictionary.stored.clear();
    Tap(P("Test"));
    // Index 2 is the last kana of the name, so the mark falls between the name and the honorific.
    EXPECT_EQ(dictionary.stored.at("はるかちゃん"), "はるか＾ちゃん");
}

TEST_F(ProfileTest, TheAccentPickerLaysOutLongNamesInTwoRowsAndASecondTapClearsTheAccent) {
    Start();
    OpenPanel();
    EnterName("あいうえおかき");
    Tap(P("Accent"));
    // One menu object serves both openings of the picker, so this reference stays good for the
    // second name further down.
    const ChangeAccentMenu& menu = *Panel().changeAccentMenu;
    // Seven kana split into five and two. Tile numbers run on across the rows, so the second row
    // holds Tile5 and Tile6.
    EXPECT_EQ(menu.accentBoxParent1->ChildCount(), 5u);
    EXPECT_EQ(menu.accentBoxParent2->ChildCount(), 2u);
    EXPECT_TRUE(menu.accentBoxParent2->ActiveSelf());
    Tap(P("AccentMenu/Panel/Panel/Row2/Tile6"));
    EXPECT_EQ(menu.AccentIndex, 6);
    Tap(P("AccentMenu/Panel/Panel/Row2/Tile6"));
    // An index of -1 means no accent, and Decide accepts it: the entry is then written without a
    // mark.
    EXPECT_EQ(menu.AccentIndex, -1);
    Tap(P("AccentMenu/Panel/Panel/Decide"));
    EXPECT_EQ(Panel().AccentIndex, -1);
    EXPECT_EQ(dictionary.stored.at("あいうえおかき"), "あいうえおかき");

    // A short name has one row; after the name changed no tile is accented.
    EnterName("ゆう");
    Tap(P("Accent"));
    app->Frames(1);
    EXPECT_FALSE(menu.accentBoxParent2->ActiveSelf());
    EXPECT_EQ(menu.AccentIndex, -1);
}

TEST_F(ProfileTest, TypingLimitsCutTheNameAndSpacesOnlyComeBackWithANotice) {
    Start();
    OpenPanel();
    Panel().changeUserName->SetValue("");
    Tap(P("Name"));
    app->Type("あいうえおかきくけこさしすせ");
    // Of the 14 kana typed, 13 are kept while the field is being edited. Leaving the field cuts
    // them to 10, and that cut raises no dialog.
    EXPECT_EQ(Panel().FieldText(), "あいうえおかきくけこさしす");
    Panel().changeUserName->DeactivateInputField();
    app->Frames(1);
    EXPECT_EQ(Panel().FieldText(), "あいうえおかきくけこ");
    EXPECT_TRUE(OpenDialogs().empty());

    // An ideographic space between two ASCII ones is still a blank name. The spaces stay in the
    // field and the dialog tells the user why the name is refused.
    EnterName(" \u3000 ");
    EXPECT_EQ(Panel().FieldText(), " \u3000 ");
    EXPECT_EQ(OpenDialogs(), std::vector<std::string>{"ErrorNameIsEmpty"});
    Tap(P("ErrorNameIsEmpty/Shade"));

    EnterName("");
    EXPECT_EQ(OpenDialogs(), std::vector<std::string>{"ErrorNameIsEmpty"});
}

TEST_F(ProfileTest, DecliningAtFirstRunStoresADefaultProfileInTheMenuLanguage) {
    Start();
    struct Case {
        foundation::MenuHyouji menu;
        const char* name;
        int accent;
    };
    for (const Case& c : {Case{foundation::MenuHyouji::Eigo, "you", -1},
                          Case{foundation::MenuHyouji::Nihongo, "あなた", 1}}) {
        Language::SetMenuHyouji(static_cast<int>(c.menu));
        UserSetting::SetValueToDefault();
        EXPECT_EQ(Profile::UserName(), c.name);
        EXPECT_EQ(Profile::AccentIndex(), c.accent);
        EXPECT_EQ(Profile::Birthday_Year(), 2026);
        EXPECT_EQ(Profile::Birthday_Month(), 12);
        EXPECT_EQ(Profile::Birthday_Day(), 28);
        EXPECT_FALSE(Profile::isTodayUserBirthday()) << "no birthday was given, none is greeted";
    }
    // The loop ends on the Japanese default, so this reads あなた with index 1, which puts the mark
    // after な.
    EXPECT_EQ(Profile::AccentedUserName(), "あな＾た");

    // Confirmed on the profile screen, today's date is the user's own.
    Panel().Open();
    app->Frames(1);
    EnterName("ゆう");
    Tap(P("OK"));
    // The date is the same as the default one above. Confirming it on the panel is what makes it
    // count as a birthday.
    EXPECT_TRUE(Profile::isTodayUserBirthday());
}

TEST_F(ProfileTest, TheFirstRunPathHidesBackAndHandsTheProfileToTheIntroduction) {
    Start();
    Profile::SetUserName("もと");
    std::string heard;
    // The birthday arrives as three separate strings. Joining them with the name lets one
    // comparison cover all four values and their order.
    UserSetting::SetFirstRunConfirmed(
        [&](const std::string& name, const std::string& y, const std::string& m, const std::string& d) {
            heard = name + " " + y + "/" + m + "/" + d;
        });
    Panel().OpenFromFirstInitializationScreen();
    app->Frames(1);
    EXPECT_EQ(Panel().FieldText(), "");
    EXPECT_FALSE(Shown(P("Header/Back")));
    EnterName("ゆう");
    Tap(P("OK"));
    EXPECT_EQ(heard, "ゆう 2026/12/28");
    EXPECT_FALSE(Panel().isFirstTimeInitialization);
    // Days count from one, so the day of the first confirmation is already day 1.
    EXPECT_EQ(Profile::ElapsedDay(), 1);
}

TEST_F(ProfileTest, TheRingingScreenClosesThePanelAndEmptiesTheBackKeyStack) {
    Start();
    OpenPanel();
    Tap(P("Birthday"));
    // One handler belongs to the panel and one to the birthday picker opened over it. Neither is
    // closed by hand before the scene changes, so the load has to remove both.
    EXPECT_EQ(foundation::BackButton::Instance().Count(), 2u);
    // The pointer is taken before the load and stays valid because the panel's parent is kept
    // across it.
    UserSetting* panel = &Panel();
    // Where the panel outlives the screen (the character selection keeps its objects for the run).
    app->Engine().KeepAcrossLoads(*panel->Object().Parent());
    app->Engine().LoadScene("AlarmJikan");
    app->Frames(2);
    EXPECT_FALSE(panel->Object().ActiveSelf());
    EXPECT_EQ(foundation::BackButton::Instance().Count(), 0u);
}

}  // namespace
}  // namespace lark::settings::testing

namespace lark::settings::testing {
namespace {

TEST_F(ProfileTest, TheProfileSceneOpensThePanelAndItsBackReturnsToTheScreenBefore) {
    Start();
    Profile::SetUserName("もと");
    // No OpenPanel call follows: entering this scene opens the panel by itself, and Back both
    // hides it and leads on to HomeScene.
    foundation::StackSceneManager::SceneChange("UserConfigScene");
    app->RunUntilScene("UserConfigScene");
    app->Frames(2);
    ASSERT_TRUE(Shown(kPanel));
    EXPECT_EQ(Panel().FieldText(), "もと");
    app->RunFor(1);
    app->Back();
    app->Frames(2);
    EXPECT_FALSE(Shown(kPanel));
    EXPECT_TRUE(app->RunUntilScene("HomeScene", 5));
    EXPECT_EQ(Profile::UserName(), "もと");
}

}  // namespace
}  // namespace lark::settings::testing
