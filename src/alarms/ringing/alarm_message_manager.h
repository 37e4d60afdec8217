#pragma once
// The ringing screen: plays the alarm music through the WAV player at once, has the character say
// the alarm's slot lines once each, and offers wake-up and snooze. While it is up it keeps the
// display on, routes the volume keys to the alarm stream, keeps the music stream silent and lifts a
// muted alarm stream; it puts all of that back when it goes.
//
// The music and the buttons never wait for a bundle, the network or the speech engine: a slot
// whose bundle does not come within kBundleWaitSeconds is skipped, a missing line group moves the
// flow on, and whatever happens the snooze and wake-up flows reach the home screen within
// kClosingLimitSeconds.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "alarms/store/alarm_instance.h"
#include "foundation/widgets/lark_button.h"
#include "platform/core/event.h"
#include "platform/core/per_run.h"
#include "platform/device/audio.h"
#include "platform/scene/component.h"
#include "platform/ui/canvas.h"
#include "stage/serifu/home_serifu_box.h"
#include "voice/lines/speak_part.h"

namespace lark::alarms {

class AlarmMessageManager final : public Component {
public:
    static constexpr const char* kHomeScene = "HomeScene";
    // The built-in alarm music.
    static constexpr const char* kAlarmMusic = "B_02_アラーム";
    static constexpr float kMutedAlarmStreamLift = 0.3f;
    static constexpr float kMusicVolume = 0.5f;
    static constexpr float kWavVoiceVolume = 1.0f;
    // A bundle that has not come by then is given up; the ring goes on without it.
    static constexpr double kBundleWaitSeconds = 5;
    static constexpr double kFirstLineDelaySeconds = 1;
    static constexpr double kPausePerPhraseSeconds = 2;
    static constexpr double kBubbleSettleSeconds = 0.5;
    static constexpr double kAfterHideSeconds = 0.33;
    // The longest a closing flow may take before the home screen opens anyway.
    static constexpr double kClosingLimitSeconds = 60;

    static AlarmMessageManager* instance() { return instance_.Get().Get(); }

    // ---- Set on the scene object.
    Ref<foundation::LarkButton> Wakeup;
    Ref<foundation::LarkButton> NoSnoozeWakeup;
    Ref<foundation::LarkButton> Snooze;
    Ref<stage::Home_SerifuBox> MessageBox;
    Ref<ui::CanvasGroup> canvasGroup;

    // ---- The ring.
    std::vector<std::string> bundleNeedToLoad;
    std::vector<voice::SpeakPartPtr> AlarmSpeakParts;
    device::ClipHandle bgm;
    int count = 0;

    void Fire(const std::optional<AlarmInstance>& alarm);
    void WakeUpClicked();
    void SnoozeClicked();
    void GotoHomeScreen();
    // Runs the action once the bubble has finished its line and hidden; the wait time is not used.
    void WaitThenExcecuteExcecuteMethod(float waitTimeInSeconds, std::function<void()> action);
    void OnGeneratedText(const std::string& text);
    void OnReceivedAlarmMessage(const std::string& message);

    // The slot lines: finds them, loads their clips and says each once, in slot order.
    Routine PlaySpeakParts(std::optional<AlarmInstance> alarm);
    // Fills AlarmSpeakParts; with no alarm it ends at once and leaves the list as it is.
    Routine GetAlarmSpeakParts(std::optional<AlarmInstance> alarm);
    // Has the WAV player play every clip the voice player starts, beside it.
    void PlayWithJava();
    // Loads the bundles of every stored alarm's slots (the path without a wake-up message).
    Routine LoadAllBundles(std::function<void()> onCompleted);

    static void FLAG_KEEP_SCREEN_ON(bool value);

    // What the screen is doing, for tests and the developer overlay.
    enum class Phase { Created, Ringing, Snoozing, Waking };
    Phase phase() const { return phase_; }
    bool ButtonShown(const Ref<foundation::LarkButton>& button) const;

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnPause(bool paused) override;
    void OnDestroy() override;

private:
    void SetControlsShown(bool shown);
    void SetButtonShown(const Ref<foundation::LarkButton>& button, bool shown);
    void HideButtons();
    // Frees the screen from whatever covered it when the ring came: the input blocker, the
    // buttons' global switch and the back-key block.
    void ReleaseCovers();
    // Once per screen, as early as the screen exists.
    void StartMusic();
    // Builds the character once its costume is loaded, when the presenter has none yet.
    static void EnsureCharacter();
    // Says a line of the group, then runs next; a group without lines, or a line that cannot be
    // said, runs next too, a frame later.
    void Say(const std::string& key, std::function<void()> next);
    void StartWakeUpLines();
    void PlayOhayou();
    void PlayNichiji();
    void PlayGanbarou();
    void PlayBirthday();
    Routine RunNextFrame(std::function<void()> action);
    Routine WaitThenExecute(std::function<void()> action);
    Routine GoHomeAtTheLatest();
    void StartClosingGuard();
    static device::ClipHandle LoadAlarmMusic();

    Phase phase_ = Phase::Created;
    bool wentHome_ = false;
    bool paused_ = false;
    bool musicStarted_ = false;
    SubscriptionId generatedListener_ = 0;
    float savedListenerVolume_ = 1;

    static inline PerRun<Ref<AlarmMessageManager>> instance_{};
};

}  // namespace lark::alarms
