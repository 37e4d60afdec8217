#pragma once
// Awaitable download operations of a character's content. A routine yields one by waiting while
// its keepWaiting() reads true; each one delivers its results through the callback it was given.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "content/characters/character_asset.h"
#include "content/characters/character_validation.h"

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

using CharacterDownloadResultCallback =
    std::function<void(const CharacterSelection_CharacterAssetDownloader::DownloadResult&)>;

// The done flag is shared with the fetch's callback, which may outlive the operation.
class CharacterAssetDownloadOperation {
public:
    bool keepWaiting() const { return !*isDownloadProcessDone_; }

protected:
    std::shared_ptr<bool> isDownloadProcessDone_ = std::make_shared<bool>(false);
};

// Fetches one bundle into the cache; the freshly loaded copy is unloaded again.
class CharacterAssetDownloadAssetBundleAsyncOperation : public CharacterAssetDownloadOperation {
public:
    CharacterAssetDownloadAssetBundleAsyncOperation(CharacterAsset::AssetDataInfo assetDataInfo,
                                                    CharacterDownloadResultCallback resultCallback);
};

// Fetches a background picture and keeps it in the picture store.
class CharacterAssetDownloadHaikeiAsyncOperation : public CharacterAssetDownloadOperation {
public:
    CharacterAssetDownloadHaikeiAsyncOperation(CharacterAsset::AssetDataInfo assetDataInfo,
                                               CharacterDownloadResultCallback resultCallback);
};

// Fetches the speech engine's archives; gives the dictionary's result, then the voice's.
class CharacterAssetDownloadTTSDataAsyncOperation : public CharacterAssetDownloadOperation {
public:
    CharacterAssetDownloadTTSDataAsyncOperation(CharacterAsset::AssetDataInfo ttsDictionaryURL,
                                                CharacterAsset::AssetDataInfo ttsVoiceURL,
                                                CharacterDownloadResultCallback resultCallback);
};

}  // namespace lark::content
