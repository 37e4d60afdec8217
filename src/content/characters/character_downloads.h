#pragma once
// Awaitable download operations of a character's content. A routine yields one by waiting while
// its keepWaiting() reads true; each one delivers its results through the callback it was given.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "content/characters/character_asset.h"

namespace lark::content {

// Fetches every character's on-select voice, portrait and icon into the private folders.
class CharacterAssetDownloadMetafilesAsyncOperation {
public:
    explicit CharacterAssetDownloadMetafilesAsyncOperation(const CharacterAssetList& list);
    bool keepWaiting() const { return *remaining_ > 0; }
    int remaining() const { return *remaining_; }

private:
    std::shared_ptr<int> remaining_;
};

}  // namespace lark::content
