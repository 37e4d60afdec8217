#pragma once
// The costume change panel: the preview and name of one costume while the character asks whether
// to change. Yes makes sure the costume's model bundle is here, switches to the costume's
// character first when it belongs to another one, makes it the active costume and returns home,
// where the character says the costume's line once the cloth-change sound has ended.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "content/bundles/asset_bundle_manager.h"
#include "content/download/download_types.h"
#include "content/items/item_data.h"
#include "platform/core/per_run.h"
#include "platform/scene/component.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"
#include "voice/lines/speak_part.h"

namespace lark::foundation {
class LoadingAnimation;
}

namespace lark::closet::wardrobe {

// The two offsets of a preview rectangle: top-right and bottom-left.
using Offsets = std::pair<Vec2, Vec2>;

class ChangeCostume : public Component {
public:
    static constexpr const char* extraExtention = "_extra";
    static constexpr const char* extraAssetName = "tempcosvoice";
    static constexpr const char* live2DAssetName = "tempLive2D";
    static constexpr const char* pajamaIDKey = "pajama";
    static constexpr const char* pajamaAfter = "着替え後_c001_id2_costume.pajama";
    static constexpr const char* vesperAfter = "着替え後_c001_f_costume.Robe";

    Ref<ui::RawImage> model;
    Ref<foundation::LoadingAnimation> loadingAnimation;
    Ref<ui::Text> costumeNameText;

    static ChangeCostume* singleton() { return singleton_.Get().Get(); }
    static inline PerRun<std::shared_ptr<content::Costume>> selectedItemData{};
    static inline PerRun<std::function<void()>> overrideBackButtonAction{};
    static inline PerRun<std::optional<Offsets>> OriginOffsets{};

    void Activate();
    void OnClick_Yes();
    void OnClick_No();
    static void PlayKigaemasuka();
    static void PlayDownloadShimasuka(const std::shared_ptr<content::Costume>& costume);
    static void PlayCostumeVoice(const std::shared_ptr<content::Costume>& costume,
                                 std::function<void(const content::AssetBundle&)> getSpeakPart, bool isExtra);
    // Scales the preview to fit its rectangle, centred, its top against the safe area.
    static void ResizeCanvas(const Picture& texture, ui::RectTransform& rect, Vec2 canvasSize,
                             const std::optional<Offsets>& originOffsets);
    // Whether a line and its continuation can be said: each recorded phrase has its clip.
    static bool ScriptIsPlayable(const voice::SpeakPartPtr& line);
    static std::string GetDefaultScriptKey(const std::string& itemID);
    static void PlaySpeakPartAfterCostumeChanged();
    static void PlaySpeakPartAfterCostumeChanged(const std::string& itemID);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void TryChangeActiveCostume();
    void ChangeActiveCostume();
    Routine FetchAndDownload(std::shared_ptr<content::Costume> costume);
    void ShowPreview(content::Texture texture);
    Vec2 CanvasSize() const;

    content::Texture preview_;
    bool busy_ = false;
    static inline PerRun<Ref<ChangeCostume>> singleton_{};
};

// Reads a line record of a costume bundle's metadata asset ("before", "after", "download").
voice::SpeakPartPtr CostumeLine(const std::string& bundleName, const std::string& assetName,
                                const std::string& field);

}  // namespace lark::closet::wardrobe
