#pragma once
// Read-outs for developers: the character model's placement, the speech bubble's scrolling, the
// loaded content bundles and the news reader's state; a button without an action; and three home
// controls that say a shipped line by number, register two test readings in the speech engine's
// dictionary, and set the effect, voice and speech volumes. None of them tests the build kind:
// only what development builds show holds them.
#include <string>

#include "platform/core/per_run.h"
#include "platform/core/ref.h"
#include "platform/device/audio.h"
#include "platform/scene/component.h"
#include "platform/ui/canvas.h"
#include "platform/ui/controls.h"
#include "platform/ui/text.h"
#include "voice/lines/speak_part.h"

namespace lark::foundation {
class LarkButton;
}

namespace lark::stage {
class Home_SerifuBox;
}

namespace lark::settings::developer {

class Live2DPositionDebugger final : public Component {
public:
    static inline PerRun<Ref<Live2DPositionDebugger>> instance{};
    Ref<ui::Text> text;
    Ref<ui::Canvas> canvas;

    static std::string Report();
    void PrintLog();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    bool primary_ = false;
};

class SerifuBoxDebugger final : public Component {
public:
    Ref<stage::Home_SerifuBox> serifuBox;
    Ref<ui::Text> text;
    Ref<ui::RectTransform> content;

    // The last "Reply" found depth first below the object.
    static SceneObject* GetContentRecursive(SceneObject& object);

protected:
    void OnStart() override;
    void OnUpdate() override;
};

class AssetBundlesDebugger final : public Component {
public:
    static constexpr double kInterval = 0.5;
    static inline PerRun<Ref<AssetBundlesDebugger>> Instance{};
    Ref<ui::Text> loadedAssetBundles;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    Routine PrintLoadedAssetBundles();
    bool primary_ = false;
};

class NewsYomiageDebugger final : public Component {
public:
    Ref<ui::Text> text;

protected:
    void OnUpdate() override;
};

class NewsRedisplayDebugger final : public Component {
public:
    static inline PerRun<Ref<NewsRedisplayDebugger>> Instance{};
    Ref<foundation::LarkButton> redisplayButton;
    void OnClick() {}

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    bool primary_ = false;
};

class Home_DebugSpeakPartPlayer final : public Component {
public:
    static constexpr const char* SpeakPartFolder = "C001/SpeakParts/";
    static constexpr std::size_t kMaximumDigits = 4;
    Ref<ui::Text> text;

    void Play();
    void Clear();
    void InsertNumber(const std::string& number);
};

class Home_DebugEmberToMoushimasu final : public Component {
public:
    voice::SpeakPartPtr emberToMoushimasu;
    void register_();
    void speak();
};

class Home_DebugVolumeControl final : public Component {
public:
    static constexpr float DEFAULT_SE_VOLUME = 0.5f;
    static constexpr double kGiveUpMilliseconds = 10000;
    static inline PerRun<device::SourceId> se{0};
    static inline PerRun<device::SourceId> speaker{0};

    Ref<ui::Slider> SE;
    Ref<ui::Slider> Voice;
    Ref<ui::Slider> TTS;
    Ref<ui::Text> txtSE;
    Ref<ui::Text> txtVoice;
    Ref<ui::Text> txtTTS;

    void InitVolumeText();
    void OnValueChange_SE(float value);
    void OnValueChange_Voice(float value);
    void OnValueChange_TTS(float value);

protected:
    void OnCreate() override;

private:
    void SetUp();
    Routine GetAudioSource();
    float seVolume_ = DEFAULT_SE_VOLUME;
};

}  // namespace lark::settings::developer
