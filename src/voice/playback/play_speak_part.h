#pragma once
// Plays one line and the lines chained behind it (PlaySpeakPart), or several lines one after the
// other with one report at the end (PlaySpeakPart::Builder). Clip creation prepares each line; the
// playback component plays it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/per_run.h"
#include "voice/lines/speak_part.h"
#include "voice/playback/line_ticket.h"

namespace lark::voice {

class AudioClipCreate;
class ITagProcessor;
class SpeakBundle;
class VoiceSpeak;

class PlaySpeakPart : public std::enable_shared_from_this<PlaySpeakPart> {
public:
    using GeneratedScriptsEvent = Event<std::string>;

    // Raised once when the clips of a line are ready, then emptied.
    static inline PerRun<Event<>> OnClipGenerated;

    // The processor of every line's tags; the library's own until the application installs its.
    static std::shared_ptr<ITagProcessor> TagReplace();
    static void SetTagReplace(std::shared_ptr<ITagProcessor> tagReplace);

    static std::shared_ptr<PlaySpeakPart> Create(SpeakPartPtr speakPart);
    explicit PlaySpeakPart(SpeakPartPtr speakPart);

    void SetOnCompleted(std::function<void()> onCompleted) { completed = std::move(onCompleted); }
    void SetAfterWait(float waitSecond) { _afterWaitSecond = waitSecond; }
    float AfterWaitSecond() const { return _afterWaitSecond; }
    void SetOnGeneratedScripts(std::function<void(const std::string&)> listener);
    // The ticket told how the chain ends; a player without one makes its own when it plays.
    void SetTicket(TicketPtr value) { ticket = std::move(value); }

    void PlayPart();
    void PlayPart(SpeakPartPtr part);
    void PlayPart(SpeakPartPtr part, std::function<void()> onCompleted, float afterWaitSecond);
    void PlayBundle(SpeakBundle* bundle);
    void PlayBundle(SpeakBundle* bundle, std::function<void()> onCompleted, float afterWaitSecond);

    void OnGeneratedClips(std::vector<PhrasePtr> clips);
    void OnGenerateScripts(const std::string& script);
    void OnCompleted();

    const SpeakPartPtr& Part() const { return part; }
    SpeakBundle* Bundle() const { return bundle; }
    void SetBundle(SpeakBundle* value) { bundle = value; }
    const TicketPtr& Ticket() const { return ticket; }

    class Builder : public std::enable_shared_from_this<Builder> {
    public:
        static std::shared_ptr<Builder> Create();

        Builder& Append(SpeakPartPtr speakPart, float afterSecond);
        Builder& SetTagReplace(std::shared_ptr<ITagProcessor> tagReplace);
        Builder& SetAllBetweenWait(float second);
        Builder& SetOnComplete(std::function<void()> onComplete);
        // Told once however the sequence ends (completed, replaced, stopped, ...).
        Builder& SetOnEnded(LineTicket::OnEnded onEnded);
        void SetOnGenerate(std::function<void(const std::string&)> generated);
        void Play();
        // Ends the sequence unsaid, telling its ticket once (a later end is ignored).
        void EndWith(LineEnd end);
        void OnGeneratedScripts(const std::string& x) { OnGenerate.Raise(x); }
        void OnComp();

        std::size_t Count() const { return facadeList.size(); }
        std::function<void()>& OnComplete() { return onComplete; }

    private:
        std::vector<std::shared_ptr<PlaySpeakPart>> facadeList;
        std::function<void()> onComplete;
        GeneratedScriptsEvent OnGenerate;
        std::shared_ptr<ITagProcessor> tagReplace;
        std::size_t count = 0;
        TicketPtr ticket;
        LineTicket::OnEnded onEnded;
    };

private:
    TicketPtr EnsureTicket();
    void End(LineEnd end);

    SpeakPartPtr part;
    SpeakBundle* bundle = nullptr;
    float _afterWaitSecond = 0;
    std::shared_ptr<AudioClipCreate> creator;
    std::function<void()> completed;
    GeneratedScriptsEvent OnGeneratedScripts;
    TicketPtr ticket;
    bool ownTicket = false;
};

}  // namespace lark::voice
