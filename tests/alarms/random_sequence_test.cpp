// Long seeded sequences of what users and the system do to alarms, with days passing. After each
// step the registered rings must be exactly those of a simple model that knows nothing of the code:
// per character, what each alarm is set to, and plain second arithmetic in local time: Tokyo's, or
// New York's with its daylight-saving dates written out.
#include <optional>
#include <random>

#include "alarm_fixture.h"
#include "alarms/editor/alarm_pickers.h"
#include "alarms/list/alarm_list.h"
#include "alarms/list/alarm_screen_layout.h"
#include "alarms/scheduling/alarm_info.h"
#include "alarms/scheduling/host_to_my_alarm_manager.h"
#include "foundation/widgets/lark_button.h"
#include "foundation/widgets/number_scroller.h"

namespace lark::alarms::testing {
namespace {

using std::chrono::seconds;

// Applies seeded random actions to the app and to a small model side by side, then compares the
// rings held by the scheduler with those the model predicts. ModelZone turns instants into local
// seconds and back, ModelRing finds one alarm's next ring, and ModelRegistered picks the rings
// that should be registered. The first test calls the store and the scheduling code directly, the
// second works the widgets of the alarm screen. Random choices come from one generator per test,
// so adding, removing or reordering a draw changes the rest of that seed's sequence.
constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kHour = 3600;
// Stands for "no ring yet" in minimum searches. Being the largest value, it lets the first
// candidate win, and subtracting the present time from it cannot overflow.
constexpr std::int64_t kNever = INT64_MAX;

// Local time as seconds counted like unix time, and back.
class ModelZone {
public:
    explicit ModelZone(bool newYork) : newYork_(newYork) {}

    std::int64_t ToLocal(std::int64_t utc) const {
        if (!newYork_) {
            return utc + 9 * kHour;
        }
        for (const auto& [start, end] : Summers()) {
            // The bounds are the UTC moments of the changes: 02:00 standard time is 07:00 UTC,
            // 02:00 summer time is 06:00 UTC. On 2027-03-14, 06:59:59 UTC gives 01:59:59 local and
            // one second later gives 03:00:00.
            if (utc >= start + 7 * kHour && utc < end + 6 * kHour) {
                return utc - 4 * kHour;
            }
        }
        return utc - 5 * kHour;
    }
    // A skipped local time is the end of the gap; a doubled one its first instant.
    std::int64_t FromLocal(std::int64_t local) const {
        if (!newYork_) {
            return local - 9 * kHour;
        }
        for (const auto& [start, end] : Summers()) {
            const std::int64_t gap = start + 2 * kHour;
            const std::int64_t doubled = end + kHour;
            // 02:30 on 2027-03-14 does not exist and becomes 07:00 UTC, which the clock shows as
            // 03:00.
            if (local >= gap && local < gap + kHour) {
                return start + 7 * kHour;
            }
            // Summer time runs here up to 02:00 on the autumn day, so the doubled hour takes the
            // summer offset: 01:30 on 2027-11-07 gives 05:30 UTC, the first pass. For the second
            // pass this is therefore not the inverse of ToLocal.
            if (local >= gap + kHour && local < doubled + kHour) {
                return local + 4 * kHour;
            }
        }
        return local + 5 * kHour;
    }

private:
    // Midnight (as local seconds) of the days the clocks change: second Sunday of March, first of November.
    static std::vector<std::pair<std::int64_t, std::int64_t>> Summers() {
        // Reading the local date as if it were UTC gives midnight in the same local seconds that
        // ToLocal returns.
        const auto day = [](int y, int m, int d) {
            return DateTime{y, m, d}.AsUtcInstant().time_since_epoch() / std::chrono::seconds(1);
        };
        // Dates outside these four years get standard time all year, so a New York scenario that
        // runs past 2029 needs another row.
        return {{day(2026, 3, 8), day(2026, 11, 1)},
                {day(2027, 3, 14), day(2027, 11, 7)},
                {day(2028, 3, 12), day(2028, 11, 5)},
                {day(2029, 3, 11), day(2029, 11, 4)}};
    }
    bool newYork_;
};

struct ModelAlarm {
    int hour = 0;
    int minute = 0;
    // Zero means a one-shot alarm; Monday with Tuesday is binary 110, that is 6.
    unsigned days = 0;  // bit 0 Sunday
    int snoozeMinutes = 0;
    bool active = true;
    // Passing time does not clear this. An overdue snooze gives a negative wait in
    // ModelRegistered, which keeps out the alarms that come after it in time-of-day order until
    // this one is changed, woken or deleted.
    std::optional<std::int64_t> snoozeAt;  // unix seconds
};

using ModelCharacter = std::map<int, ModelAlarm>;

// The next ring of an alarm, in unix seconds, from `now` in unix milliseconds.
std::int64_t ModelRing(const ModelZone& zone, const ModelAlarm& alarm, std::int64_t nowMs) {
    const std::int64_t dayStart = (zone.ToLocal(nowMs / 1000) / kDay) * kDay;
    // Day 7 is needed for a weekly alarm whose one weekday is today and whose time has already
    // passed.
    for (int ahead = 0; ahead <= 8; ++ahead) {
        // Whole days are added in local seconds and the zone is applied afterwards, so the alarm
        // keeps its time on the clock face across a daylight-saving change.
        const std::int64_t local = dayStart + ahead * kDay + alarm.hour * kHour + alarm.minute * 60;
        // Sunday is 0, matching the bits of days. 2026-12-28 is day 20815; 20819 modulo 7 is 1, a
        // Monday.
        const int weekday = static_cast<int>(((local / kDay) + 4) % 7);  // 1970-01-01 was a Thursday
        if (alarm.days != 0 && (alarm.days & (1u << weekday)) == 0) {
            continue;
        }
        const std::int64_t ring = zone.FromLocal(local);
        // Repeating alarms compare to the millisecond, one-shots to the start of the current
        // minute. At exactly 08:30:00.000 a repeating 08:30 alarm still rings today while a
        // one-shot goes to tomorrow; one millisecond later both have missed today.
        const bool ahead_of_now = alarm.days != 0 ? ring * 1000 >= nowMs : ring > (nowMs / 60000) * 60;
        if (ahead_of_now) {
            return ring;
        }
    }
    return kNever;
}

// What the scheduler should hold: alarms taken by time of day, each registered when not later than
// the soonest ring registered before it, the snooze first.
std::map<int, std::int64_t> ModelRegistered(const ModelZone& zone, const ModelCharacter& alarms,
                                            std::int64_t nowMs) {
    std::vector<std::pair<int, int>> order;
    for (const auto& [id, alarm] : alarms) {
        order.emplace_back(alarm.hour * 60 + alarm.minute, id);
    }
    std::ranges::sort(order);
    const std::int64_t nowSecond = nowMs / 1000;
    std::map<int, std::int64_t> registered;
    std::int64_t next = kNever;
    // The result can hold more than the soonest ring. At 06:00 with one-shots at 05:00, 07:00 and
    // 08:00, the first waits 82800 seconds and is registered, the second waits 3600 and is
    // registered too, and the third waits 7200 and is left out.
    for (const auto& [value, id] : order) {
        const ModelAlarm& alarm = alarms.at(id);
        if (!alarm.active) {
            continue;
        }
        // A snooze must be strictly sooner than the best wait so far, whereas a regular ring may
        // equal it. The map holds one ring per id, so a regular ring that is not later than the
        // alarm's own snooze replaces it.
        if (alarm.snoozeAt && *alarm.snoozeAt - nowSecond < next) {
            registered[id] = *alarm.snoozeAt;
            next = *alarm.snoozeAt - nowSecond;
        }
        const std::int64_t ring = ModelRing(zone, alarm, nowMs);
        if (ring - nowSecond <= next) {
            registered[id] = ring;
            next = ring - nowSecond;
        }
    }
    return registered;
}

struct Scenario {
    // Seeds the generator and, joined to the zone, forms the test's name.
    unsigned seed;
    const char* zone;
    const char* startUtc;
};

class RandomSequence : public AlarmTest, public ::testing::WithParamInterface<Scenario> {
protected:
    void SetUp() override {
        AlarmTest::SetUp();
        if (std::string(GetParam().zone) == "NewYork") {
            device.timeZoneOverride = &newYork;
        }
        device.clock.SetNow(ParseDateTime(GetParam().startUtc).AsUtcInstant());
    }
    // The override is set just for New York; without it the local time is worked out with the
    // fixed Tokyo offset.
    bool InNewYork() const { return device.timeZoneOverride != nullptr; }
    DateTime LocalNow() const {
        return InNewYork() ? newYork.ToLocal(device.clock.Now())
                           : DateTime::FromUtcInstant(device.clock.Now() + kTokyo);
    }

    std::int64_t NowMs() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(device.clock.Now().time_since_epoch())
            .count();
    }
    // The raw tick counts are compared with the model's unix seconds, so the scheduler's ring
    // times have to tick in whole seconds.
    std::map<int, std::int64_t> Registered() const {
        std::map<int, std::int64_t> rings;
        for (const auto& [id, at] : scheduler.Rings()) {
            rings.emplace(id, at.time_since_epoch().count());
        }
        return rings;
    }
    // Gives 0 to below - 1, so below must be at least 1. The standard leaves the distribution's
    // algorithm open: the same seed may give another sequence with another standard library.
    int Pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(rng); }
    bool Coin(int percent) { return Pick(100) < percent; }

    // A time of day no other alarm of the character has, as the editor demands.
    std::pair<int, int> FreeTime(int exceptId) {
        // Ends only if one of the 192 possible times, 24 hours by 8 minutes, is still unused.
        for (;;) {
            // Half the alarms in the small hours, where the clocks change.
            const int hour = Coin(50) ? Pick(4) : Pick(24);
            // Yields 0, 1, 15, 16, 30, 31, 45 or 46, so alarms often lie just one minute apart.
            const int minute = Pick(4) * 15 + Pick(2);
            if (!Store::CheckHourMinuteEquality(hour, minute, exceptId)) {
                return {hour, minute};
            }
        }
    }
    void ApplyTimeAndDays(AlarmInstance& alarm, ModelAlarm& model) {
        std::tie(model.hour, model.minute) = FreeTime(alarm.ID);
        // Half the alarms are one-shots; the others get a mask from 1 to 127, which has at least
        // one day in it.
        model.days = Coin(50) ? 0 : static_cast<unsigned>(Pick(127) + 1);
        alarm.hour = model.hour;
        alarm.minute = model.minute;
        // The order must follow the bit numbers of days, Sunday first.
        bool* flags[] = {&alarm.isSunday,   &alarm.isMonday, &alarm.isTuesday, &alarm.isWednesday,
                         &alarm.isThursday, &alarm.isFriday, &alarm.isSaturday};
        for (int day = 0; day < 7; ++day) {
            *flags[day] = (model.days & (1u << day)) != 0;
        }
    }
    std::optional<int> SomeAlarm() {
        const auto& alarms = Store::LoadAll();
        // An empty store has to be caught here, because Pick(0) would ask for an invalid range.
        if (alarms.empty()) {
            return std::nullopt;
        }
        return alarms[Pick(static_cast<int>(alarms.size()))].ID;
    }
    // Scheduling is given no alarm, so the change must be in the store before it is called.
    void SaveAndSchedule(const AlarmInstance& alarm) {
        ASSERT_TRUE(Store::Save(alarm));
        Alarm_Settings::ScheduleAllAlarms();
    }
    // The old app is gone before the new one starts. The model is left as it was, so alarms and
    // rings have to survive the restart.
    void Restart() {
        app.reset();
        StartApp(screens);
        app->Engine().LoadScene("HomeScene");
        ASSERT_TRUE(app->RunUntilScene("HomeScene", 5));
    }

    // Scenes beyond the stand-ins, kept across restarts.
    std::map<std::string, SceneBuilder> screens;
    RuleTimeZone newYork = RuleTimeZone::Named("NewYork");
    std::mt19937 rng{GetParam().seed};
    std::map<std::string, ModelCharacter> model;
};

TEST_P(RandomSequence, RegisteredRingsFollowTheModel) {
    StartApp();
    constexpr int kSteps = 300;
    for (int step = 0; step < kSteps; ++step) {
        // This reference stays with the character that was current when the step began; the check
        // below looks the model up again because a switch may have happened in between.
        ModelCharacter& alarms = model[characterId];
        const int action = Pick(10);
        std::string what;
        if (action == 0) {
            what = "add";
            const int id = Store::GetFreeSlotID();
            if (id < 0) {
                continue;
            }
            // Snooze lengths are 0, 5 or 10 minutes, and 0 means that the alarm cannot be snoozed.
            AlarmInstance alarm(0, 0, Pick(3) * 5, true);
            alarm.ID = id;
            ModelAlarm entry;
            entry.snoozeMinutes = alarm.snoozeTime;
            ApplyTimeAndDays(alarm, entry);
            alarms[id] = entry;
            SaveAndSchedule(alarm);
        } else if (action == 1 || action == 2) {
            what = action == 1 ? "edit" : "toggle";
            const auto id = SomeAlarm();
            if (!id) {
                continue;
            }
            AlarmInstance copy = AlarmInstance::CopyOf(*Store::Load(*id));
            ModelAlarm& entry = alarms[*id];
            // Editing and toggling both end a snooze in the model, so the saved alarm must have
            // lost it as well.
            entry.snoozeAt.reset();
            if (action == 1) {
                ApplyTimeAndDays(copy, entry);
            } else {
                copy.isActive = entry.active = !entry.active;
            }
            SaveAndSchedule(copy);
        } else if (action == 3) {
            what = "delete";
            const auto id = SomeAlarm();
            if (!id) {
                continue;
            }
            Alarm_Info::Delete(*id);
            ASSERT_TRUE(Store::Delete(*Store::Load(*id)));
            HostToMyAlarmManager::CancelAlarm(*id);
            // Removing one ring can let another in: with alarms at 07:00 and 08:00 seen from
            // 06:00, the later one is registered only once the earlier is deleted.
            Alarm_Settings::ScheduleAllAlarms();
            alarms.erase(*id);
        } else if (action == 4 || action == 5) {
            // The ringing screen works on a copy handed over at the ring.
            what = action == 4 ? "snooze" : "wake";
            const auto id = SomeAlarm();
            if (!id) {
                continue;
            }
            AlarmInstance copy = AlarmInstance::CopyOf(*Store::Load(*id));
            ModelAlarm& entry = alarms[*id];
            entry.snoozeAt.reset();
            if (action == 4 && copy.snoozeTime != 0) {
                // The minutes are added to the instant and the sum is then converted, so a snooze
                // across a clock change still lasts its real length.
                const Instant moment = device.clock.Now() + std::chrono::minutes(copy.snoozeTime);
                const DateTime at =
                    InNewYork() ? newYork.ToLocal(moment) : DateTime::FromUtcInstant(moment + kTokyo);
                copy.isSnoozing = true;
                copy.wasSnoozed = true;
                copy.SetSnoozeDate(at);
                entry.snoozeAt = NowMs() / 1000 + copy.snoozeTime * 60;
            } else if (action == 5 && !copy.willThisAlarmRepeat()) {
                // Waking switches off a one-shot; a repeating alarm stays on and loses just its
                // snooze.
                copy.isActive = entry.active = false;
            }
            HostToMyAlarmManager::CancelAlarm(*id);
            SaveAndSchedule(copy);
        } else if (action == 6) {
            what = "restart";
            Restart();
        } else if (action == 7) {
            what = "character switch";
            characterId = characterId == "c001" ? "c002" : "c001";
            bool done = false;
            // Loading reports back through the callback, so frames must run until it arrives. This
            // branch makes no scheduling call, yet the check expects the new character's rings.
            Store::LoadAlarmBundleForCurrentCharacer([&] { done = true; });
            ASSERT_TRUE(app->RunUntil([&] { return done; }, 5));
        } else {
            // Time passes: minutes, hours or days, and whatever came due is delivered.
            const int minutes = Coin(60) ? Pick(120) + 1 : Pick(Coin(50) ? 12 * 60 : 3 * 24 * 60) + 1;
            // The odd seconds and milliseconds move the clock off whole minutes, where the rules
            // for one-shots and repeating alarms differ.
            device.clock.Advance(seconds(minutes * 60 + Pick(60)) + std::chrono::milliseconds(Pick(1000)));
            // A delivered ring leaves the model unchanged: a one-shot stays switched on until a
            // wake step. The comparison waits for a later action, since ModelRegistered describes
            // a schedule made at the present moment and this step requests none.
            scheduler.DeliverDue();
            app->Frames(2);
            continue;
        }
        const ModelZone zone(InNewYork());
        const auto expected = ModelRegistered(zone, model[characterId], NowMs());
        ASSERT_EQ(Registered(), expected)
            << "step " << step << ": " << what << " at " << LocalNow().ToString() << " for " << characterId;
        // And the rule itself: the soonest ring of all switched-on alarms is registered.
        std::int64_t soonest = kNever;
        for (const auto& [id, alarm] : model[characterId]) {
            if (alarm.active) {
                // Takes the minimum without the ordering rule of ModelRegistered, so a mistake in
                // that loop cannot hide a missed soonest ring.
                soonest =
                    std::min({soonest, ModelRing(zone, alarm, NowMs()), alarm.snoozeAt.value_or(kNever)});
            }
        }
        if (soonest != kNever) {
            ASSERT_TRUE(scheduler.NextRing().has_value());
            EXPECT_EQ(scheduler.NextRing()->time_since_epoch().count(), soonest);
        }
    }
}

// The same, with every change made through the alarm screen: the add button and the editor, a row
// opened and saved, opened and cancelled, opened and deleted, and the row's lever.
TEST_P(RandomSequence, ScreenOperationsFollowTheModel) {
    // Kept in the fixture's member so that Restart can build the alarm screen again.
    screens = {{"Alarm", BuildAlarmScene}};
    StartApp(screens);
    const auto openScreen = [&] {
        if (app->Engine().ActiveScene().Name() != "Alarm") {
            app->Engine().LoadScene("Alarm");
            app->Frames(2);
        }
        ASSERT_NE(Alarm_List::Singleton(), nullptr);
    };
    // Skips empty handles and gives null when no row has the id. The callers use the result at
    // once, so each stored alarm needs its row.
    const auto rowOf = [](int id) -> Alarm_Instance* {
        for (const auto& row : Alarm_List::Singleton()->alarm_Instances) {
            if (row && row->alarmInstance.ID == id) {
                return row.Get();
            }
        }
        return nullptr;
    };
    // The editor's time, days and snooze for a model entry.
    const auto fill = [&](Alarm_Settings& editor, ModelAlarm& entry, int exceptId) {
        std::tie(entry.hour, entry.minute) = FreeTime(exceptId);
        entry.days = Coin(50) ? 0 : static_cast<unsigned>(Pick(127) + 1);
        entry.snoozeMinutes = Pick(3) * 5;
        editor.scrollerHours->SetValue(entry.hour);
        editor.scrollerMinutes->SetValue(entry.minute);
        for (int day = 0; day < 7; ++day) {
            editor.AlarmRepeater()->SetDay(day, (entry.days & (1u << day)) != 0);
        }
        editor.SnoozeInput()->SetValue(entry.snoozeMinutes);
        entry.snoozeAt.reset();
    };
    constexpr int kSteps = 200;
    for (int step = 0; step < kSteps; ++step) {
        ModelCharacter& alarms = model[characterId];
        const int action = Pick(10);
        std::string what;
        if (action <= 1) {
            what = "add";
            openScreen();
            if (Store::GetFreeSlotID() < 0) {
                continue;
            }
            Alarm_List::Singleton()->OnClick_AddNewAlarm();
            Alarm_Settings& editor = *Alarm_Settings::Singleton();
            // Read before saving, while the slot is still free; the new alarm is expected under
            // this id.
            const int id = Store::GetFreeSlotID();
            ModelAlarm entry;
            fill(editor, entry, -1);
            editor.OnClick_Save();
            alarms[id] = entry;
        } else if (action == 2 || action == 3 || action == 4) {
            what = action == 2 ? "edit" : action == 3 ? "cancel" : "delete";
            openScreen();
            const auto id = SomeAlarm();
            if (!id) {
                continue;
            }
            rowOf(*id)->OnClick();
            Alarm_Settings& editor = *Alarm_Settings::Singleton();
            if (action == 2) {
                ModelAlarm entry = alarms[*id];
                const std::pair<int, int> before{entry.hour, entry.minute};
                const bool keepTime = Coin(30);
                if (keepTime) {
                    const int hour = entry.hour;
                    const int minute = entry.minute;
                    // Still draws a new time, which is then put back in both the model and the
                    // editor, to cover an edit that changes the days and snooze alone.
                    fill(editor, entry, *id);
                    std::tie(entry.hour, entry.minute) = std::pair{hour, minute};
                    editor.scrollerHours->SetValue(hour);
                    editor.scrollerMinutes->SetValue(minute);
                } else {
                    fill(editor, entry, *id);
                }
                // Erased before the search, so its own id counts as free. With ids 0, 1 and 2,
                // moving 1 keeps 1; with ids 0 and 2, moving 2 gives 1.
                alarms.erase(*id);
                // Compares the times instead of asking keepTime, because the random time can
                // happen to equal the old one.
                const bool moved = std::pair{entry.hour, entry.minute} != before;
                editor.OnClick_Save();
                int newId = *id;
                if (moved) {
                    // A changed time takes the lowest free id.
                    for (newId = 0; alarms.contains(newId); ++newId) {
                    }
                }
                alarms[newId] = entry;
            } else if (action == 3) {
                editor.OnClick_Cancel();
            } else {
                editor.OnClick_DeleteSelectedAlarmInstance();
                alarms.erase(*id);
            }
            app->Frames(1);
        } else if (action == 5) {
            what = "toggle";
            openScreen();
            const auto id = SomeAlarm();
            if (!id) {
                continue;
            }
            Alarm_Instance* row = rowOf(*id);
            row->Switch->OnClick();
            // The lever may need several frames, and the model is compared after it has come to
            // rest.
            ASSERT_TRUE(app->RunUntil([&] { return !row->Switch->isChangingValue; }, 2));
            ModelAlarm& entry = alarms[*id];
            entry.active = !entry.active;
            entry.snoozeAt.reset();
        } else if (action == 6) {
            what = "restart";
            Restart();
        } else {
            // Time passes and whatever came due is delivered.
            const int minutes = Coin(60) ? Pick(120) + 1 : Pick(Coin(50) ? 12 * 60 : 3 * 24 * 60) + 1;
            device.clock.Advance(seconds(minutes * 60 + Pick(60)) + std::chrono::milliseconds(Pick(1000)));
            scheduler.DeliverDue();
            app->Frames(2);
            continue;
        }
        const ModelZone zone(InNewYork());
        ASSERT_EQ(Registered(), ModelRegistered(zone, model[characterId], NowMs()))
            << "step " << step << ": " << what << " at " << LocalNow().ToString();
        for (const auto& [id, entry] : model[characterId]) {
            const auto stored = Store::Load(id);
            ASSERT_TRUE(stored) << "step " << step << ": " << what << ", id " << id;
            ASSERT_EQ(stored->hour * 60 + stored->minute, entry.hour * 60 + entry.minute) << "step " << step;
            ASSERT_EQ(stored->isActive, entry.active) << "step " << step;
        }
        // Equal counts, together with the lookups above, show that the store holds no alarm
        // unknown to the model.
        ASSERT_EQ(Store::LoadAll().size(), model[characterId].size()) << "step " << step << ": " << what;
    }
}

// The starts lie shortly before the awkward dates: year end, 29 February, and clock changes about
// two days ahead. 2028-02-27 15:00 UTC is midnight at the start of 28 February in Tokyo.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomSequence,
                         ::testing::Values(Scenario{1, "Tokyo", "2026-12-28 03:00:00"},
                                           Scenario{7, "Tokyo", "2028-02-27 15:00:00"},
                                           Scenario{2027, "NewYork", "2027-03-12 12:00:00"},
                                           Scenario{31, "NewYork", "2027-11-05 12:00:00"},
                                           Scenario{5, "NewYork", "2028-03-10 12:00:00"}),
                         [](const auto& info) {
                             // Names such as Tokyo1 and NewYork2027 must be unique, so a zone
                             // cannot use the same seed twice.
                             return std::string(info.param.zone) + std::to_string(info.param.seed);
                         });

}  // namespace
}  // namespace lark::alarms::testing
