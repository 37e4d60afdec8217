/*
 * Takes a line from clip creation to playback and on along its chain, and strings several such
 * players into a sequence. A player passes the clips its creator made to VoiceSpeak and, once they
 * are played, takes the next chained line or runs its completion action. Builder shares one ticket
 * among its players, and each completion starts the next. The ticket keeps player or builder alive
 * while callbacks hold weak pointers, so ending it lets them go.
 */
#include "voice/playback/play_speak_part.h"

#include "platform/core/log.h"
#include "voice/lines/legacy.h"
#include "voice/playback/audio_clip_create.h"
#include "voice/playback/voice_speak.h"
#include "voice/tags/tag_replace.h"

namespace lark::voice {

namespace {
PerRun<std::shared_ptr<ITagProcessor>> processor;
}

std::shared_ptr<ITagProcessor> PlaySpeakPart::TagReplace() {
    // Made on first use, and again after SetTagReplace was given null, so the caller gets a
    // processor either way.
    if (!processor.Get()) {
        processor = std::shared_ptr<ITagProcessor>(std::make_shared<BaseTagReplace>());
    }
    return processor.Get();
}

void PlaySpeakPart::SetTagReplace(std::shared_ptr<ITagProcessor> tagReplace) {
    processor = std::move(tagReplace);
}

std::shared_ptr<PlaySpeakPart> PlaySpeakPart::Create(SpeakPartPtr speakPart) {
    return std::make_shared<PlaySpeakPart>(std::move(speakPart));
}

PlaySpeakPart::PlaySpeakPart(SpeakPartPtr speakPart) : part(std::move(speakPart)) {}

void PlaySpeakPart::SetOnGeneratedScripts(std::function<void(const std::string&)> listener) {
    OnGeneratedScripts.Subscribe(std::move(listener));
}

// A player without a ticket makes one that holds the player itself, so it outlives a caller that
// keeps no pointer; ending the ticket breaks that cycle. The player must be owned by a shared_ptr,
// or shared_from_this throws.
TicketPtr PlaySpeakPart::EnsureTicket() {
    if (!ticket) {
        ticket = LineTicket::Make({});
        ticket->Hold(shared_from_this());
        ownTicket = true;
    }
    return ticket;
}

void PlaySpeakPart::End(LineEnd end) {
    if (ticket) {
        // Ending the ticket can drop the last reference to this player and its member, so a local
        // copy carries the call through.
        TicketPtr keep = ticket;
        keep->End(end);
    }
}

void PlaySpeakPart::PlayPart() {
    auto self = shared_from_this();
    EnsureTicket();
    if (!part) {
        log::Warning("PlaySpeakPart.PlayPart - SpeakPart is null.");
        // A missing line counts as done: the completion action still runs, so a sequence goes on.
        OnCompleted();
        return;
    }
    creator = std::make_shared<AudioClipCreate>(part, TagReplace());
    creator->IsUpTalk = false;
    std::weak_ptr<PlaySpeakPart> weak = self;
    // The player owns the creator and the creator owns these callbacks, so a strong pointer would
    // close a cycle. They are set before any work is asked for, so that no report is missed.
    creator->SetGeneratedClips([weak](std::vector<PhrasePtr> clips) {
        if (auto player = weak.lock()) {
            player->OnGeneratedClips(std::move(clips));
        }
    });
    creator->SetOnGeneratedScripts([weak](const std::string& script) {
        if (auto player = weak.lock()) {
            player->OnGenerateScripts(script);
        }
    });
    creator->SetOnDropped([weak] {
        if (auto player = weak.lock()) {
            player->End(LineEnd::Dropped);
        }
    });
    creator->GenerateScripts();
    PlayPart(part, completed, 0);
}

void PlaySpeakPart::PlayPart(SpeakPartPtr line) {
    PlayPart(std::move(line), completed, 0);
}

void PlaySpeakPart::PlayPart(SpeakPartPtr line, std::function<void()> onCompleted, float afterWaitSecond) {
    auto self = shared_from_this();
    EnsureTicket();
    if (!line) {
        log::Warning("PlaySpeakPart.PlayPart - SpeakPart is null.");
        OnCompleted();
        return;
    }
    part = std::move(line);
    completed = std::move(onCompleted);
    // Only a positive wait replaces the stored one: after SetAfterWait(1.5), a call with 0 still
    // plays with 1.5.
    if (afterWaitSecond > 0) {
        _afterWaitSecond = afterWaitSecond;
    }
    // The first call goes through PlayPart(), which builds the creator from part and comes back
    // here. Later calls reuse it, so line must belong to its chain.
    if (!creator) {
        PlayPart();
        return;
    }
    creator->GenerateClips(part.get());
}

void PlaySpeakPart::PlayBundle(SpeakBundle* speakBundle) {
    PlayBundle(speakBundle, completed, 0);
}

void PlaySpeakPart::PlayBundle(SpeakBundle* speakBundle, std::function<void()> onCompleted,
                               float afterWaitSecond) {
    completed = onCompleted;
    if (speakBundle == nullptr) {
        log::Warning("PlaySpeakPart.PlayBundle - SpeakBundle is null.");
        OnCompleted();
        return;
    }
    bundle = speakBundle;
    PlayPart(speakBundle->GetRandomSpeak(), std::move(onCompleted), afterWaitSecond);
}

void PlaySpeakPart::OnGenerateScripts(const std::string& script) {
    OnGeneratedScripts.Raise(script);
}

void PlaySpeakPart::OnGeneratedClips(std::vector<PhrasePtr> clips) {
    auto self = shared_from_this();
    log::Info(
        "PlaySpeakPart Line 181 = OnGeneratedClips. //音声の準備が完了した時に呼ばれる.\n "
        "再生しようとするSpeakPartに次に連続再生するSpeakPartにもAfterWaitが適用される.");
    if (OnClipGenerated->Count() > 0) {
        OnClipGenerated->Raise();
        OnClipGenerated->Clear();
    }
    VoiceSpeak* speaker = VoiceSpeak::Instance();
    if (speaker == nullptr) {
        log::Error("PlaySpeakPart.OnGeneratedClips - there is no VoiceSpeak to play on");
        // The completion action is not run, as nothing was played; a sequence stops here too,
        // since that action moves it on.
        End(LineEnd::Failed);
        return;
    }
    std::weak_ptr<PlaySpeakPart> weak = self;
    speaker->Play(
        std::move(clips),
        [weak] {
            if (auto player = weak.lock()) {
                player->OnCompleted();
            }
        },
        _afterWaitSecond, ticket);
}

void PlaySpeakPart::OnCompleted() {
    auto self = shared_from_this();
    if (part && creator) {
        // The chain as clip creation collected it: a chain that leads back to itself ends.
        const auto& chain = creator->AllSpeakPart();
        // With A, B, C collected and part at B, C plays next with the same completion action.
        // After C there is no successor and the player finishes.
        auto at = std::find(chain.begin(), chain.end(), part);
        if (at != chain.end() && at + 1 != chain.end()) {
            PlayPart(*(at + 1), completed, 0);
            return;
        }
    }
    if (VoiceSpeak* speaker = VoiceSpeak::Instance()) {
        speaker->IsNowPlay = false;
    }
    if (auto done = completed) {
        done();
    }
    // A ticket handed in by SetTicket stays open: it belongs to the sequence, which may have more
    // lines to say.
    if (ownTicket) {
        End(LineEnd::Completed);
    }
}

std::shared_ptr<PlaySpeakPart::Builder> PlaySpeakPart::Builder::Create() {
    return std::make_shared<Builder>();
}

PlaySpeakPart::Builder& PlaySpeakPart::Builder::Append(SpeakPartPtr speakPart, float afterSecond) {
    auto player = PlaySpeakPart::Create(std::move(speakPart));
    player->SetAfterWait(afterSecond);
    facadeList.push_back(std::move(player));
    // The processor is shared by all players, not kept for this one, and only an Append after
    // SetTagReplace installs it.
    if (tagReplace) {
        PlaySpeakPart::SetTagReplace(tagReplace);
    }
    return *this;
}

PlaySpeakPart::Builder& PlaySpeakPart::Builder::SetTagReplace(std::shared_ptr<ITagProcessor> value) {
    tagReplace = std::move(value);
    return *this;
}

PlaySpeakPart::Builder& PlaySpeakPart::Builder::SetAllBetweenWait(float second) {
    for (const auto& player : facadeList) {
        player->SetAfterWait(second);
    }
    return *this;
}

PlaySpeakPart::Builder& PlaySpeakPart::Builder::SetOnComplete(std::function<void()> value) {
    onComplete = std::move(value);
    return *this;
}

PlaySpeakPart::Builder& PlaySpeakPart::Builder::SetOnEnded(LineTicket::OnEnded value) {
    onEnded = std::move(value);
    return *this;
}

void PlaySpeakPart::Builder::SetOnGenerate(std::function<void(const std::string&)> generated) {
    OnGenerate.Subscribe(std::move(generated));
}

void PlaySpeakPart::Builder::EndWith(LineEnd end) {
    auto self = shared_from_this();
    // Before the first Play there is no ticket, so one is made just to carry onEnded.
    if (!ticket) {
        ticket = LineTicket::Make(std::move(onEnded));
    }
    TicketPtr keep = ticket;
    keep->End(end);
}

void PlaySpeakPart::Builder::OnComp() {
    // With two lines, the first completion moves count from 0 to 1 and plays the second; the next
    // moves it to 2 and Play reports the end.
    ++count;
    Play();
}

void PlaySpeakPart::Builder::Play() {
    auto self = shared_from_this();
    if (!ticket) {
        ticket = LineTicket::Make(std::move(onEnded));
        ticket->Hold(self);
    }
    VoiceSpeak* speaker = VoiceSpeak::Instance();
    if (speaker == nullptr) {
        log::Error("PlaySpeakPart.Builder.Play - there is no VoiceSpeak to play on");
        TicketPtr keep = ticket;
        keep->End(LineEnd::Failed);
        return;
    }
    speaker->IsNowPlay = true;
    if (count < facadeList.size()) {
        const auto& player = facadeList[count];
        std::weak_ptr<Builder> weak = self;
        player->SetTicket(ticket);
        player->SetOnCompleted([weak] {
            if (auto builder = weak.lock()) {
                builder->OnComp();
            }
        });
        player->SetOnGeneratedScripts([weak](const std::string& x) {
            if (auto builder = weak.lock()) {
                builder->OnGeneratedScripts(x);
            }
        });
        try {
            player->PlayPart();
        } catch (const std::exception& error) {
            // A line that cannot be prepared ends the sequence, so that nobody waits for it.
            speaker->IsNowPlay = false;
            EndWith(LineEnd::Failed);
            if (count == 0) {
                throw;  // the caller that started the sequence reports it
            }
            log::Error("PlaySpeakPart.Builder.Play - line {} of the sequence cannot be said | error : {}",
                       count + 1, error.what());
        }
        return;
    }
    // Taken out before it runs, so that a further Play cannot run it twice.
    if (auto done = std::exchange(onComplete, nullptr)) {
        done();
    }
    TicketPtr keep = ticket;
    keep->End(LineEnd::Completed);
}

}  // namespace lark::voice
