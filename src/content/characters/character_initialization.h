#pragma once
// Before the home screen runs, the current character's content is in memory: the speech engine
// runs with its files, its costume is loaded and its basic voice and script bundles are loaded
// with their lines registered. Both operations always end, also when a bundle cannot be had.
#include <memory>

#include "content/characters/character_asset.h"

namespace lark::content {

class CharacterAssetInitializeCharacterAssetAsyncOperation {
public:
    // Starts at once; with no user name stored it is finished from the start.
    CharacterAssetInitializeCharacterAssetAsyncOperation();
    bool keepWaiting() const { return *pending_ > 0; }

private:
    std::shared_ptr<int> pending_;
};

namespace CharacterSelection_FirstTimeInitialization {

// Sets up the first character from the bundles inside the application, shows it at its alarm
// placement and makes it current. keepWaiting() of the result reads false once done.
class InitializeEmberOperation {
public:
    InitializeEmberOperation(const CharacterAsset& ember, bool showDownloadDialog);
    bool keepWaiting() const { return *pending_ > 0; }

private:
    std::shared_ptr<int> pending_;
};

inline InitializeEmberOperation InitializeEmber(const CharacterAsset& ember, bool showDownloadDialog) {
    return InitializeEmberOperation(ember, showDownloadDialog);
}

}  // namespace CharacterSelection_FirstTimeInitialization
}  // namespace lark::content
