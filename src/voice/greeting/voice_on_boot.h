#pragma once
// The greeting of the first home screen of a run: once the content update check, the unread news
// and the overlay-permission request are out of the way, the character says a limited-edition
// boot line if the content has one, else a normal one, provided its recorded clips are loaded.
// After a content update the home screen asks for a second greeting.
#include <functional>

#include "platform/core/per_run.h"
#include "platform/core/ref.h"
#include "platform/scene/component.h"
#include "voice/lines/speak_part.h"

namespace lark::voice {

class UseDescriptionSet;

class VoiceOnBoot final : public Component {
public:
    static constexpr const char* VOICE_ON_BOOT_DESCRIPTION = "VoiceOnBoot";
    static constexpr const char* VOICE_ON_BOOT_LIMITED_EDITION_DESCRIPTION = "sp_VoiceOnBoot";
    // However long the content updater runs, the greeting waits no longer than this for it.
    static constexpr double kUpdaterWaitLimitSeconds = 120;

    static inline PerRun<Ref<VoiceOnBoot>> Instance;
    static inline PerRun<bool> isPlayable{true};
    static inline PerRun<bool> isPlayed{false};

    // What the greeting waits for, as the home screen tells it: the content updater still runs, the
    // unread news are not handled yet, the overlay permission is about to be asked. Unset: no wait.
    static inline PerRun<std::function<bool()>> updaterRunning;
    static inline PerRun<std::function<bool()>> newsPending;
    static inline PerRun<std::function<bool()>> permissionPending;
    // Hides the speech bubble once the greeting has been said; unset: the scene's bubble hides
    // after its delay.
    static inline PerRun<std::function<void()>> hideSpeechBubble;

    void Reboot();
    void PlayVoiceOnBoot();
    static bool IsValidUseDesc(const UseDescriptionSet* target);
    static bool IsValidSpeakPart(const SpeakPart* target);
    void OnPlayedSpeakPart();

protected:
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Routine PlayVoiceRoutine();

    RoutineId greeting = 0;
};

}  // namespace lark::voice
