/*
 * Turns a news sentence or a recorded clip into a voice line, hands it to the speech player and
 * follows how it ends. A line that completes and one that cannot be said both arrive at
 * OnCompleted, which gives the permission the page's reading routine waits for before its next
 * sentence. The state is static and kept per run, so one reading is tracked at a time. A serial
 * number separates the callbacks of an earlier line from those of the current one.
 */
#include "settings/news/news_yomiage.h"

#include <functional>

#include "foundation/debug/debug.h"
#include "platform/scene/runtime.h"
#include "stage/serifu/home_serifu_box.h"
#include "voice/lines/use_description_set.h"
#include "voice/playback/speak_part_player.h"
#include "voice/speech/tts_receiver.h"

namespace lark::settings {

using voice::LineEnd;
using voice::PhraseType;
using voice::SpeakPartPtr;

const char* NewsYomiage::StateName(NewsYomiageState state) {
    switch (state) {
        case NewsYomiageState::Preparing:
            return "Preparing";
        case NewsYomiageState::TTS:
            return "TTS";
        case NewsYomiageState::LastTTS:
            return "LastTTS";
        case NewsYomiageState::Voice:
            return "Voice";
        case NewsYomiageState::None:
            return "None";
        case NewsYomiageState::Finished:
            return "Finished";
        case NewsYomiageState::Closed:
            return "Closed";
        case NewsYomiageState::Failed:
            return "Failed";
    }
    return "Unknown";
}

void NewsYomiage::PlayNewsContent(const std::string& message, const std::string& phoneticText,
                                  const std::string& wavName, int type) {
    constexpr int kTts = 1;
    constexpr int kVoice = 2;
    // Another kind returns before the state or the permission is touched, and OnCompleted is not
    // called for it.
    if (type != kTts && type != kVoice) {
        return;
    }
    const PhraseType phrase = type == kTts ? PhraseType::TTS : PhraseType::Voice;
    PlayNewsContent(Create(message, phoneticText, wavName, phrase));
}

SpeakPartPtr NewsYomiage::Create(const std::string& text, const std::string& phoneticText,
                                 const std::string& wavName, PhraseType type) {
    if (type == PhraseType::Voice) {
        std::shared_ptr<voice::UseDescriptionSet> set;
        if (!voice::UseDescriptionSet::TryGetUseDesc(NEWS_SPEAK, set) || !set) {
            return nullptr;
        }
        for (const SpeakPartPtr& line : set->Lines()) {
            if (line && !line->phrazeList.empty() && line->phrazeList.front() &&
                line->phrazeList.front()->ClipName() == wavName) {
                return line;
            }
        }
        return nullptr;
    }
    auto line = std::make_shared<voice::SpeakPart>();
    const double now = Runtime::Exists() ? FrameTime().unscaledTime : 0.0;
    // The counter keeps ids apart when the time is equal, as for two lines of one frame. Without a
    // runtime the hashed strings could be "0.000000#1" and then "0.000000#3", because playing the
    // first line raises the same counter in between.
    line->id =
        std::to_string(std::hash<std::string>{}(std::to_string(now) + "#" + std::to_string(++serial_.Get())));
    auto phrase = std::make_shared<voice::Phrase>();
    phrase->type = PhraseType::TTS;
    phrase->text = text;
    phrase->phonetictext = phoneticText;
    // The line owns its phrase through a shared pointer; a shared pointer back would make a cycle
    // that keeps both alive.
    phrase->speakPart = Ref<voice::SpeakPart>(line.get());
    line->phrazeList.push_back(std::move(phrase));
    return line;
}

void NewsYomiage::PlayNewsContent(SpeakPartPtr speakPart) {
    // A recorded item whose clip is not in the group arrives here as null: with the state at
    // Voice, OnCompleted moves it straight to Finished.
    if (!speakPart) {
        OnCompleted();
        return;
    }
    const unsigned serial = ++serial_.Get();
    const voice::PhrasePtr first = speakPart->phrazeList.empty() ? nullptr : speakPart->phrazeList.front();
    // Set before Play, so a callback that runs during the call finds the request in place. A
    // recorded line leaves it empty.
    pendingRequest_ = first && first->type == PhraseType::TTS ? first->GetHashCode() : std::string();
    voice::SpeakPartPlayer::Play(
        std::move(speakPart),
        [serial] {
            // A later line may have stored its own request by now, which an older completion must
            // not erase.
            if (serial_ == serial) {
                pendingRequest_ = std::string();
            }
            OnCompleted();
        },
        [serial](LineEnd end) {
            // A completed line is dealt with by the callback above, and an outdated one must not
            // release the sentence that replaced it.
            if (serial_ != serial || end == LineEnd::Completed) {
                return;
            }
            pendingRequest_ = std::string();
            // A line that cannot be said must not hold the reading up: the next sentence may start.
            if (end == LineEnd::Missing || end == LineEnd::Failed) {
                foundation::Debug::Log(std::string("NewsYomiage.PlayNewsContent - the news line ended ") +
                                       voice::LineEndName(end));
                OnCompleted();
            }
        });
}

void NewsYomiage::OnCompleted() {
    isSpeakPermissionAvailable = true;
    if (auto* bubble = stage::Home_SerifuBox::Instance()) {
        bubble->Hide(false);
    }
    // TTS is left as it is, because the routine still has sentences to start; it changes the state
    // to LastTTS once none is left.
    if (State == NewsYomiageState::Voice || State == NewsYomiageState::LastTTS) {
        State = NewsYomiageState::Finished;
    }
}

void NewsYomiage::DiscardPendingSentence() {
    const std::string request = std::exchange(pendingRequest_.Get(), std::string());
    // Raised before the request is answered, so the end callback of the discarded line sees a
    // foreign serial and does nothing.
    ++serial_.Get();
    if (request.empty()) {
        return;
    }
    // Answering the stopped sentence's own request with no clip ends it unsaid; the speech engine's
    // other requests, and the lines that follow, are left alone.
    if (voice::TtsReceiver* receiver = voice::TtsReceiver::instance.Get().Get();
        receiver && receiver->Process().Exist(request)) {
        receiver->Process().Complete(request, nullptr);
    }
}

}  // namespace lark::settings
