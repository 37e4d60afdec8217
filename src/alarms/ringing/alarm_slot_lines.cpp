// The alarm's slot lines on the ringing screen: found in the voice sets' script bundles, their
// clips loaded, each said once in slot order while the music goes on.
#include <fmt/format.h>

#include <algorithm>

#include "alarms/ringing/alarm_jikan_manager.h"
#include "alarms/ringing/alarm_message_manager.h"
#include "alarms/store/alarm_store.h"
#include "content/bundles/asset_bundle_manager.h"
#include "content/characters/character_asset.h"
#include "content/s3.h"
#include "foundation/debug/debug.h"
#include "platform/scene/runtime.h"
#include "stage/live2d/live2d_main.h"
#include "voice/lines/bundle_access.h"
#include "voice/lines/use_description_set.h"
#include "voice/playback/speak_part_player.h"
#include "voice/playback/voice_speak.h"
#include "voice/wav/android_media_player.h"

namespace lark::alarms {

namespace {

using content::AssetBundleManager;
using foundation::Debug;

// Wait logs are written once a second, not once a frame.
constexpr double kLogInterval = 1;

// Null stands for three cases: no bundle access, a bundle that is not loaded, and a loaded bundle
// without a line list. That lets the wait loop below simply ask again. Only the first list counts,
// and a slot's line index refers to that one.
std::shared_ptr<voice::KakinFlag> FirstLineList(const std::string& bundleName) {
    voice::BundleAccess* bundles = voice::Bundles();
    if (bundles == nullptr || !bundles->IsBundleLoaded(bundleName)) {
        return nullptr;
    }
    auto lists = bundles->LineLists(bundleName);
    return lists.empty() ? nullptr : lists.front();
}

// Start times and limits in this file are all taken from this clock, so they can be compared with
// one another.
double Now() {
    return Engine().Time().unscaledTime;
}

// A load callback can be handed an empty bundle, and then there are no lines to register.
void AddLinesOf(const content::AssetBundle& bundle) {
    if (bundle) {
        voice::UseDescriptionSet::AddSpeakPartToUseDescDic(bundle);
    }
}

}  // namespace

// Points the shared playback hook at the Android media player with the alarm's own volume. The
// hook is static, so it stays set after the line that needed it.
void AlarmMessageManager::PlayWithJava() {
    voice::VoiceSpeak::PlayAudioWithJava = [](device::ClipHandle clip) -> Task<void> {
        return voice::AndroidMediaPlayer::Instance().PlayAsync(std::move(clip), {}, kWavVoiceVolume);
    };
}

// Fills AlarmSpeakParts in slot order. The alarm is taken by value, so the coroutine keeps its own
// copy while suspended. A skipped slot leaves no gap: with slots 1 and 3 usable and slot 2 empty,
// the lines land at positions 0 and 1, so a position is not a slot number.
Routine AlarmMessageManager::GetAlarmSpeakParts(std::optional<AlarmInstance> alarm) {
    if (!alarm) {
        co_return;
    }
    // Both LoadAllBundles and PlaySpeakParts run this routine, so without the clearing each line
    // would be in the list twice.
    AlarmSpeakParts.clear();
    // The ringing screen's own line groups live in the character's function bundles.
    if (const auto character = content::CharacterAsset::CurrentCharacter()) {
        const std::string function = character->FunctionBundleName();
        const std::string script = AssetBundleManager::GetBundleNameScript(function);
        if (!AssetBundleManager::IsBundleLoaded(function)) {
            AssetBundleManager::LoadAssetBundle(
                function, content::S3::GetVoiceData(
                              function, AssetBundleManager::GetCharaterIDFromBundleName(function)));
        }
        if (!AssetBundleManager::IsBundleLoaded(script)) {
            AssetBundleManager::LoadAssetBundle(
                script,
                content::S3::GetScriptData(script, AssetBundleManager::GetCharaterIDFromBundleName(script)),
                AddLinesOf);
        }
        // One limit covers both bundles, since both loads have been started by now. The wait lasts
        // while either is still missing.
        const double until = Now() + kBundleWaitSeconds;
        co_await While([function, script, until] {
            return (!AssetBundleManager::IsBundleLoaded(function) ||
                    !AssetBundleManager::IsBundleLoaded(script)) &&
                   Now() < until;
        });
        if (AssetBundleManager::IsBundleLoaded(function) && AssetBundleManager::IsBundleLoaded(script)) {
            Debug::Log("AlarmMessageManager.PlaySpeakParts -> functional voice and script was loaded");
        } else {
            // Running out of time is only logged: the alarm's own slots below come from other
            // bundles and are still tried.
            Debug::LogWarning(fmt::format(
                "AlarmMessageManager.PlaySpeakParts -> functional voice and script did not come within {} s",
                kBundleWaitSeconds));
        }
    }

    for (int slot = 1; slot <= AlarmInstance::kSlotCount; ++slot) {
        const std::string& itemID = alarm->SlotItemId(slot);
        // An empty slot is passed over before any load or wait, so it costs no time.
        if (itemID.empty()) {
            continue;
        }
        const std::string name = AssetBundleManager::GetBundleNameScript(itemID);
        std::string characterID;
        AssetBundleManager::TryGetCharaterIDFromBundleName(name, characterID);
        std::shared_ptr<voice::KakinFlag> list;
        // Tells a failed fetch from one still under way, so that the loop below need not sit out
        // the full limit. It is shared because the callback may run after the limit, when this
        // pass of the loop has ended.
        auto fetchGaveNone = std::make_shared<bool>(false);
        if (AssetBundleManager::IsBundleLoaded(name)) {
            Debug::Log(
                "AlarmMessageManager - PlaySpeakParts -> GetScriptData - Bundle is already loaded | "
                "BundleName : " +
                name);
            list = FirstLineList(name);
        } else {
            Debug::Log("AlarmMessageManager - PlaySpeakParts -> GetScriptData - Start | BundleName : " +
                       name);
            AssetBundleManager::LoadAssetBundle(
                name, content::S3::GetScriptData(name, characterID),
                [fetchGaveNone](content::AssetBundle bundle) {
                    if (!bundle) {
                        *fetchGaveNone = true;
                        Debug::Log("AlarmMessageManager - PlaySpeakParts -> callback(AssetBunlde) is null");
                        return;
                    }
                    Debug::Log("AlarmMessageManager - PlaySpeakParts -> GetScriptData - End");
                    // This only logs what the bundle holds when no list is found in it. The list
                    // itself is picked up by the polling loop, not by this callback.
                    if (!FirstLineList(bundle->Name())) {
                        Debug::Log(
                            "AlarmMessageManager - PlaySpeakParts -> GetScriptData - KakinFlag is null | "
                            "callback.name : " +
                            bundle->Name());
                        for (const assets::BundleAsset& entry : bundle->Assets()) {
                            Debug::Log("AlarmMessageManager - PlaySpeakParts -> GetScriptData - callback(" +
                                       bundle->Name() + ") asset name : " + entry.name);
                        }
                    }
                });
        }
        const double started = Now();
        // Starting at the present time makes the first log come on the first pass; later ones
        // follow at kLogInterval.
        double nextLog = started;
        // Ends when the list is there, the fetch has given nothing or the limit is reached. With
        // the list already in hand from the loaded bundle, the body never runs.
        while (!list && !*fetchGaveNone && Now() - started < kBundleWaitSeconds) {
            if (AssetBundleManager::IsBundleLoaded(name)) {
                list = FirstLineList(name);
                if (list) {
                    break;
                }
            }
            if (Now() >= nextLog) {
                Debug::Log(fmt::format(
                    "AlarmMessageManager.PlaySpeakParts - kakinFlag is null ({0}). elapsedTime {1}", name,
                    Now() - started));
                nextLog = Now() + kLogInterval;
            }
            co_await NextFrame();
        }
        // One last look: the bundle may have arrived during the final NextFrame, after which the
        // expired limit ends the loop before it can check again.
        if (!list && AssetBundleManager::IsBundleLoaded(name)) {
            list = FirstLineList(name);
        }
        // A slot without its list is dropped alone; the remaining slots are still tried, so one
        // missing bundle does not silence the whole alarm.
        if (!list) {
            Debug::LogWarning(
                fmt::format("AlarmMessageManager.PlaySpeakParts - slot {} is skipped: no line list in {} | "
                            "assetbundle is null ? {}",
                            slot, name, *fetchGaveNone));
            continue;
        }
        const int index = alarm->SlotSerifuIndex(slot);
        // The index comes from the stored alarm and need not fit the list. With 5 parts, 0 to 4
        // pass and 5 is refused. The range is tested first, so the element is read only when it
        // exists.
        if (index < 0 || index >= static_cast<int>(list->speakParts.size()) || !list->speakParts[index]) {
            Debug::LogWarning(
                fmt::format("AlarmMessageManager.PlaySpeakParts - slot {} is skipped: {} has no line {}",
                            slot, name, index));
            continue;
        }
        // The reference holds only while `list` lives, which is until the end of this pass;
        // push_back stores a copy of the pointer.
        const voice::SpeakPartPtr& line = list->speakParts[index];
        AlarmSpeakParts.push_back(line);
        Debug::Log("AlarmMessageManager - SpeakPart(" + line->id + ") was loaded. Text : " + line->text);
    }
}

// Works in three stages: collect the lines, load the voice bundles they name, then start the lines
// one after another, spaced by their estimated length.
Routine AlarmMessageManager::PlaySpeakParts(std::optional<AlarmInstance> alarm) {
    co_await GetAlarmSpeakParts(alarm);

    for (const voice::SpeakPartPtr& line : AlarmSpeakParts) {
        const std::string name = line->BundleName();
        // Several lines can share a bundle, and each name is listed once. Lines from A, B and A
        // add just A and B, so a bundle is requested and counted a single time.
        if (std::find(bundleNeedToLoad.begin(), bundleNeedToLoad.end(), name) == bundleNeedToLoad.end()) {
            bundleNeedToLoad.push_back(name);
        }
    }
    // The full count is set before the first load, so a callback that comes at once finds it
    // complete. It is shared because callbacks can still arrive after the wait has been given up.
    auto remaining = std::make_shared<int>(static_cast<int>(bundleNeedToLoad.size()));
    for (const std::string& name : bundleNeedToLoad) {
        if (AssetBundleManager::IsBundleLoaded(name)) {
            // No load is started for a bundle that is already there, so no callback would count it
            // off.
            --*remaining;
            continue;
        }
        Debug::Log("AlarmMessageManager - PlaySpeakParts -> GetVoiceData - Start | BundleName : " + name);
        AssetBundleManager::LoadAssetBundle(
            name, content::S3::GetVoiceData(name, AssetBundleManager::GetCharaterIDFromBundleName(name)),
            [remaining](content::AssetBundle) {
                Debug::Log("AlarmMessageManager - PlaySpeakParts -> GetVoiceData - End");
                // Counted whatever the result, so a failed load does not hold the alarm up until
                // the limit.
                --*remaining;
            });
    }
    const double started = Now();
    double nextLog = started;
    // After the limit the alarm starts with whatever has been loaded.
    while (*remaining > 0 && Now() - started < kBundleWaitSeconds) {
        if (Now() >= nextLog) {
            Debug::Log(fmt::format(
                "AlarmMessageManager.PlaySpeakParts - numberBundleNeedToLoad > 0. elapsedTime {0} | "
                "numberBunldeNeedToLoad : {1}",
                Now() - started, *remaining));
            nextLog = Now() + kLogInterval;
        }
        co_await NextFrame();
    }

    Debug::Log("AlarmMessageManager - PlaySpeakParts -> Done! Start Playing Alarm!!");
    count = static_cast<int>(AlarmSpeakParts.size());
    co_await Seconds(kFirstLineDelaySeconds);
    for (int i = 0; i < count; ++i) {
        // Held by value across the wait at the end of the pass, so the pass does not lean on the
        // list's element.
        voice::SpeakPartPtr line = AlarmSpeakParts[i];
        PlayWithJava();
        // The callback gets its own reference to the box instead of `this`, and tests it because
        // the box may be gone by the time it is called.
        Ref<stage::Home_SerifuBox> box = MessageBox;
        voice::SpeakPartPlayer::Play(line, [box] {
            if (box) {
                box->Hide(false);
            }
        });
        // The line's length as far as it is known now: a phrase still being synthesised counts
        // only its pause.
        double wait = 0;
        // Adds up the clips known now and one pause per entry, even for an empty one. Two phrases
        // of 2.0 and 1.5 seconds give 3.5 seconds plus two pauses.
        for (const voice::PhrasePtr& phrase : line->PhraseList()) {
            if (phrase) {
                if (device::ClipHandle clip = phrase->Clip()) {
                    wait += clip->Seconds();
                }
            }
            wait += kPausePerPhraseSeconds;
        }
        // The next line starts when this estimate has run out, not on a signal from the player.
        co_await RealSeconds(wait);
    }
}

// Loads the current character's bundles, then those of every stored alarm, then collects the lines
// of the alarm handed over. The waits are limited, so onCompleted also runs when something did not
// load.
Routine AlarmMessageManager::LoadAllBundles(std::function<void()> onCompleted) {
    // Stays 0 without a current character, and the first wait then ends at once.
    auto countDown = std::make_shared<int>(0);
    auto down = [countDown](content::AssetBundle) { --*countDown; };
    if (const auto character = content::CharacterAsset::CurrentCharacter()) {
        const std::string id = character->characterID;
        const std::string function = character->FunctionBundleName();
        const std::string script = AssetBundleManager::GetBundleNameScript(function);
        const std::string costume = stage::Live2DMain::ActiveLive2DCostume();
        *countDown = 3;
        // The count is already 3, one for each load started here, before any callback can lower
        // it.
        AssetBundleManager::LoadAssetBundle(function, content::S3::GetVoiceData(function, id), down);
        AssetBundleManager::LoadAssetBundle(script, content::S3::GetScriptData(script, id),
                                            [countDown](content::AssetBundle bundle) {
                                                // Lines are registered before the load is counted
                                                // off, so they are in place once the count reaches
                                                // 0.
                                                AddLinesOf(bundle);
                                                --*countDown;
                                            });
        AssetBundleManager::LoadAssetBundle(
            costume, content::S3::GetLive2D(costume, id), [countDown](content::AssetBundle) {
                // There may be no presenter at this moment; the load is counted off either way.
                if (stage::Live2DMain* presenter = stage::Live2DMain::instance.Get().Get()) {
                    presenter->Init();
                }
                --*countDown;
            });
    }
    double until = Now() + kBundleWaitSeconds;
    co_await While([countDown, until] { return *countDown > 0 && Now() < until; });

    std::vector<std::string> names;
    for (const AlarmInstance& stored : foundation::SaveData::Alarm::LoadAll()) {
        for (const std::string& itemID : stored.GetItemIDs()) {
            std::string name = itemID;
            // Item IDs are written with dots where bundle names have underscores: "a.b" becomes
            // "a_b". Duplicates are looked for after the change, so an item used by several alarms
            // is fetched once.
            std::replace(name.begin(), name.end(), '.', '_');
            if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) {
                names.push_back(std::move(name));
            }
        }
    }
    // Each name brings two loads, voice and script: 3 names make 6.
    auto remaining = std::make_shared<int>(static_cast<int>(2 * names.size()));
    for (const std::string& name : names) {
        Debug::Log("AlarmMessageManager.LoadAllBundles - " + name);
        const std::string id = AssetBundleManager::GetCharaterIDFromBundleName(name);
        AssetBundleManager::LoadAssetBundle(name, content::S3::GetVoiceData(name, id),
                                            [remaining](content::AssetBundle) { --*remaining; });
        const std::string script = AssetBundleManager::GetBundleNameScript(name);
        AssetBundleManager::LoadAssetBundle(script, content::S3::GetScriptData(script, id),
                                            [remaining](content::AssetBundle bundle) {
                                                AddLinesOf(bundle);
                                                --*remaining;
                                            });
    }
    // The second stage gets a full limit of its own, however long the first one took.
    until = Now() + kBundleWaitSeconds;
    while (*remaining > 0 && Now() < until) {
        Debug::Log(fmt::format("AlarmMessageManager.LoadAllBundles - remainingBundleNeedToBeLoad : {0}",
                               *remaining));
        co_await NextFrame();
    }
    Debug::Log(
        fmt::format("AlarmMessageManager.LoadAllBundles - remainingBundleNeedToBeLoad : {0} | Completed | "
                    "onCompleted == null ? {1}",
                    *remaining, !onCompleted));
    // The scripts have mostly been fetched by now, so the lines can be looked up before the ring
    // needs them. PlaySpeakParts collects them anew.
    co_await GetAlarmSpeakParts(AlarmJikanManager::alarmInstance());
    if (onCompleted) {
        onCompleted();
    }
}

}  // namespace lark::alarms
