#pragma once
// Reads a news item aloud: a synthesised item one sentence at a time, a recorded item as its line
// of the "NewsSpeak" group, and an item for another character as a line of the item's situation.
// Keeps the one reading state of the run, which the stop, the home menu and the developer overlay
// read.
#include <string>

#include "platform/core/per_run.h"
#include "platform/scene/component.h"
#include "voice/lines/speak_part.h"

namespace lark::settings {

class NewsYomiage : public Component {
public:
    enum class NewsYomiageState : int {
        Preparing = 0,
        TTS = 1,
        LastTTS = 2,
        Voice = 3,
        None = 4,
        Finished = 5,
        Closed = 6,
        Failed = 7,
    };
    static constexpr const char* NEWS_SPEAK = "NewsSpeak";

    static inline PerRun<NewsYomiageState> State{NewsYomiageState::Preparing};
    // True while no news sentence is waiting for its completion.
    static inline PerRun<bool> isSpeakPermissionAvailable{true};

    static const char* StateName(NewsYomiageState state);

    // `type` is the item's kind (0 none, 1 synthesised, 2 recorded); none says nothing.
    static void PlayNewsContent(const std::string& message, const std::string& phoneticText,
                                const std::string& wavName, int type);
    // Says the line; without one the reading completes at once.
    static void PlayNewsContent(voice::SpeakPartPtr speakPart);
    // A recorded line of "NewsSpeak" whose first clip is `wavName`, or a synthesised line of one
    // sentence; null when no recorded line matches.
    static voice::SpeakPartPtr Create(const std::string& text, const std::string& phoneticText,
                                      const std::string& wavName, voice::PhraseType type);
    static void OnCompleted();

    // A news sentence still being synthesised is thrown away when it arrives; nothing else is.
    static void DiscardPendingSentence();

private:
    // The request of the synthesised sentence said last, until it completes or ends.
    static inline PerRun<std::string> pendingRequest_{};
    static inline PerRun<unsigned> serial_{0};
};

}  // namespace lark::settings
