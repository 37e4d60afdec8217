/*
 * Keeps the owned background records as JSON text in the save store, with a parsed copy that
 * AddHaikeiInfo drops after each write and OwnedList rebuilds on the next read. CreateInstance
 * runs CheckRoutine on its own object: it asks the server about each owned record and hands the
 * changed ones to a callback. LoadHaikeiInfoAndSaveTexture2DToStorage starts LoadAndStore on
 * another temporary object, where the result of AddHaikeiInfo decides whether the picture is
 * written to the phone. InstallBackgroundServices must run before content code can reach these
 * functions, since it gets them as function objects.
 */
#include "stage/background/haikei_updater.h"

#include <memory>

#include "content/characters/character_asset.h"
#include "content/download/download_manager.h"
#include "content/download/temp_files_manager.h"
#include "content/neighbours.h"
#include "foundation/save_data/save_data.h"
#include "foundation/utilities/small_utilities.h"
#include "platform/core/json.h"
#include "platform/core/log.h"
#include "platform/device/preferences.h"
#include "platform/scene/runtime.h"
#include "stage/background/background_image.h"

namespace lark::stage {
namespace {

using content::HaikeiInfo;
using Result = HaikeiUpdater::AddHaikeiInfoResult;

// Records are matched by bundleID and fetched by url, so one that lacks either, or has it empty,
// can be neither listed nor downloaded.
bool Unnamed(const HaikeiInfo& info) {
    return info.url.value_or("").empty() || info.bundleID().empty();
}

// Both values must differ: a size going from 1000 to 1200 under the same date is no change, nor is
// a new date with the same size.
bool ChangedOnServer(const HaikeiInfo& stored, const HaikeiInfo& answered) {
    return stored.FileSizeInBytes() != answered.FileSizeInBytes() &&
           stored.uploadedDate().Ticks() != answered.uploadedDate().Ticks();
}

}  // namespace

const std::vector<HaikeiInfo>& HaikeiUpdater::OwnedList() {
    // The optional tells "not read yet" from "read and empty", so an empty list is not parsed
    // again at each call. Text that does not parse also counts as an empty list.
    if (!owned.Get()) {
        std::vector<HaikeiInfo> items;
        const std::string text = foundation::SaveData::Store().GetString(KEY);
        if (!text.empty()) {
            try {
                items = FromJsonText<foundation::ArrayJSON<HaikeiInfo>>(text).items;
            } catch (const JsonError& error) {
                log::Warning("HaikeiUpdater.OwnedList - the stored list does not parse | {}", error.what());
            }
        }
        owned = std::move(items);
    }
    return *owned.Get();
}

Result HaikeiUpdater::AddHaikeiInfo(const HaikeiInfo& info) {
    if (Unnamed(info)) {
        return Result::Nothing;
    }
    // Works on a copy, so the cached list stays as it was until the new text has been written.
    foundation::ArrayJSON<HaikeiInfo> list{OwnedList()};
    Result result = Result::Nothing;
    auto found = std::find_if(list.items.begin(), list.items.end(), [&info](const HaikeiInfo& entry) {
        return entry.bundleID() == info.bundleID();
    });
    if (found == list.items.end()) {
        list.items.push_back(info);
        result = Result::New;
    } else if (ChangedOnServer(*found, info)) {
        *found = info;
        result = Result::Update;
    }
    foundation::SaveData::Store().SetString(KEY, ToJsonText(list));
    // The next OwnedList call parses the text just written. A reference got from OwnedList before
    // this point must not be used afterwards, because the vector behind it is gone.
    owned = std::nullopt;
    return result;
}

// Records count as the same picture when their bundleID matches, then are compared in full with
// ==, which is stricter than ChangedOnServer. A picture not seen before gives New, the same record
// again gives Nothing, and a differing one replaces the entry and gives Update.
Result HaikeiUpdater::ContainHaikeiInfoFromTemporaryHaikeisList(const HaikeiInfo& info) {
    if (Unnamed(info)) {
        return Result::Nothing;
    }
    std::vector<HaikeiInfo>& seen = temporaryHaikeiInfoList.Get();
    auto same = [&info](const HaikeiInfo& entry) { return entry.bundleID() == info.bundleID(); };
    const HaikeiInfo chosen = BackgroundImage::GetCurrentHaikeiInfo(BackgroundImage::CURRENT_CHARACTER_ID());
    // The character's chosen background counts as seen from the start. Without this step its first
    // look would give New even when the record has not changed.
    if (chosen.bundleID() == info.bundleID() && std::none_of(seen.begin(), seen.end(), same)) {
        seen.push_back(chosen);
    }
    auto found = std::find_if(seen.begin(), seen.end(), same);
    if (found == seen.end()) {
        seen.push_back(info);
        return Result::New;
    }
    if (*found == info) {
        return Result::Nothing;
    }
    *found = info;
    return Result::Update;
}

HaikeiUpdater& HaikeiUpdater::CreateInstance(std::function<void(std::vector<HaikeiInfo>)> outdatedHaikeis) {
    Runtime& runtime = Runtime::Current();
    if (HaikeiUpdater* running = instance.Get().Get()) {
        runtime.Destroy(running->Object());
        // Cleared at once, so Instance() does not return the old check while the new one is being
        // built.
        instance = Ref<HaikeiUpdater>();
    }
    SceneObject& object = runtime.CreateObject(kObjectName);
    runtime.KeepAcrossLoads(object);
    auto& updater = object.AddComponent<HaikeiUpdater>();
    instance = Ref<HaikeiUpdater>(&updater);
    // Set before the routine starts, so the callback is in place however soon the check ends.
    updater.outdatedHaikeisCallback = std::move(outdatedHaikeis);
    updater.StartRoutine(updater.CheckRoutine());
    return updater;
}

void HaikeiUpdater::OnDestroy() {
    // By the time a replaced check gets here, instance may already point to its successor, which
    // must stay registered.
    if (instance.Get().Get() == this) {
        instance = Ref<HaikeiUpdater>();
    }
}

Routine HaikeiUpdater::CheckRoutine() {
    // A copy, because AddHaikeiInfo can drop the cached list while the answers are still on their
    // way.
    const std::vector<HaikeiInfo> list = OwnedList();
    // Shared with the request callbacks, so an answer that arrives after this object was destroyed
    // still has valid memory to write to.
    auto outdated = std::make_shared<std::vector<HaikeiInfo>>();
    auto pending = std::make_shared<std::size_t>(list.size());
    for (const HaikeiInfo& entry : list) {
        content::DownloadManager::Instance().DownloadAndGetHaikeiInfo(
            entry.url.value_or(""), [entry, outdated, pending](HaikeiInfo answered) {
                // A request that failed says nothing about the picture on the server.
                if (!answered.isFailed() && ChangedOnServer(entry, answered)) {
                    outdated->push_back(std::move(answered));
                }
                // Counted down for failed answers too, otherwise one failure would keep the wait
                // below from ending. An empty list starts at 0 and reports an empty vector.
                --*pending;
            });
    }
    co_await Until([pending] { return *pending == 0; });
    if (outdatedHaikeisCallback) {
        outdatedHaikeisCallback(*outdated);
    }
    OwnerRuntime().Destroy(Object());
}

void HaikeiUpdater::LoadHaikeiInfoAndSaveTexture2DToStorage(
    const HaikeiInfo& info, std::function<void(content::Texture)> onFinished) {
    // onFinished is not called on this path, so a caller must not wait for it after passing a
    // failed record.
    if (info.isFailed()) {
        return;
    }
    Runtime& runtime = Runtime::Current();
    SceneObject& object = runtime.CreateObject(info.bundleID());
    runtime.KeepAcrossLoads(object);
    auto& utility = object.AddComponent<HaikeiUtility>();
    utility.StartRoutine(utility.LoadAndStore(info, std::move(onFinished)));
}

Routine HaikeiUtility::LoadAndStore(HaikeiInfo info, std::function<void(content::Texture)> onFinished) {
    const std::string name = info.bundleID();
    const HaikeiUpdater::AddHaikeiInfoResult result = HaikeiUpdater::AddHaikeiInfo(info);
    // An empty optional means the cache has not answered yet; one that holds a null texture means
    // it answered without a picture, and the download follows.
    auto cached = std::make_shared<std::optional<content::Texture>>();
    content::TempFilesManager::LoadTextureWithHostWebRequest(
        name, [cached](content::Texture picture) { *cached = std::move(picture); });
    co_await Until([cached] { return cached->has_value(); });
    content::Texture picture = **cached;
    if (!picture) {
        auto downloaded = std::make_shared<content::Texture>();
        co_await content::DownloadManager::Instance().DownloadSpriteRoutine(
            info.url.value_or(""),
            [downloaded](content::Texture arrived) { *downloaded = std::move(arrived); }, true, false);
        picture = *downloaded;
    }
    // Update replaces the stored file, New stores without overwriting, and Nothing stores just
    // when the phone has no file under this name. A failed download leaves storage untouched.
    if (picture) {
        bool store = false;
        bool overwrite = false;
        switch (result) {
            case HaikeiUpdater::AddHaikeiInfoResult::Update:
                store = overwrite = true;
                break;
            case HaikeiUpdater::AddHaikeiInfoResult::New:
                store = true;
                break;
            case HaikeiUpdater::AddHaikeiInfoResult::Nothing:
                store = !content::DownloadManager::IsTexture2DExistOnPhoneStorage(name);
                break;
        }
        if (store) {
            content::DownloadManager::SaveTexture2DToPhoneStorage(name, picture, overwrite);
        }
    }
    if (onFinished) {
        onFinished(picture);
    }
    OwnerRuntime().Destroy(Object());
}

void InstallBackgroundServices() {
    content::ContentNeighbours services;
    services.currentHaikeiInfo = [](const std::string& id) {
        return BackgroundImage::GetCurrentHaikeiInfo(id);
    };
    services.setHaikeiInfo = [](const std::string& id, const HaikeiInfo& info) {
        BackgroundImage::SetHaikeiInfo(id, info);
    };
    services.addHaikeiInfo = [](const HaikeiInfo& info) { HaikeiUpdater::AddHaikeiInfo(info); };
    services.showBackground = [](const std::string& id, content::Texture picture) {
        // Set before the reload, so the screen's BackgroundImage starts from the new picture. When
        // no screen shows a background, this is the whole effect.
        BackgroundImage::SetCurrentlyUseHaikeiTex2D(std::move(picture));
        if (BackgroundImage* shown = BackgroundImage::Instance()) {
            shown->LoadBackgroundImage(id);
        }
    };
    services.findOutdatedBackgrounds = [](std::function<void(std::vector<HaikeiInfo>)> outdated) {
        HaikeiUpdater::CreateInstance(std::move(outdated));
    };
    content::InstallNeighbours(services);
}

}  // namespace lark::stage
