/*
 * Speaks the ringing screen's lines and sets the character's camera for it. Each Play method
 * stores its caption and starts a line from its own group; GenerateSerifuMessage later uses the
 * stored caption as a switch for breaking the text into lines. The resizer works on its own, as a
 * routine that waits for the stage and then applies the character's alarm size and position, in
 * that order.
 */
#include "alarms/ringing/alarm_jikan_speak_parts.h"

#include <fmt/format.h>

#include <cmath>

#include "alarms/lines/group_line.h"
#include "content/characters/character_asset.h"
#include "foundation/debug/debug.h"
#include "platform/ui/camera.h"
#include "stage/live2d/live2d_main.h"
#include "voice/playback/speak_part_player.h"
#include "voice/tags/tag_replace.h"

namespace lark::alarms {

namespace {

using foundation::Debug;

constexpr float kFramingTolerance = 1e-4f;

}  // namespace

// Copies the text and puts a space and a line break after each mark, except one that ends the
// text: "A、B。" becomes "A、", " \n", "B。". At each place the first mark in the list that fits wins,
// so a longer mark must stand before its own prefix. Marks must not be empty, since an empty one
// would match without moving on.
std::string BreakAfterMarks(const std::string& text, const std::vector<std::string>& marks) {
    std::string result;
    std::size_t at = 0;
    while (at < text.size()) {
        bool matched = false;
        for (const std::string& mark : marks) {
            if (text.compare(at, mark.size(), mark) == 0) {
                result += mark;
                at += mark.size();
                if (at < text.size()) {
                    result += " \n";
                }
                matched = true;
                break;
            }
        }
        if (!matched) {
            // Copies a single byte. Characters of several bytes come through whole, because their
            // remaining bytes follow in the next passes.
            result += text[at];
            ++at;
        }
    }
    return result;
}

void AlarmJikan_SpeakParts::OnCreate() {
    instance_ = Ref<AlarmJikan_SpeakParts>(this);
    voice::LarkTagReplace::InitializeMe();
}

void AlarmJikan_SpeakParts::OnDestroy() {
    // Cleared only while it still points here, so a newer instance that has taken over is left in
    // place.
    if (instance_.Get().Get() == this) {
        instance_ = Ref<AlarmJikan_SpeakParts>();
    }
}

void AlarmJikan_SpeakParts::PlayGroup(const std::string& key, std::optional<std::string> caption,
                                      std::function<void()> onCompleted, voice::LineTicket::OnEnded onEnded) {
    // Set before the line starts, so GenerateSerifuMessage finds the caption of this line and not
    // of the one before. Passing no caption clears the old one.
    textSerifuMessage = std::move(caption);
    SayGroupLine("AlarmJikan_SpeakParts", key, std::move(onCompleted), std::move(onEnded));
}

// This and the four methods after it differ only in the group key they hand to PlayGroup.
void AlarmJikan_SpeakParts::PlayBirthday(std::optional<std::string> caption,
                                         std::function<void()> onCompleted,
                                         voice::LineTicket::OnEnded onEnded) {
    PlayGroup(birthday, std::move(caption), std::move(onCompleted), std::move(onEnded));
}
void AlarmJikan_SpeakParts::PlaySnooze(std::optional<std::string> caption, std::function<void()> onCompleted,
                                       voice::LineTicket::OnEnded onEnded) {
    PlayGroup(snooze, std::move(caption), std::move(onCompleted), std::move(onEnded));
}
void AlarmJikan_SpeakParts::PlayOhayou(std::optional<std::string> caption, std::function<void()> onCompleted,
                                       voice::LineTicket::OnEnded onEnded) {
    PlayGroup(ohayou, std::move(caption), std::move(onCompleted), std::move(onEnded));
}
void AlarmJikan_SpeakParts::PlayNichiyomiage(std::optional<std::string> caption,
                                             std::function<void()> onCompleted,
                                             voice::LineTicket::OnEnded onEnded) {
    PlayGroup(nichijiyomiage, std::move(caption), std::move(onCompleted), std::move(onEnded));
}
void AlarmJikan_SpeakParts::PlayGanbarou(std::optional<std::string> caption,
                                         std::function<void()> onCompleted,
                                         voice::LineTicket::OnEnded onEnded) {
    PlayGroup(ganbarou, std::move(caption), std::move(onCompleted), std::move(onEnded));
}

void AlarmJikan_SpeakParts::GenerateSerifuMessage(std::string& output) {
    // Only whether a caption was given matters here, its text is not used. Without one the output
    // stays unbroken.
    if (!textSerifuMessage->has_value()) {
        return;
    }
    const bool marked = output.find("、") != std::string::npos || output.find("。") != std::string::npos;
    Debug::Log(marked ? "あった" : "ない");
    // Runs whether or not a mark was found; a text without marks comes back unchanged.
    output = BreakAfterMarks(output, {"、", "。"});
}

void AlarmJikanLive2DResizer::OnCreate() {
    StartRoutine(Frame());
}

Routine AlarmJikanLive2DResizer::Frame() {
    // The stage and its camera may come up after this component, so the routine checks once a
    // frame, with no time limit.
    while (stage::Live2DMain::instance.Get().Get() == nullptr || stage::ZoomDrag::live2dCam() == nullptr) {
        co_await NextFrame();
    }
    const auto character = content::CharacterAsset::CurrentCharacter();
    if (!character) {
        co_return;
    }
    const float size = character->AlarmLive2DOrthographicSizeValue();
    const Vec2 position = character->AlarmLive2DPosition();
    // A catalogue entry without an alarm framing keeps the home framing.
    if (size <= 0) {
        co_return;
    }
    // The framing is set on the camera itself: the stored home framing stays as the user left it.
    for (;;) {
        // Fetched again on every pass, because the camera may disappear during the wait; the
        // routine then simply ends.
        ui::Camera* camera = stage::ZoomDrag::live2dCam();
        if (camera == nullptr) {
            co_return;
        }
        if (std::abs(camera->orthographicSize - size) <= kFramingTolerance) {
            break;
        }
        Debug::Log(fmt::format("zoomDrag.orthoSize : {}", stage::ZoomDrag::orthoSize()));
        Debug::Log(fmt::format("zoomDrag.MaxOrthoSize : {}", stage::ZoomDrag::MaxOrthoSize()));
        camera->orthographicSize = size;
        co_await NextFrame();
    }
    // The position follows once the size has settled, by the same write, wait and compare. Both
    // axes must be within the tolerance.
    for (;;) {
        ui::Camera* camera = stage::ZoomDrag::live2dCam();
        if (camera == nullptr) {
            co_return;
        }
        const Vec2 now = camera->Position();
        if (std::abs(now.x - position.x) <= kFramingTolerance &&
            std::abs(now.y - position.y) <= kFramingTolerance) {
            break;
        }
        auto* transform = camera->Object().GetComponent<ui::Transform2D>();
        // The position is written through a Transform2D, so a camera object without one is given
        // one first.
        if (transform == nullptr) {
            transform = &camera->Object().AddComponent<ui::Transform2D>();
        }
        transform->position = position;
        co_await NextFrame();
    }
}

}  // namespace lark::alarms
