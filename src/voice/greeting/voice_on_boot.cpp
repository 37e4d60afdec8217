/*
 * Waits at the start of a run until the conditions set from outside no longer hold, then picks one
 * boot line, checks it and hands it to SpeakPartPlayer. The per-run flags outlive the component:
 * isPlayable grants the routine to one start only, and isPlayed turns true once the greeting is
 * over or is not going to be said. Reboot depends on isPlayed and plays again without the waits.
 */
#include "voice/greeting/voice_on_boot.h"

#include "platform/core/log.h"
#include "platform/scene/runtime.h"
#include "stage/serifu/home_serifu_box.h"
#include "voice/lines/bundle_access.h"
#include "voice/lines/use_description_set.h"
#include "voice/playback/speak_part_player.h"

namespace lark::voice {

namespace {

// An unset condition counts as not holding, so the wait on it ends at once.
bool Holds(const PerRun<std::function<bool()>>& condition) {
    return condition.Get() && condition.Get()();
}

}  // namespace

void VoiceOnBoot::OnStart() {
    // The component that registered first stays. A later one leaves before it touches the flags,
    // and its OnDestroy leaves Instance alone because it is not the holder.
    if (VoiceOnBoot* other = Instance.Get().Get(); other && other != this) {
        Engine().Destroy(*this);
        return;
    }
    Instance = Ref<VoiceOnBoot>(this);
    if (isPlayable) {
        isPlayed = false;
        isPlayable = false;
        if (greeting != 0) {
            StopRoutine(greeting);
        }
        greeting = StartRoutine(PlayVoiceRoutine());
    } else {
        log::Info("VoiceOnBoot - is'nt Booted");
        isPlayed = true;
    }
}

void VoiceOnBoot::OnDisable() {
    if (greeting != 0) {
        StopRoutine(greeting);
        greeting = 0;
    }
}

void VoiceOnBoot::OnDestroy() {
    if (Instance.Get().Get() == this) {
        Instance = Ref<VoiceOnBoot>();
    }
}

Routine VoiceOnBoot::PlayVoiceRoutine() {
    log::Info("VoiceOnBoot.PlayVoiceRoutine - Started");
    const double since = Engine().Time().unscaledTime;
    co_await While([since] {
        // Unscaled time keeps the limit independent of the time scale. A routine started at 10 s
        // with the updater still running goes on at 130 s, since 130 - 10 is no longer below 120.
        return Holds(updaterRunning) && Engine().Time().unscaledTime - since < kUpdaterWaitLimitSeconds;
    });
    log::Info("VoiceOnBoot.PlayVoiceRoutine - BundleUpdated");
    co_await While([] { return Holds(newsPending); });
    log::Info("VoiceOnBoot.PlayVoiceRoutine - NewsFinished");
    co_await While([] { return Holds(permissionPending); });
    // Cleared first, since the routine is about to end and OnDisable should find nothing to stop.
    greeting = 0;
    PlayVoiceOnBoot();
}

bool VoiceOnBoot::IsValidUseDesc(const UseDescriptionSet* target) {
    return target != nullptr && !target->Lines().empty();
}

bool VoiceOnBoot::IsValidSpeakPart(const SpeakPart* target) {
    if (target == nullptr || target->inAppID.empty()) {
        return false;
    }
    BundleAccess* bundles = Bundles();
    const std::string bundle = target->BundleName();
    if (bundles == nullptr || !bundles->IsBundleLoaded(bundle)) {
        return false;
    }
    // TTS phrases need no clip; one Voice phrase without its clip rejects the whole line.
    for (const PhrasePtr& phrase : target->phrazeList) {
        if (phrase && phrase->type == PhraseType::Voice && !bundles->GetClip(bundle, phrase->clipName)) {
            return false;
        }
    }
    return true;
}

void VoiceOnBoot::PlayVoiceOnBoot() {
    const auto limited = UseDescriptionSet::GetUseDesc(VOICE_ON_BOOT_LIMITED_EDITION_DESCRIPTION);
    const auto normal = UseDescriptionSet::GetUseDesc(VOICE_ON_BOOT_DESCRIPTION);
    SpeakPartPtr line;
    // Only a missing or empty limited set leads to the normal one; a limited line that fails the
    // check below is not replaced.
    if (IsValidUseDesc(limited.get())) {
        line = limited->GetRandomScript();
    } else if (IsValidUseDesc(normal.get())) {
        line = normal->GetRandomScript();
    }
    if (IsValidSpeakPart(line.get())) {
        Ref<VoiceOnBoot> self(this);
        // However the greeting ends, it is over.
        SpeakPartPlayer::Play(line, nullptr, [self](LineEnd) {
            // The line can end after this component is gone. The flag is static and is set even
            // then, or Reboot would go on being refused.
            if (self) {
                self->OnPlayedSpeakPart();
            } else {
                isPlayed = true;
            }
        });
        return;
    }
    isPlayed = true;
    if (!line) {
        log::Error("VoiceOnBoot.PlayVoiceOnBoot Error! SpeaakPart is Not Found");
    } else {
        log::Error(
            "VoiceOnBoot.PlayVoiceOnBoot Error! SpeaakPart is Not Valid\nSpeakPart ID : {}\n text : {}",
            line->id, line->text);
    }
}

void VoiceOnBoot::OnPlayedSpeakPart() {
    isPlayed = true;
    if (hideSpeechBubble.Get()) {
        hideSpeechBubble.Get()();
    } else if (auto* bubble = Engine().FindObjectOfType<stage::Home_SerifuBox>()) {
        bubble->HideDelay(true);
    }
}

void VoiceOnBoot::Reboot() {
    // A greeting still waiting or being said is not interrupted; the request is dropped, not
    // queued.
    if (!isPlayed) {
        return;
    }
    isPlayed = false;
    isPlayable = false;
    PlayVoiceOnBoot();
}

}  // namespace lark::voice
