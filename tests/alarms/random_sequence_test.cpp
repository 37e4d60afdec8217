// Long seeded sequences of what users and the system do to alarms, with days passing. After each
// step the registered rings must be exactly those of a simple model that knows nothing of the code:
// per character, what each alarm is set to, and plain second arithmetic in Tokyo time.
#include <optional>
#include <random>

#include "alarm_fixture.h"
#include "alarms/scheduling/alarm_info.h"
#include "alarms/scheduling/host_to_my_alarm_manager.h"

namespace lark::alarms::testing {
namespace {

using std::chrono::seconds;

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kTokyoSeconds = 9 * 3600;
constexpr std::int64_t kNever = INT64_MAX;

struct ModelAlarm {
    int hour = 0;
    int minute = 0;
    unsigned days = 0;  // bit 0 Sunday
    int snoozeMinutes = 0;
    bool active = true;
    std::optional<std::int64_t> snoozeAt;  // unix seconds
};

using ModelCharacter = std::map<int, ModelAlarm>;

// The next ring of an alarm, in unix seconds, from `now` in unix milliseconds.
std::int64_t ModelRing(const ModelAlarm& alarm, std::int64_t nowMs) {
    const std::int64_t localMs = nowMs + kTokyoSeconds * 1000;
    const std::int64_t dayStart = (localMs / 1000 / kDay) * kDay;
    for (int ahead = 0; ahead <= 8; ++ahead) {
        const std::int64_t local = dayStart + ahead * kDay + alarm.hour * 3600 + alarm.minute * 60;
        const int weekday = static_cast<int>(((local / kDay) + 4) % 7);  // 1970-01-01 was a Thursday
        if (alarm.days != 0 && (alarm.days & (1u << weekday)) == 0) {
            continue;
        }
        const bool ahead_of_now = alarm.days != 0 ? local * 1000 >= localMs : local > (localMs / 60000) * 60;
        if (ahead_of_now) {
            return local - kTokyoSeconds;
        }
    }
    return kNever;
}

// What the scheduler should hold: alarms taken by time of day, each registered when not later than
// the soonest ring registered before it, the snooze first.
std::map<int, std::int64_t> ModelRegistered(const ModelCharacter& alarms, std::int64_t nowMs) {
    std::vector<std::pair<int, int>> order;
    for (const auto& [id, alarm] : alarms) {
        order.emplace_back(alarm.hour * 60 + alarm.minute, id);
    }
    std::ranges::sort(order);
    const std::int64_t nowSecond = nowMs / 1000;
    std::map<int, std::int64_t> registered;
    std::int64_t next = kNever;
    for (const auto& [value, id] : order) {
        const ModelAlarm& alarm = alarms.at(id);
        if (!alarm.active) {
            continue;
        }
        if (alarm.snoozeAt && *alarm.snoozeAt - nowSecond < next) {
            registered[id] = *alarm.snoozeAt;
            next = *alarm.snoozeAt - nowSecond;
        }
        const std::int64_t ring = ModelRing(alarm, nowMs);
        if (ring - nowSecond <= next) {
            registered[id] = ring;
            next = ring - nowSecond;
        }
    }
    return registered;
}

class RandomSequence : public AlarmTest, public ::testing::WithParamInterface<unsigned> {
protected:
    std::int64_t NowMs() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(device.clock.Now().time_since_epoch())
            .count();
    }
    std::map<int, std::int64_t> Registered() const {
        std::map<int, std::int64_t> rings;
        for (const auto& [id, at] : scheduler.Rings()) {
            rings.emplace(id, at.time_since_epoch().count());
        }
        return rings;
    }
    int Pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(rng); }
    bool Coin(int percent) { return Pick(100) < percent; }

    // A time of day no other alarm of the character has, as the editor demands.
    std::pair<int, int> FreeTime(int exceptId) {
        for (;;) {
            const int hour = Pick(24);
            const int minute = Pick(4) * 15 + Pick(2);
            if (!Store::CheckHourMinuteEquality(hour, minute, exceptId)) {
                return {hour, minute};
            }
        }
    }
    void ApplyTimeAndDays(AlarmInstance& alarm, ModelAlarm& model) {
        std::tie(model.hour, model.minute) = FreeTime(alarm.ID);
        model.days = Coin(50) ? 0 : static_cast<unsigned>(Pick(127) + 1);
        alarm.hour = model.hour;
        alarm.minute = model.minute;
        bool* flags[] = {&alarm.isSunday,   &alarm.isMonday, &alarm.isTuesday, &alarm.isWednesday,
                         &alarm.isThursday, &alarm.isFriday, &alarm.isSaturday};
        for (int day = 0; day < 7; ++day) {
            *flags[day] = (model.days & (1u << day)) != 0;
        }
    }
    std::optional<int> SomeAlarm() {
        const auto& alarms = Store::LoadAll();
        if (alarms.empty()) {
            return std::nullopt;
        }
        return alarms[Pick(static_cast<int>(alarms.size()))].ID;
    }
    void SaveAndSchedule(const AlarmInstance& alarm) {
        ASSERT_TRUE(Store::Save(alarm));
        Alarm_Settings::ScheduleAllAlarms();
    }
    void Restart() {
        app.reset();
        StartApp();
        app->Engine().LoadScene("HomeScene");
        ASSERT_TRUE(app->RunUntilScene("HomeScene", 5));
    }

    std::mt19937 rng{GetParam()};
    std::map<std::string, ModelCharacter> model;
};

TEST_P(RandomSequence, RegisteredRingsFollowTheModel) {
    StartApp();
    constexpr int kSteps = 300;
    for (int step = 0; step < kSteps; ++step) {
        ModelCharacter& alarms = model[characterId];
        const int action = Pick(10);
        std::string what;
        if (action == 0) {
            what = "add";
            const int id = Store::GetFreeSlotID();
            if (id < 0) {
                continue;
            }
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
                const DateTime at =
                    DateTime::FromUtcInstant(device.clock.Now() + kTokyo).AddSeconds(copy.snoozeTime * 60);
                copy.isSnoozing = true;
                copy.wasSnoozed = true;
                copy.SetSnoozeDate(at);
                entry.snoozeAt = NowMs() / 1000 + copy.snoozeTime * 60;
            } else if (action == 5 && !copy.willThisAlarmRepeat()) {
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
            Store::LoadAlarmBundleForCurrentCharacer([&] { done = true; });
            ASSERT_TRUE(app->RunUntil([&] { return done; }, 5));
        } else {
            // Time passes: minutes, hours or days, and whatever came due is delivered.
            const int minutes = Coin(50) ? Pick(120) + 1 : Pick(3 * 24 * 60) + 1;
            device.clock.Advance(seconds(minutes * 60 + Pick(60)) + std::chrono::milliseconds(Pick(1000)));
            scheduler.DeliverDue();
            app->Frames(2);
            continue;
        }
        const auto expected = ModelRegistered(model[characterId], NowMs());
        ASSERT_EQ(Registered(), expected) << "step " << step << ": " << what << " at "
                                          << LocalText(device.clock.Now()) << " for " << characterId;
        // And the rule itself: the soonest ring of all switched-on alarms is registered.
        std::int64_t soonest = kNever;
        for (const auto& [id, alarm] : model[characterId]) {
            if (alarm.active) {
                soonest = std::min({soonest, ModelRing(alarm, NowMs()), alarm.snoozeAt.value_or(kNever)});
            }
        }
        if (soonest != kNever) {
            ASSERT_TRUE(scheduler.NextRing().has_value());
            EXPECT_EQ(scheduler.NextRing()->time_since_epoch().count(), soonest);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomSequence, ::testing::Values(1u, 7u, 2027u));

}  // namespace
}  // namespace lark::alarms::testing
