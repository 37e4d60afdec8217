#include "foundation/widgets/lark_input_field.h"
#include "profile_fixture.h"

namespace lark::settings::testing {
namespace {

class LockNoticeTest : public ProfileTest {
protected:
    void TearDown() override { foundation::LarkInputField::SetKeyboardHeightSource({}); }
    bool NoticeShown() { return Shown(std::string(kPanel) + "/KeyguradMessage"); }
    // A tap on the name field; the field waits for a keyboard before it reports the tap.
    void TapField() {
        app->Tap(std::string(kPanel) + "/Name");
        app->RunFor(2);
    }
    int keyboard = 0;
};

TEST_F(LockNoticeTest, OnALockedDeviceTheNoticeOpensUntilAKeyboardShows) {
    foundation::LarkInputField::SetKeyboardHeightSource([this] { return keyboard; });
    Start();
    OpenPanel();
    TapField();
    EXPECT_FALSE(NoticeShown());  // unlocked

    keyguard.locked = true;
    Panel().changeUserName->DeactivateInputField();
    TapField();
    EXPECT_TRUE(NoticeShown());
    keyboard = 300;  // more than a tenth of the panel's 1920
    app->RunFor(0.5);
    EXPECT_FALSE(NoticeShown());
}

TEST_F(LockNoticeTest, ATappedNoticeStaysClosedAndUnlockingLeavesItOpen) {
    keyguard.locked = true;
    Start();
    OpenPanel();
    TapField();
    ASSERT_TRUE(NoticeShown());
    keyguard.locked = false;
    app->RunFor(1);
    EXPECT_TRUE(NoticeShown());
    app->Tap(std::string(kPanel) + "/KeyguradMessage/Shade");
    app->RunFor(1);
    EXPECT_FALSE(NoticeShown());
    keyguard.locked = true;
    app->RunFor(1);
    EXPECT_FALSE(NoticeShown());

    // A lock state that cannot be asked opens nothing.
    keyguard.fail = true;
    Panel().changeUserName->DeactivateInputField();
    TapField();
    EXPECT_FALSE(NoticeShown());
}

}  // namespace
}  // namespace lark::settings::testing
