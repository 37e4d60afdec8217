/*
 * Reads and writes the preferences store, putting the current character's id before the key where
 * a setting belongs to one character. The readers wrap their work in OnMainThread, so that finding
 * the id and reading the store happen in one go on the main thread; ReadWithMigration moves an old
 * bare key on the way. The volumes skip all this and use bare keys directly.
 */
#include "foundation/save_data/save_data.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "content/characters/character_asset.h"
#include "foundation/threading/main_thread_helper.h"
#include "platform/device/preferences.h"
#include "platform/scene/runtime.h"
#include "platform/scene/workers.h"

namespace lark::foundation::SaveData {
namespace {

constexpr const char* kFirstCharacterId = "c001";

std::mutex sourceMutex;
std::function<std::string()> characterIdSource;

// Runs work on the main thread and gives its result. On the main thread, or with no dispatcher,
// it runs at once; otherwise the worker sleeps in steps until the posted work has run. When the
// application quits or the dispatcher goes away first, the work cannot run and `fallback` is given.
template <class T>
T OnMainThread(std::function<T()> work, T fallback) {
    // A main-thread caller must not post and wait: it would be waiting for work that only it can
    // run.
    if (MainThreadHelper::IsMainThread() || MainThreadHelper::Instance() == nullptr) {
        return work();
    }
    struct Shared {
        std::optional<T> result;
        std::atomic<bool> done{false};
    };
    // Shared ownership, because a worker that gives up returns while the posted work may still run
    // and write its result.
    auto shared = std::make_shared<Shared>();
    const bool posted = MainThreadHelper::Post([shared, work = std::move(work)] {
        try {
            shared->result = work();
        } catch (...) {
            // Set on failure too, or the worker would go on polling for a result that will not
            // come; it then finds no value and gives the fallback.
            shared->done.store(true);
            throw;
        }
        // Stored after the result, so a worker that sees it set can read the result without a
        // lock.
        shared->done.store(true);
    });
    if (!posted) {
        return fallback;
    }
    while (!shared->done.load()) {
        if (MainThreadHelper::Instance() == nullptr ||
            !worker::SleepFor(std::chrono::milliseconds(kWorkerPollMilliseconds))) {
            return fallback;
        }
    }
    return shared->result ? std::move(*shared->result) : fallback;
}

std::string CurrentIdOnMain() {
    std::function<std::string()> source;
    {
        // The lock covers the copy only: a source that itself calls SetCurrentCharacterIdSource
        // would otherwise block on it.
        std::lock_guard lock(sourceMutex);
        source = characterIdSource;
    }
    if (source) {
        return source();
    }
    const auto current = content::CharacterAsset::CurrentCharacter();
    return current ? current->CharacterID() : std::string(kFirstCharacterId);
}

// Prefers the character's own key, then the bare one, then the default. With MENU = 1 and no
// c001MENU, character c001 gets 1, MENU is deleted and c001MENU = 1 is stored; with both present
// the character's own value wins and the bare one is just dropped. With neither, nothing is
// written. The id must not be empty, or the two keys would be the same.
template <class T, class Get, class Set>
T ReadWithMigration(std::string_view oldKey, T defaultValue, Get get, Set set) {
    device::Preferences& store = Store();
    const std::string key = GetKeyForCharacter(CurrentIdOnMain(), oldKey);
    const bool bareExists = store.HasKey(oldKey);
    const T fallback = bareExists ? get(store, oldKey, defaultValue) : defaultValue;
    const bool ownExists = store.HasKey(key);
    const T result = ownExists ? get(store, key, fallback) : fallback;
    if (bareExists) {
        store.DeleteKey(oldKey);
        if (!ownExists) {
            set(store, key, result);
        }
    }
    return result;
}

}  // namespace

device::Preferences& Store() {
    device::Preferences* store = Runtime::Current().Device().preferences;
    if (store == nullptr) {
        throw std::logic_error("SaveData - the device has no preferences store");
    }
    return *store;
}

void SetCurrentCharacterIdSource(std::function<std::string()> source) {
    std::lock_guard lock(sourceMutex);
    characterIdSource = std::move(source);
}

std::string CurrentCharacterId() {
    return OnMainThread<std::string>(CurrentIdOnMain, kFirstCharacterId);
}

std::string GetKeyForCharacter(std::string_view charaID, std::string_view key) {
    std::string result(charaID);
    result.append(key);
    return result;
}

std::string GetKeyForCurrentCharacter(std::string_view key) {
    return GetKeyForCharacter(CurrentCharacterId(), key);
}

std::string GetStringSetting(std::string_view oldKey, std::string_view defaultValue) {
    // Copied out of the views, since the work may outlive the caller's text.
    std::string old(oldKey);
    std::string fallback(defaultValue);
    return OnMainThread<std::string>(
        [old, fallback] {
            return ReadWithMigration<std::string>(
                old, fallback,
                [](device::Preferences& s, std::string_view k, const std::string& d) {
                    return s.GetString(k, d);
                },
                [](device::Preferences& s, std::string_view k, const std::string& v) { s.SetString(k, v); });
        },
        fallback);
}

int GetIntSetting(std::string_view oldKey, int defaultValue) {
    std::string old(oldKey);
    return OnMainThread<int>(
        [old, defaultValue] {
            return ReadWithMigration<int>(
                old, defaultValue,
                [](device::Preferences& s, std::string_view k, int d) { return s.GetInt(k, d); },
                [](device::Preferences& s, std::string_view k, int v) { s.SetInt(k, v); });
        },
        defaultValue);
}

bool HasKey(std::string_view oldKey) {
    std::string old(oldKey);
    return OnMainThread<bool>(
        [old] {
            device::Preferences& store = Store();
            // The bare key counts as present because the next read will move it to this character.
            return store.HasKey(old) || store.HasKey(GetKeyForCharacter(CurrentIdOnMain(), old));
        },
        false);
}

void DeleteKey(std::string_view oldKey) {
    std::string old(oldKey);
    OnMainThread<bool>(
        [old] {
            device::Preferences& store = Store();
            // The bare key has to go as well, or the next read would bring its value back under
            // the character's key.
            if (store.HasKey(old)) {
                store.DeleteKey(old);
            }
            const std::string key = GetKeyForCharacter(CurrentIdOnMain(), old);
            if (store.HasKey(key)) {
                store.DeleteKey(key);
            }
            return true;
        },
        false);
}

namespace AppData {

float getBgmVol(float multiplier) {
    // The multiplier scales the reading only and is not stored: with nothing saved, getBgmVol(2)
    // gives 0.25.
    return Store().GetFloat(kBgmVolumeKey, kDefaultBgmVolume) * multiplier;
}

void setBgmBol(float vol) {
    Store().SetFloat(kBgmVolumeKey, vol);
}

float getSeVol(float multiplier) {
    return Store().GetFloat(kSeVolumeKey, kDefaultSeVolume) * multiplier;
}

void setSeBol(float vol) {
    Store().SetFloat(kSeVolumeKey, vol);
}

}  // namespace AppData

}  // namespace lark::foundation::SaveData
