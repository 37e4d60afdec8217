#pragma once
// The alarm screen's list: one row per alarm of the current character, an add button and the
// empty-list picture. The list and the editor share the screen; the editor hides the list while it
// is open.
//
// While the screen lives the list keeps two registries that the editor and the voice selection
// read: the character's voice sets with the lines of their script bundles, and every bundle the
// alarm screens loaded. Leaving the screen unloads those bundles and empties both.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "alarms/store/alarm_instance.h"
#include "content/bundles/asset_bundle_manager.h"
#include "content/items/item_data.h"
#include "foundation/dialogs/error_message.h"
#include "platform/core/event.h"
#include "platform/core/per_run.h"
#include "platform/scene/scene.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"

namespace lark::foundation {
class Switch;
}

namespace lark::alarms {

class Alarm_Settings;
class Alarm_List;

// A registry that keeps its entries in the order they were added.
template <class T>
class OrderedRegistry {
public:
    bool ContainsKey(const std::string& key) const { return Find(key) != nullptr; }
    // Adds unless the key is there already.
    void Add(const std::string& key, T value) {
        if (!ContainsKey(key)) {
            entries_.emplace_back(key, std::move(value));
        }
    }
    const T* Find(const std::string& key) const {
        for (const auto& [k, v] : entries_) {
            if (k == key) {
                return &v;
            }
        }
        return nullptr;
    }
    const std::vector<std::pair<std::string, T>>& Entries() const { return entries_; }
    std::size_t Count() const { return entries_.size(); }
    void Clear() { entries_.clear(); }

private:
    std::vector<std::pair<std::string, T>> entries_;
};

// One row: the time in large digits, the snooze and repeat texts and the on/off lever.
class Alarm_Instance final : public Component {
public:
    std::array<Ref<ui::Text>, 2> hour;
    std::array<Ref<ui::Text>, 2> minute;
    Ref<ui::Text> smooze;
    Ref<ui::Text> _repeat;
    Ref<foundation::Switch> Switch;
    Colour blue = kWhite;
    Colour transparent = kWhite;

    AlarmInstance alarmInstance;
    Ref<Alarm_List> alarmList;
    Ref<Alarm_Settings> alarmSettings;

    void SetUp(int hour, int minute, const std::string& smoozeTime, const std::string& repeat);
    void SetHour(int hour);
    void SetMinute(int minute);
    // "0" to "9" give that digit; anything else gives nothing.
    static std::optional<char> GetSpriteByChar(const std::string& str);
    // Stores the row's alarm with the lever's state and schedules every alarm again.
    void Save();
    void OnClick();

    ui::RectTransform& rectTransform() const { return ui::RectOf(Object()); }
    Vec2 localPosition() const { return rectTransform().anchoredPosition; }
    void SetLocalPosition(Vec2 position) { rectTransform().anchoredPosition = position; }
    Vec2 sizeDelta() const { return rectTransform().sizeDelta; }
    void SetSizeDelta(Vec2 size) { rectTransform().sizeDelta = size; }
    void SetParent(SceneObject& parent) { Object().SetParent(&parent); }

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    void ShowLever(bool on);
    void OnLeverChanged();
    static void SetPair(const std::array<Ref<ui::Text>, 2>& places, int value);
};

// The touch of a row's lever. The lever rests disabled between its travels, and a disabled
// component hears no touches, so its press and click are taken here and handed to it.
class Alarm_LeverPress final : public Component,
                               public ui::PointerDownHandler,
                               public ui::PointerClickHandler {
public:
    Ref<foundation::Switch> lever;

    void OnPointerDown(ui::PointerEventData&) override {}
    void OnPointerClick(ui::PointerEventData&) override;
};

// The message shown when five alarms exist.
class Alarm_AlarmLimitMessage final : public foundation::ErrorMessage {
public:
    static Alarm_AlarmLimitMessage* instance() { return instance_.Get().Get(); }
    void OnClickClose() { Close(); }

protected:
    void OnCreate() override;

private:
    static inline PerRun<Ref<Alarm_AlarmLimitMessage>> instance_{};
};

class Alarm_List final : public Component {
public:
    static constexpr float kNewRowShift = 40;

    Ref<SceneObject> panel;
    Ref<SceneObject> content;
    Ref<Alarm_Settings> alarmSettings;
    Ref<Alarm_AlarmLimitMessage> alarmLimitMessage;
    Ref<SceneObject> noAlarmImage;
    std::optional<Template> alarmInstanceTemplate;

    std::vector<std::shared_ptr<content::VoiceSet>> allVoiceSet;
    std::vector<Ref<Alarm_Instance>> alarm_Instances;

    static inline PerRun<Ref<Alarm_List>> singleton{};
    static inline PerRun<OrderedRegistry<std::shared_ptr<content::VoiceSet>>> LoadedVoiceSetsFromBundles{};
    static inline PerRun<OrderedRegistry<content::AssetBundle>> LoadedAlarmBundles{};

    static Alarm_List* Singleton() { return singleton.Get().Get(); }

    static int GetHourMinuteValue(const AlarmInstance& alarmInstance) { return alarmInstance.GetValue(); }
    static std::string GetSnoozeFormat(int snoozeValue);
    static std::string GetClockFormat(int hour, int minute);
    // The default voice set of the registry: the first one marked as default, or null.
    static std::shared_ptr<content::VoiceSet> DefaultVoiceSet();

    Alarm_Instance* CreateNewAlarm(const AlarmInstance& alarmInstance, int index = 0);
    void DeleteAlarm(Alarm_Instance& alarm_Instance);
    // Puts the rows in the store's order, by time of day.
    void SortRows();
    void Activate();
    void Deactivate();
    SceneObject* Panel() const { return panel.Get(); }
    void NoAlarmTextActive();

    using BundleCallback = std::function<void(content::AssetBundle)>;
    static void LoadAlarmScript(const std::string& bundleName, BundleCallback onCompleted);
    static void LoadFreeBundle(const std::string& bundleName);
    // After the application comes back to the front on the notification path: the stored alarms
    // and the levers catch up with notifications that fired meanwhile.
    void ChangeSwitch(bool pause);

    void OnClick_AddNewAlarm();
    void OnClick_BackButton();
    void OnClickCharacterSelection();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void LoadVoiceSets();
    void LoadAlarm();
    static void OnScriptLoaded(const content::AssetBundle& bundle);
    SubscriptionId catalogSubscription_ = 0;
};

}  // namespace lark::alarms
