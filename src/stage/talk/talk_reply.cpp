// The reply of an exchange: the best intent among the candidates, looked up on workers one at a
// time, a line of its situation (or of the fallback or filtered-word set), said with its subtitle,
// the command a line may carry, the user's words shown, and the exchange's analytics record.
#include <exception>

#include "foundation/commands/app_interface.h"
#include "foundation/debug/debug.h"
#include "foundation/save_data/language_setting.h"
#include "platform/scene/runtime.h"
#include "platform/scene/workers.h"
#include "stage/serifu/home_serifu_box.h"
#include "stage/speech/speech_recognizer_raycast_blocker.h"
#include "stage/talk/dfc.h"
#include "stage/talk/talk_manager2.h"
#include "stage/talk/voice_interface.h"
#include "voice/lines/use_description_set.h"
#include "voice/playback/speak_part_player.h"

namespace lark::stage {

using foundation::Debug;
using foundation::FirebaseData_TalkData;
using Status = TalkManager2::ResponseRequest::ProcessingStatus;
namespace Language = foundation::SaveData::UserSettings::LanguageSetting;

namespace {

// A random line of a situation; any thread.
voice::SpeakPartPtr RandomLineOf(const std::string& key) {
    const auto set = voice::UseDescriptionSet::GetUseDesc(key);
    return set ? set->GetRandomScript() : nullptr;
}

// The line's own situation wins over key, which counts only for a null or unlabelled line: a null
// line with key "x" records an empty text and the ID "x". FirebaseDataSend passes the record's own
// responseID as key, which then just keeps its value.
void WriteReply(FirebaseData_TalkData& data, const voice::SpeakPartPtr& line, const std::string& key) {
    data.responsText1 = line ? line->text : std::string();
    data.responseID = line && !line->UseDescription().empty() ? line->UseDescription() : key;
}

}  // namespace

voice::SpeakPartPtr TalkManager2::GetFreeFallbackSpeakPart() {
    return RandomLineOf(fallbackUseDesc);
}

voice::SpeakPartPtr TalkManager2::GetRandomNG() {
    OnOnninResult.Invoke(OnninResult::NGWord);
    return RandomLineOf(NGUseDesc);
}

std::shared_ptr<voice::UseDescriptionSet> TalkManager2::GetUseDescriptionSetFromAssetBundle(
    const std::string& useDescName) {
    return voice::UseDescriptionSet::GetUseDesc(useDescName);
}

// Says the line and clears the exchange's display when it ends. A null line counts as already
// finished: after then runs inside this call, before the caller's next statement, while for a real
// line it waits for the completion callback. That callback drops after if this component is gone.
void TalkManager2::PlayThenHide(voice::SpeakPartPtr line, std::function<void()> after) {
    const Ref<TalkManager2> self(this);
    if (!line) {
        // Nothing to say: the exchange ends here, and so does every block it raised.
        if (auto* blocker = SpeechRecognizerRaycastBlocker::Instance()) {
            blocker->DeactivatRaycastBlocker();
        }
        DeactivateAnalyzing();
        DeactivateUserSpeechParent();
        if (after) {
            after();
        }
        return;
    }
    voice::SpeakPartPlayer::Play(
        std::move(line),
        [self, after] {
            if (!self) {
                return;
            }
            self->DeactivateUserSpeechParent();
            if (self->characterSubtitles) {
                self->characterSubtitles->HideDelay(true);
            }
            if (after) {
                after();
            }
        },
        [self](voice::LineEnd end) {
            // A line that could not be said must not leave the screen waiting for it.
            if (self && end != voice::LineEnd::Completed && end != voice::LineEnd::Replaced) {
                // Replaced is left alone because the line that took over has its own callbacks.
                // This callback does not run after; that is left to the completion callback above.
                if (auto* blocker = SpeechRecognizerRaycastBlocker::Instance()) {
                    blocker->DeactivatRaycastBlocker();
                }
                self->DeactivateAnalyzing();
                self->DeactivateUserSpeechParent();
            }
        });
}

void TalkManager2::PlayFallbackThenHide() {
    PlayThenHide(GetFreeFallbackSpeakPart());
}

// Starts one exchange; a call made while another is running is dropped with its results. The
// record and the request are shared pointers because several routines write to them across waits.
void TalkManager2::ProcessResultAsync(std::vector<std::string> results, FirebaseData_TalkData firebaseData) {
    if (speechRecognizerProcessRoutine) {
        return;
    }
    SetState(State::WaitingForResult);
    SetShown(Anarizing, true);
    auto record = std::make_shared<FirebaseData_TalkData>(std::move(firebaseData));
    auto firstPass = std::make_shared<ResponseRequest>();
    // Marks the exchange as running before the routine starts; the member is tested for holding a
    // value, so 0 still counts. If Processing ends inside StartRoutine it has already reset the
    // member, and storing the id regardless would leave a finished exchange marked and refuse the
    // following ones.
    speechRecognizerProcessRoutine = 0;
    const RoutineId id =
        StartRoutine(Processing(std::move(results), std::move(record), std::move(firstPass)));
    if (speechRecognizerProcessRoutine) {
        speechRecognizerProcessRoutine = id;
    }
}

// Drives the exchange by polling firstPass->status: a pass fills in speakPart, then moves the
// status on, and only then is the line read here. The first wait needs a new ResponseRequest to
// start out as Processing. Each exit stops the ping-pong, sends the record and resets
// speechRecognizerProcessRoutine, without which ProcessResultAsync would turn away the next
// exchange.
Routine TalkManager2::Processing(std::vector<std::string> results, Record firebaseData, Request firstPass) {
    StartRoutine(ProcessResultFirstPassAsync(results, firebaseData, firstPass));
    co_await While([firstPass] { return firstPass->status == Status::Processing; });

    // Despite the status name, this is the case where no matched situation is used: the first pass
    // has already chosen a fallback or filtered-word line, so there is no second pass and no
    // command check.
    if (firstPass->status == Status::DoneFirstPassAlsoSucceeded) {
        PlayThenHide(firstPass->speakPart);
        StopPingpong();
        FirebaseDataSend(*firebaseData, firstPass->speakPart, false);
        speechRecognizerProcessRoutine.reset();
        co_return;
    }

    const auto set = GetUseDescriptionSetFromAssetBundle(firebaseData->responseID);
    if (!set) {
        const voice::SpeakPartPtr fallback = GetFreeFallbackSpeakPart();
        PlayThenHide(fallback);
        StopPingpong();
        FirebaseDataSend(*firebaseData, fallback, false);
        speechRecognizerProcessRoutine.reset();
        co_return;
    }

    // Must go back to Processing before the second pass starts, or the wait below could end at
    // once and the first pass's fallback would be spoken instead of the matched line.
    firstPass->status = Status::Processing;
    StartRoutine(ProcessResultSecondPassAsync(firebaseData, set, firstPass));
    co_await While([firstPass] { return firstPass->status == Status::Processing; });

    decisionSpeakingContent = true;
    voice::SpeakPartPtr said = firstPass->speakPart;
    if (said) {
        talk::VoiceInterface::Result command;
        // Three outcomes. Without a command the original line is said. A line that is itself the
        // command leaves command.speakPart null and runs at once. A line leading to one, say
        // "Starting" continued by "[Timer:timer]", gives a copy of "Starting" cut off before the
        // command, and the trigger "[Timer:timer]" is sent after it.
        talk::VoiceInterface::Evaluate(said, command);
        if (!command.HasCommand()) {
            PlayThenHide(said);
        } else {
            foundation::FirebaseData_ContentChangeData::Instance().SceneName_Before = kVoiceInterfaceScene;
            isVoiceTrigger = true;
            const std::string trigger = command.voiceTrigger;
            if (!command.speakPart) {
                // Nothing is said first: the reply's wait ends here and the command runs at once.
                if (auto* blocker = SpeechRecognizerRaycastBlocker::Instance()) {
                    blocker->DeactivatRaycastBlocker();
                }
                DeactivateAnalyzing();
                foundation::AppInterface::Instance().InAppEvent(trigger);
            } else {
                const Ref<TalkManager2> self(this);
                PlayThenHide(command.speakPart, [self, trigger] {
                    // The flag is read again when the line ends, so clearing it while the line is
                    // being said cancels the command.
                    if (self && self->isVoiceTrigger) {
                        foundation::AppInterface::Instance().InAppEvent(trigger);
                    }
                });
            }
        }
    } else {
        said = GetFreeFallbackSpeakPart();
        PlayThenHide(said);
    }

    if (UserSpeechParent != nullptr && !UserSpeechParent->ActiveSelf()) {
        if (Language::OnseiNinshikiHyouji() == static_cast<int>(foundation::OnseiNinshikiHyouji::Nihongo)) {
            UserSpeechParent->SetActive(true);
        }
        // IntentSearch leaves the winning candidate in the record, or the first raw result when
        // none won, so the raw list is needed only when that is empty. The results.empty() test
        // keeps front() off an empty list.
        const std::string& heard = !firebaseData->hatsuwaNaiouQuerry1.empty() || results.empty()
                                       ? firebaseData->hatsuwaNaiouQuerry1
                                       : results.front();
        if (userSpeechText) {
            userSpeechText->text = EvaluateString(heard);
            OwnerRuntime().MarkChanged();
        }
    }
    StopPingpong();
    FirebaseDataSend(*firebaseData, said, false);
    speechRecognizerProcessRoutine.reset();
}

// Turns the outcome of the search into the record's state and starts the line choice.
// LoadAndPlayAsync goes by the record's responseID, not by intentID, so a failed search reaches
// the fallback through an empty responseID.
Routine TalkManager2::ProcessResultFirstPassAsync(std::vector<std::string> results, Record firebaseData,
                                                  Request firstPass) {
    std::string best;
    bool failed = false;
    try {
        best = co_await GetIntentIDAsync(results, firebaseData);
    } catch (const std::exception& error) {
        Debug::Log("TalkManager.ProcessResultFirstPassAsync - Exception from GetIntentIDAsync. Message = " +
                   std::string(error.what()));
        Debug::Log("Stack Trace : unavailable");
        failed = true;
    }
    if (failed) {
        // Handled as no match: nothing of the broken search is kept.
        best.clear();
        // The search writes the record as it goes, so a failure on the third candidate could leave
        // the second's match here.
        firebaseData->responseID.clear();
        firebaseData->phrase.clear();
        firebaseData->matchFlag.clear();
    }
    if (best.empty()) {
        OnOnninResult.Invoke(OnninResult::Unmatched);
    }
    firstPass->intentID = best.empty() ? "Unmatch" : best;
    StartRoutine(LoadAndPlayAsync(firebaseData, firstPass));
}

Task<std::string> TalkManager2::GetIntentIDAsync(std::vector<std::string> results, Record firebaseData) {
    auto done = std::make_shared<TaskState<std::string>>();
    StartRoutine(IntentSearch(std::move(results), std::move(firebaseData), done));
    return Task<std::string>(done);
}

Routine TalkManager2::IntentSearch(std::vector<std::string> results, Record firebaseData,
                                   std::shared_ptr<TaskState<std::string>> done) {
    struct Lookup {
        talk::DFC::LookUpResult result = talk::DFC::LookUpResult::Unmatch();
        bool bestAnswer = false;
        std::string intentID;
        std::int32_t score = -1;
    };
    std::exception_ptr failure;
    std::string bestIntent;
    std::vector<std::string> cleaned;
    try {
        cleaned = talk::DFC::EvaluateResult(results);
        // Scores start at -1 and the comparison below is strict, so a candidate needs at least 0
        // to win and a tie keeps the earlier one: 40, 70, 70 picks the second. A bestAnswer stops
        // further lookups, but its candidate must still beat the score so far.
        std::int32_t bestScore = -1;
        if (!results.empty()) {
            firebaseData->hatsuwaNaiouQuerry1 = results.front();
        }
        // Taken once and captured by each job, so the whole search uses one matcher, kept alive
        // while a worker reads it. Without a matcher the search succeeds with an empty intent.
        const std::shared_ptr<const talk::DFC> matcher = dfc();
        bool bestAnswer = false;
        for (const std::string& candidate : cleaned) {
            if (bestAnswer || !matcher) {
                break;
            }
            // One lookup at a time: the matcher is only read, and the next waits for this one.
            Task<Lookup> lookup = OwnerRuntime().Workers().Run([matcher, candidate] {
                Lookup found;
                matcher->LookUp(candidate, found.result, found.bestAnswer, found.intentID, found.score);
                return found;
            });
            const Lookup found = co_await lookup;
            bestAnswer = found.bestAnswer;
            if (found.score > bestScore) {
                bestScore = found.score;
                bestIntent = found.intentID;
                firebaseData->hatsuwaNaiouQuerry1 = candidate;
                firebaseData->responseID = found.result.responseID;
                firebaseData->phrase = found.result.phrase;
                firebaseData->matchFlag = found.result.matchFlag;
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        done->Fail(failure);
        co_return;
    }
    OnOnninCompleted.Invoke({bestIntent, cleaned});
    done->Succeed(bestIntent);
}

// Chooses the fallback for an empty responseID, a filtered-word line when isContaintNGWords is
// set, and otherwise leaves the choice to the second pass. The empty ID is tested first, so
// unmatched speech gets the fallback even when the flag is set. The status is written last in each
// case, since Processing acts on it.
Routine TalkManager2::LoadAndPlayAsync(Record data, Request firstPass) {
    Task<voice::SpeakPartPtr> fallbackTask =
        OwnerRuntime().Workers().Run([] { return RandomLineOf(TalkManager2::fallbackUseDesc); });
    const voice::SpeakPartPtr fallback = co_await fallbackTask;
    if (data->responseID.empty()) {
        firstPass->speakPart = fallback;
        WriteReply(*data, fallback, fallbackUseDesc);
        firstPass->status = Status::DoneFirstPassAlsoSucceeded;
        co_return;
    }
    if (isContaintNGWords) {
        Task<voice::SpeakPartPtr> ngTask =
            OwnerRuntime().Workers().Run([] { return RandomLineOf(TalkManager2::NGUseDesc); });
        voice::SpeakPartPtr ng = co_await ngTask;
        OnOnninResult.Invoke(OnninResult::NGWord);
        // A character without filtered-word lines answers as it does to speech it did not follow.
        if (!ng) {
            ng = fallback;
        }
        firstPass->speakPart = ng;
        WriteReply(*data, ng, NGUseDesc);
        firstPass->status = Status::DoneFirstPassAlsoSucceeded;
        co_return;
    }
    firstPass->speakPart = fallback;
    firstPass->status = Status::DoneButFirstPassFailed;
}

// Draws the matched situation's line on a worker, whose job keeps useDesc alive. A null draw is
// passed on as null, which makes Processing pick a fallback.
Routine TalkManager2::ProcessResultSecondPassAsync(Record data,
                                                   std::shared_ptr<voice::UseDescriptionSet> useDesc,
                                                   Request firstPass) {
    if (!useDesc) {
        OnOnninResult.Invoke(OnninResult::Error_UseDescriptionReferenceIsNull);
        data->responsText1 = firstPass->speakPart ? firstPass->speakPart->text : std::string();
        data->responseID = fallbackUseDesc;
        firstPass->status = Status::SecondPassCompleted;
        co_return;
    }
    Task<voice::SpeakPartPtr> choice =
        OwnerRuntime().Workers().Run([useDesc] { return useDesc->GetRandomScript(); });
    const voice::SpeakPartPtr line = co_await choice;
    firstPass->speakPart = line;
    data->responsText1 = line ? line->text : std::string();
    data->responseID = useDesc->useDescription;
    firstPass->status = Status::SecondPassCompleted;
}

// Makes the whole choice in one call, with no worker, no command check and no sending; the caller
// finds the reply in data. A null data says a fallback line and records nothing.
void TalkManager2::LoadAndPlay(FirebaseData_TalkData* data) {
    const voice::SpeakPartPtr fallback = GetFreeFallbackSpeakPart();
    voice::SpeakPartPtr line = fallback;
    std::string key = fallbackUseDesc;
    if (data == nullptr || data->responseID.empty()) {
        PlayThenHide(line);
    } else if (isContaintNGWords) {
        line = GetRandomNG();
        key = NGUseDesc;
        if (!line) {
            line = fallback;
        }
        PlayThenHide(line);
    } else {
        if (const auto set = GetUseDescriptionSetFromAssetBundle(data->responseID)) {
            line = set->GetRandomScript();
            key = set->useDescription;
        }
        // Reached for a missing set and for one that gives no line. The key goes back with the
        // line, or an unlabelled fallback would be recorded under the matched situation.
        if (!line) {
            line = fallback;
            key = fallbackUseDesc;
        }
        PlayThenHide(line);
    }
    if (data != nullptr) {
        WriteReply(*data, line, key);
    }
}

// Rewrites the reply fields from the line handed to the player before sending, since the second
// pass may have left an empty text where a fallback was then said.
void TalkManager2::FirebaseDataSend(FirebaseData_TalkData& firebaseData, const voice::SpeakPartPtr& speakPart,
                                    bool) {
    WriteReply(firebaseData, speakPart, firebaseData.responseID);
    firebaseData.Send();
}

}  // namespace lark::stage
