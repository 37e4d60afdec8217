/*
 * Runs one load at a time as a coroutine that asks the content source for bundles in stages and
 * ends by building the matcher and the filtered word list. Callbacks report through a shared
 * counter, and each stage waits until it reaches zero or the time limit passes. The optional
 * routine id marks a load as running, and Finish clears it together with setting the button's
 * state. Script, voice and function bundles come first, because the talk data are read from the
 * function script bundle at the end.
 */
#include "stage/talk/talk_data_loader.h"

#include <memory>

#include "content/bundles/asset_bundle_manager.h"
#include "platform/core/log.h"
#include "platform/scene/runtime.h"

namespace lark::stage::talk {

std::function<bool()> TalkDataLoader::Bounded(std::function<bool()> pending) {
    // The deadline is fixed when the condition is made, so each wait gets its own limit: one made
    // at 100 s gives up at 130 s. The result does not tell success from timeout, so callers test
    // their own condition again afterwards.
    const double deadline = Engine().Time().unscaledTime + kWaitLimit;
    return [pending = std::move(pending), deadline] {
        return pending() && Engine().Time().unscaledTime < deadline;
    };
}

bool TalkDataLoader::LoadResourcesToMemory() {
    if (downloadDataRoutine_ || !source_) {
        return false;
    }
    isTalkButtonAvailable_ = false;
    // The routine may finish before it returns; the id is then no longer needed.
    downloadDataRoutine_ = 0;
    const RoutineId id = StartRoutine(LoadRoutine());
    // An empty value here means Finish already ran inside StartRoutine. Storing the id then would
    // leave IsLoading true and make every later start return false.
    if (downloadDataRoutine_) {
        downloadDataRoutine_ = id;
    }
    return true;
}

// Each exit of LoadRoutine calls this first; an exit without it would keep the loader marked as
// loading and block the next start.
void TalkDataLoader::Finish(bool available) {
    isTalkButtonAvailable_ = available;
    downloadDataRoutine_.reset();
}

Routine TalkDataLoader::LoadRoutine() {
    // Bundle callbacks may outlive this loader, so they hold the source themselves.
    const std::shared_ptr<TalkContentSource> source = source_;
    // Counters live in shared cells: a callback may come after the load gave up on it.
    const auto pending = std::make_shared<int>(0);
    // The delivered flag is ignored, so a failed delivery ends a wait just as a successful one
    // does. Only a callback that never comes leads to the timeout.
    const auto countDown = [pending](bool) { --*pending; };

    // The version check may ask the user for as long as they take; an unanswered server is given
    // up on after the time limit.
    while (!source->VersionCheckEnded()) {
        // Time spent on the user's answer is not counted: after it the loop starts over, and a
        // check that is still running gets a fresh 30 seconds.
        if (source->VersionCheckAsksUser()) {
            co_await Until([source] { return !source->VersionCheckAsksUser(); });
            continue;
        }
        co_await While(
            Bounded([source] { return !source->VersionCheckEnded() && !source->VersionCheckAsksUser(); }));
        // Neither ended nor asking means that the time limit ended the wait. A prompt that has
        // just appeared goes back to the untimed wait instead.
        if (!source->VersionCheckEnded() && !source->VersionCheckAsksUser()) {
            log::Warning("the version check did not end in time; loading the talk data without it");
            break;
        }
    }

    const auto character = source->CurrentCharacter();
    if (!character) {
        log::Warning("no current character, so no talk data to load");
        Finish(false);
        co_return;
    }
    source->ResetLineCatalogue();

    // Function lines: added now when loaded, else whenever their bundle arrives.
    const std::string functionScript = character->functionBundleScriptName;
    if (source->IsLoaded(functionScript)) {
        source->AddLines(functionScript);
    } else {
        // This request is not counted in pending, so the load goes on without it and its lines may
        // join the catalogue later.
        source->Load(functionScript, character->functionScriptURL, [source, functionScript](bool delivered) {
            if (delivered) {
                source->AddLines(functionScript);
            }
        });
    }

    const auto monthly = source->MonthlyVoiceSet(character->characterID);
    // Set before the waits that can fail, so the name is known even after an unfinished load. The
    // empty string makes the voice loop below skip the monthly entry.
    monthlyBundle_ = monthly ? monthly->bundleName : std::string();
    const std::string freeScenario = character->freeScenarioBundleName;

    // The script bundles of the free conversation and of the monthly set, loaded afresh.
    std::vector<std::string> scripts = {content::AssetBundleManager::GetBundleNameScript(freeScenario)};
    if (monthly) {
        scripts.push_back(content::AssetBundleManager::GetBundleNameScript(monthly->bundleName));
    }
    *pending = static_cast<int>(scripts.size());
    // The count is set before any request starts, so a callback that comes at once is not lost:
    // with a monthly set it goes 2, 1, 0.
    for (const auto& script : scripts) {
        if (source->IsLoaded(script)) {
            source->Unload(script);
        }
        source->LoadFromCacheOrDownload(script, source->ScriptAddress(script),
                                        [source, script, pending](bool delivered) {
                                            if (delivered) {
                                                source->AddLines(script);
                                            }
                                            --*pending;
                                        });
    }
    co_await While(Bounded([pending] { return *pending > 0; }));
    if (*pending > 0) {
        log::Warning("the conversation's script bundles did not arrive in time");
        Finish(false);
        co_return;
    }

    // The voice bundles; the monthly one only when it is already cached (its download is offered
    // at the next press instead).
    const std::string voiceCharacter = content::AssetBundleManager::GetCharaterIDFromBundleName(freeScenario);
    *pending = 0;
    // The counter can be reused because a stage is only passed once all its callbacks have come; a
    // timeout ends the routine. With nothing to load it stays 0 and the wait ends at once.
    for (const std::string& voice : {freeScenario, monthlyBundle_}) {
        if (voice.empty() || source->IsLoaded(voice) ||
            (voice == monthlyBundle_ && !source->IsCached(voice))) {
            continue;
        }
        ++*pending;
        source->Load(voice, source->VoiceAddress(voice, voiceCharacter), countDown);
    }
    co_await While(Bounded([pending] { return *pending > 0; }));
    if (*pending > 0) {
        log::Warning("the conversation's voice bundles did not arrive in time");
        Finish(false);
        co_return;
    }

    // This name comes from functionBundleName, unlike the one used for the function lines above.
    // The bundle is waited for because ScriptData and NGWords are read from it.
    const std::string functionScriptOfVoice =
        content::AssetBundleManager::GetBundleNameScript(character->functionBundleName);
    if (!source->IsLoaded(functionScriptOfVoice)) {
        *pending = 1;
        source->Load(functionScriptOfVoice, source->ScriptAddress(functionScriptOfVoice), countDown);
        co_await While(Bounded([pending] { return *pending > 0; }));
        if (*pending > 0) {
            log::Warning("the function script bundle did not arrive in time");
            Finish(false);
            co_return;
        }
    }

    source->CheckForUpdate();
    // No test follows this wait: an update check that outlasts the limit does not stop the load.
    co_await While(Bounded([source] { return source->IsUpdateChecking(); }));

    *pending = 1;
    source->LoadRecordedVersion(freeScenario, monthly ? monthly->characterID : character->characterID,
                                countDown);
    co_await While(Bounded([pending] { return *pending > 0; }));
    if (*pending > 0) {
        log::Warning("the free conversation's voice bundle did not arrive in time");
        Finish(false);
        co_return;
    }

    const auto scriptData = source->TextAsset(functionScriptOfVoice, ScriptData);
    if (!scriptData) {
        log::Warning("the function script bundle \"{}\" holds no talk data", functionScriptOfVoice);
        Finish(false);
        co_return;
    }
    try {
        const auto container = FromJsonText<IntentsEntitiesJsonContainer>(*scriptData);
        // Assigned only after parsing and construction succeed. A failed load therefore leaves the
        // previous matcher in place, and isTalkButtonAvailable tells whether the latest load
        // succeeded.
        dfc_ = std::make_shared<const DFC>(*Engine().Device().regex, container.entities, container.intents);
    } catch (const std::exception& error) {
        log::Warning("the talk data of \"{}\" are unusable: {}", functionScriptOfVoice, error.what());
        Finish(false);
        co_return;
    }
    // Cleared first so that words from an earlier load do not remain when the asset is absent or
    // unreadable. Neither case stops the load.
    ngwords_.reset();
    if (const auto words = source->TextAsset(functionScriptOfVoice, NGWordsAsset)) {
        try {
            ngwords_ = FromJsonText<NGWords>(*words);
            ngwords_->SetNGWordsToLowerCase();
        } catch (const JsonError& error) {
            log::Warning("the filtered words of \"{}\" are unusable: {}", functionScriptOfVoice,
                         error.what());
        }
    }
    // Comes last, so the button becomes available only once the matcher and the filtered words are
    // in place.
    Finish(true);
}

}  // namespace lark::stage::talk
