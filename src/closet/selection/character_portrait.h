#pragma once
// The large portrait in the middle of the selection screen. A sideways flick slides it out by one
// viewport width while a spinner slides in, and the neighbouring character's picture is fetched.
// A picture is shown only once the self-introduction voice is ready, so that both appear together.
#include <deque>
#include <optional>

#include "content/characters/character_asset.h"
#include "content/download/download_types.h"
#include "foundation/events/event_manager.h"
#include "platform/core/ref.h"
#include "platform/scene/component.h"
#include "platform/ui/event_system.h"

namespace lark::ui {
class RawImage;
class RectTransform;
}  // namespace lark::ui

namespace lark::foundation {
class LoadingAnimation;
}

namespace lark::closet {

enum class FlickDirection { Left = 0, Right = 1 };

// Tells a flick from a drag by speed over time rather than per event, so that a mouse that reports
// many small moves flicks as readily as a finger that reports a few large ones.
class FlickRecogniser {
public:
    // Fractions of the screen width: the least horizontal travel of a flick, and the least speed
    // (per second) over its last moments.
    static constexpr float kMinimumTravel = 0.06f;
    static constexpr float kMinimumSpeed = 0.6f;
    // How much of the end of the gesture decides its speed.
    static constexpr double kSpeedWindow = 0.15;
    // Moves that arrive together share one time; they count as spread over this long.
    static constexpr double kShortestSpan = 1.0 / 120;

    explicit FlickRecogniser(float screenWidth) : screenWidth_(screenWidth) {}

    void Begin(double time);
    void Move(double time, float deltaX);
    // The flick's direction, when the gesture was one. Right means the finger moved right.
    std::optional<FlickDirection> End(double time);

private:
    struct Sample {
        double time;
        float deltaX;
    };
    void Forget(double now);

    float screenWidth_;
    double anchor_ = 0;
    float travel_ = 0;
    std::deque<Sample> recent_;
};

class CharacterSelection_CharacterPortraitScrollHandler : public Component,
                                                          public ui::BeginDragHandler,
                                                          public ui::DragHandler,
                                                          public ui::EndDragHandler {
public:
    bool isAbleToFlick = true;
    foundation::EventManager<FlickDirection> OnFlicked;

    void OnBeginDrag(ui::PointerEventData& event) override;
    void OnDrag(ui::PointerEventData& event) override;
    void OnEndDrag(ui::PointerEventData& event) override;

private:
    FlickRecogniser recogniser_{1080};
};

class CharacterSelection_CharacterPortraitRenderer : public Component {
public:
    static constexpr double kSlideSeconds = 0.2;

    Ref<ui::RectTransform> characterPortraitRT;
    Ref<ui::RectTransform> viewPort;
    Ref<ui::RawImage> renderer;
    Ref<foundation::LoadingAnimation> loadingAnimation;
    std::optional<content::CharacterAsset> characterAsset;

    foundation::EventManager<const content::CharacterAsset&> OnPortraitImageLoadCompleted;
    foundation::EventManager<> OnCharacterChangeStarted;
    foundation::EventManager<const content::CharacterAsset&> OnCharacterChangeFinished;

    void OnOpened();
    void LoadImage();
    void LoadImage(const content::CharacterAsset& character);
    void DestroyImage();
    void OnFlicked(FlickDirection direction);
    bool Sliding() const { return slideRoutine_ != 0 && IsRoutineRunning(slideRoutine_); }
    bool Shown() const;

protected:
    void OnCreate() override;
    void OnQuit() override;

private:
    void Fetch();
    void OnPicture(std::string id, content::Texture picture);
    Routine WaitForVoiceThenShow(content::Texture picture);
    Routine CharacterChangeRoutine(FlickDirection direction);
    void Spinner(bool shown);
    void SetPicture(const content::Texture& picture);

    content::Texture shown_;
    RoutineId waitRoutine_ = 0;
    RoutineId slideRoutine_ = 0;
    float defaultPositionY_ = 0;
};

}  // namespace lark::closet
