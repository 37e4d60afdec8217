#pragma once
// Sleep mode: the character says good night and falls asleep; a tap makes it ask whether the user
// is getting up. Keep sleeping puts it back to sleep; waking it makes it say a waking line, and the
// scene returns to the screen that opened it. A line group without lines moves the flow on as if
// its line had been said, so no tap is ever left without an answer.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/per_run.h"
#include "platform/scene/component.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"

namespace lark::alarms {

class Oyasumi_SpeakPart final : public Component {
public:
    static constexpr const char* oyasumi = "おやすみ";
    static constexpr const char* okimasuka = "起きますか";
    static constexpr const char* sleepFukki = "スリープ復帰";

    static Oyasumi_SpeakPart* instance() { return instance_.Get().Get(); }
    // The caption that receives the text of the line being said, and the marks it breaks after.
    static inline PerRun<Ref<ui::Text>> textSerifuMessage{};
    static inline PerRun<std::vector<std::string>> captionMarks{};

    // Says a random line of the group into the caption; onEnded hears however the line ends, also
    // a group without lines. The character keeps its pose when the line ends.
    static void PlayOyasumi(Ref<ui::Text> caption, std::function<void()> onCompleted,
                            std::function<void()> onNotSaid = {});
    static void PlayOkimasuka(Ref<ui::Text> caption, std::function<void()> onCompleted,
                              std::function<void()> onNotSaid = {});
    static void PlaySleepFukki(Ref<ui::Text> caption);

    // Writes the line's text, broken after its marks, into the stored caption.
    void GenerateSerifuMessage(const std::string& output);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    static void Play(const std::string& key, Ref<ui::Text> caption, std::vector<std::string> marks,
                     std::function<void()> onCompleted, std::function<void()> onNotSaid);
    SubscriptionId listener_ = 0;
    static inline PerRun<Ref<Oyasumi_SpeakPart>> instance_{};
};

class OyasumiMode final : public Component {
public:
    enum class OyasumiState : int { BeginToSleep = 0, Sleeping = 1, PrepareToWakeUp = 2, WakeUp = 3 };
    static constexpr double kQuestionSeconds = 2;
    static constexpr double kWakingSeconds = 2;
    static constexpr double kBeforeBackSeconds = 1;

    std::vector<std::string> live2dSleepAnimation;
    std::vector<std::string> live2dWakeupAnimation;
    Ref<ui::Text> txt_oyasuminasai;
    Ref<ui::Text> txt_okirundesuka;
    Ref<ui::Text> txt_ohayogozaimasu;
    Ref<SceneObject> buttonOkita;
    Ref<SceneObject> buttonMadaNeru;
    OyasumiState state = OyasumiState::BeginToSleep;

    void OnClick_Screen(bool insideLive2DModel);
    void OnClick_Okita();
    void OnClick_MadaNeru();
    void ShowOyasuminasai();
    void ShowOhayogozaimasu();
    // The model-tap listener.
    void ShowOkirundesuka();

    void SetActiveButtonOkita(bool active);
    void SetActiveButtonMadaNeru(bool active);
    void SetActiveRaycaster(bool active);
    bool RaycasterActive() const { return raycaster_; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void FallAsleep();
    void WakeUp();
    void TriggerRandom(const std::vector<std::string>& names);
    void ShowPanel(const Ref<ui::Text>& caption, bool shown);
    void StartQuestion(double duration);
    Routine Question(double duration);
    Routine Waking(double duration);

    bool raycaster_ = true;
};

// The full-screen area under the captions and buttons that takes the taps of sleep mode.
class OyasumiTouchArea final : public Component, public ui::PointerClickHandler {
public:
    Ref<OyasumiMode> mode;
    void OnPointerClick(ui::PointerEventData& event) override;
};

}  // namespace lark::alarms
