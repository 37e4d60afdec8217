#pragma once
// The background behind the character: each character's chosen picture, stored once downloaded,
// with a built-in picture as the default. The picture in use is decoded once and kept across
// screens; each screen's BackgroundImage shows it at start, sized to cover the screen.
//
// Not for: keeping the list of backgrounds taken or checking the server (haikei_updater.h).
#include <string>

#include "content/download/download_types.h"
#include "content/items/item_data.h"
#include "platform/core/per_run.h"
#include "platform/core/ref.h"
#include "platform/scene/component.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

namespace lark::stage {

class BackgroundImage : public Component {
public:
    static constexpr const char* KEY = "BACKGROUND_IMAGE";
    static constexpr const char* DEFAULT_HAIKEI = "all_f_bg_basic";
    static constexpr const char* kDefaultItemID = "all_f_bg.basic";
    static constexpr const char* kResourceFolder = "Backgrounds/";

    // The raw image that shows the picture; set on the scene object.
    Ref<ui::RawImage> effect;

    static BackgroundImage* Instance() { return instance.Get().Get(); }
    static std::string CURRENT_CHARACTER_ID();
    // The catalogue item of the current character's background, "all_f_bg.basic" when none matches.
    static std::string itemID();

    static content::HaikeiInfo GetCurrentHaikeiInfo(const std::string& characterID);
    static void SetHaikeiInfo(const std::string& characterID, const content::HaikeiInfo& info);

    // The picture in use; setting the same one does nothing, another one frees the old one.
    static const content::Texture& CurrentlyUseHaikeiTex2D() { return currentlyUsed.Get(); }
    static void SetCurrentlyUseHaikeiTex2D(content::Texture picture);

    // Shows the character's background: its stored picture, or the built-in one.
    void LoadBackgroundImage(const std::string& characterID);
    // The first canvas from this object up its parents.
    static ui::Canvas* GetCanvasRecursive(SceneObject& object);
    // The size that covers a canvas with a picture, keeping its aspect.
    static Vec2 CoverSize(Vec2 picture, Vec2 canvas);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void Show(Picture& picture);
    void ShowDefault();
    Vec2 CanvasSize();

    Ref<ui::Canvas> _myCanvas;
    static inline PerRun<Ref<BackgroundImage>> instance;
    static inline PerRun<content::Texture> currentlyUsed;
};

// The picture address of a background item: in the shared folder for "all" items, else in the
// character's own.
std::string HaikeiUrl(const content::Haikei& item);

// Fits a background preview into its frame: the frame keeps the screen's aspect, the picture
// covers the frame.
class HaikeiAspectRatioFitter : public Component {
public:
    Ref<ui::RectTransform> parent;
    Ref<ui::RawImage> image;
    Ref<SceneObject> frame;
    Ref<SceneObject> mask;

    ui::RawImage* Image() const { return image.Get(); }
    void Activate();
    void Deactivate();
    void Resize();

private:
    Ref<ui::Canvas> _myCanvas;
};

}  // namespace lark::stage
