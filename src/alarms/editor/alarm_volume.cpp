/*
 * Keeps three settings of the alarm screen in the save data store: the alarm stream's volume, the
 * alarm sound volume and the fitted layout of the scroll area. Both sliders start from the stored
 * number, set without notifying, and write back through their change listeners; the stream slider
 * also hands the value to the volume manager. The resizer applies a stored layout when one reads,
 * and otherwise measures between the two bars and stores the result.
 */
#include "alarms/editor/alarm_volume.h"

#include <cmath>

#include "foundation/debug/debug.h"
#include "foundation/save_data/save_data.h"
#include "foundation/sound/volume_manager.h"
#include "platform/device/preferences.h"

namespace lark::alarms {

using foundation::Debug;

namespace {
device::Preferences& Prefs() {
    return foundation::SaveData::Store();
}
}  // namespace

// ---- AlarmVolumeBar

float AlarmVolumeBar::streamAlarmVolume() {
    return Prefs().GetFloat(STREAM_ALARM_KEY, kDefaultVolume);
}

void AlarmVolumeBar::SetStreamAlarmVolume(float value) {
    Prefs().SetFloat(STREAM_ALARM_KEY, value);
}

void AlarmVolumeBar::OnStart() {
    if (!volumeSlider) {
        if (auto* found = Object().GetComponentInChildren<ui::Slider>(true)) {
            volumeSlider = Ref<ui::Slider>(found);
        }
    }
    if (!volumeSlider) {
        Debug::Log("volumeSlider is null.");
        return;
    }
    // Set without notifying, so showing the stored value neither writes the store nor touches the
    // stream's volume; both happen in OnValueChanged.
    volumeSlider->SetValueWithoutNotify(streamAlarmVolume());
    Ref<AlarmVolumeBar> self(this);
    volumeSlider->onValueChanged.Subscribe([self](float value) {
        if (self) {
            self->OnValueChanged(value);
        }
    });
}

void AlarmVolumeBar::OnValueChanged(float value) {
    SetStreamAlarmVolume(value);
    foundation::VolumeManager::SetVolume(foundation::StreamType::STREAM_ALARM, value);
}

// ---- Alarm_AudioVolumeSlider

float Alarm_AudioVolumeSlider::volumeValue() {
    if (auto* live = instance.Get().Get(); live && live->slider) {
        return live->slider->Value();
    }
    return Prefs().GetFloat(ALARM_SOUND_VOLUME, kDefaultVolume);
}

void Alarm_AudioVolumeSlider::SaveValue(float value) {
    Prefs().SetFloat(ALARM_SOUND_VOLUME, value);
}

void Alarm_AudioVolumeSlider::OnCreate() {
    instance = Ref<Alarm_AudioVolumeSlider>(this);
    if (!slider) {
        return;
    }
    // Listeners added earlier are dropped, which leaves the save below as the slider's listener.
    slider->onValueChanged.Clear();
    Ref<Alarm_AudioVolumeSlider> self(this);
    slider->onValueChanged.Subscribe([self](float value) {
        if (self) {
            self->SaveValue(value);
        }
    });
    if (Prefs().HasKey(ALARM_SOUND_VOLUME)) {
        slider->SetValueWithoutNotify(Prefs().GetFloat(ALARM_SOUND_VOLUME, kDefaultVolume));
    } else {
        // The silent set does not run the listener, so the default is stored by hand here.
        slider->SetValueWithoutNotify(kDefaultVolume);
        SaveValue(slider->Value());
    }
}

void Alarm_AudioVolumeSlider::OnDestroy() {
    // A newer slider may already have taken the entry, and destroying the old one must not
    // unregister it.
    if (instance.Get().Get() == this) {
        instance = Ref<Alarm_AudioVolumeSlider>();
    }
}

// ---- Alarm_SettingResizer

void Alarm_SettingResizer::Resize() {
    if (!myRectTransform) {
        return;
    }
    // A stored layout is applied as it stands, so later changes to the bars have no effect while
    // the key holds a readable record.
    if (Prefs().HasKey(KEY_ALARM_SETTING_RESIZER)) {
        try {
            const auto stored =
                FromJsonText<AlarmStringResizerTransform>(Prefs().GetString(KEY_ALARM_SETTING_RESIZER));
            myRectTransform->sizeDelta = {stored.sizeDelta.x, stored.sizeDelta.y};
            myRectTransform->SetPosition({stored.position.x, stored.position.y});
            if (scrollRect) {
                scrollRect->vertical = stored.scrollVertical;
            }
            return;
        } catch (const std::exception& error) {
            // A layout that does not read is measured again.
            Debug::LogWarning(
                std::string("Alarm_SettingResizer.Resize - the stored layout does not read | reason : ") +
                error.what());
        }
    }
    if (!top || !bot) {
        return;
    }
    const bool scroll = Measure();
    const Vec2 position = myRectTransform->Position();
    AlarmStringResizerTransform record;
    record.scrollVertical = scroll;
    record.position = {position.x, position.y, 0};
    record.sizeDelta = {myRectTransform->sizeDelta.x, myRectTransform->sizeDelta.y};
    Prefs().SetString(KEY_ALARM_SETTING_RESIZER, ToJsonText(record));
}

bool Alarm_SettingResizer::Measure() {
    const float s = canvas ? canvas->ScaleFactor() : 1.0f;
    Vec2 topEdge = top->Position() - Vec2{0, top->Size().y / 2 * s};
    Vec2 botEdge = bot->Position() + Vec2{0, bot->Size().y / 2 * s};
    if (dummyTop) {
        dummyTop->SetPosition(topEdge);
        topEdge = dummyTop->Position();
    }
    if (dummyBot) {
        dummyBot->SetPosition(botEdge);
        botEdge = dummyBot->Position();
    }
    // World distances are divided by the canvas scale to get layout units. With edges at 1800 and
    // 200, scale 2 and an offset of 10, h is 1600 / 2 - 10 = 790, and the y set below is 200 + 790
    // + 10 = 1000, midway between the edges.
    const float h = std::fabs(topEdge.y - botEdge.y) / s - verticalSpaceOffset;
    myRectTransform->sizeDelta = {myRectTransform->sizeDelta.x, h};
    // Puts the area back on its anchor so that the x read next is the anchored one; after that
    // only y is replaced.
    myRectTransform->anchoredPosition = {};
    const float x = myRectTransform->Position().x;
    myRectTransform->SetPosition({x, botEdge.y + h * s / 2 + verticalSpaceOffset * s / 2});
    // Content exactly as tall as the area still scrolls; without content the answer is false.
    const bool scroll = content ? h <= content->Size().y : false;
    if (scrollRect) {
        scrollRect->vertical = scroll;
    }
    return scroll;
}

}  // namespace lark::alarms
