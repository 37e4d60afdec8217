#pragma once
// The small dialogs that belong to no screen: the network error of the conversation, the loading
// notice of the news, the licence panel with its copyright list, and the loading indicators.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/dialogs/error_message.h"
#include "platform/core/event.h"
#include "platform/core/per_run.h"
#include "platform/scene/scene.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"

namespace lark::foundation {

class ConnectionError final : public ErrorMessage {
public:
    static ConnectionError* instance() { return instance_.Get().Get(); }
    Event<> clickEvent;

    using ErrorMessage::Open;
    void Open(std::function<void()> onClick);
    void OnClickCLose();

protected:
    void OnCreate() override;

private:
    static inline PerRun<Ref<ConnectionError>> instance_{};
};

// Opens and closes without the back key: a loading notice cannot be dismissed.
class LoadingPanel final : public ErrorMessage {
public:
    static LoadingPanel* instance() { return instance_.Get().Get(); }
    void OpenDialog() { Play("Open"); }
    void OnClickCLose() { Play("Close"); }

protected:
    void OnCreate() override;

private:
    static inline PerRun<Ref<LoadingPanel>> instance_{};
};

class LicensePanel final : public Component {
public:
    static LicensePanel* instance() { return instance_.Get().Get(); }
    Ref<ui::Image> raycastBlockimage;

    void Show();
    void Hide(bool play);
    void Hide();
    void OnClick_OK() { Hide(); }

protected:
    void OnCreate() override;

private:
    static inline PerRun<Ref<LicensePanel>> instance_{};
};

class Copyright final : public Component {
public:
    Ref<ui::Text> copyrightText;
    void SetText(const std::string& text);

protected:
    void OnDestroy() override;
};

class LicenseList final : public Component {
public:
    std::optional<Template> contentTemplate;
    Ref<SceneObject> contentParent;
    std::optional<Template> copyrightTemplate;
    std::vector<std::string> licenseMessageList;
    std::vector<Ref<Copyright>> copyrights;

    // The copyright text of each character, in catalogue order and the current menu language; the
    // stored character catalogue unless another source is installed.
    static void SetCopyrightSource(std::function<std::vector<std::string>()> source) {
        copyrightSource_ = std::move(source);
    }

    void InstantiateNewsListTemplates(const std::vector<std::string>& messageList);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetLicenseContent(const std::string& message, SceneObject& entry);
    static inline PerRun<std::function<std::vector<std::string>()>> copyrightSource_{};
};

class LoadingAnimation final : public Component {
public:
    static constexpr double kRingStep = 0.1;
    static constexpr float kSpinDegreesPerSecond = -180;

    std::vector<Ref<ui::Image>> images;
    std::vector<Colour> colors;
    Ref<ui::RectTransform> redTrans;

    // The routines; the caller starts them (StartRoutine) on this indicator.
    Routine StartAnimation();
    void StopAnimation();
    Routine StartAnimationRed();
    void StopAnimationRed();
    // Starts and keeps the routine as this indicator's own; one already running is replaced, so
    // the pattern never walks, nor the spinner turns, twice as fast.
    void RunAnimation();
    void RunAnimationRed();
    float SpinnerAngle() const { return angle_; }

private:
    RoutineId ring_ = 0;
    RoutineId spinner_ = 0;
    float angle_ = 0;
    bool ringRunning_ = false;
    bool spinnerRunning_ = false;
};

}  // namespace lark::foundation
