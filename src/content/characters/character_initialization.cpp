/*
 * Brings the current character's content into memory, or that of the very first character from the
 * bundles shipped with the application. Both constructors restart the speech engine, start three
 * bundle loads and return; a counter shared with the load callbacks tells the waiting routine when
 * the work is over. The last callback to arrive does the closing steps, whichever bundle it
 * belongs to.
 */
#include "content/characters/character_initialization.h"

#include "content/bundles/asset_bundle_manager.h"
#include "content/download/download_manager.h"
#include "content/neighbours.h"
#include "foundation/save_data/user_settings.h"
#include "platform/core/log.h"

namespace lark::content {
namespace {

// Costume, basic voice and script. The number has to match the loads started in both constructors:
// a higher one would keep the wait from ending, a lower one would end it early.
constexpr int kBundles = 3;

// Settings that cannot be read count as having no name, so the exception does not reach the
// constructor.
bool UserNameStored() {
    try {
        return !foundation::SaveData::UserSettings::UserName().empty();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

// The counter starts at 0, so the early returns below leave an operation that is already finished.
// It is raised before the first load, because a callback may run inside the load call.
CharacterAssetInitializeCharacterAssetAsyncOperation::CharacterAssetInitializeCharacterAssetAsyncOperation()
    : pending_(std::make_shared<int>(0)) {
    if (!UserNameStored()) {
        return;
    }
    const auto character = CharacterAsset::CurrentCharacter();
    if (!character) {
        log::Warning("CharacterAssetInitialize - there is no character to load.");
        return;
    }
    neighbour::RestartSpeechEngine(character->TTSDataVoiceFileName(), character->TTSDataDicFileName());
    const std::string costume = neighbour::ActiveCostume(character->characterID);
    const std::string script = character->FunctionBundleScriptName();
    *pending_ = kBundles;
    // Each load calls back once, with or without a bundle, so the operation always ends.
    auto arrived = [pending = pending_, script](AssetBundle) {
        if (--*pending == 0) {
            // The last bundle to arrive need not be the script, so the script is looked up by name
            // and not taken from the callback's argument.
            if (AssetBundleManager::IsBundleLoaded(script)) {
                neighbour::AddLinesFromBundle(script);
            } else {
                log::Warning("CharacterAssetInitialize - '{}' could not be loaded; the lines stay empty.",
                             script);
            }
        }
    };
    AssetBundleManager::LoadAssetBundle(costume, S3::GetLive2D(costume, character->characterID), arrived);
    AssetBundleManager::LoadAssetBundle(character->FunctionBundleName(), character->FunctionVoiceURL(),
                                        arrived);
    AssetBundleManager::LoadAssetBundle(script, character->FunctionScriptURL(), arrived);
}

namespace CharacterSelection_FirstTimeInitialization {

InitializeEmberOperation::InitializeEmberOperation(const CharacterAsset& ember, bool showDownloadDialog)
    : pending_(std::make_shared<int>(kBundles)) {
    if (showDownloadDialog) {
        DownloadManager::Instance().ShowWindow(false);
        DownloadManager::Instance().SetPercentage(1, true);
    }
    neighbour::RestartSpeechEngine(ember.TTSDataVoiceFileName(), ember.TTSDataDicFileName());
    const std::string script = ember.FunctionBundleScriptName();
    // The character is copied into the callback, since the caller's reference may be gone when the
    // bundles arrive.
    auto arrived = [pending = pending_, script, ember, showDownloadDialog](AssetBundle) {
        // The count goes 3, 2, 1 and then stays at 1 while the last callback does the steps below.
        // It drops to 0 after them, so keepWaiting() does not read false before the presenter is
        // set up and the character is current.
        if (*pending != 1) {
            --*pending;
            return;
        }
        // A script that did not load just adds no lines; the presenter and the current character
        // are set all the same.
        if (AssetBundleManager::IsBundleLoaded(script)) {
            neighbour::AddLinesFromBundle(script);
        }
        neighbour::InitPresenter(ember.AlarmLive2DPosition());
        CharacterAsset::SetCharacter(ember.characterID);
        if (showDownloadDialog) {
            DownloadManager::Instance().HideWindow(false, true);
        }
        *pending = 0;
    };
    AssetBundleManager::LoadAssetBundleFromStreamingAsset(ember.DefaultLive2DBundleName(), arrived);
    AssetBundleManager::LoadAssetBundleFromStreamingAsset(ember.FunctionBundleName(), arrived);
    AssetBundleManager::LoadAssetBundleFromStreamingAsset(script, arrived);
}

}  // namespace CharacterSelection_FirstTimeInitialization
}  // namespace lark::content
