/*
 * Checks the birthday picker on the profile panel against a fixed clock, so that "today" and with
 * it the upper ends of the wheels are known. Two tests open the picker directly and read the
 * limits it offers, first for given start dates and then after each turn of a wheel. The last goes
 * through the panel's own buttons and follows a date from the picker to the panel's text and,
 * after the panel's OK, into the saved profile.
 */
#include "settings/profile/date_input.h"
#include "profile_fixture.h"

namespace lark::settings::testing {
namespace {

// The highest month and day the wheels offer; both depend on the chosen year, and the day on the
// month too.
struct Limits {
    int months;
    int days;
};

class DateInputTest : public ProfileTest {
protected:
    DateInput& Picker() { return *Panel().dateInput; }
    // Reads through picker, which stays null until Open or the test itself has set it.
    Limits Offered() const { return {picker->month->maxValue, picker->day->maxValue}; }
    void Open(int y, int m, int d) {
        picker = &Picker();
        picker->Activate(y, m, d);
        app->Frames(1);
    }
    // Turns a wheel as a finger would end on a value: the value, then its change action.
    void Turn(foundation::NumberScroller& wheel, int value) {
        wheel.SetValue(value);
        if (wheel.onValueChanged) {
            wheel.onValueChanged();
        }
    }
    DateInput* picker = nullptr;
};

TEST_F(DateInputTest, TheWheelsOfferOnlyRealDatesUpToToday) {
    Start();
    OpenPanel();
    struct Case {
        int y, m, d;
        Limits limits;
    };
    // Today is 2026-12-28.
    const Case cases[] = {
        {2026, 12, 10, {12, 28}},                          // this month: up to today
        {2026, 3, 31, {12, 31}},                           // this year, another month
        {2024, 2, 10, {12, 29}},                           // a leap February
        {2023, 2, 10, {12, 28}},  {2000, 2, 1, {12, 29}},  // divisible by 400
        {1900, 2, 1, {12, 28}},                            // by 100 only
        {-1, -1, -1, {12, 28}},                            // nothing stored yet: today's month
    };
    for (const Case& c : cases) {
        Open(c.y, c.m, c.d);
        EXPECT_EQ(Offered().months, c.limits.months) << c.y << "-" << c.m;
        EXPECT_EQ(Offered().days, c.limits.days) << c.y << "-" << c.m;
        EXPECT_EQ(picker->year->maxValue, 2026);
        // The start day must also lie on the wheel. This matters most for -1, which has to be
        // replaced by a real day between 1 and 28.
        EXPECT_GE(picker->Day(), 1);
        EXPECT_LE(picker->Day(), c.limits.days);
        picker->OnClick_Cancel();
    }
}

// Each turn must pull the other wheels back into range. With today at 15 June 2026, moving
// 2020-12-31 to 2026 cuts the months to 6 and the days to 15, and the chosen month and day drop
// with them. February 2026 then allows 28 days, February 2024 allows 29 and all twelve months
// again, and April 30.
TEST_F(DateInputTest, TurningTheWheelsNeverReachesAFutureOrImpossibleDate) {
    device.clock.SetNow(DateTime{2026, 6, 15, 3, 0, 0, 0}.AsUtcInstant());
    Start();
    OpenPanel();
    Open(2020, 12, 31);
    EXPECT_EQ(Offered().months, 12);
    Turn(*picker->year, 2026);
    EXPECT_EQ(Offered().months, 6);  // December is out of reach this year
    EXPECT_EQ(picker->Month(), 6);
    EXPECT_EQ(Offered().days, 15);
    EXPECT_EQ(picker->Day(), 15);
    Turn(*picker->month, 2);
    EXPECT_EQ(Offered().days, 28);
    Turn(*picker->year, 2024);
    EXPECT_EQ(Offered().months, 12);
    EXPECT_EQ(Offered().days, 29);
    Turn(*picker->month, 4);
    EXPECT_EQ(Offered().days, 30);
}

TEST_F(DateInputTest, OkHandsTheDateToThePanelAndCancelKeepsItsOwn) {
    Start();
    Profile::SetBirthday_Year(2001);
    Profile::SetBirthday_Month(4);
    Profile::SetBirthday_Day(8);
    OpenPanel();
    EXPECT_EQ(Panel().birthday_txt->text, "2001/04/08");
    Tap(std::string(kPanel) + "/Birthday");
    picker = &Picker();
    EXPECT_EQ(picker->Year(), 2001);
    Turn(*picker->month, 2);
    Turn(*picker->day, 3);
    Tap(std::string(kPanel) + "/DateInput/Panel/Panel/Cancel");
    EXPECT_EQ(Panel().birthday_txt->text, "2001/04/08");

    Tap(std::string(kPanel) + "/Birthday");
    // Cancel has dropped the earlier turns, so month and day are both turned again.
    Turn(*picker->month, 2);
    Turn(*picker->day, 3);
    Tap(std::string(kPanel) + "/DateInput/Panel/Panel/Decide");
    EXPECT_EQ(Panel().birthday_txt->text, "2001/02/03");
    EXPECT_EQ(Profile::Birthday_Month(), 4);  // stored only on confirm
    Panel().changeUserName->SetValue("ゆう");
    Tap(std::string(kPanel) + "/OK");
    EXPECT_EQ(Profile::Birthday_Month(), 2);
    EXPECT_EQ(Profile::Birthday_Day(), 3);
}

}  // namespace
}  // namespace lark::settings::testing
