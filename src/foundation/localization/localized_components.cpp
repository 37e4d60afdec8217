/*
 * Applies the current interface language to labels, pictures and captions, and builds the toggles
 * that change it. Labels listen to the language event from creation to destruction, while pictures
 * and the terms caption read the current language when they start or are enabled. A toggle calls
 * LocalizationMain::SetCurrentLanguage, whose event then brings the labels up to date. Code that
 * alters an element calls MarkChanged on the runtime afterwards.
 */
#include "foundation/localization/localized_components.h"

#include "foundation/debug/debug.h"
#include "platform/scene/runtime.h"
#include "platform/ui/rect_transform.h"

namespace lark::foundation {
namespace {

// Where the two caption labels stand and how wide they are, per language.
struct CaptionPart {
    const char* text;
    float x;
    float width;
};
struct CaptionLayout {
    CaptionPart agreeToTerms;
    CaptionPart ofUse;
};
constexpr float kCaptionHeight = 45;
constexpr CaptionLayout kJapaneseCaption{{"利用規約", -125, 155}, {"に同意する", 40, 195}};
// The labels swap places here: the first one holds "Terms of Use" at x 40 and the second "Agree to
// " at x -125, so the line reads in English order from left to right.
constexpr CaptionLayout kOtherCaption{{"Terms of Use", 40, 240}, {"Agree to ", -125, 165}};

void PlaceCaption(ui::Text* label, const CaptionPart& part) {
    if (label == nullptr) {
        return;
    }
    label->text = part.text;
    ui::RectTransform& rect = ui::RectOf(label->Object());
    rect.SetLocalPosition({part.x, 0});
    rect.SetSize({part.width, kCaptionHeight});
}

}  // namespace

void LanguageTypeToLabel::OnCreate() {
    // Numbers start at 1 and are not reused within a run. OnDestroy must pass the same number, or
    // the listener of this label would not be the one removed.
    listenerId_ = ++*nextListenerId_;
    LocalizationMain::OnLanguageChanged().AddListener(
        LARK_METHOD(this, LanguageTypeToLabel, OnLanguageChanged), listenerId_);
}

void LanguageTypeToLabel::OnStart() {
    if (key.empty()) {
        Debug::LogError("Keyが設定されていません");
        return;
    }
    // The event reports changes only, so the language already in force has to be fetched once
    // here.
    SetLanguageType(LocalizationMain::CurrentLanguage());
}

void LanguageTypeToLabel::OnDestroy() {
    LocalizationMain::OnLanguageChanged().RemoveListener(
        LARK_METHOD(this, LanguageTypeToLabel, OnLanguageChanged), listenerId_);
}

void LanguageTypeToLabel::SetLanguageType(LanguageType language) {
    const std::string text = LocalizationMain::GetValuesFromLanguage(key, language);
    // Either label may be unset. A key without an entry blanks them, since the lookup then gives
    // the empty text.
    for (ui::Text* shown : {label.Get(), richLabel.Get()}) {
        if (shown != nullptr) {
            shown->text = text;
        }
    }
    OwnerRuntime().MarkChanged();
}

void LanguageTypeToImage::ImageUpdate() {
    SetLanguageType(LocalizationMain::CurrentLanguage());
}

void LanguageTypeToImage::SetLanguageType(LanguageType language) {
    if (localizeImage.empty()) {
        Debug::LogError("画像が設定されていません");
        return;
    }
    auto* image = Object().GetComponent<ui::Image>();
    const auto index = static_cast<std::size_t>(language);
    // With one sprite in the list, English has index 1 and the picture stays as it was.
    if (image == nullptr || index >= localizeImage.size()) {
        return;
    }
    image->sprite = localizeImage[index];
    OwnerRuntime().MarkChanged();
}

void LanguageTypeToScale::Apply() {
    if (auto* image = Object().GetComponent<ui::Image>()) {
        image->SetNativeSize();
    }
    // Applied even when the object has no image; just the native size depends on one.
    ui::RectOf(Object()).scale = LocalizeScale;
    OwnerRuntime().MarkChanged();
}

void BirthdayTextSizeChange::OnEnable() {
    if (LocalizationMain::CurrentLanguage() == LanguageType::Japanese || !dayImage) {
        return;
    }
    ui::RectTransform& rect = ui::RectOf(dayImage->Object());
    rect.SetPosition(rect.Position() - Vec2{0, kEnglishDayDrop});
    OwnerRuntime().MarkChanged();
}

void AgreeToTermsOfUseText::Layout() {
    // Any language other than Japanese takes the English caption.
    const CaptionLayout& layout =
        LocalizationMain::CurrentLanguage() == LanguageType::Japanese ? kJapaneseCaption : kOtherCaption;
    PlaceCaption(agreeToTerms_Txt.Get(), layout.agreeToTerms);
    PlaceCaption(ofUse_Txt.Get(), layout.ofUse);
    OwnerRuntime().MarkChanged();
}

void LanguageToggle::SetLanguageType(LanguageType language) {
    // Records and shows which language this toggle stands for; the interface language does not
    // change here.
    language_ = language;
    if (label) {
        label->text = std::string(DisplayName(language));
    }
}

void LanguageSelectionToggleGroup::OnStart() {
    if (!toggleTemplate) {
        return;
    }
    auto& group = Object().AddComponent<ui::ToggleGroup>();
    for (LanguageType language : kLanguages) {
        Ref<SceneObject> made = OwnerRuntime().Instantiate(*toggleTemplate, &Object());
        LanguageToggle* choice = made ? made->GetComponentInChildren<LanguageToggle>(true) : nullptr;
        if (choice == nullptr) {
            continue;
        }
        choice->SetLanguageType(language);
        // Listed even if its ui::Toggle is unset, so Toggles() can hold a choice that is not in
        // the group.
        toggles_.emplace_back(choice);
        if (ui::Toggle* toggle = choice->toggle.Get()) {
            toggle->group = Ref<ui::ToggleGroup>(&group);
            group.Register(*toggle);
            // Set silently and before subscribing, so building the toggles does not count as a
            // choice by the player.
            toggle->SetIsOnWithoutNotify(language == LocalizationMain::CurrentLanguage());
            // The group switches the old toggle off before the new one on, so the chosen ends current.
            toggle->onValueChanged.Subscribe(
                [language](bool) { LocalizationMain::SetCurrentLanguage(language); });
        }
    }
    OwnerRuntime().MarkChanged();
}

}  // namespace lark::foundation
