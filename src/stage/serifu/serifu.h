#pragma once
// Small companions of the speech bubble: the row of a voice-line list (the base of the alarm
// voice-line row), a text that may come from the localisation table, and a pulsing speaker icon.
#include <string>

#include "platform/core/ref.h"
#include "platform/scene/component.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"
#include "voice/lines/speak_part.h"

namespace lark::stage {

class Serifu : public Component,
               public ui::PointerDownHandler,
               public ui::PointerUpHandler,
               public ui::PointerExitHandler {
public:
    Ref<ui::Text> index;
    Ref<ui::Text> serifu;
    Ref<ui::RectTransform> rectTransform;
    Ref<ui::Image> selectionImage;
    bool isPointingDown = false;

    // "ボイス 3" or "Voice 3" by menu language, and the line in the subtitle language.
    void LoadItemData(const voice::SpeakPart& line, int number);
    bool isClickable() const { return _isClickable; }
    // Stores the flag and switches the row with it.
    void SetIsClickable(bool clickable);

    void OnPointerDown(ui::PointerEventData& event) override;
    void OnPointerUp(ui::PointerEventData& event) override;
    void OnPointerExit(ui::PointerEventData& event) override;

private:
    bool _isClickable = true;
};

// A text given as it is, or by a key of the localisation table.
struct SerifuData {
    std::string serifu;
    std::string key;

    std::string value() const;
};

// Swings its object's scale between two bounds, as a speaking icon.
class SpeakerAnimation : public Component {
public:
    float speed = 0.2f;
    float maxScale = 1.3f;
    float minScale = 0.8f;
    bool direction = false;
    float currentScale = 1.3f;
    float time = 0;

protected:
    void OnUpdate() override;
};

}  // namespace lark::stage
