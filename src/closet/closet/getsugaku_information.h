#pragma once
// The contents of a monthly voice set: the set's name and description over collapsible headers,
// one per content category and then numbered groups of the remaining lines. Opening a header
// lists the plain text of its lines. When the set's voices are not on the device the panel offers
// their download at once.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/characters/character_asset.h"
#include "content/items/item_data.h"
#include "foundation/utilities/small_utilities.h"
#include "platform/core/per_run.h"
#include "platform/scene/component.h"
#include "platform/ui/text.h"
#include "voice/lines/speak_part.h"
#include "voice/lines/use_description_set.h"

namespace lark::closet::wardrobe {

class Closet_GetsugakuInformation_ContentValue : public Component {
public:
    static constexpr float kMinHeight = 100;
    static constexpr float kTextInset = 25;
    Ref<ui::Text> text;
    void SetText(const std::string& value);
};

class Closet_GetsugakuInformation_ContentHeader : public Component {
public:
    static constexpr float kOpenedArrow = 270;
    static constexpr float kClosedArrow = 90;

    Ref<ui::Text> text;
    Ref<ui::RectTransform> arrow;
    Ref<ui::RectTransform> scrollContent;
    std::optional<Template> contentValueTemplate;
    std::vector<Ref<SceneObject>> contentValueList;
    bool isOpened = false;

    const std::vector<voice::SpeakPartPtr>& speakParts() const { return speakParts_; }
    void SetValue(std::vector<voice::SpeakPartPtr> lines, const std::string& title);
    void OnClick();

protected:
    void OnDestroy() override;

private:
    void DestroyRows();
    std::vector<voice::SpeakPartPtr> speakParts_;
    bool filled_ = false;
};

class Closet_GetsugakuInformation_DownloadVoiceHandler
    : public std::enable_shared_from_this<Closet_GetsugakuInformation_DownloadVoiceHandler> {
public:
    explicit Closet_GetsugakuInformation_DownloadVoiceHandler(content::CharacterAsset characterAsset)
        : characterAsset(std::move(characterAsset)) {}
    content::CharacterAsset characterAsset;

    void GetGetsugakuVoiceDownloadSize();
    void DownloadVoice();
};

class Closet_GetsugakuInformation : public Component {
public:
    static constexpr int kGroupSize = 50;

    Ref<ui::Text> itemName;
    Ref<ui::Text> itemDescription;
    Ref<SceneObject> viewPort;
    Ref<ui::RectTransform> scrollContent;
    std::optional<Template> contentHeaderTemplate;
    std::vector<Ref<Closet_GetsugakuInformation_ContentHeader>> contentHeaderList;
    std::optional<content::CharacterAsset> characterAsset;
    std::shared_ptr<voice::GetsugakuCategoryInformation> getsugakuCategoryInformation;

    static Closet_GetsugakuInformation* Instance();
    void SetValue(const std::shared_ptr<content::VoiceSet>& voiceSet,
                  std::shared_ptr<voice::GetsugakuCategoryInformation> categories);
    void Open();
    void Close();
    void OnClickClose();
    void InstantiateAllHeaders(const std::vector<voice::SpeakPartPtr>& lines);
    void DestroyAllHeaders();
    static std::string GetWithoutNewLine(const std::string& text);

    // The headers the lines make: a title and its lines, in display order.
    struct Group {
        std::string title;
        std::vector<voice::SpeakPartPtr> lines;
    };
    static std::vector<Group> GroupLines(const std::vector<voice::SpeakPartPtr>& lines,
                                         const voice::GetsugakuCategoryInformation* categories);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    std::shared_ptr<Closet_GetsugakuInformation_DownloadVoiceHandler> downloadHandler_;
    static inline PerRun<Ref<Closet_GetsugakuInformation>> instance_{};
};

// A numbered range tab that pages the rows of the lines panel.
class GetugakuTab : public Component, public foundation::INumberTab {
public:
    int beginIndex = 0;
    int endIndex = 0;
    Ref<ui::Text> tabText;

    void SetInterval(int min, int max) override;
    void ChangeDisplayContents();
    lark::SceneObject& SceneObj() { return Object(); }
};

}  // namespace lark::closet::wardrobe
