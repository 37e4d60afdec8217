#pragma once
// A developer aid: Q shows or hides a "Shot" button, and P or the button saves the screen as a
// PNG named by the local time under the data folder. Kept across scene loads once started.
#include <cstdint>
#include <string>

#include "platform/core/date_time.h"
#include "platform/scene/component.h"

namespace lark::foundation {

class ScreenShot final : public Component {
public:
    enum class TIME_STAMP : std::uint8_t { MMDDHHMMSS = 0, YYYYMMDDHHMMSS = 1 };

    TIME_STAMP _timeStampStyle = TIME_STAMP::MMDDHHMMSS;
    std::string _imageTitle = "img";
    std::string _screenShotFolder = "/ScreenShots/";
    bool _shotButtonActive = false;

    // Saves the screen; the file's full path, or empty when it could not be written.
    std::string Capture();
    // The file name of a capture made at `now`.
    std::string FileName(const DateTime& now) const;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void ShowButton();
    Ref<SceneObject> button_;
};

}  // namespace lark::foundation
