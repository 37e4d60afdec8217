#pragma once
// The two panels that preview an item before acting on it. The costume download panel asks the
// content server for the size of a costume that is not on the device, shows it with the time it
// will take and downloads on Yes; the background panel shows the picture fitted to the screen and
// makes it the current character's background on Yes.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "closet/closet/change_costume.h"
#include "content/bundles/asset_bundle_info.h"
#include "content/download/download_types.h"
#include "content/items/item_data.h"
#include "platform/core/per_run.h"
#include "platform/scene/component.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"
#include "platform/ui/text.h"

namespace lark::closet::wardrobe {

class Selection;

// The size and time lines of a download of this many bytes, in the menu language.
struct DownloadFileText {
    std::string size;
    std::string time;
};
DownloadFileText DownloadFileTexts(std::int64_t size, bool english);

class CostumeDownloadConfirmation : public Component {
public:
    Ref<ui::RawImage> modelCostume;
    Ref<ui::Text> nameTag;
    Ref<ui::Text> downloadFileSize;
    Ref<ui::Text> downloadEstimateTime;
    Ref<SceneObject> ItemTitle;
    Ref<SceneObject> ButtonYes_DataDownloadConfirmation;
    Ref<SceneObject> ButtonNo_DataDownloadConfirmation;
    Ref<SceneObject> Message_DataDownloadConfirmation;
    Ref<SceneObject> Message_DataSizeConfirmation;
    Ref<foundation::LoadingAnimation> LoadingAnimation;
    content::AssetBundleInfo selectedItemDataInfo;
    bool isDownloadScreen = false;

    static CostumeDownloadConfirmation* singleton() { return singleton_.Get().Get(); }
    static inline PerRun<std::shared_ptr<content::Costume>> selectedItemData{};
    static inline PerRun<std::function<void()>> overrideBackButtonAction{};
    static inline PerRun<std::optional<Offsets>> OriginOffsets{};

    void OpenPanel();
    void ShowDownloadDataConfirmation();
    void SetUI2DownloadFileConfirmation(std::int64_t size);
    void SetDownloadFileText(std::int64_t size);
    void OnClick_ButtonYes_DataDownloadConfirmation();
    void OnClick_ButtonNo_DataDownloadConfirmation();
    void OnClickHeaderBack() { OnClick_ButtonNo_DataDownloadConfirmation(); }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Routine DownloadLive2DData();
    void DownloadFinishCallback();
    void ShowQuestion(bool shown);
    void ReleasePreview();

    content::Texture preview_;
    // Counts the panel's openings, so that an answer for an earlier one is dropped.
    int opening_ = 0;
    static inline PerRun<Ref<CostumeDownloadConfirmation>> singleton_{};
};

class HaikeiChangeConfirmation : public Component {
public:
    Ref<ui::Text> nameTag;
    Ref<SceneObject> changeConfirmationMessage;
    Ref<SceneObject> headerTitle_item;
    Ref<foundation::LoadingAnimation> LoadingAnimation;
    Ref<ui::RawImage> haikeiImage;
    Ref<ui::AspectRatioFitter> haikeiAspectRatioFitter;
    Ref<SceneObject> buttons;
    content::HaikeiInfo haikeiInfo = content::HaikeiInfo::Failed();
    Ref<Selection> selection;

    static inline PerRun<std::shared_ptr<content::Haikei>> selectedItemData{};
    static inline PerRun<std::function<void()>> overrideBackButtonAction{};
    // At most this much system memory: the picture in use is dropped before a preview loads.
    static constexpr int kSmallMemoryMb = 2048;

    void OpenPanel(Selection& tile);
    void SetPanelToChangeHaikei();
    void InitHaikei();
    void InitHaikeiCallback(content::HaikeiInfo info);
    void OnClick_ButtonYes_Confirmation();
    void OnClick_ButtonNo_Confirmation();
    void ChangeHaikei();
    static void GoToHomeScreen();
    // The picture's address on the content server.
    static std::string HaikeiURL(const content::Haikei& item);

protected:
    void OnDisable() override;

private:
    Routine ChangeHaikeiRoutine();
    void ShowTexture(content::Texture texture);
    void DeactivateLoadingAnimation();
    void DestroyVeryBigHaikeiOn1GBMemoryDevice();
    void Unblock();

    content::Texture preview_;
    int opening_ = 0;
    bool changing_ = false;
};

}  // namespace lark::closet::wardrobe
