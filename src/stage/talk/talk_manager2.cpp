/*
 * Drives a spoken exchange from the press of the microphone button to the hand-over of the
 * recognised words. OnClick cancels a running recognition or starts OnClickRoutine, whose checks
 * lead to StartListening; the recogniser answers through callbacks, and OnCompleted passes the
 * candidates to ProcessResultAsync. Long steps are routines whose ids sit in optional slots, where
 * a filled slot means that the step is running. A cancel takes time: isCanceledByPlayer is set at
 * once, and as a rule ResizeBackToNormal clears it after the icon has shrunk. AntiBug watches the
 * state and the slots every frame and ends what got stuck.
 */
#include "stage/talk/talk_manager2.h"

#include <cmath>
#include <exception>

#include "content/dialogs/download_dialogs.h"
#include "foundation/debug/debug.h"
#include "foundation/dialogs/common_dialogs.h"
#include "foundation/dialogs/common_dialogs_layout.h"
#include "foundation/save_data/language_setting.h"
#include "foundation/save_data/reachability.h"
#include "foundation/save_data/user_settings.h"
#include "foundation/widgets/lark_button.h"
#include "platform/core/text.h"
#include "platform/scene/runtime.h"
#include "stage/serifu/home_serifu_box.h"
#include "stage/speech/speech_recognizer_raycast_blocker.h"
#include "stage/talk/dfc.h"
#include "stage/talk/talk_data_loader.h"
#include "voice/playback/speak_part_player.h"
#include "voice/playback/voice_speak.h"

namespace lark::stage {

using foundation::Debug;
using foundation::RaycastBlocker;
namespace Language = foundation::SaveData::UserSettings::LanguageSetting;
namespace UserSettings = foundation::SaveData::UserSettings;

namespace {

// How long the recogniser may sit in a waiting state before the engine counts it as idle again.
constexpr double kStoppedGuard = 2;
// The longest wait for the speech bubble to hide before the user's words go anyway.
constexpr double kBubbleHideLimit = 10;

bool SubtitlesOff() {
    return Language::JimakuHyouji() == static_cast<int>(foundation::JimakuHyouji::Nashi);
}

// Folds a growing value into a triangle wave between 0 and length. With length 50 the period is
// 100: 30 gives 30, 70 gives 100 - 70 = 30, and 130 wraps to 30. The value must not be negative,
// because std::fmod keeps the sign and the result would fall below 0.
float PingPongOf(float value, float length) {
    const float period = 2 * length;
    const float t = std::fmod(value, period);
    return t <= length ? t : period - t;
}

void LiftGlobalBlocker() {
    RaycastBlocker::Instance().SetRaycastBlock(false);
}

}  // namespace

TalkManager2* TalkManager2::Find() {
    return Engine().FindObjectOfType<TalkManager2>();
}

TalkManager2::State TalkManager2::GetSpeechRecognizerState() const {
    return speechRecognizer ? speechRecognizer->State() : State::Unknown;
}

std::shared_ptr<const talk::DFC> TalkManager2::dfc() const {
    return loader_ ? loader_->dfc() : nullptr;
}

const talk::NGWords* TalkManager2::ngwords() const {
    return loader_ && loader_->ngwords() ? &*loader_->ngwords() : nullptr;
}

// A step for the current frame, not a speed: at 150 units per second a frame of 0.02 s gives 3.
// The pulse and the shrink share it, so a change alters both. A full swing from 0 to 50 and back
// takes 100 / 150, about 0.67 s.
float TalkManager2::PingpongChangeSpeed() const {
    return static_cast<float>(FrameTime().delta) * kPingpongSpeed;
}

bool TalkManager2::EnglishRecognition() const {
    return Language::VoiceRecognitionLanguage() != 0;
}

void TalkManager2::SetState(State state) {
    if (speechRecognizer) {
        speechRecognizer->SetState(state);
    }
}

void TalkManager2::SetShown(const Ref<SceneObject>& object, bool shown) {
    if (object && object->ActiveSelf() != shown) {
        object->SetActive(shown);
    }
}

void TalkManager2::HideUserSpeechParent() {
    if (UserSpeechParent != nullptr && UserSpeechParent->ActiveSelf()) {
        UserSpeechParent->SetActive(false);
    }
}

// Stops a routine from outside and empties its slot. A routine that is ending by itself resets its
// slot instead, as PingPong and PressDelay do.
void TalkManager2::StopOwnRoutine(std::optional<RoutineId>& routine) {
    if (routine) {
        StopRoutine(*routine);
        routine.reset();
    }
}

// ---- Life

void TalkManager2::OnCreate() {
    loader_ = Ref<talk::TalkDataLoader>(&Object().AddComponent<talk::TalkDataLoader>());
}

void TalkManager2::OnStart() {
    const Ref<TalkManager2> self(this);
    // The replies need the scene's voice player; a home screen built without one gets it here.
    if (voice::VoiceSpeak::Instance() == nullptr) {
        Object().AddChild("VoiceSpeak").AddComponent<voice::VoiceSpeak>();
    }
    beginPlayListener_ = voice::VoiceSpeak::OnBeginPlayAudioClip->Subscribe([self](const std::string&) {
        if (self) {
            self->DeactivateAnalyzing();
        }
    });
    if (!img) {
        img = Ref<ui::Image>(GetComponent<ui::Image>());
    }
    OnOnninResult.AddListener(LARK_METHOD(this, TalkManager2, LogOnninResult));

    SpeechRecognizer& bridge = SpeechRecognizer::InstantiateSpeechRecognizer(
        [self](const std::vector<std::string>& candidates) {
            if (self) {
                self->OnCompleted(candidates);
            }
        },
        [self](const std::string& text) {
            if (self) {
                self->OnPartialResult(text);
            }
        });
    speechRecognizer = Ref<SpeechRecognizer>(&bridge);
    bridge.OnStateChanged.AddListener(LARK_METHOD(this, TalkManager2, OnStateChanged));
    bridge.OnReceivedAndroidSpeechRecognizerError.AddListener(
        LARK_METHOD(this, TalkManager2, OnRecognizerError));

    std::shared_ptr<talk::TalkContentSource> source = contentSource.Get();
    if (!source) {
        source = talk::NewTalkContentSource();
    }
    loader_->SetSource(std::move(source));
    if (!loader_->IsLoading()) {
        StartLoad();
    }

    generatedListener_ = voice::SpeakPartPlayer::AddOnGeneratedListener([self](const std::string& text) {
        if (self) {
            self->OnScriptGenerated(text);
        }
    });
    if (mic) {
        // Taken before a pulse can change the icon, since PingPong adds to this size and
        // ResizeBackToNormal returns to it. Read in mid-pulse, the enlarged size would become the
        // resting one.
        defaultSize = mic->sizeDelta;
    }
    characterSubtitles = Ref<Home_SerifuBox>(OwnerRuntime().FindObjectOfType<Home_SerifuBox>(true));
    StartRoutine(AntiBug());
}

void TalkManager2::OnDestroy() {
    voice::VoiceSpeak::OnBeginPlayAudioClip->Unsubscribe(beginPlayListener_);
    voice::SpeakPartPlayer::RemoveOnGeneratedListener(generatedListener_);
    if (speechRecognizer) {
        speechRecognizer->OnStateChanged.RemoveListener(LARK_METHOD(this, TalkManager2, OnStateChanged));
        speechRecognizer->OnReceivedAndroidSpeechRecognizerError.RemoveListener(
            LARK_METHOD(this, TalkManager2, OnRecognizerError));
        speechRecognizer->OnCompleted = nullptr;
        speechRecognizer->OnPartialResult = nullptr;
    }
    // A start that was under way must not leave the menu closed or the screen blocked.
    if (onClickRoutine || parkedClickRoutine) {
        LiftGlobalBlocker();
    }
    micOn = false;
    if (loader_ && loader_->Source()) {
        const std::string& monthly = loader_->MonthlyBundleName();
        if (!monthly.empty() && loader_->Source()->IsLoaded(monthly)) {
            loader_->Source()->Unload(monthly);
        }
    }
}

void TalkManager2::StartLoad() {
    if (!loader_ || !loader_->LoadResourcesToMemory()) {
        return;
    }
    isTalkButtonAvailable = false;
    // The component is passed as a parameter rather than captured: a coroutine's parameters are
    // copied into its frame, while a lambda's captures die with the temporary lambda object at the
    // end of this statement.
    StartRoutine([](Ref<TalkManager2> self) -> Routine {
        co_await While([self] { return self && self->loader_ && self->loader_->IsLoading(); });
        // Loaded or not, the button can be pressed again: a press without talk data retries.
        if (self) {
            self->isTalkButtonAvailable = true;
        }
    }(Ref<TalkManager2>(this)));
}

void TalkManager2::LogOnninResult(OnninResult result) {
    Debug::LogFormat("Onnin result -> {0}", static_cast<int>(result));
}

void TalkManager2::OnScriptGenerated(const std::string& text) {
    if (characterSubtitles) {
        characterSubtitles->SetText(text);
    }
}

// ---- Pressing the button

void TalkManager2::OnClick() {
    // While listening, the same button cancels. isCanceledByPlayer makes later results from the
    // recogniser be dropped, and the shrink that StopPingpong starts finishes the cancel by
    // setting Idle and unlocking the button.
    if (GetSpeechRecognizerState() == State::Listening) {
        isContaintNGWords = false;
        StopPingpong();
        speechRecognizer->StopListening();
        isCanceledByPlayer = true;
        isTalkButtonAvailable = false;
        SetShown(UserSentence, false);
        onClickRoutine.reset();
        LiftGlobalBlocker();
        micOn = false;
        return;
    }
    if (!onClickRoutine && content::DownloadAssetBundleDialog::Instance() == nullptr) {
        micOn = true;
        isWaitingForIsConnectedToNetworkResult = true;
        // The placeholder 0 marks the slot as taken before the routine runs. Should StartRoutine
        // run it through to Refuse before returning, the slot is empty again, and the test below
        // keeps the id of a finished routine out of it. Stored, that id would make later presses
        // look like a start still under way.
        onClickRoutine = 0;
        const RoutineId id = StartRoutine(OnClickRoutine());
        if (onClickRoutine) {
            onClickRoutine = id;
        }
        return;
    }
    Debug::Log("TalkManager2.OnClick - an exchange is already starting");
}

// Called from inside the start routine, so it just empties the slot and leaves the ending to the
// co_return that follows. Each early exit of OnClickRoutine goes through here, or the raycast
// block and micOn would outlast the failed start.
void TalkManager2::Refuse() {
    onClickRoutine.reset();
    micOn = false;
    LiftGlobalBlocker();
}

Routine TalkManager2::OnClickRoutine() {
    decisionSpeakingContent = false;
    Task<bool> connection = foundation::SaveData::AppData::isConnectedToInternetAsyncTask();
    RaycastBlocker::Instance().SetRaycastBlock(true);
    double waited = 0;
    while (!connection.IsDone()) {
        co_await NextFrame();
        // Counts up to 0.5 s and stays there, so a quick check doesn't flash the analysing mark:
        // an answer after 0.3 s shows nothing, one after 2 s shows it for about 1.5 s.
        waited = std::min(waited + FrameTime().delta, kAnalysingShownAfter);
        if (waited >= kAnalysingShownAfter) {
            SetShown(Anarizing, true);
        }
    }
    // Cleared as soon as the answer is in, because AntiBug leaves the start routine alone while
    // this is set; from here on its limit of 2 s applies.
    isWaitingForIsConnectedToNetworkResult = false;
    SetShown(Anarizing, false);
    bool connected = false;
    try {
        connected = connection.Result();
    } catch (const std::exception& error) {
        Debug::Log("TalkManager2.OnClickRoutine - " + std::string(error.what()));
    }
    if (!connected) {
        foundation::ConnectionError* dialog = foundation::ConnectionError::instance();
        if (dialog == nullptr) {
            Ref<SceneObject> made = OwnerRuntime().Instantiate(foundation::ConnectionErrorTemplate());
            dialog = made ? made->GetComponent<foundation::ConnectionError>() : nullptr;
        }
        if (dialog != nullptr) {
            dialog->Open();
        }
        Refuse();
        co_return;
    }

    // A character without filtered words still talks; the intents are what it needs.
    if (!dfc()) {
        StartLoad();
        co_await While([this] { return loader_ && loader_->IsLoading(); });
        if (!dfc()) {
            Debug::Log("TalkManager2.OnClickRoutine - no talk data; the next press tries again");
            Refuse();
            co_return;
        }
    }

    State state = GetSpeechRecognizerState();
    if (!speechRecognizer || state == State::StartListening || state == State::StopListening ||
        state == State::WaitingForResult) {
        Refuse();
        co_return;
    }
    // The lock may be left over from an earlier exchange. In Error and Idle it is simply dropped;
    // InitSuccess and Unknown also need a leftover pulse stopped and the state set again. In the
    // remaining states, such as Stopped, the press is refused.
    if (!isTalkButtonAvailable) {
        if (state == State::Error || state == State::Idle) {
            isTalkButtonAvailable = true;
        } else if (state == State::InitSuccess || state == State::Unknown) {
            if (pingpongRoutine) {
                StopPingpong();
            }
            isTalkButtonAvailable = true;
            SetState(State::InitSuccess);
        } else {
            Refuse();
            co_return;
        }
    }
    // Read again because the branch above may have set it. A filled pressDelayRoutine refuses a
    // press within one second of the last start, even if that exchange is already over.
    state = GetSpeechRecognizerState();
    if (state == State::InitFailed || state == State::WaitingForResult || state == State::Listening ||
        pressDelayRoutine) {
        Refuse();
        co_return;
    }
    StopPulseRoutine();

    // The monthly voice set's recordings are offered before its lines can be heard.
    const std::shared_ptr<talk::TalkContentSource> source = loader_->Source();
    const auto character = source ? source->CurrentCharacter() : std::nullopt;
    const auto monthly = character ? source->MonthlyVoiceSet(character->characterID) : std::nullopt;
    if (monthly && !monthly->bundleName.empty() && !source->IsCached(monthly->bundleName)) {
        // Shared with the callback rather than a plain local: the answer may come after AntiBug
        // has stopped this routine, and it then still has somewhere to write. This wait counts
        // towards the 2 s limit, since the slot is filled.
        auto offer = std::make_shared<std::optional<std::pair<std::int64_t, bool>>>();
        source->VoiceBundleOffer(monthly->bundleName, monthly->characterID,
                                 [offer](std::int64_t size, bool found) { *offer = std::pair{size, found}; });
        co_await Until([offer] { return offer->has_value(); });
        // When nothing is found, the exchange goes on without a question. After the question, a No
        // and a dialog that vanished go on as well; a failed download is the one outcome here that
        // ends the start.
        if ((*offer)->second) {
            auto& dialog =
                content::DownloadAssetBundleDialog::CreateInstance(static_cast<float>((*offer)->first));
            dialog.SetDialogTextToNotDownload();
            // Parked: the question may take the user as long as they like.
            parkedClickRoutine = onClickRoutine;
            onClickRoutine.reset();
            LiftGlobalBlocker();
            // 0 while asked, 1 for OK, 2 for No.
            auto choice = std::make_shared<int>(0);
            dialog.Open([choice] { *choice = 1; }, [choice] { *choice = 2; });
            co_await Until([choice] {
                return *choice != 0 || content::DownloadAssetBundleDialog::Instance() == nullptr;
            });
            if (*choice == 1) {
                auto downloaded = std::make_shared<std::optional<bool>>();
                source->DownloadVoiceBundle(monthly->bundleName, monthly->characterID,
                                            [downloaded](bool ok) { *downloaded = ok; });
                co_await Until([downloaded] { return downloaded->has_value(); });
                if (!**downloaded) {
                    parkedClickRoutine.reset();
                    Refuse();
                    co_return;
                }
            }
            onClickRoutine = parkedClickRoutine;
            parkedClickRoutine.reset();
        }
    }

    HideUserSpeechParent();
    if (characterSubtitles) {
        characterSubtitles->HideImmediate();
    }
    StartRoutine(WaitUntilStateBecomeListening());
    StopPulseRoutine();
    pingpongRoutine = 0;
    {
        const RoutineId pulse = StartRoutine(PingPong());
        if (pingpongRoutine) {
            pingpongRoutine = pulse;
        }
    }
    isContaintNGWords = false;
    isTalkButtonAvailable = false;
    if (voice::VoiceSpeak* speaker = voice::VoiceSpeak::Instance(); speaker && speaker->IsNowPlay) {
        // A command that the interrupted reply would have run is dropped with it.
        isVoiceTrigger = false;
        voice::SpeakPartPlayer::Stop({}, true);
    }
    pressDelayRoutine = StartRoutine(PressDelay());
    isPartialTextReceivedSinceOnninStarted = false;
    if (UserSettings::isShowMicTutorial()) {
        UserSettings::SetNumberMicTutorialShowed(UserSettings::numberMicTutorialShowed() + 1);
        SetShown(UserSentence, true);
    }
    // Cleared before listening begins, since the recogniser's callbacks read this flag and would
    // drop the new words as cancelled.
    isCanceledByPlayer = false;
    speechRecognizer->StartListening();
    if (img) {
        img->sprite = On;
    }
    LiftGlobalBlocker();
    onClickRoutine.reset();
}

// ---- Routines of one exchange

Routine TalkManager2::PressDelay() {
    co_await RealSeconds(kPressLock);
    pressDelayRoutine.reset();
}

Routine TalkManager2::WaitUntilStateBecomeListening() {
    co_await Until([this] {
        const State state = GetSpeechRecognizerState();
        return state == State::Listening || state == State::Error || state == State::Failed ||
               state == State::Idle || state == State::Stopped;
    });
    if (GetSpeechRecognizerState() == State::Listening) {
        // The same button now cancels.
        isTalkButtonAvailable = true;
    }
}

Routine TalkManager2::PingPong() {
    co_await Until([this] {
        const State state = GetSpeechRecognizerState();
        return state == State::Listening || state == State::Error || state == State::Failed ||
               state == State::Stopped || state == State::Idle;
    });
    // Idle and WaitingForResult don't count as the end, so the pulse goes on through them until
    // another method stops it.
    const auto ended = [this] {
        const State state = GetSpeechRecognizerState();
        return !speechRecognizer || state == State::Error || state == State::Failed ||
               state == State::Stopped;
    };
    const bool reachedListening = GetSpeechRecognizerState() == State::Listening;
    if (reachedListening) {
        pingpongValue = 0;
        while (!ended()) {
            pingpongValue += PingpongChangeSpeed();
            const float p = PingPongOf(pingpongValue, kPingpongRange);
            if (mic) {
                // Added to defaultSize, not to the current size: a pingpongValue of 70 gives p =
                // 30, and the icon is 30 units larger both ways.
                mic->sizeDelta = defaultSize + Vec2{p, p};
                OwnerRuntime().MarkChanged();
            }
            co_await NextFrame();
        }
    }
    // This routine is the pulse: it ends itself and the icon shrinks back.
    pingpongRoutine.reset();
    pingpongValue = 0;
    StopOwnRoutine(resizeRoutine);
    resizeRoutine = StartRoutine(ResizeBackToNormal());
    // Decides whether an answer is given here. Leaving by Error or Failed gets one from
    // LoadAndPlay; a cancel gets none, and after Stopped a result may still arrive through
    // OnCompleted.
    if (reachedListening && !isCanceledByPlayer && GetSpeechRecognizerState() != State::Stopped) {
        LoadAndPlay(nullptr);
    }
}

// Ends the pulse without shrinking the icon, for a start that is about to pulse anew; StopPingpong
// also returns the icon to its size.
void TalkManager2::StopPulseRoutine() {
    StopOwnRoutine(pingpongRoutine);
}

// Does nothing without a running pulse, so a caller can't count on a shrink having been started;
// StopRecognition checks for that. The slot gets a placeholder for the same reason as in OnClick.
void TalkManager2::StopPingpong() {
    if (!pingpongRoutine) {
        return;
    }
    StopOwnRoutine(pingpongRoutine);
    pingpongValue = 0;
    StopOwnRoutine(resizeRoutine);
    resizeRoutine = 0;
    const RoutineId id = StartRoutine(ResizeBackToNormal());
    if (resizeRoutine) {
        resizeRoutine = id;
    }
}

Routine TalkManager2::ResizeBackToNormal() {
    while (mic && mic->sizeDelta != defaultSize) {
        mic->sizeDelta = MoveTowards(mic->sizeDelta, defaultSize, PingpongChangeSpeed());
        OwnerRuntime().MarkChanged();
        co_await NextFrame();
    }
    // The pause comes before the cancel flag is read, which lets OnClick set the flag after its
    // call to StopPingpong and still have the cancel finished here.
    co_await Seconds(kShrinkPause);
    if (img) {
        img->sprite = Off;
        OwnerRuntime().MarkChanged();
    }
    if (isCanceledByPlayer) {
        SetState(State::Idle);
        isCanceledByPlayer = false;
        isTalkButtonAvailable = true;
        HideUserSpeechParent();
    }
    resizeRoutine.reset();
}

Routine TalkManager2::WaitUntil5SecondsPassed() {
    isListeningAndWaitUntilFiveSecondsPassed = true;
    double counted = 0;
    // Counts in steps of 0.5 s, so ten steps make the 5 s limit. Leaving Listening after 1.2 s is
    // noticed at 1.5 s; counted is then below the limit and the recogniser isn't told to stop.
    while (GetSpeechRecognizerState() == State::Listening && counted < kListeningLimit) {
        co_await RealSeconds(kListeningStep);
        counted += kListeningStep;
    }
    isListeningAndWaitUntilFiveSecondsPassed = false;
    SetShown(UserSentence, false);
    if (GetSpeechRecognizerState() == State::Listening || counted >= kListeningLimit) {
        if (speechRecognizer) {
            speechRecognizer->StopListening();
        }
        StopPingpong();
        co_await RealSeconds(kListeningStep);
        isTalkButtonAvailable = false;
    }
}

void TalkManager2::OnStateChanged(State state) {
    if (state == State::Listening) {
        if (!isListeningAndWaitUntilFiveSecondsPassed) {
            StartRoutine(WaitUntil5SecondsPassed());
        }
    } else if (state == State::Idle) {
        isTalkButtonAvailable = true;
    }
}

// Watches four things: a stuck recogniser, a start routine that hangs, a reply that doesn't come,
// and the pulse. A countdown is refilled when its condition no longer holds, so it takes an
// unbroken spell to use it up: with a limit of 2 s, 1.5 s of StartListening, a frame of Idle and
// 1.5 s more trigger nothing.
Routine TalkManager2::AntiBug() {
    double startListening = kStartListeningGuard;
    double startRoutine = kStartRoutineGuard;
    double reply = kReplyGuard;
    while (true) {
        co_await NextFrame();
        const double dt = FrameTime().delta;
        const State state = GetSpeechRecognizerState();

        // A recogniser that never answers a start or a stop, or stays stopped without a result,
        // is idle again after a while.
        const bool stuckStopped =
            state == State::Stopped && !speechRecognizerProcessRoutine && !onClickRoutine;
        if (state == State::StartListening || stuckStopped) {
            startListening -= dt;
            if (startListening <= 0) {
                SetState(State::Idle);
                isTalkButtonAvailable = true;
                startListening = state == State::StartListening ? kStartListeningGuard : kStoppedGuard;
            }
        } else {
            startListening = kStartListeningGuard;
        }

        // The count doesn't run while the network is asked, nor while the download question is
        // open, as the slot is empty then. Otherwise a slow connection or a slow user would be cut
        // off after 2 s.
        if (onClickRoutine && !isWaitingForIsConnectedToNetworkResult) {
            startRoutine -= dt;
            if (startRoutine < 0) {
                StopOwnRoutine(onClickRoutine);
                micOn = false;
                LiftGlobalBlocker();
                SetShown(Anarizing, false);
                startRoutine = kStartRoutineGuard;
            }
        } else {
            startRoutine = kStartRoutineGuard;
        }

        if (Anarizing && Anarizing->ActiveSelf() && state == State::WaitingForResult) {
            // The countdown of 10 s stands still while decisionSpeakingContent is set. Setting it
            // below thus keeps this guard from speaking the fallback a second time before
            // OnClickRoutine clears the flag.
            if (!decisionSpeakingContent) {
                reply -= dt;
            }
            if (reply < 0) {
                decisionSpeakingContent = true;
                // The reply that never came is given up, so that the next exchange is heard.
                StopOwnRoutine(speechRecognizerProcessRoutine);
                PlayFallbackThenHide();
                DeactivateAnalyzing();
                reply = kReplyGuard;
            }
        } else {
            reply = kReplyGuard;
        }

        if (pingpongRoutine) {
            // InitSuccess isn't among the states that end PingPong's loop, so a recogniser set up
            // anew in mid-pulse would leave the icon pulsing.
            if (state == State::InitSuccess) {
                StopPingpong();
            } else if (img) {
                // Put back every frame, because a shrink left from the previous exchange may still
                // set Off while the new pulse runs.
                img->sprite = On;
            }
        }
    }
}

// ---- Recognition

void TalkManager2::OnRecognizerError(SpeechRecognizer::AndroidSpeechRecognizerError error) {
    using Error = SpeechRecognizer::AndroidSpeechRecognizerError;
    if (error == Error::ERROR_RECOGNIZER_BUSY) {
        if (!onClickRoutine && speechRecognizer) {
            speechRecognizer->ReInitialize();
            if (img) {
                img->sprite = Off;
            }
        }
    } else if (error == Error::ERROR_NO_MATCH) {
        // This recogniser reports silence as a time-out; no match means speech that was heard but
        // not understood, which deserves an answer.
        if (!isCanceledByPlayer) {
            PlayFallbackThenHide();
        }
        // Stopping the pulse also skips PingPong's own ending, where LoadAndPlay would give a
        // second answer to the same words.
        StopPingpong();
    }
}

void TalkManager2::OnPartialResult(const std::string& result) {
    isPartialTextReceivedSinceOnninStarted = true;
    if (isCanceledByPlayer) {
        HideUserSpeechParent();
        return;
    }
    if (Language::OnseiNinshikiHyouji() == static_cast<int>(foundation::OnseiNinshikiHyouji::Nihongo)) {
        SetShown(UserSentence, false);
        if (UserSpeechParent != nullptr) {
            UserSpeechParent->SetActive(true);
        }
        if (userSpeechText) {
            userSpeechText->text = EvaluateString(result);
            OwnerRuntime().MarkChanged();
        }
    }
}

void TalkManager2::OnCompleted(const std::vector<std::string>& receivedText) {
    if (isCanceledByPlayer) {
        StopPingpong();
        return;
    }
    ProcessResultAsync(receivedText, foundation::FirebaseData_TalkData{});
}

// The text is cut first and masked afterwards. A Japanese text of 20 units becomes its first 14
// plus three dots, as limit - 1 is 14; one of 15 stays whole. With no word list, or an empty one,
// the input returns uncut and unmasked.
std::string TalkManager2::EvaluateString(const std::string& input) {
    const talk::NGWords* words = ngwords();
    if (words == nullptr) {
        return input;
    }
    const std::u32string points = text::ToCodePoints(input);
    // A length of 1 guarantees that points has a first element, so front() is not reached for
    // empty input. A single character that isn't kanji skips the filter.
    if (words->words.empty() || (text::Utf16Length(input) == 1 && !talk::DFC::IsKanji(points.front()))) {
        return input;
    }
    const bool english = EnglishRecognition();
    const std::size_t limit = english ? kShownEnglish : kShownJapanese;
    std::string shown = input;
    if (text::Utf16Length(shown) > limit) {
        shown = text::Utf16Substring(shown, 0, limit - 1) + "...";
    }
    const std::string mask = english ? "*" : "＊";
    for (const std::string& word : words->words) {
        if (word.empty()) {
            continue;
        }
        std::string masked;
        for (std::size_t k = 0; k < text::Utf16Length(word); ++k) {
            masked += mask;
        }
        // Each pass goes on after the mask it wrote, so a word made of mask characters ends too.
        std::size_t at = shown.find(word);
        while (at != std::string::npos) {
            // Raised here and lowered by the next start or a cancel, so a filtered word in an
            // early partial result marks the whole exchange, even if later results no longer
            // contain it.
            isContaintNGWords = true;
            shown.replace(at, word.size(), masked);
            at = shown.find(word, at + masked.size());
        }
    }
    return shown;
}

// ---- Ending an exchange

void TalkManager2::StopRecognition() {
    // Unlike the cancel in OnClick, this doesn't depend on the state being Listening, so it also
    // clears the user's bubble, the analysing mark and the recogniser's own blocker.
    isContaintNGWords = false;
    StopPingpong();
    if (speechRecognizer) {
        speechRecognizer->StopListening();
    }
    isCanceledByPlayer = true;
    isTalkButtonAvailable = false;
    HideUserSpeechParent();
    SetShown(Anarizing, false);
    SetShown(UserSentence, false);
    if (auto* blocker = SpeechRecognizerRaycastBlocker::Instance()) {
        blocker->DeactivatRaycastBlocker();
    }
    onClickRoutine.reset();
    LiftGlobalBlocker();
    if (!pingpongRoutine && !resizeRoutine) {
        // Nothing shrinks back to end the cancel, so it ends now.
        isCanceledByPlayer = false;
        isTalkButtonAvailable = true;
    }
}

void TalkManager2::DeactivateAnalyzing() {
    SetShown(Anarizing, false);
    SetState(State::Idle);
    isTalkButtonAvailable = true;
}

// A new call replaces a pending one, so the user's bubble follows the latest line rather than
// vanishing with the one before.
void TalkManager2::DeactivateUserSpeechParent() {
    StopOwnRoutine(deactivateUserSpeechParentRoutine);
    deactivateUserSpeechParentRoutine = 0;
    const RoutineId id = StartRoutine(DeactivateUserSpeechParentRoutine());
    if (deactivateUserSpeechParentRoutine) {
        deactivateUserSpeechParentRoutine = id;
    }
}

// Ties the user's bubble to the character's: it goes when the character's bubble reports Hide, or
// after 10 s at the latest. With subtitles off or no such bubble there is nothing to wait for, so
// a fixed 0.5 s is used.
Routine TalkManager2::DeactivateUserSpeechParentRoutine() {
    if (SubtitlesOff() || !characterSubtitles) {
        co_await Seconds(kSubtitlesOffHide);
    } else {
        const double deadline = FrameTime().time + kBubbleHideLimit;
        co_await Until([this, deadline] {
            return !characterSubtitles ||
                   characterSubtitles->State() == Home_SerifuBox::SerifuBoxState::Hide ||
                   FrameTime().time >= deadline;
        });
    }
    HideUserSpeechParent();
    deactivateUserSpeechParentRoutine.reset();
}

}  // namespace lark::stage
