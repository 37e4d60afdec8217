#pragma once
// Small parts of the alarm screen: the alarm stream's volume slider, the stored alarm sound volume,
// and the fitting of the editor's scroll area between the screen's top and bottom bars, measured
// once and kept.
#include "platform/core/json.h"
#include "platform/core/per_run.h"
#include "platform/scene/component.h"
#include "platform/ui/canvas.h"
#include "platform/ui/controls.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"

namespace lark::alarms {

class AlarmVolumeBar final : public Component {
public:
    static constexpr const char* STREAM_ALARM_KEY = "STREAM_ALARM_KEY";
    static constexpr float kDefaultVolume = 0.5f;

    Ref<ui::Slider> volumeSlider;

    static float streamAlarmVolume();
    static void SetStreamAlarmVolume(float value);
    void OnValueChanged(float value);

protected:
    void OnStart() override;
};

class Alarm_AudioVolumeSlider final : public Component {
public:
    static constexpr const char* ALARM_SOUND_VOLUME = "ALARM_SOUND_VOLUME";
    static constexpr float kDefaultVolume = 1.0f;

    Ref<ui::Slider> slider;
    static inline PerRun<Ref<Alarm_AudioVolumeSlider>> instance{};

    // The slider's value while one exists, else the stored value.
    static float volumeValue();
    void SaveValue(float value);

protected:
    void OnCreate() override;
    void OnDestroy() override;
};

class Alarm_SettingResizer final : public Component {
public:
    static constexpr const char* KEY_ALARM_SETTING_RESIZER = "KEY_ALARM_SETTING_RESIZER";
    static constexpr float kVerticalSpaceOffset = 10;

    struct Vector3 {
        float x = 0;
        float y = 0;
        float z = 0;
    };
    struct Vector2 {
        float x = 0;
        float y = 0;
    };
    struct AlarmStringResizerTransform {
        bool scrollVertical = false;
        Vector3 position;
        Vector2 sizeDelta;
    };

    Ref<ui::RectTransform> top;
    Ref<ui::RectTransform> bot;
    Ref<ui::RectTransform> myRectTransform;
    Ref<ui::ScrollRect> scrollRect;
    Ref<ui::RectTransform> content;
    Ref<ui::Canvas> canvas;
    Ref<ui::RectTransform> dummyTop;
    Ref<ui::RectTransform> dummyBot;
    float verticalSpaceOffset = kVerticalSpaceOffset;

    void Resize();

protected:
    void OnStart() override { Resize(); }

private:
    // Fits the area and answers whether it must scroll; nothing is stored.
    bool Measure();
};

LARK_JSON_RECORD(Alarm_SettingResizer::Vector3, x, y, z)
LARK_JSON_RECORD(Alarm_SettingResizer::Vector2, x, y)
LARK_JSON_RECORD(Alarm_SettingResizer::AlarmStringResizerTransform, scrollVertical, position, sizeDelta)

}  // namespace lark::alarms
