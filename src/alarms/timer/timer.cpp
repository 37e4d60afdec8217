/*
 * Runs the countdown screen: its stored times, its spoken lines, the panel that sets the length
 * and the start, stop and end of a run. The length lives in Timer_Setting::scrollValue, which the
 * panel writes, a start reads and a stop overwrites with the time left. Timer_Instance exists from
 * StartTimer to StopTimer and supplies the time left. A run ends by a stop or through
 * OnCountdownEnded and EndWithJingle, and both ways go through StopTimer, which restores the
 * buttons. The back key is blocked while a run is on.
 */
#include "alarms/timer/timer.h"

#include "alarms/lines/group_line.h"
#include "foundation/debug/debug.h"
#include "foundation/navigation/back_button.h"
#include "foundation/navigation/stack_scene_manager.h"
#include "foundation/save_data/date_time_json.h"
#include "foundation/save_data/save_data.h"
#include "foundation/sound/sound_controller.h"
#include "foundation/widgets/digits.h"
#include "platform/assets/resources.h"
#include "platform/device/preferences.h"
#include "platform/scene/runtime.h"
#include "voice/playback/speak_part_player.h"
#include "voice/tags/tag_replace.h"
#include "voice/wav/wav_utility.h"

namespace lark::foundation::SaveData::Timer {

namespace {

// Gives nothing in three cases: the key is absent, the text does not parse, or the parsed record
// makes no date.
std::optional<DateTime> Read(const char* key) {
    if (!Store().HasKey(key)) {
        return std::nullopt;
    }
    auto record = DateTime_JSON::Parse(Store().GetString(key, ""));
    return record ? record->ToDateTime() : std::nullopt;
}

}  // namespace

void SetStartTime(const DateTime& value) {
    Store().SetString(KEY_START, DateTime_JSON(value).ToJson());
}
std::optional<DateTime> StartTime() {
    return Read(KEY_START);
}
// Storing an end time also sets the flag that willShowNotification reads. A store without that
// flag answers false through the default 0.
void SetEndTime(const DateTime& value) {
    Store().SetInt(KEY_NOTIFICATION, 1);
    Store().SetString(KEY_END, DateTime_JSON(value).ToJson());
}
std::optional<DateTime> EndTime() {
    return Read(KEY_END);
}
bool willShowNotification() {
    return Store().GetInt(KEY_NOTIFICATION, 0) == 1;
}

}  // namespace lark::foundation::SaveData::Timer

namespace lark::alarms {

namespace {

using foundation::Debug;
using foundation::SE;

// The flag sits on the shared BackButton, not on this screen, so each block needs its release,
// also when the screen is destroyed during a run.
void BlockBackKey(bool block) {
    foundation::BackButton::Instance().isBlockingBackButton = block;
}

}  // namespace

// ---- Digits.

void Timer_Text::SetGroup(int value, const std::vector<Ref<ui::Text>>& places) {
    // A group has two digits: 7 becomes "07" and 42 stays as it is. A longer value such as 100
    // returns early, and the places keep what they showed.
    std::string digits = std::to_string(value);
    if (digits.size() == 1) {
        digits = "0" + digits;
    } else if (digits.size() != 2) {
        return;
    }
    foundation::SpriteText::SetValue(digits, places);
}

void Timer_Text::SetValue(int hours, int minutes, int seconds) {
    SetHour(hours);
    SetMinute(minutes);
    SetSecond(seconds);
}

// Reads the labels back instead of keeping a copy of the value, for example "00:03:00". A place
// that is gone adds nothing.
std::string Timer_Text::Shown() const {
    auto group = [](const std::vector<Ref<ui::Text>>& places) {
        std::string shown;
        for (const auto& place : places) {
            shown += place ? place->text : "";
        }
        return shown;
    };
    return group(hour) + ":" + group(minute) + ":" + group(second);
}

// ---- Lines.

void Timer_SpeakParts::OnCreate() {
    instance_ = Ref<Timer_SpeakParts>(this);
    // The listener holds a Ref, not a bare this, so a call that comes after the component is gone
    // does nothing.
    Ref<Timer_SpeakParts> self(this);
    listener_ = voice::SpeakPartPlayer::AddOnGeneratedListener([self](const std::string& text) {
        if (self) {
            self->OnGeneratedScript(text);
        }
    });
    voice::LarkTagReplace::InitializeMe();
}

void Timer_SpeakParts::OnDestroy() {
    voice::SpeakPartPlayer::RemoveOnGeneratedListener(listener_);
    // Cleared only when it still points here, so that a newer component that has registered itself
    // in the meantime is not forgotten.
    if (instance_.Get().Get() == this) {
        instance_ = Ref<Timer_SpeakParts>();
    }
}

void Timer_SpeakParts::Play(const char* key, std::function<void()> onCompleted,
                            std::function<void()> onNotSaid) {
    SayGroupLine("Timer_SpeakParts", key, std::move(onCompleted), WhenNotSaid(std::move(onNotSaid)));
}

void Timer_SpeakParts::PlayTimerSet(std::function<void()> onCompleted) {
    Play(timerset, std::move(onCompleted));
}
void Timer_SpeakParts::PlayTimerStart(std::function<void()> onCompleted) {
    Play(timerstart, std::move(onCompleted));
}
void Timer_SpeakParts::PlayRemainingHours(std::function<void()> onCompleted) {
    Play(timerhour, std::move(onCompleted));
}
void Timer_SpeakParts::PlayRemainingMinutes(std::function<void()> onCompleted) {
    Play(timermin, std::move(onCompleted));
}
void Timer_SpeakParts::PlayRemainingSeconds(std::function<void()> onCompleted) {
    Play(timersec, std::move(onCompleted));
}
void Timer_SpeakParts::PlayTimerStop(std::function<void()> onCompleted, std::function<void()> onNotSaid) {
    Play(timerstop, std::move(onCompleted), std::move(onNotSaid));
}

// Looked up on first use and kept; once the bubble is destroyed the Ref is empty and the next call
// searches again. The result can be null, which callers must test.
stage::Home_SerifuBox* Timer_SpeakParts::Box() {
    if (!dialogueBox) {
        dialogueBox = Ref<stage::Home_SerifuBox>(OwnerRuntime().FindObjectOfType<stage::Home_SerifuBox>());
    }
    return dialogueBox.Get();
}

// Collects the bracketed tokens in order, each once: "[5][4][4][3]" gives 5, 4, 3. Text outside
// brackets is ignored, and a "[" with no "]" after it ends the search.
std::vector<std::string> Timer_SpeakParts::CountingParts(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    while ((at = text.find('[', at)) != std::string::npos) {
        const std::size_t close = text.find(']', at + 1);
        if (close == std::string::npos) {
            break;
        }
        std::string part = text.substr(at + 1, close - at - 1);
        // A bracket inside a token starts the token anew, as in "[a[b]".
        if (const std::size_t inner = part.rfind('['); inner != std::string::npos) {
            part = part.substr(inner + 1);
        }
        if (std::find(parts.begin(), parts.end(), part) == parts.end()) {
            parts.push_back(std::move(part));
        }
        at = close + 1;
    }
    return parts;
}

void Timer_SpeakParts::OnGeneratedScript(const std::string& text) {
    Timer_SpeakParts* self = instance();
    if (self == nullptr) {
        return;
    }
    // The text counts as a countdown only when all five marks occur, in whatever order. If one is
    // missing, the whole text goes to the bubble unsplit.
    bool counting = true;
    for (const char* mark : {"[1]", "[2]", "[3]", "[4]", "[5]"}) {
        counting = counting && text.find(mark) != std::string::npos;
    }
    if (counting) {
        // The previous count is stopped first, or two routines would write to the same bubble in
        // turn.
        self->StopeCountRoutine();
        self->TimerStopRoutine = self->StartRoutine(self->PlayTimerStopRoutine(text));
    } else if (stage::Home_SerifuBox* box = self->Box()) {
        box->SetText(text);
    }
}

// The text is taken by value because the routine goes on after the caller has returned; a
// reference could dangle at the first wait. The bubble is fetched anew at each step, since it may
// vanish between them.
Routine Timer_SpeakParts::PlayTimerStopRoutine(std::string text) {
    for (const std::string& part : CountingParts(text)) {
        if (stage::Home_SerifuBox* box = Box()) {
            box->SetText(part);
        }
        co_await Seconds(kCountStepSeconds);
    }
}

void Timer_SpeakParts::StopeCountRoutine() {
    if (TimerStopRoutine != 0) {
        StopRoutine(TimerStopRoutine);
        TimerStopRoutine = 0;
    }
}

// ---- The minimum-length message.

void Timer_Error7Seconds::Open() {
    Object().SetActive(true);
    foundation::BackButton::Instance().Push(LARK_METHOD(this, Timer_Error7Seconds, Close));
}

// Must take off the same handler that Open pushed, so Close belongs only after an Open.
void Timer_Error7Seconds::Close() {
    foundation::BackButton::Instance().PoppinParty(LARK_METHOD(this, Timer_Error7Seconds, Close));
    Object().SetActive(false);
}

// ---- The setting panel.

void Timer_Setting::OpenPanel() {
    Object().SetActive(true);
    // The scrollers start from the shared length, so after a stopped run the panel offers the time
    // that was left.
    SetScrollerNumber(scrollValue->x, scrollValue->y, scrollValue->z);
    foundation::BackButton::Instance().Push(LARK_METHOD(this, Timer_Setting, OnClick_Cancel));
}

// Leaves the back handler alone, because OnStart also calls this when the panel was never opened.
// OnClick_Cancel and OnClick_OK remove the handler themselves.
void Timer_Setting::ClosePanel() {
    Object().SetActive(false);
}

void Timer_Setting::SetScrollerNumber(int hour, int minute, int second) {
    if (scrollHour) {
        scrollHour->SetValue(hour);
    }
    if (scrollMinute) {
        scrollMinute->SetValue(minute);
    }
    if (scrollSecond) {
        scrollSecond->SetValue(second);
    }
}

// Does not touch scrollValue, so the scroller positions are discarded and the next OpenPanel shows
// the earlier length.
void Timer_Setting::OnClick_Cancel() {
    foundation::PlaySoundEffect(SE::BUTTON_BACK);
    if (timer) {
        timer->SetActiveUI(true);
    }
    ClosePanel();
    foundation::BackButton::Instance().PoppinParty(LARK_METHOD(this, Timer_Setting, OnClick_Cancel));
}

void Timer_Setting::OnClick_OK() {
    const TimerPreset chosen{scrollHour ? scrollHour->value() : 0, scrollMinute ? scrollMinute->value() : 0,
                             scrollSecond ? scrollSecond->value() : 0};
    // A length equal to the minimum is refused as well, in step with
    // CheckIfTimerIsMoreThan7Seconds. On refusal the panel stays open and scrollValue keeps its
    // old length.
    if (chosen.TotalSeconds() <= Timer::kMinimumSeconds) {
        if (timer && timer->error7Seconds) {
            timer->error7Seconds->Open();
        }
        return;
    }
    foundation::PlaySoundEffect(SE::BUTTON_OK);
    scrollValue = chosen;
    // The line may end after the screen has closed, so the callback gets a Ref to the screen and
    // not this panel's pointer.
    Ref<Timer> screen = timer;
    Timer_SpeakParts::PlayTimerStart([screen] {
        if (screen) {
            screen->DeactivateDialogueBox();
        }
    });
    if (timer) {
        if (timer->text) {
            timer->text->SetValue(chosen.x, chosen.y, chosen.z);
        }
        timer->SetActiveUI(true);
    }
    ClosePanel();
    foundation::BackButton::Instance().PoppinParty(LARK_METHOD(this, Timer_Setting, OnClick_Cancel));
}

// ---- The screen.

void Timer::OnCreate() {
    instance_ = Ref<Timer>(this);
    // The jingle is a shipped sound; the sound service is given it on first use.
    foundation::SoundController* sound = foundation::SoundController::instance();
    // Loaded only while the sound service has no clip yet, so later visits reuse it. If the
    // resource is absent or unreadable the clip stays empty, and EndWithJingle goes on without it.
    if (sound != nullptr && !sound->jingleTimer) {
        if (auto bytes =
                assets::Resources::Of(OwnerRuntime()).LoadText(std::string(kJingleResource) + ".wav")) {
            try {
                sound->jingleTimer = std::make_shared<const device::AudioClip>(
                    voice::WavUtility::ToAudioClip(*bytes, 0, "jingle_timer"));
            } catch (const std::exception& error) {
                Debug::LogError(std::string("Timer - the jingle cannot be read: ") + error.what());
            }
        }
    }
}

void Timer::OnStart() {
    const TimerPreset preset = Timer_Setting::scrollValue;
    if (text) {
        text->SetValue(preset.x, preset.y, preset.z);
    }
    SetActiveStopButton(false);
    if (timerSetting) {
        timerSetting->ClosePanel();
    }
    if (error7Seconds) {
        // Hidden directly and not through Close, which would remove a back handler that no Open
        // had pushed.
        error7Seconds->Object().SetActive(false);
    }
    Ref<Timer> self(this);
    Timer_SpeakParts::PlayTimerSet([self] {
        if (self) {
            self->DeactivateDialogueBox();
        }
    });
}

void Timer::OnDestroy() {
    if (running_) {
        foundation::BackButton::Instance().isBlockingBackButton = false;
    }
    if (instance_.Get().Get() == this) {
        instance_ = Ref<Timer>();
    }
}

// The argument is ignored, so each pause event stops the run. A further call finds no
// Timer_Instance and running_ false, and merely sets the buttons again.
void Timer::OnPause(bool) {
    StopTimer();
}

void Timer::OnQuit() {
    StopTimer();
}

// More than a check: it also fixes startTime, endTime and endInstant, which StartTimer relies on,
// so it has to run right before each start. A preset of 3 minutes puts both ends 180 seconds
// ahead. The times are set even when the length is refused.
bool Timer::CheckIfTimerIsMoreThan7Seconds() {
    const Instant now = OwnerRuntime().Device().clock->Now();
    const TimerPreset preset = Timer_Setting::scrollValue;
    const std::chrono::seconds length(preset.TotalSeconds());
    startTime = foundation::LocalNow();
    endTime = startTime->AddSeconds(static_cast<double>(length.count()));
    endInstant = now + length;
    return length.count() > kMinimumSeconds;
}

void Timer::OnClick_Start() {
    if (!CheckIfTimerIsMoreThan7Seconds()) {
        if (error7Seconds) {
            error7Seconds->Open();
        }
        return;
    }
    SetActiveStopButton(true);
    StartTimer();
    BlockBackKey(true);
}

void Timer::StartTimer() {
    running_ = true;
    // Opens the end of the new run: while endDone_ is true, OnCountdownEnded and EndWithJingle
    // return at once.
    endDone_ = false;
    foundation::SaveData::Timer::SetStartTime(startTime);
    foundation::SaveData::Timer::SetEndTime(endTime);
    Timer_Instance::CreateTimerInstance(text);
}

void Timer::OnClick_Stop() {
    foundation::PlaySoundEffect(SE::BUTTON_BACK);
    StopTimer();
}

void Timer::StopTimer() {
    SetActiveStopButton(false);
    // Cancelled first, or the grace routine could still play the jingle after the user has stopped
    // the timer.
    if (grace_ != 0) {
        StopRoutine(grace_);
        grace_ = 0;
    }
    if (Timer_Instance::instance() != nullptr) {
        // Read before DestroyInstance, which removes the source of the value. With 150000 ms left
        // the preset and the digits become 0, 2, 30, and the next start goes on from there. Time
        // already past counts as zero.
        const Milliseconds left = Timer_Instance::GetRemainingTime();
        const SpanParts parts = SplitSpan(left.count() > 0 ? left : Milliseconds(0));
        Timer_Setting::scrollValue = TimerPreset{parts.hours, parts.minutes, parts.seconds};
        if (text) {
            text->SetValue(parts.hours, parts.minutes, parts.seconds);
        }
        Timer_Instance::DestroyInstance();
    }
    // Only for a run that is cut short; EndWithJingle clears running_ beforehand and so skips this
    // branch.
    if (running_) {
        voice::SpeakPartPlayer::Stop({}, false);
        DeactivateDialogueBox();
        if (Timer_SpeakParts* lines = Timer_SpeakParts::instance()) {
            lines->StopeCountRoutine();
        }
        BlockBackKey(false);
    }
    running_ = false;
}

void Timer::OnCountdownEnded() {
    if (endDone_) {
        return;
    }
    Timer_Instance* runner = Timer_Instance::instance();
    // The end waits only when the runner has begun its stop sound and a line is still playing;
    // otherwise the jingle comes at once.
    if (runner != nullptr && runner->isPlayingTimerStopSound && voice::SpeakPartPlayer::Playing()) {
        // The counting line is still on: its end plays the jingle, or the grace does.
        grace_ = StartRoutine(EndGrace());
        return;
    }
    EndWithJingle();
}

Routine Timer::EndGrace() {
    co_await Seconds(kEndGraceSeconds);
    // Cleared before EndWithJingle, because StopTimer would otherwise stop the routine that is
    // running right here.
    grace_ = 0;
    // The counting line may have ended during the wait and played the jingle already; endDone_
    // then keeps it from playing twice.
    if (!endDone_) {
        Debug::LogWarning("Timer - the counting line did not end; the jingle plays");
        voice::SpeakPartPlayer::Stop({}, false);
        EndWithJingle();
    }
}

void Timer::EndWithJingle() {
    if (endDone_) {
        return;
    }
    // Set before anything is played, so that a second end signal arriving meanwhile returns at the
    // test above.
    endDone_ = true;
    Ref<Timer> self(this);
    auto afterJingle = [self] {
        if (self) {
            Timer_SpeakParts::PlayTimerSet([self] {
                if (self) {
                    self->DeactivateDialogueBox();
                }
            });
        }
    };
    foundation::SoundController* sound = foundation::SoundController::instance();
    if (sound != nullptr && sound->jingleTimer) {
        sound->PlayJingle(foundation::JINGLE::TIMER, afterJingle);
    } else {
        Debug::LogWarning("Timer - there is no jingle to play");
        afterJingle();
    }
    DeactivateDialogueBox();
    // The line has ended by now: stopping must not cut the jingle's follow-up.
    running_ = false;
    // Released here because StopTimer does so only while running_ is true. The call to StopTimer
    // still removes the runner and brings the buttons back.
    BlockBackKey(false);
    StopTimer();
}

void Timer::SetActiveStopButton(bool running) {
    // The stop button and the other three are never shown together, so neither the length nor the
    // screen can be changed from these buttons during a run.
    for (const auto& button : {startButton, settingButton, backButton}) {
        if (button) {
            button->Object().SetActive(!running);
        }
    }
    if (stopButton) {
        stopButton->Object().SetActive(running);
    }
}

void Timer::SetActiveUI(bool active) {
    if (mainUI) {
        mainUI->SetActive(active);
    }
}

void Timer::DeactivateDialogueBox() {
    if (dialogueBox) {
        dialogueBox->Hide(false);
    }
}

void Timer::OnClick_Setting() {
    foundation::PlaySoundEffect(SE::BUTTON_OK);
    // The main UI stays hidden until the panel's OnClick_Cancel or OnClick_OK shows it again.
    SetActiveUI(false);
    if (timerSetting) {
        timerSetting->OpenPanel();
    }
}

void Timer::OnClick_BackButton() {
    BackToHomeScreen();
}

void Timer::BackToHomeScreen() {
    foundation::PlaySoundEffect(SE::BUTTON_BACK);
    // Puts the default length back, so that the time left from a stopped run does not carry over
    // to the next visit.
    Timer_Setting::scrollValue = TimerPreset{};
    foundation::StackSceneManager::BackScene();
}

}  // namespace lark::alarms
