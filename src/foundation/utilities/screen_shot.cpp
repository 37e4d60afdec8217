/*
 * Polls two keys each frame, keeps an optional on-screen button in step with a flag, and writes
 * the screen to a PNG file. The P key and the button both end in Capture, which makes the folder,
 * builds the name and returns the path. The button's canvas is a child of this component's object,
 * so it follows that object across scene loads.
 */
#include "foundation/utilities/screen_shot.h"

#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "foundation/debug/debug.h"
#include "foundation/save_data/date_time_json.h"
#include "foundation/widgets/builders.h"
#include "foundation/widgets/look.h"
#include "platform/device/system.h"
#include "platform/scene/runtime.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"

namespace lark::foundation {
namespace {

// Above every screen and dialog.
constexpr int kButtonLayer = 1000;
// Distance from the top left corner to the button's edge. Since Place takes the centre, the 40 by
// 20 button ends up at (10 + 20, -10 - 10) = (30, -20).
constexpr Vec2 kButtonCorner{10, 10};
constexpr Vec2 kButtonSize{40, 20};
constexpr float kButtonText = 14;

}  // namespace

void ScreenShot::OnStart() {
    OwnerRuntime().KeepAcrossLoads(Object());
}

void ScreenShot::OnUpdate() {
    const Input& input = OwnerRuntime().Input();
    if (input.CharacterKeyDown('q')) {
        _shotButtonActive = !_shotButtonActive;
    }
    // Runs after the toggle, so that Q takes effect in the same frame.
    ShowButton();
    if (input.CharacterKeyDown('p')) {
        Capture();
    }
}

// Builds the canvas the first time the flag is on. Later calls touch it only when its state
// differs from the flag, so an idle frame marks no change.
void ScreenShot::ShowButton() {
    if (!button_ && _shotButtonActive) {
        SceneObject& canvas = build::OverlayCanvas(Object().AddChild("ShotCanvas"), kButtonLayer);
        // Placed from the top left corner, as the button always stood.
        SceneObject& shot = build::Place(
            canvas, "Shot", {0, 1},
            {kButtonCorner.x + kButtonSize.x / 2, -kButtonCorner.y - kButtonSize.y / 2}, kButtonSize);
        build::RoundedPanel(shot, look::kPanel, 0);
        build::Label(shot.AddChild("Label"), "Shot", kButtonText);
        // A Ref is captured instead of a bare pointer, so a click that comes after the component
        // is gone does nothing.
        Ref<ScreenShot> self(this);
        shot.AddComponent<ui::Button>().onClick.Subscribe([self] {
            if (self) {
                self->Capture();
            }
        });
        button_ = Ref<SceneObject>(&canvas);
    }
    if (button_ && button_->ActiveSelf() != _shotButtonActive) {
        button_->SetActive(_shotButtonActive);
        OwnerRuntime().MarkChanged();
    }
}

// For 5 March, 07:08:09, the short style gives "0305070809img.png"; the long one puts the
// four-digit year in front. Two captures within one second get the same name.
std::string ScreenShot::FileName(const DateTime& now) const {
    const std::string stamp =
        _timeStampStyle == TIME_STAMP::YYYYMMDDHHMMSS
            ? fmt::format("{:04}{:02}{:02}{:02}{:02}{:02}", now.year, now.month, now.day, now.hour,
                          now.minute, now.second)
            : fmt::format("{:02}{:02}{:02}{:02}{:02}", now.month, now.day, now.hour, now.minute, now.second);
    return stamp + _imageTitle + ".png";
}

std::string ScreenShot::Capture() {
    const device::System* system = OwnerRuntime().Device().system;
    if (system == nullptr) {
        return {};
    }
    const std::string folder = system->PrivateDataFolder() + _screenShotFolder;
    // The error_code overloads report failure without throwing. A folder that could not be made
    // therefore shows only in the result of CaptureScreen, which decides between the path and an
    // empty string.
    std::error_code error;
    if (std::filesystem::exists(folder, error)) {
        Debug::Log("The path exists");
    } else {
        std::filesystem::create_directories(folder, error);
        Debug::Log("CreateFolder: " + folder);
    }
    const std::string fileName = FileName(LocalNow());
    const std::string path = folder + fileName;
    const bool written = ui::EventSystem::Of(OwnerRuntime()).CaptureScreen(path);
    Debug::Log("Title: " + fileName);
    Debug::Log("Directory: " + folder);
    return written ? path : std::string();
}

}  // namespace lark::foundation
