#pragma once
// Screen parts that show a text, a picture or a caption in the interface language and follow its
// changes, and the toggles that choose the language. Each one sits on the element it localises.
#include <optional>
#include <string>
#include <vector>

#include "foundation/localization/localization_main.h"
#include "platform/core/per_run.h"
#include "platform/scene/component.h"
#include "platform/scene/scene.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"

namespace lark::foundation {

// Shows the text of `key` in its labels, now and after every language change.
class LanguageTypeToLabel final : public Component {
public:
    std::string key;
    Ref<ui::Text> label;
    Ref<ui::Text> richLabel;

    void SetLanguageType(LanguageType language);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void OnLanguageChanged(LanguageType language) { SetLanguageType(language); }
    // Every label registers the same method, so each one is told apart by its own number.
    int listenerId_ = 0;
    static inline PerRun<int> nextListenerId_{0};
};

// Shows the picture of the current language, one picture per language in language order.
class LanguageTypeToImage final : public Component {
public:
    std::vector<ui::Sprite> localizeImage;

    // Shows the current language's picture again, after the content around it was switched.
    void ImageUpdate();
    void SetLanguageType(LanguageType language);

protected:
    void OnStart() override { ImageUpdate(); }
    void OnEnable() override { ImageUpdate(); }
};

// Gives its picture the picture's own size and a scale set on the screen.
class LanguageTypeToScale final : public Component {
public:
    Vec2 LocalizeScale{1, 1};

protected:
    void OnStart() override { Apply(); }
    void OnEnable() override { Apply(); }

private:
    void Apply();
};

// The English birthday captions stand lower: the day picture moves down each time it is shown.
class BirthdayTextSizeChange final : public Component {
public:
    static constexpr float kEnglishDayDrop = 7;

    Ref<ui::Image> yearImage;
    Ref<ui::Image> monthImage;
    Ref<ui::Image> dayImage;

protected:
    void OnEnable() override;
};

// "Agree to Terms of Use" in two labels, whose order and widths differ between the languages.
class AgreeToTermsOfUseText final : public Component {
public:
    Ref<ui::Text> agreeToTerms_Txt;
    Ref<ui::Text> ofUse_Txt;

protected:
    void OnStart() override { Layout(); }
    void OnEnable() override { Layout(); }

private:
    void Layout();
};

// One toggle of the language choice, labelled with its language's own name.
class LanguageToggle final : public Component {
public:
    Ref<ui::Toggle> toggle;
    Ref<ui::Text> label;

    LanguageType Language() const { return language_; }
    void SetLanguageType(LanguageType language);

private:
    LanguageType language_ = LanguageType::Japanese;
};

// Builds one toggle per language under itself, in one group, with the current language on; any
// toggle switched on makes its language current.
class LanguageSelectionToggleGroup final : public Component {
public:
    std::optional<Template> toggleTemplate;

    const std::vector<Ref<LanguageToggle>>& Toggles() const { return toggles_; }

protected:
    void OnStart() override;

private:
    std::vector<Ref<LanguageToggle>> toggles_;
};

}  // namespace lark::foundation
