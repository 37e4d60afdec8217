#pragma once
// One tile of the closet's list and the lines panel of a voice set. A tile shows an item with its
// labels and, when tapped while the list is shown, opens the panel that fits the item's kind. The
// class-wide members hold where the closet stands, the tile opened last and the return action of
// an item brought by command.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/bundles/asset_bundle_manager.h"
#include "content/download/download_types.h"
#include "content/items/item_data.h"
#include "platform/core/per_run.h"
#include "platform/scene/component.h"
#include "platform/scene/scene.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"

namespace lark::closet::wardrobe {

// The sort key of voice sets: default sets first.
int ForOrder(const content::ItemData& item);

class Selection : public Component,
                  public ui::PointerDownHandler,
                  public ui::PointerUpHandler,
                  public ui::PointerExitHandler {
public:
    enum class ItemClosetWhereAmI { Home = 0, Costume = 1, VoiceSet = 2, Haikei = 5 };
    static constexpr const char* extraExtention = "_extra";

    Ref<ui::Image> IconBackground;
    Ref<ui::RawImage> IconSprite;
    Ref<SceneObject> MessageOwned;
    Ref<SceneObject> MessageOnSuit;
    Ref<SceneObject> MessageHaikeiSetting;
    Ref<SceneObject> NewMark;
    Ref<ui::Text> ItemName;
    Ref<ui::Text> ItemDescription;
    Colour defaultColor;
    Colour costumeColor;

    std::shared_ptr<content::ItemData> itemData;
    std::string itemName;
    std::string itemDescription;
    content::AssetBundle voiceSetAssetBundle;
    bool isLoadingIcon = false;
    bool isPointingDown = false;

    static ItemClosetWhereAmI WhereAmI() { return whereAmI_; }
    // Stores a new location and tells onSelectionChanged; an equal one changes nothing.
    static void SetWhereAmI(ItemClosetWhereAmI value);
    static inline PerRun<std::function<void(ItemClosetWhereAmI)>> onSelectionChanged{};
    static inline PerRun<Ref<Selection>> selectedSelection{};
    static inline PerRun<std::function<void()>> backButtonEvent{};

    void OnClick();
    void OpenItem();
    void OpenItemFromTeleporter();
    void LoadItemData(std::shared_ptr<content::ItemData> item);
    void SetNewItemData(std::shared_ptr<content::ItemData> item) { itemData = std::move(item); }
    static void BackButtonReset() { backButtonEvent = nullptr; }
    static void AllItemBackEventReset();

    void OnPointerDown(ui::PointerEventData&) override { isPointingDown = true; }
    void OnPointerUp(ui::PointerEventData&) override { isPointingDown = false; }
    void OnPointerExit(ui::PointerEventData&) override { isPointingDown = false; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void DownloadOrLoadIconSprite();
    void ReleaseIcon();
    void ShowLabels();
    void OpenCostume(const std::shared_ptr<content::Costume>& costume);
    void OpenVoiceSet();
    void OpenComplete(bool english);
    void OpenHaikei();
    void UnloadVoiceSetBundle();
    static void OnSceneChanged();

    content::Texture icon_;
    static inline PerRun<ItemClosetWhereAmI> whereAmI_{ItemClosetWhereAmI::Home};
};

// Joins the command router's return action into a panel's one-shot back override.
void ChainBackButtonEvent(std::function<void()>& overrideBackButtonAction);
// Opens the lines of a loaded voice-set script bundle: the monthly panel or the lines panel.
void LoadScriptDataFromBundle(const std::shared_ptr<content::VoiceSet>& set,
                              const content::AssetBundle& bundle);

class VoiceSetInformation : public Component {
public:
    static constexpr int kRowsPerFrame = 100;
    static constexpr float kRowDrop = 15;

    Ref<ui::RectTransform> ScrollView;
    Ref<ui::RectTransform> Content;
    std::optional<Template> serifuTemplate;
    Ref<ui::Text> itemName;
    Ref<SceneObject> Title;
    float rowHeight = 0;

    static VoiceSetInformation* instance() { return instance_.Get().Get(); }
    static const std::shared_ptr<content::VoiceSet>& selectedItemData() { return selectedItemData_; }
    static void SetSelectedItemData(std::shared_ptr<content::VoiceSet> item);
    static inline PerRun<std::function<void()>> overrideBackButtonAction{};
    static inline PerRun<std::vector<Ref<SceneObject>>> instantiatedSerifus{};

    void OpenPanel();
    void OnClick_ButtonNo();
    void DestroyInstantiateSerifu();
    void DownloadAlarmScript();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Routine InstantiateSerifuPerFrame(std::function<void(const std::vector<Ref<SceneObject>>&)> onFinished);
    Routine DownloadVoices(std::shared_ptr<content::VoiceSet> set);
    static inline PerRun<Ref<VoiceSetInformation>> instance_{};
    static inline PerRun<std::shared_ptr<content::VoiceSet>> selectedItemData_{};
};

}  // namespace lark::closet::wardrobe
