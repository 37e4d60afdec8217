#pragma once
// Before a character can be switched to, its content must be on the device. The validator keeps
// the entries of the character's download list that are missing; the size query adds up what the
// server reports for them; the downloader fetches them one after another under the progress
// window and reports one result per file, with the bundle failure dialog and retry on failure.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "content/characters/character_asset.h"
#include "platform/core/event.h"
#include "platform/core/routine.h"

namespace lark::content {

class CharacterAssetDownloadSizeAsyncOperation {
public:
    struct Result {
        bool isSuccessful = false;
        std::int64_t downloadSize = -1;
        static Result Failed() { return {false, -1}; }
    };
    // An empty list answers at once: nothing to fetch, size 0.
    CharacterAssetDownloadSizeAsyncOperation(const std::vector<CharacterAsset::AssetDataInfo>& entries,
                                             std::function<void(Result)> onProcessCompleted);
    bool keepWaiting() const { return state_->remaining > 0; }

private:
    struct State {
        int remaining = 0;
        std::int64_t totalSize = 0;
        bool isSuccessful = true;
    };
    std::shared_ptr<State> state_;
};

class CharacterSelection_CharacterAssetValidator
    : public std::enable_shared_from_this<CharacterSelection_CharacterAssetValidator> {
public:
    explicit CharacterSelection_CharacterAssetValidator(CharacterAsset characterAsset);

    Event<CharacterAssetDownloadSizeAsyncOperation::Result> OnGetAssetsContentLengthProcessCompleted;
    const CharacterAsset& characterAsset() const { return characterAsset_; }
    const std::vector<CharacterAsset::AssetDataInfo>& ReadOnlyAssetDataInfoList() const {
        return downloadAssetList_;
    }
    bool IsEveryAssetsExistOnLocalStorage() const { return downloadAssetList_.empty(); }
    void StartGetAssetsContentLength();

private:
    CharacterAsset characterAsset_;
    std::vector<CharacterAsset::AssetDataInfo> downloadAssetList_;
};

class CharacterSelection_CharacterAssetDownloader
    : public std::enable_shared_from_this<CharacterSelection_CharacterAssetDownloader> {
public:
    struct DownloadResult {
        CharacterAsset::AssetDataInfo assetDataInfo;
        bool isDownloadSuccess = false;
        std::string ToString() const;
    };
    // The character selection screen that started a run, when one did.
    struct SelectionScreen {
        std::function<void()> reopen;        // close and open it again
        std::function<void()> openFirstRun;  // open it in first-run mode
    };

    CharacterSelection_CharacterAssetDownloader(std::optional<SelectionScreen> characterSelection,
                                                std::vector<CharacterAsset::AssetDataInfo> assetList);

    Event<const std::vector<DownloadResult>&> OnDownloadCompletedEvent;
    const std::vector<DownloadResult>& ReadOnlyDownloadResults() const { return downloadResults_; }
    bool isDownloadSuccess() const { return isDownloadSuccess_; }

    void Execute();
    void Retry();
    void CancelDownload();

private:
    static Routine Run(std::shared_ptr<CharacterSelection_CharacterAssetDownloader> self);
    void OnDownloadeCompleted(const DownloadResult& result);

    std::optional<SelectionScreen> characterSelection_;
    std::vector<CharacterAsset::AssetDataInfo> assetList_;
    std::vector<DownloadResult> downloadResults_;
    bool isDownloadSuccess_ = true;
};

// The marker a speech-data download takes in place of a dictionary address when the dictionary is
// already present.
inline constexpr const char* kTtsDicIsFileExistFlag = "TTS_DIC_IS_FILE_EXIST_FLAG";

}  // namespace lark::content
