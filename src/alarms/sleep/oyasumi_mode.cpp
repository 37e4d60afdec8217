/*
 * Runs sleep mode as a small state machine driven by the ends of spoken lines, taps and two
 * buttons. OyasumiMode starts a line through Oyasumi_SpeakPart, whose listener writes the
 * generated text into the caption stored for that line. The end of the good-night line leads to
 * Sleeping, a tap there leads to the question, and the buttons lead back to Sleeping or on to
 * WakeUp and the previous scene. Callbacks may run before the call that started the line has
 * returned, so the code after such a call checks whether the flow has already moved on.
 */
#include "alarms/sleep/oyasumi_mode.h"

#include "alarms/lines/group_line.h"
#include "alarms/ringing/alarm_jikan_speak_parts.h"
#include "foundation/debug/debug.h"
#include "foundation/navigation/stack_scene_manager.h"
#include "foundation/save_data/language_setting.h"
#include "platform/scene/runtime.h"
#include "stage/live2d/live2d_main.h"
#include "stage/live2d/live2d_tap.h"
#include "stage/live2d/reveille_live2d_animation.h"
#include "voice/playback/speak_part_player.h"

namespace lark::alarms {

namespace {

constexpr int kAsleepFrameRate = 8;

using foundation::Debug;

const std::vector<std::string> kMarks = {"、", "。"};
// The waking line also breaks after a question mark; the other two lines do not.
const std::vector<std::string> kWakingMarks = {"、", "。", "？"};

bool SubtitlesOff() {
    return foundation::SaveData::UserSettings::LanguageSetting::JimakuHyouji() ==
           static_cast<int>(foundation::JimakuHyouji::Nashi);
}

}  // namespace

// ---- Lines.

void Oyasumi_SpeakPart::OnCreate() {
    instance_ = Ref<Oyasumi_SpeakPart>(this);
    Ref<Oyasumi_SpeakPart> self(this);
    // Holds a Ref and tests it, so a text that arrives after the component is gone is dropped.
    listener_ = voice::SpeakPartPlayer::AddOnGeneratedListener([self](const std::string& text) {
        if (self) {
            self->GenerateSerifuMessage(text);
        }
    });
}

void Oyasumi_SpeakPart::OnDestroy() {
    voice::SpeakPartPlayer::RemoveOnGeneratedListener(listener_);
    // Cleared only while it still points here, so a newer component that has registered itself
    // keeps its place.
    if (instance_.Get().Get() == this) {
        instance_ = Ref<Oyasumi_SpeakPart>();
    }
}

void Oyasumi_SpeakPart::GenerateSerifuMessage(const std::string& output) {
    if (ui::Text* caption = textSerifuMessage->Get()) {
        // Serves the log line only. The breaking below goes by captionMarks, which can hold a
        // further mark.
        const bool marked = output.find("、") != std::string::npos || output.find("。") != std::string::npos;
        Debug::Log(marked ? "あった" : "ない");
        caption->text = BreakAfterMarks(output, captionMarks.Get());
    }
}

void Oyasumi_SpeakPart::Play(const std::string& key, Ref<ui::Text> caption, std::vector<std::string> marks,
                             std::function<void()> onCompleted, std::function<void()> onNotSaid) {
    // Caption and marks have to be stored before the line is started, because the listener reads
    // them whenever the text arrives. They are shared, so the latest call decides where text goes.
    textSerifuMessage = std::move(caption);
    captionMarks = std::move(marks);
    // Sleep mode waits on its lines with touches off, so any end but a completion moves it on, a
    // line stopped or replaced by another included; otherwise the screen would wait for ever.
    voice::LineTicket::OnEnded onEnded;
    if (onNotSaid) {
        onEnded = [onNotSaid = std::move(onNotSaid)](voice::LineEnd end) {
            // A completion is left to onCompleted. Callers pass the same function for both, and
            // without this test it would run twice.
            if (end != voice::LineEnd::Completed) {
                onNotSaid();
            }
        };
    }
    if (SayGroupLine("Oyasumi_SpeakPart", key, std::move(onCompleted), std::move(onEnded))) {
        voice::SpeakPartPlayer::DontResetAnimation();
    }
}

void Oyasumi_SpeakPart::PlayOyasumi(Ref<ui::Text> caption, std::function<void()> onCompleted,
                                    std::function<void()> onNotSaid) {
    Play(oyasumi, std::move(caption), kMarks, std::move(onCompleted), std::move(onNotSaid));
}
void Oyasumi_SpeakPart::PlayOkimasuka(Ref<ui::Text> caption, std::function<void()> onCompleted,
                                      std::function<void()> onNotSaid) {
    Play(okimasuka, std::move(caption), kMarks, std::move(onCompleted), std::move(onNotSaid));
}
void Oyasumi_SpeakPart::PlaySleepFukki(Ref<ui::Text> caption) {
    // No callbacks here: Waking moves on by time, whether or not the line is said.
    Play(sleepFukki, std::move(caption), kWakingMarks, {}, {});
}

// ---- The scene.

void OyasumiMode::OnCreate() {
    stage::Live2DTap::AddOnLive2DTapListener(LARK_METHOD(this, OyasumiMode, ShowOkirundesuka));
}

void OyasumiMode::OnDestroy() {
    stage::Live2DTap::RemoveOnLive2DTapListener(LARK_METHOD(this, OyasumiMode, ShowOkirundesuka));
    // The target rate belongs to the runtime, so the slow rate would otherwise stay on after this
    // scene.
    OwnerRuntime().SetTargetFrameRate(Runtime::kDefaultFrameRate);
}

void OyasumiMode::OnStart() {
    // A sleeping character breathes slowly; a touch brings the full rate back while it answers.
    OwnerRuntime().SetTargetFrameRate(kAsleepFrameRate);
    // Hiding also empties the captions, so this has to come before the first line is started
    // below.
    ShowPanel(txt_oyasuminasai, false);
    ShowPanel(txt_okirundesuka, false);
    ShowPanel(txt_ohayogozaimasu, false);
    SetActiveButtonOkita(false);
    SetActiveButtonMadaNeru(false);
    ShowOyasuminasai();
}

// Sets the state first, since asleep may already run inside PlayOyasumi. It serves both the
// completed and the unsaid line, so the scene falls asleep either way.
void OyasumiMode::ShowOyasuminasai() {
    state = OyasumiState::BeginToSleep;
    Ref<OyasumiMode> self(this);
    auto asleep = [self] {
        if (!self) {
            return;
        }
        self->ShowPanel(self->txt_oyasuminasai, false);
        self->SetActiveRaycaster(true);
        self->state = OyasumiState::Sleeping;
        Debug::Log("OnCompleted");
        self->FallAsleep();
    };
    Oyasumi_SpeakPart::PlayOyasumi(txt_oyasuminasai, asleep, asleep);
    // If asleep has already run, the state is Sleeping and this is skipped. Showing the panel and
    // turning taps off now would leave the screen stuck, with no further callback to undo it.
    if (state == OyasumiState::BeginToSleep) {
        ShowPanel(txt_oyasuminasai, true);
        SetActiveRaycaster(false);
    }
}

// The argument is ignored: a tap beside the character asks the question too.
void OyasumiMode::OnClick_Screen(bool) {
    if (state == OyasumiState::Sleeping && raycaster_) {
        state = OyasumiState::PrepareToWakeUp;
        StartQuestion(kQuestionSeconds);
    }
}

void OyasumiMode::ShowOkirundesuka() {
    if (!raycaster_ || state != OyasumiState::Sleeping) {
        return;
    }
    // Leaving Sleeping at once means that a tap reported both here and through OnClick_Screen asks
    // only once.
    state = OyasumiState::PrepareToWakeUp;
    StartQuestion(kQuestionSeconds);
}

void OyasumiMode::StartQuestion(double duration) {
    StartRoutine(Question(duration));
}

Routine OyasumiMode::Question(double duration) {
    Ref<OyasumiMode> self(this);
    bool answered = false;
    auto ask = [self] {
        if (self) {
            self->ShowPanel(self->txt_okirundesuka, false);
            self->SetActiveButtonOkita(true);
            self->SetActiveButtonMadaNeru(true);
        }
    };
    Oyasumi_SpeakPart::PlayOkimasuka(txt_okirundesuka, ask, ask);
    // An active button shows that ask has already run inside PlayOkimasuka. The question panel
    // must then stay hidden, as nothing would hide it again.
    answered = buttonOkita && buttonOkita->ActiveSelf();
    if (!answered) {
        ShowPanel(txt_okirundesuka, true);
    }
    // Taps stay off while the buttons are up; OnClick_MadaNeru turns them back on.
    SetActiveRaycaster(false);
    co_await Seconds(duration);
}

void OyasumiMode::OnClick_MadaNeru() {
    SetActiveRaycaster(true);
    SetActiveButtonOkita(false);
    SetActiveButtonMadaNeru(false);
    FallAsleep();
}

void OyasumiMode::OnClick_Okita() {
    SetActiveButtonOkita(false);
    SetActiveButtonMadaNeru(false);
    // Sets WakeUp before the routine starts, so both tap handlers refuse from here on, even after
    // Waking turns the raycaster flag on again.
    WakeUp();
    ShowOhayogozaimasu();
}

void OyasumiMode::ShowOhayogozaimasu() {
    StartRoutine(Waking(kWakingSeconds));
}

// With the constants as set, the caption stands for 2 seconds and the scene goes back 1 second
// later, 3 in all.
Routine OyasumiMode::Waking(double duration) {
    Oyasumi_SpeakPart::PlaySleepFukki(txt_ohayogozaimasu);
    ShowPanel(txt_ohayogozaimasu, true);
    SetActiveRaycaster(false);
    co_await Seconds(duration);
    SetActiveRaycaster(true);
    ShowPanel(txt_ohayogozaimasu, false);
    co_await Seconds(kBeforeBackSeconds);
    foundation::StackSceneManager::BackScene();
}

void OyasumiMode::FallAsleep() {
    TriggerRandom(live2dSleepAnimation);
    state = OyasumiState::Sleeping;
}

void OyasumiMode::WakeUp() {
    TriggerRandom(live2dWakeupAnimation);
    state = OyasumiState::WakeUp;
}

void OyasumiMode::TriggerRandom(const std::vector<std::string>& names) {
    try {
        stage::Live2DMain* presenter = stage::Live2DMain::instance.Get().Get();
        stage::ReveilleLive2DAnimation* animation = presenter ? presenter->live2DAnimation() : nullptr;
        if (animation == nullptr || names.empty()) {
            return;
        }
        // The pick is used as an index, so an empty list has to be turned away above.
        const auto pick = OwnerRuntime().Random().Range(0, static_cast<int>(names.size()));
        animation->TriggerAnimation(names[static_cast<std::size_t>(pick)]);
    } catch (const std::exception&) {  // NOLINT(bugprone-empty-catch): see below
        // The character's pose is decoration: sleep mode goes on without it.
    }
}

void OyasumiMode::ShowPanel(const Ref<ui::Text>& caption, bool shown) {
    if (!caption) {
        return;
    }
    // Switches the caption's direct parent, so the text must sit immediately under its panel.
    SceneObject* panel = caption->Object().Parent();
    if (panel == nullptr) {
        return;
    }
    // Emptied on hiding so that the next showing does not begin with an old line. Showing leaves
    // the text alone, because the listener may have written it already.
    if (!shown) {
        caption->text.clear();
    }
    // With subtitles off the panel stays hidden even when asked for, while the states and
    // callbacks run on unchanged.
    panel->SetActive(shown && !SubtitlesOff());
}

void OyasumiMode::SetActiveButtonOkita(bool active) {
    if (buttonOkita) {
        buttonOkita->SetActive(active);
    }
}

void OyasumiMode::SetActiveButtonMadaNeru(bool active) {
    if (buttonMadaNeru) {
        buttonMadaNeru->SetActive(active);
    }
}

// Only a flag read by the two tap handlers. The buttons do not look at it, so they work while taps
// are off.
void OyasumiMode::SetActiveRaycaster(bool active) {
    raycaster_ = active;
}

void OyasumiTouchArea::OnPointerClick(ui::PointerEventData& event) {
    if (!mode) {
        return;
    }
    // Stays false when there is no character to test against; the tap is passed on all the same.
    bool inside = false;
    if (stage::Live2DMain* presenter = stage::Live2DMain::instance.Get().Get()) {
        inside = presenter->Raycast(event.position).has_value();
    }
    mode->OnClick_Screen(inside);
}

}  // namespace lark::alarms
