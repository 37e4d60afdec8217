/*
 * Plays a line for the application and keeps the cues, the default pose, the subtitle text and the
 * playing flag in step with it. Play wraps the line in a Builder and subscribes SpeakPlay to the
 * speaker's cues; the completion action undoes that. Each line that gets as far as a Builder takes
 * a new serial, and its end changes the playing flag only while that serial is the latest.
 * onCompleted is for a line said to its end, onEnded for other ends as well.
 */
#include "voice/playback/speak_part_player.h"

#include <set>

#include "platform/core/log.h"
#include "platform/core/per_run.h"
#include "platform/scene/runtime.h"
#include "stage/live2d/live2d_main.h"
#include "stage/live2d/reveille_live2d_animation.h"
#include "voice/playback/voice_speak.h"
#include "voice/tags/line_facts.h"

namespace lark::voice::SpeakPartPlayer {

namespace {

// Shared by the functions of this namespace. A cueSubscription of 0 means none, and
// subtitleListeners holds the ids given out by AddOnGeneratedListener.
struct State {
    OnGeneratedEvent generated;
    OnCompletedEvent completed;
    Ref<stage::ReveilleLive2DAnimation> animator;
    bool playing = false;
    bool dontResetAnimation = false;
    SubscriptionId cueSubscription = 0;
    Ref<VoiceSpeak> cueSpeaker;
    std::set<SubscriptionId> subtitleListeners;
    std::function<SpeakPartPtr(const std::string&)> shipped;
    std::uint64_t serial = 0;
};

PerRun<std::shared_ptr<State>> holder;

State& S() {
    if (!holder.Get()) {
        holder = std::make_shared<State>();
    }
    return *holder.Get();
}

stage::ReveilleLive2DAnimation* Animator() {
    State& s = S();
    if (auto* cached = s.animator.Get()) {
        return cached;
    }
    // A failed search is not remembered, so it is repeated on the next call; callers must cope
    // with null.
    auto* found = Engine().FindObjectOfType<stage::ReveilleLive2DAnimation>();
    s.animator = Ref<stage::ReveilleLive2DAnimation>(found);
    return found;
}

void SubscribeCues(VoiceSpeak& speaker) {
    State& s = S();
    // Without this check, a line started before the last one completed would subscribe again and
    // its cues would trigger twice.
    if (s.cueSpeaker.Get() == &speaker && s.cueSubscription != 0) {
        return;
    }
    s.cueSpeaker = Ref<VoiceSpeak>(&speaker);
    s.cueSubscription = speaker.phraseDetailEventListener.Subscribe(SpeakPlay);
}

void UnsubscribeCues() {
    State& s = S();
    if (VoiceSpeak* speaker = s.cueSpeaker.Get()) {
        speaker->phraseDetailEventListener.Unsubscribe(s.cueSubscription);
    }
    // Zeroed even when the speaker is gone, so that the next SubscribeCues starts afresh.
    s.cueSubscription = 0;
    s.cueSpeaker.Reset();
}

}  // namespace

void SetShippedLines(std::function<SpeakPartPtr(const std::string& path)> loader) {
    S().shipped = std::move(loader);
}

bool Playing() {
    return S().playing;
}

OnCompletedEvent& onCompletedEvent() {
    return S().completed;
}

OnGeneratedEvent& onGeneratedEvent() {
    return S().generated;
}

void Play(SpeakPartPtr speakPart, std::function<void()> onCompleted, LineTicket::OnEnded onEnded) {
    if (!speakPart) {
        log::Error("SpeakPartPlayer.Play - speakPart is null");
        log::Error("SpeakPartPlayer.Play - StackTrace : (the caller passed no line)");
        if (onEnded) {
            onEnded(LineEnd::Missing);
        }
        return;
    }
    // The first phrase must exist too, because its text is read for the log further down.
    if (speakPart->phrazeList.empty() || !speakPart->phrazeList.front()) {
        log::Error("SpeakPartPlayer.Play - the line {} has no phrases; ボイス再生できません。",
                   speakPart->id);
        if (VoiceSpeak* speaker = VoiceSpeak::Instance()) {
            speaker->IsNowPlay = false;
        }
        if (onEnded) {
            onEnded(LineEnd::Missing);
        }
        return;
    }
    std::shared_ptr<PlaySpeakPart::Builder> builder;
    try {
        if (stage::Live2DMain* presenter = stage::Live2DMain::instance.Get().Get()) {
            if (VoiceSpeak* speaker = VoiceSpeak::Instance()) {
                presenter->SetMouthAudioSource(speaker->Speaker());
            }
        }
        if (VoiceSpeak* speaker = VoiceSpeak::Instance()) {
            SubscribeCues(*speaker);
        }
        builder = PlaySpeakPart::Builder::Create();
        std::weak_ptr<PlaySpeakPart::Builder> weakBuilder = builder;
        // If line A takes 1 and B then takes 2, a late end of A finds 2 in the state and leaves it
        // to B.
        const std::uint64_t serial = ++S().serial;
        builder->Append(speakPart, 0)
            .SetOnComplete([weakBuilder, onCompleted, serial] {
                State& s = S();
                // A line that ends while a newer one is being prepared leaves the cues, the pose
                // and the playing flag to that newer line.
                if (s.serial == serial) {
                    UnsubscribeCues();
                    if (auto* animator = Animator(); animator && !s.dontResetAnimation) {
                        animator->TriggerDefaultAnimation();
                    }
                    s.dontResetAnimation = false;
                    // Lowered before the listeners and onCompleted run, since either may start the
                    // next line, whose own flag must stand.
                    s.playing = false;
                }
                // The builder owns this callback, so a strong capture could keep it alive for
                // good. Builder::Play holds the builder while the callback runs, so the lock
                // succeeds.
                if (auto done = weakBuilder.lock()) {
                    s.completed.Raise(done);
                }
                if (onCompleted) {
                    onCompleted();
                }
            })
            .SetOnEnded([onEnded, serial, id = speakPart->id](LineEnd end) {
                // For Completed, the completion action has already run and reset the flags.
                if (end != LineEnd::Completed) {
                    log::Info("SpeakPartPlayer - the line {} ended {}", id, LineEndName(end));
                    // The latest line ended unsaid: nothing plays any more.
                    if (State& s = S(); s.serial == serial && end != LineEnd::Replaced) {
                        s.playing = false;
                        s.dontResetAnimation = false;
                    }
                }
                if (onEnded) {
                    onEnded(end);
                }
            });
        builder->SetOnGenerate(OnGenerated);
        // Raised before the start, because a line that ended inside builder->Play() would
        // otherwise have its lowered flag raised again.
        S().playing = true;
        log::Info("SpeakPartPlayer.Play - SpeakPart ID {} | Text : {}", speakPart->id,
                  speakPart->phrazeList.front()->text);
        builder->Play();
    } catch (const std::exception& error) {
        if (VoiceSpeak* speaker = VoiceSpeak::Instance()) {
            speaker->IsNowPlay = false;
        }
        S().playing = false;
        log::Error("SpeakPartPlayer.Play - {} exception occured. ボイス再生できません。 {}", error.what(),
                   speakPart->id);
        // Through the sequence's ticket, so that the caller is told once.
        if (builder) {
            // When builder->Play() rethrows, the ticket has already ended as Failed and this
            // changes nothing. If the exception came after SetOnEnded but before playing, this
            // call reports it.
            builder->EndWith(LineEnd::Failed);
        } else if (onEnded) {
            onEnded(LineEnd::Failed);
        }
    }
}

void Play(const std::string& speakPartID, std::function<void()> onCompleted, LineTicket::OnEnded onEnded) {
    // The id is joined on as it is, so a separator has to come from SPEAKPARTS_DIR. Until a loader
    // is set, an id ends as Missing.
    const std::string path = std::string("C001") + SPEAKPARTS_DIR + speakPartID;
    SpeakPartPtr line = S().shipped ? S().shipped(path) : nullptr;
    if (!line) {
        log::Error("SpeakPartPlayer.Play - speak part with id {} is not found", speakPartID);
        if (onEnded) {
            onEnded(LineEnd::Missing);
        }
        return;
    }
    Play(std::move(line), std::move(onCompleted), std::move(onEnded));
}

void Stop(std::function<void()> onStopped, bool invokeOnCompletedCallback) {
    if (VoiceSpeak* speaker = VoiceSpeak::Instance()) {
        speaker->Stop(std::move(onStopped), invokeOnCompletedCallback);
    }
    // The pose is reset even if DontResetAnimation was called. The playing flag is left to the
    // line's own callbacks.
    if (auto* animator = Animator()) {
        animator->TriggerDefaultAnimation();
    }
}

void DontResetAnimation() {
    // A request made while nothing plays would otherwise stay and apply to the next line.
    if (S().playing) {
        S().dontResetAnimation = true;
    }
}

SubscriptionId AddOnGeneratedListener(std::function<void(const std::string&)> ongenerated) {
    // Subscribes to the speaker's begin event and not to onGeneratedEvent, so the id is to be
    // given back to RemoveOnGeneratedListener.
    const SubscriptionId id = VoiceSpeak::OnBeginPlayAudioClip->Subscribe(std::move(ongenerated));
    S().subtitleListeners.insert(id);
    return id;
}

void RemoveOnGeneratedListener(SubscriptionId id) {
    VoiceSpeak::OnBeginPlayAudioClip->Unsubscribe(id);
    S().subtitleListeners.erase(id);
}

SubscriptionId AddOnCompletedListener(
    std::function<void(std::shared_ptr<PlaySpeakPart::Builder>)> oncompleted) {
    return S().completed.Subscribe(std::move(oncompleted));
}

void RemoveOnCompletedListener(SubscriptionId id) {
    S().completed.Unsubscribe(id);
}

void ClearOnGeneratedListener() {
    // The subtitle listeners live on the playback's begin event: they go too.
    State& s = S();
    s.generated.Clear();
    // Removed one by one, because the begin event is public and may have listeners that were not
    // added here.
    for (SubscriptionId id : s.subtitleListeners) {
        VoiceSpeak::OnBeginPlayAudioClip->Unsubscribe(id);
    }
    s.subtitleListeners.clear();
}

void ClearOnCompletedListener() {
    S().completed.Clear();
}

void SpeakPlay(const PhraseDetail& detail) {
    stage::ReveilleLive2DAnimation* animator = Animator();
    if (animator == nullptr) {
        return;
    }
    // The expression is triggered before the motion, and an empty name is skipped: a detail with
    // only a motion makes one call.
    if (!detail.facialExpression.empty()) {
        animator->TriggerAnimation(detail.facialExpression);
    }
    if (!detail.motion.empty()) {
        animator->TriggerAnimation(detail.motion);
    }
}

void OnGenerated(const std::string& x) {
    // With Nashi the text is overwritten with an empty string, so an earlier line's subtitle does
    // not linger.
    VoiceSpeak::GeneratedText = Facts().Subtitles() == JimakuHyouji::Nashi ? std::string() : x;
}

}  // namespace lark::voice::SpeakPartPlayer
