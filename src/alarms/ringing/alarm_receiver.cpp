/*
 * Turns a wake-up message into an open ringing screen, and tidies missed alarms when the home
 * scene loads. One AlarmReceiver lives across scene loads, parses the message text and raises
 * alarmReceived. LarkAlarmReceiver, added to the same object by Ensure, hears that event, hands
 * the stored alarm to AlarmJikanManager and then loads the ringing scene. The AlarmReceiver must
 * exist first, since the listener subscribes to it when created.
 */
#include "alarms/ringing/alarm_receiver.h"

#include <fmt/format.h>

#include "alarms/editor/alarm_settings.h"
#include "alarms/ringing/alarm_jikan_manager.h"
#include "alarms/scheduling/alarm_info.h"
#include "alarms/scheduling/host_to_my_alarm_manager.h"
#include "alarms/scheduling/ring_time.h"
#include "alarms/store/alarm_store.h"
#include "content/characters/character_asset.h"
#include "foundation/debug/debug.h"
#include "foundation/navigation/scene_loader.h"
#include "platform/device/clock.h"
#include "platform/device/time_zone.h"
#include "platform/scene/runtime.h"
#include "stage/menu/menu_manager.h"
#include "voice/speech/text_to_speech.h"

namespace lark::alarms {

namespace {

using foundation::Debug;
namespace Store = foundation::SaveData::Alarm;

// Each step of the wake-up stands alone: a speech engine that fails must not keep the alarm from
// ringing.
template <class F>
void Step(const char* what, F&& step) {
    // Catches std::exception and logs it with the step's name, so AlarmReceived reaches its last
    // step, the scene load.
    try {
        step();
    } catch (const std::exception& error) {
        Debug::LogError(
            fmt::format("LarkAlarmReceiver.AlarmReceived - {} failed | reason : {}", what, error.what()));
    }
}

}  // namespace

AlarmReceiver& AlarmReceiver::Ensure() {
    // Returns the living receiver when there is one, so repeated calls do not build a second
    // object.
    if (instance->Get() != nullptr && *instance) {
        return **instance;
    }
    SceneObject& object = Runtime::Current().CreateObject(CLASS_NAME);
    Runtime::Current().KeepAcrossLoads(object);
    AlarmReceiver& receiver = object.AddComponent<AlarmReceiver>();
    // Added after AlarmReceiver because its OnCreate looks up AlarmReceiver::instance and gives up
    // when that is empty.
    object.AddComponent<LarkAlarmReceiver>();
    return receiver;
}

void AlarmReceiver::OnCreate() {
    // A second receiver destroys its own object and returns before primary_ is set. Its OnDestroy
    // then leaves the first one's registration alone.
    if (instance->Get() != nullptr && *instance && instance->Get() != this) {
        Runtime::Current().Destroy(Object());
        return;
    }
    primary_ = true;
    instance = Ref<AlarmReceiver>(this);
    Object().SetName(CLASS_NAME);
    Runtime::Current().KeepAcrossLoads(Object());
    try {
        // A failure here is logged and creation goes on, so the message handler below is still
        // registered.
        HostToMyAlarmManager::InitializeJavaClass();
    } catch (const std::exception& error) {
        Debug::LogError(std::string("AlarmReceiver - ") + error.what());
    }
    // The handler is registered under this text, so the sender must use the same name. The Ref
    // turns a message that comes after destruction into a no-op.
    ReceiveMessage("OnAlarmReceive", [self = Ref<AlarmReceiver>(this)](const std::string& message) {
        if (self) {
            self->OnAlarmReceive(message);
        }
    });
    sceneLoadedSubscription_ =
        Runtime::Current().sceneLoaded.Subscribe([self = Ref<AlarmReceiver>(this)](Scene& scene) {
            if (self) {
                self->OnSceneLoaded(scene.Name());
            }
        });
}

void AlarmReceiver::OnDestroy() {
    if (!primary_) {
        return;
    }
    Runtime::Current().sceneLoaded.Unsubscribe(sceneLoadedSubscription_);
    if (instance->Get() == this) {
        instance = Ref<AlarmReceiver>();
    }
}

void AlarmReceiver::OnAlarmReceive(const std::string& message) {
    AlarmDataJSON data;
    try {
        // Text that does not parse is logged and dropped: no event is raised, so no ringing screen
        // opens.
        data = FromJsonText<AlarmDataJSON>(message);
    } catch (const JsonError& error) {
        Debug::LogError(
            fmt::format("AlarmReceiver.OnAlarmReceive - not a wake-up | message : {} | reason : {}", message,
                        error.what()));
        return;
    }
    alarmReceived.Raise(data);
}

void AlarmReceiver::OnSceneLoaded(const std::string& sceneName) {
    if (sceneName != kHomeScene) {
        return;
    }
    try {
        // Done before scheduling, so the store already has the missed alarms switched off by then.
        // If it throws, scheduling still runs.
        SwitchOffMissedOneShotAlarms();
    } catch (const std::exception& error) {
        Debug::LogError(std::string("AlarmReceiver - the missed alarms were not checked | reason : ") +
                        error.what());
    }
    Alarm_Settings::ScheduleAllAlarms();
}

void LarkAlarmReceiver::OnCreate() {
    AlarmReceiver* receiver = AlarmReceiver::instance->Get();
    if (receiver == nullptr || !*AlarmReceiver::instance) {
        Debug::LogError("LarkAlarmReceiver - there is no AlarmReceiver to listen to");
        return;
    }
    subscription_ = receiver->alarmReceived.Subscribe([](const AlarmDataJSON& data) { AlarmReceived(data); });
}

void LarkAlarmReceiver::OnDestroy() {
    // A subscription of 0 means OnCreate found no receiver. The receiver is tested too, as it may
    // have been destroyed first.
    if (subscription_ != 0 && *AlarmReceiver::instance) {
        (*AlarmReceiver::instance)->alarmReceived.Unsubscribe(subscription_);
    }
}

void LarkAlarmReceiver::AlarmReceived(const AlarmDataJSON& data) {
    alarmReceived = true;
    stage::MenuManager::menuActive = false;
    Step("the speech engine restart", [] {
        // Without a current character there are no voice files to name, so the engine is left as
        // it is.
        if (auto character = content::CharacterAsset::CurrentCharacter()) {
            voice::TextToSpeech::Restart(character->TTSDataVoiceFileName(), character->TTSDataDicFileName());
        }
    });
    // Handed over before the load, which only takes effect at the end of the frame.
    Step("loading the alarm", [&] {
        if (auto alarm = Store::Load(data.alarmID)) {
            AlarmJikanManager::SetAlarmInstance(AlarmInstance::CopyOf(*alarm));
        } else {
            Debug::LogWarning(fmt::format("Failed to load alarm with ID : {}", data.alarmID));
            // An unknown ID clears the instance rather than stopping, and the ringing screen opens
            // all the same; its Fire accepts a missing alarm and goes straight to waking.
            AlarmJikanManager::SetAlarmInstance(std::nullopt);
        }
    });
    Step("opening the ringing screen", [] {
        if (foundation::SceneLoader* loader = foundation::SceneLoader::instance()) {
            loader->LoadScene(kRingingScene);
        } else {
            Runtime::Current().LoadScene(kRingingScene);
        }
    });
}

// Returns how many alarms it changed, not how many records it read. Android 10 (Q) restricts
// opening a screen from the background and the overlay permission lifts that, so with the
// permission granted there is nothing to do here.
int SwitchOffMissedOneShotAlarms() {
    if (!HostToMyAlarmManager::IsAndroidOsQ() || HostToMyAlarmManager::CanDrawOverlays()) {
        return 0;
    }
    const auto records = Alarm_Info::ReadAllAlarmInfo();
    if (!records) {
        return 0;
    }
    const auto& device = Runtime::Current().Device();
    const Instant now = device.clock->Now();
    int switchedOff = 0;
    for (const Alarm_Info& record : *records) {
        const auto setted = record.SettedDate();
        if (!setted) {
            continue;
        }
        // The stored date is a local one, so it needs the device's time zone before it can be
        // compared with the clock.
        const Instant settedAt = RingTime::FirstInstantOf(*device.timeZone, *setted);
        const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(now - settedAt).count();
        // Missed means strictly past the ring time, in whole seconds. For an alarm set at 07:00:00
        // with 3600 seconds to go, 08:00:00 gives 3600 - 3600 = 0 and is left alone; 08:00:01
        // gives -1 and counts as missed.
        if (record.RemainingTimeSinceAlarmSetted - elapsed >= 0) {
            continue;
        }
        auto alarm = Store::Load(record.AlarmID);
        // Deleted alarms, repeating ones and those already off are passed over. Two records of one
        // alarm count once, because the second load finds it inactive.
        if (!alarm || alarm->willThisAlarmRepeat() || !alarm->isActive) {
            continue;
        }
        alarm->isActive = false;
        Store::Save(*alarm);
        ++switchedOff;
    }
    return switchedOff;
}

}  // namespace lark::alarms
