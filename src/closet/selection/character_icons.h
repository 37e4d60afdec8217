#pragma once
// The strip of round character icons at the foot of the selection screen, and the name block
// above it. The selected icon is drawn larger and ringed. When the icons are wider than the
// screen the strip scrolls and wraps around: an icon that leaves one side comes back on the
// other. Geometry is in canvas units of the 1080-wide screen.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/characters/character_asset.h"
#include "content/download/download_types.h"
#include "foundation/events/event_manager.h"
#include "platform/core/colour.h"
#include "platform/core/ref.h"
#include "platform/scene/component.h"
#include "platform/scene/scene.h"

namespace lark::ui {
class Image;
class RawImage;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace lark::ui

namespace lark::foundation {
class LarkButton;
class LoadingAnimation;
}  // namespace lark::foundation

namespace lark::closet {

class CharacterSelection;

class CharacterSelection_CharacterIconContent : public Component {
public:
    Ref<foundation::LoadingAnimation> loadingAnimation;
    Ref<ui::RectTransform> selectionRing;
    Ref<ui::Image> selectionRingImage;
    Ref<SceneObject> exclamationMarkImage;
    Ref<ui::RawImage> rawImage;
    Ref<foundation::LarkButton> button;
    Colour ringImage_OnColor;
    Colour ringImage_OffColor;

    const std::optional<content::CharacterAsset>& CharacterAsset() const { return characterAsset_; }
    CharacterSelection_CharacterIconContent& Init(const content::CharacterAsset& character);
    void OnClick();
    void SetSize(float size);
    void SetRing(bool on);
    void DownloadIconTexture2D();
    bool HasPicture() const { return picture_ != nullptr; }
    void ReleasePicture();
    float X() const;
    void SetX(float x);

private:
    void OnPicture(content::Texture picture);
    std::optional<content::CharacterAsset> characterAsset_;
    content::Texture picture_;
};

class CharacterSelection_CharacterIcons : public Component {
public:
    static constexpr float kSpacing = 35;
    static constexpr float kCanvasWidth = 1080;
    static constexpr float kActiveScale = 1.15f;
    // Each icon is named by its character: "Icon-c002".
    static constexpr const char* kIconNamePrefix = "Icon-";

    Ref<SceneObject> container;
    Ref<ui::RectTransform> content;
    Ref<ui::ScrollRect> scrollRect;
    std::optional<Template> characterIconContentTemplate;
    float iconWidth = 180;

    foundation::EventManager<CharacterSelection_CharacterIconContent&> OnIconClickedEvent;
    foundation::EventManager<> OnLoadImageProcessCompleted;

    float IconWidth() const { return iconWidth; }
    float ActiveIconWidth() const { return iconWidth * kActiveScale; }
    float LeftX() const { return leftX_; }
    float RightX() const { return rightX_; }
    CharacterSelection_CharacterIconContent* SelectedIconContent() const { return selected_.Get(); }
    // The icons in their order on the screen.
    std::vector<CharacterSelection_CharacterIconContent*> Icons() const;
    // An icon's x on the screen, scrolling included.
    float ScreenX(const CharacterSelection_CharacterIconContent& icon) const;

    void LoadImage();
    void UpdateIconPosition();
    void ActivateRingAndReposition(CharacterSelection_CharacterIconContent& icon);
    void RepositionIcon();
    void OnCharacterChangeFinished(const content::CharacterAsset& character);
    void OnClosed();
    // Every icon's button follows the portrait's slide.
    void SetIconsInteractable(bool interactable);

protected:
    void OnCreate() override;

private:
    float StepAfter(const CharacterSelection_CharacterIconContent* left,
                    const CharacterSelection_CharacterIconContent* right) const;
    std::vector<Ref<CharacterSelection_CharacterIconContent>> order_;
    std::vector<float> contentsDefaultPositionList_;
    Ref<CharacterSelection_CharacterIconContent> selected_;
    float leftX_ = 0;
    float rightX_ = 0;
};

class CharacterSelection_CharacterAndSeiyuuName : public Component {
public:
    // How far the block drops when there is no strip below it.
    static constexpr float kDropWithoutStrip = 240;

    Ref<ui::Text> characterNameAndSeiyuuName;
    Ref<ui::Text> characterInformation;

    static std::string GetCharacterAndSeiyuuName(const content::CharacterAsset& character);
    void OnOpened();
    void Fill(const content::CharacterAsset& character);
    void EnableText();
    void DisableText();

protected:
    void OnCreate() override;

private:
    float defaultPositionY_ = 0;
};

}  // namespace lark::closet
