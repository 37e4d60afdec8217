#pragma once
// The home screen's talk engine, the component behind the microphone button. It runs one spoken
// exchange at a time: a press checks the connection and the talk data, offers the monthly voice
// set's download when it is missing, and starts the recogniser, which listens for at most five
// seconds while the microphone pulses and the user's words appear with filtered words masked. The
// final candidates go to the reply pipeline, which finds the best intent on workers, chooses and
// says the reply, and runs the command a reply may carry. Guards bring the engine back to a usable
// state when the recogniser or a routine gets stuck, so that after every way an exchange ends the
// home screen's controls work again. While it exists, every spoken line's subtitle reaches the
// home screen's speech bubble through it.
//
// Not for: matching a text against the intents (DFC) or loading the talk data (TalkDataLoader).
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/analytics/firebace_data_send.h"
#include "foundation/events/event_manager.h"
#include "platform/core/event.h"
#include "platform/core/geometry.h"
#include "platform/core/per_run.h"
#include "platform/core/task.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "stage/speech/speech_recognizer.h"
#include "voice/lines/speak_part.h"

namespace lark::voice {
class UseDescriptionSet;
}

namespace lark::stage {

class Home_SerifuBox;

namespace talk {
class DFC;
class TalkContentSource;
class TalkDataLoader;
struct NGWords;
}  // namespace talk

class TalkManager2 : public Component {
public:
    using State = SpeechRecognizer::SpeechRecognizerState;

    enum class OnninResult : int {
        Unmatched = 6,
        NGWord = 7,
        Error_UseDescriptionReferenceIsNull = 10,
    };

    // The hand-over between the reply passes and the routine that polls them once per frame.
    struct ResponseRequest {
        enum class ProcessingStatus : int {
            DoneButFirstPassFailed = 0,
            DoneFirstPassAlsoSucceeded = 1,
            SecondPassCompleted = 2,
            Processing = 3,
        };
        // Written after speakPart; read before it.
        std::atomic<ProcessingStatus> status{ProcessingStatus::Processing};
        voice::SpeakPartPtr speakPart;
        std::string intentID;
    };

    static constexpr const char* NGUseDesc = "99_NG word Intent";
    static constexpr const char* fallbackUseDesc = "98_Fallback Intent";
    static constexpr const char* kVoiceInterfaceScene = "ボイスインターフェース";

    // ---- Limits, in seconds.
    static constexpr double kListeningLimit = 5;
    static constexpr double kListeningStep = 0.5;
    static constexpr double kPressLock = 1;
    static constexpr double kAnalysingShownAfter = 0.5;
    static constexpr double kShrinkPause = 0.33;
    static constexpr double kStartListeningGuard = 2;
    static constexpr double kStartRoutineGuard = 2;
    static constexpr double kReplyGuard = 10;
    static constexpr double kSubtitlesOffHide = 0.5;
    // The pulse: its speed per second of frame time and its largest growth in canvas units.
    static constexpr float kPingpongSpeed = 150;
    static constexpr float kPingpongRange = 50;
    // The shown words are cut beyond these lengths, in characters.
    static constexpr std::size_t kShownJapanese = 15;
    static constexpr std::size_t kShownEnglish = 27;

    // The talk engine of the active scene, or null.
    static TalkManager2* Find();
    // The content the talk data come from; the bundle manager and the catalogues unless set.
    static void SetContentSource(std::shared_ptr<talk::TalkContentSource> source) {
        contentSource = std::move(source);
    }

    // ---- What other screens use.
    bool isTalkButtonAvailable = false;
    // From a press that starts an exchange until listening starts or the start ends; the home
    // menu stays closed while it is.
    static inline PerRun<bool> micOn{false};
    // The bubble that shows what the user said (the parent of userSpeechText).
    SceneObject* UserSpeechParent = nullptr;

    State GetSpeechRecognizerState() const;
    SpeechRecognizer* GetSpeechRecognizer() const { return speechRecognizer.Get(); }
    // Ends the exchange that is running, if any: listening stops and every block is lifted.
    void StopRecognition();
    void OnClick();

    // ---- Set by the layout.
    Ref<ui::Text> userSpeechText;
    Ref<ui::RectTransform> mic;
    ui::Sprite On;
    ui::Sprite Off;
    Ref<ui::Image> img;
    Ref<SceneObject> Anarizing;
    Ref<SceneObject> UserSentence;

    // ---- The exchange, readable for the screens and their tests.
    Ref<SpeechRecognizer> speechRecognizer;
    std::shared_ptr<const talk::DFC> dfc() const;
    const talk::NGWords* ngwords() const;
    talk::TalkDataLoader* Loader() const { return loader_.Get(); }
    Vec2 defaultSize;
    float pingpongValue = 0;
    bool isCanceledByPlayer = false;
    bool isContaintNGWords = false;
    bool isListeningAndWaitUntilFiveSecondsPassed = false;
    bool isPartialTextReceivedSinceOnninStarted = false;
    bool decisionSpeakingContent = false;
    bool isWaitingForIsConnectedToNetworkResult = false;
    bool isVoiceTrigger = false;
    bool StartRoutineRunning() const { return onClickRoutine.has_value(); }
    bool ReplyRoutineRunning() const { return speechRecognizerProcessRoutine.has_value(); }
    bool Pulsing() const { return pingpongRoutine.has_value(); }

    foundation::EventManager<OnninResult> OnOnninResult;
    foundation::EventManager<std::pair<std::string, std::vector<std::string>>> OnOnninCompleted;

    float PingpongChangeSpeed() const;
    // The user's words as shown: cut to the bubble's length and filtered words masked.
    std::string EvaluateString(const std::string& input);

    // ---- The reply pipeline.
    void ProcessResultAsync(std::vector<std::string> results, foundation::FirebaseData_TalkData firebaseData);
    // The best intent key among the candidates ("" when none); fills the record's match fields.
    Task<std::string> GetIntentIDAsync(std::vector<std::string> results,
                                       std::shared_ptr<foundation::FirebaseData_TalkData> firebaseData);
    voice::SpeakPartPtr GetFreeFallbackSpeakPart();
    voice::SpeakPartPtr GetRandomNG();
    std::shared_ptr<voice::UseDescriptionSet> GetUseDescriptionSetFromAssetBundle(
        const std::string& useDescName);
    // The main-thread choice used when listening ends in an error.
    void LoadAndPlay(foundation::FirebaseData_TalkData* data);
    void FirebaseDataSend(foundation::FirebaseData_TalkData& firebaseData,
                          const voice::SpeakPartPtr& speakPart, bool isUnmatch);

    void DeactivateAnalyzing();
    void DeactivateUserSpeechParent();
    void StopPingpong();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    using Record = std::shared_ptr<foundation::FirebaseData_TalkData>;
    using Request = std::shared_ptr<ResponseRequest>;

    Routine OnClickRoutine();
    Routine OfferMonthlyVoice(std::shared_ptr<int> outcome);
    Routine PressDelay();
    Routine WaitUntilStateBecomeListening();
    Routine PingPong();
    Routine ResizeBackToNormal();
    Routine WaitUntil5SecondsPassed();
    Routine DeactivateUserSpeechParentRoutine();
    Routine AntiBug();
    Routine Processing(std::vector<std::string> results, Record firebaseData, Request firstPass);
    Routine ProcessResultFirstPassAsync(std::vector<std::string> results, Record firebaseData,
                                        Request firstPass);
    Routine LoadAndPlayAsync(Record data, Request firstPass);
    Routine ProcessResultSecondPassAsync(Record data, std::shared_ptr<voice::UseDescriptionSet> useDesc,
                                         Request firstPass);
    Routine IntentSearch(std::vector<std::string> results, Record firebaseData,
                         std::shared_ptr<TaskState<std::string>> done);

    void OnStateChanged(State state);
    void OnRecognizerError(SpeechRecognizer::AndroidSpeechRecognizerError error);
    void OnPartialResult(const std::string& result);
    void OnCompleted(const std::vector<std::string>& receivedText);
    void OnScriptGenerated(const std::string& text);
    void LogOnninResult(OnninResult result);
    // The start routine ends without listening.
    void Refuse();
    void StartLoad();
    void SetState(State state);
    void SetShown(const Ref<SceneObject>& object, bool shown);
    void HideUserSpeechParent();
    // Says a line; once said, the utterance and the speech bubble go.
    void PlayThenHide(voice::SpeakPartPtr line, std::function<void()> after = {});
    void PlayFallbackThenHide();
    void StopPulseRoutine();
    void StopOwnRoutine(std::optional<RoutineId>& routine);
    std::optional<RoutineId> Begin(Routine routine, std::optional<RoutineId>& slot);
    bool EnglishRecognition() const;

    static inline PerRun<std::shared_ptr<talk::TalkContentSource>> contentSource{};

    Ref<talk::TalkDataLoader> loader_;
    Ref<Home_SerifuBox> characterSubtitles;
    std::optional<RoutineId> pingpongRoutine;
    std::optional<RoutineId> onClickRoutine;
    std::optional<RoutineId> pressDelayRoutine;
    std::optional<RoutineId> deactivateUserSpeechParentRoutine;
    std::optional<RoutineId> speechRecognizerProcessRoutine;
    std::optional<RoutineId> resizeRoutine;
    // The start routine that waits on the monthly voice download's question.
    std::optional<RoutineId> parkedClickRoutine;
    SubscriptionId beginPlayListener_ = 0;
    SubscriptionId generatedListener_ = 0;
    bool pressDelayRunning_ = false;
};

}  // namespace lark::stage
