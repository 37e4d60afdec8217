/*
 * Fills and enables a voice-line row, resolves a text from a literal or a localisation key, and
 * swings an icon's scale. These three parts share no state. The row and the icon tell the runtime
 * when they have altered something on screen.
 */
#include "stage/serifu/serifu.h"

#include <cmath>

#include "foundation/localization/localization_main.h"
#include "foundation/save_data/language_setting.h"
#include "platform/scene/runtime.h"

namespace lark::stage {
namespace {

namespace Language = foundation::SaveData::UserSettings::LanguageSetting;

constexpr float kScaleTolerance = 0.001f;

}  // namespace

void Serifu::LoadItemData(const voice::SpeakPart& line, int number) {
    const bool englishMenu = Language::menuHyouji() == static_cast<int>(foundation::MenuHyouji::Eigo);
    const bool englishSubtitles =
        Language::JimakuHyouji() == static_cast<int>(foundation::JimakuHyouji::Eigo);
    if (ui::Text* label = index.Get()) {
        label->text = (englishMenu ? "Voice " : "ボイス ") + std::to_string(number);
    }
    if (ui::Text* text = serifu.Get()) {
        text->text = englishSubtitles ? line.localizeText : line.text;
    }
    OwnerRuntime().MarkChanged();
}

void Serifu::SetIsClickable(bool clickable) {
    _isClickable = clickable;
    SetEnabled(clickable);
}

void Serifu::OnPointerDown(ui::PointerEventData&) {
    isPointingDown = true;
}

void Serifu::OnPointerUp(ui::PointerEventData&) {
    isPointingDown = false;
}

// Leaving the row counts as a release, so a press dragged off it does not leave the flag set.
void Serifu::OnPointerExit(ui::PointerEventData&) {
    isPointingDown = false;
}

std::string SerifuData::value() const {
    // A non-empty key wins over the literal, which is then ignored.
    if (key.empty()) {
        return serifu;
    }
    return foundation::LocalizationMain::GetValuesFromLanguage(
        key, foundation::LocalizationMain::CurrentLanguage());
}

void SpeakerAnimation::OnUpdate() {
    const float from = direction ? minScale : maxScale;
    const float to = direction ? maxScale : minScale;
    // The cap at 1 stops a long frame from overshooting the bound. At the default speed of 0.2,
    // one swing takes about five time units.
    currentScale = from + (to - from) * std::min(time, 1.0f);
    if (auto* rect = GetComponent<ui::RectTransform>()) {
        rect->scale = {currentScale, currentScale};
        OwnerRuntime().MarkChanged();
    }
    time += static_cast<float>(FrameTime().delta) * speed;
    // Flipping the direction makes the bound just reached the next start, so restarting time at 0
    // causes no jump.
    if (std::abs(currentScale - to) < kScaleTolerance) {
        time = 0;
        direction = !direction;
    }
}

}  // namespace lark::stage
