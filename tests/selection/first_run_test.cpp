// A new user's first minute: the selection in its first-run mode, the download, the introduction
// and the first home screen.
#include "closet/firstrun/introduction.h"
#include "foundation/save_data/language_setting.h"
#include "foundation/save_data/user_settings.h"
#include "selection_fixture.h"
#include "voice/speech/text_to_speech.h"

namespace lark::closet::testing {
namespace {

namespace UserSettings = foundation::SaveData::UserSettings;

TEST_F(SelectionTest, TheShippedCharacterNeedsOnlyItsSpeechDataAndLeadsToTheHomeScreen) {
    BootToSelection();
    EXPECT_EQ(Selected(), "c001");
    EXPECT_FALSE(Shown(kBack)) << "the first run has no way back";
    TapWhenShown(kDecide);
    TapWhenShown(kQuestionYes);
    ASSERT_TRUE(app->RunUntil([&] { return Shown(kSizePanel); }));
    TapWhenShown(kSizeYes);
    ASSERT_TRUE(RunUntilDone([&] { return Shown(kIntroductionPanel); }));
    EXPECT_FALSE(Screen().isActive());
    TapWhenShown(kProfileLater);
    ASSERT_TRUE(app->RunUntilScene("HomeScene"));
    EXPECT_EQ(UserSettings::UserName(), "あなた");
    EXPECT_EQ(UserSettings::LoginCount(), 1);
    EXPECT_EQ(Current(), "c001");
}

}  // namespace
}  // namespace lark::closet::testing
