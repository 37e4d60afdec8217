/*
 * Ties together a screen of separately wired components that refer to one another through Ref
 * fields. A tab choice narrows the tiles, a tile leads to a panel, and a panel hands control back
 * through the static SetPanel, or through an override action when it was entered from elsewhere.
 * The manager's singleton can be empty, so the panels test it before use. A panel that starts slow
 * work raises the manager's touch block and has to lower it again on the ways out where the player
 * stays in the closet.
 */
#pragma once
// The closet: every item of the catalogue as a tile in one scrolling list, filtered by a row of
// tabs (one per character and one for the items that belong to everyone), and the panels that a
// tile opens over the list. The manager owns the list and switches the panels; the small parts
// beside it are the tab row, the item-ready panel, the description box, the carrier that brings
// an item in from another screen and the closet's two notices.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/characters/character_asset.h"
#include "content/dialogs/download_dialogs.h"
#include "content/download/download_types.h"
#include "content/items/item_data.h"
#include "foundation/utilities/small_utilities.h"
#include "platform/core/per_run.h"
#include "platform/scene/component.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"
#include "platform/ui/text.h"

namespace lark::closet::wardrobe {

class Selection;
class ChangeCostume;
class CostumeDownloadConfirmation;
class HaikeiChangeConfirmation;
class VoiceSetInformation;
class Closet_GetsugakuInformation;
class Closet_ItemList;

// Scene names are matched and loaded as plain strings. The background panel compares the active
// scene with kClosetScene before it lifts its touch block after a character question, and it
// leaves by loading kHomeScene, so a renamed scene needs the same change here.
inline constexpr const char* kClosetScene = "Closet";
inline constexpr const char* kHomeScene = "HomeScene";
inline constexpr const char* kCommonTab = "共通";

class CompletePanel : public Component {
public:
    Ref<ui::Text> itemText;
    Ref<ui::Text> descriptionText;
    // Belongs to the single panel object, unlike the manager's action of the same name, which is
    // static and kept per run.
    std::function<void()> overrideBackButtonAction;

    void Init(const std::string& name, const std::string& description);
    void OnClickOk();
    void BackToBasePanel();
};

class ClosetManager : public Component {
public:
    // The numbers are written out and jump from 2 to 6, so a new panel needs a free number of its
    // own rather than the next position in the list.
    enum class PanelSwitch {
        Base = 0,
        ChangeCostume = 1,
        CostumeDownloadConfirmation = 2,
        HaikeiChangeConfirmation = 6,
        VoiceSetInformation = 7,
        GetsugakuInformation = 8,
        CompleteEnglish = 9,
        CompleteAlarmSlot = 10
    };
    static constexpr float kContentExtra = 75;
    // Tells the player that with a single character the arrows have nothing to switch to.
    static constexpr const char* kArrowMessage =
        "今はキャラが１体しかないので、クリックしても、反応がないの当然じゃないですか？";

    Ref<ui::Image> raycastBlockimage;
    Ref<Closet_ItemList> itemList;
    Ref<CostumeDownloadConfirmation> costumeDownloadConfirmation;
    Ref<HaikeiChangeConfirmation> haikeiChangeConfirmation;
    Ref<ChangeCostume> changeCostume;
    Ref<VoiceSetInformation> voiceSetInformation;
    Ref<Closet_GetsugakuInformation> getsugakuInformation;
    std::optional<Template> selectionTemplate;
    float selectionTemplateHeight = 0;
    Ref<SceneObject> closetBase;
    Ref<SceneObject> closetChangeCostume;
    Ref<SceneObject> closetCostumeDownloadConfirmation;
    Ref<SceneObject> closetVoiceSetInformation;
    Ref<SceneObject> loadingPanel;
    Ref<CompletePanel> completeEnglish;
    Ref<CompletePanel> completeAlarmSlot;
    Ref<ui::RectTransform> content;
    Ref<ui::VerticalLayoutGroup> verticalLayoutGroup;

    std::vector<Ref<Selection>> selections;
    std::vector<std::shared_ptr<content::ItemData>> itemDatas;
    bool isTeleportedFromOtherScene = false;

    // Gives null when no manager is registered. Callbacks that arrive after a download or a scene
    // change rely on testing this before they touch the block.
    static ClosetManager* singleton() { return singleton_.Get().Get(); }
    static inline PerRun<std::function<void()>> overrideBackButtonAction{};

    // Static, so a closing panel can switch without holding the manager. The panels call it with
    // Base when no override action is set; with one set, the action decides where the player goes
    // and this call is skipped.
    static void SetPanel(PanelSwitch panel);
    void SetContentSize();
    void SetContentSize(int contentNumber);
    // Blocks touches and the back key while true.
    void RaycastBlock(bool flag);
    void onLoading();
    void onFinishLoading();
    void OpenItemDataFromTeleporter(std::shared_ptr<content::ItemData> item);
    void OnClick_HeaderBack();
    void Activate();
    void Deactivate();
    // The three tab handlers differ just in the filter they apply: the whole catalogue, the items
    // tied to characters, and the items that belong to everyone.
    void OnClick_Tab1() { SetContentItemToAllItem(); }
    void OnClick_Tab2() { SetContentItemToCharacterItemOnly(); }
    void OnClick_Tab3() { SetContentItemToGeneralItem(); }
    void OnClick_TabArrowLeft();
    void OnClick_TabArrowRight();

    void SetContentItemToCharacterItem(const std::string& characterID);
    void SetContentItemToGeneralItem();
    void SetContentItemToAllItem();
    void SetContentItemToCharacterItemOnly();
    void InitializeItemDatas();
    void RefreshSelectionList();
    void SortItem();
    bool Loading() const { return loading_; }
    // Builds every remaining tile at once and shows the first tab: for still pictures of the list.
    void InstantiateAllNow();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    Routine LoadClosetItem();
    Routine InstantiateItemPerFrame();
    Selection* InstantiateSelection(const std::shared_ptr<content::ItemData>& item);
    Selection* TileOf(const std::string& itemID) const;
    void ShowTile(const std::string& itemID, bool shown);

    bool loading_ = false;
    // Optional, so that having no tile-building routine can be told apart from holding the id of
    // one.
    std::optional<RoutineId> instantiateSelectionRoutine_;
    static inline PerRun<Ref<ClosetManager>> singleton_{};
};

class Closet_ItemListTab;

class Closet_ItemList : public Component {
public:
    static constexpr const char* TAB_OTHER = "other";

    std::string initializeCharacterID;
    Ref<SceneObject> showingTabExclamationMark;
    Ref<SceneObject> OnClickEvents;
    Ref<Picture> otherTabRawImage;
    std::optional<Template> characterTabButtonTemplate;
    Ref<ui::RawImage> showingCharacterImage;
    Ref<ui::Text> showingCharacterTabNameText;
    std::string ShowingCharacterID;
    std::vector<Ref<Closet_ItemListTab>> characterTabList;
    Ref<SceneObject> otherTab;
    Ref<Closet_ItemListTab> closet_ItemListOtherTab;
    bool isIniting = false;

    Routine Init();
    void InstantiateCharacterTab(std::optional<content::CharacterAssetList> list);
    void ViewItemSwitch(const std::string& characterID);
    static bool NewCheckShowingCharacterTab(const std::string& tabID);
    void NewItemCheck_Tab();
    void ShowPicture(content::Texture picture);

protected:
    // Clears the flag when the list goes off screen, so that the next showing does not find an
    // initialisation still marked as under way.
    void OnDisable() override { isIniting = false; }

private:
    Closet_ItemListTab& MakeTab();
    content::Texture shownPicture_;
};

class Closet_ItemListTab : public Component {
public:
    enum class Closet_ItemTabType { Character = 0, Other = 1 };

    Closet_ItemTabType TabType = Closet_ItemTabType::Character;
    Ref<SceneObject> tabExclamationMark;
    Ref<ui::RawImage> tabRawImage;
    Ref<ui::Text> tabNameText;
    Ref<SceneObject> tabNameImage;
    Ref<Closet_ItemList> closet_ItemList;
    std::optional<content::CharacterAsset> characterAsset;

    void Init(Closet_ItemTabType type, Closet_ItemList& itemList,
              std::optional<content::CharacterAsset> asset);
    std::string GetCharacterID() const;
    void OnClick();
    // Returns a reference to the tab's own member. It stays valid while the tab lives, so copy the
    // texture if it has to outlast the tab.
    const content::Texture& Picture() const { return picture_; }

protected:
    void OnEnable() override;

private:
    void RecomputeMark();
    bool initialised_ = false;
    content::Texture picture_;
};

// The description box of the opened item on a panel; it grows with the text and moves the
// scroll view below it down by as much.
class ItemDescription : public Component {
public:
    static constexpr float kTextMinHeight = 150;

    Ref<ui::RectTransform> frame;
    Ref<ui::Text> descriptionText;
    Ref<ui::RectTransform> scrollViewRT;
    float textMinHeight = kTextMinHeight;
    float defaultOffsetTop = -1;

    void Init();

protected:
    // Runs on each enabling and not just once, so Init has to cope with a box that it has already
    // measured and resized.
    void OnEnable() override { Init(); }
    void OnDisable() override;
};

// Carries one item across the load of the closet and opens it there as a tap on its tile would.
class ClosetMenuTeleporter : public foundation::Teleporter<ClosetMenuTeleporter> {
public:
    std::shared_ptr<content::ItemData> item;

    static ClosetMenuTeleporter& InstantiateTeleporter(std::shared_ptr<content::ItemData> item);
    // Returns a pointer, so a caller can ask whether a teleporter is there, whereas
    // InstantiateTeleporter hands back a reference to one.
    static ClosetMenuTeleporter* Existing();

protected:
    void OnDestroy() override;

private:
    Routine WaitForClosetSceneToLoad();
};

class Closet_ErrorNoNetwork : public content::ContentDialog {
public:
    static constexpr const char* TEMPLATE_NAME = "ErrorMessage_NoNetwork";
    static Closet_ErrorNoNetwork& Instance();
    static Closet_ErrorNoNetwork* instance();

    // Declaring this overload hides the base dialog's Open, and the using line below brings that
    // back for callers, so both forms can be called on this notice.
    void Open(std::function<void()> onClickClose);
    using content::ContentDialog::Open;
    void OnClick_Close();

protected:
    void OnDestroy() override;

private:
    std::function<void()> onClickClose_;
};

class Closet_ErrorDownloadableContentAvailable : public content::ContentDialog {
public:
    static Closet_ErrorDownloadableContentAvailable& Instance();
    static Closet_ErrorDownloadableContentAvailable* instance();

    // The one public way to open this notice. The base's Open is pulled into the private part
    // below, so outside code cannot open it through this type without supplying the two answers.
    void Open(std::function<void()> onClickYes, std::function<void()> onClickNo);
    void OnClickYes();
    void OnClickNo();

protected:
    void OnDestroy() override;

private:
    using content::ContentDialog::Open;
    std::function<void()> onClickYes_;
    std::function<void()> onClickNo_;
};

namespace Closet_AssetBundleUnloader {
// Both arguments are taken by value because they outlast the call. The predicate turns true once
// the bundle may go; it can run after the calling panel has been destroyed, so it should capture a
// Ref and test it, as the costume download panel does.
void UnloadAssetBundleAfterLeavingChangeCostumeScreen(std::function<bool()> predicate,
                                                      std::string bundleName);
}  // namespace Closet_AssetBundleUnloader

}  // namespace lark::closet::wardrobe
