#pragma once
// The boot sequence of the scene "Startup": logging, the tag processor of the voice lines, the
// languages of the very first launch, the screen kept on, the two logos faded in and out while the
// current character's content is prepared, and then the first screen: the character selection for
// a new user, the home screen for a returning one. A launch by a ringing alarm shows no logo and
// opens nothing, since the alarm opens the ringing screen.
#include <cstdint>
#include <functional>

#include "platform/core/per_run.h"
#include "platform/scene/component.h"
#include "platform/scene/scene.h"
#include "platform/ui/graphic.h"

namespace lark::foundation {

class Startup final : public Component {
public:
    enum class StartupPhase : std::uint8_t {
        LogoFarlandON = 0,
        LogoFarlandOFF = 1,
        LogoLive2DON = 2,
        LogoLive2DOFF = 3,
        GoToSelectionScene = 4,
        Wait = 5,
    };
    static constexpr const char* kFirstLanguageCheckKey = "FirstLangulageCheck";
    static constexpr const char* kOpenEnglishTutorialKey = "OpenEnglishTutorial";
    static constexpr const char* kSelectionScene = "CharacterSelection";
    static constexpr const char* kHomeScene = "HomeScene";
    static constexpr const char* kJapaneseRecogniser = "ja-JP";
    static constexpr double kCharacterWaitCeiling = 30;

    // What the boot needs of the subsystems above the foundation: the voice lines' tag processor,
    // the current character's content and the alarm receiver's flag. Each one left empty is the
    // real subsystem's; tests put their own in.
    struct Services {
        std::function<void()> installTagProcessor;
        // Starts preparing the current character; the result reads true while it is not done.
        std::function<std::function<bool()>()> initialiseCharacter;
        std::function<bool()> alarmReceived;
    };
    static void SetServices(Services services) { services_ = std::move(services); }

    Ref<ui::Graphic> logoFarland;
    Ref<ui::Graphic> logoLive2D;
    Ref<ui::Graphic> logoWarningImg;
    // A logo fades in over 0.2 s, is held 0.2 s, fades out over 0.2 s and leaves the screen empty
    // for 0.2 s: short enough that a returning user is home within three seconds.
    float waitTime = 0.2f;
    float fadeSpeed = 10.0f;

    StartupPhase Phase() const { return startupPhase_; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    Routine OpenFirstScreen(std::function<bool()> characterBusy);
    Routine SetPhaseLater(StartupPhase phase);
    void ChooseFirstLanguages();
    static bool AlarmReceived();
    bool Fade(ui::Graphic& logo, Colour target);
    void HideFarlandLogo();

    StartupPhase startupPhase_ = StartupPhase::LogoFarlandON;
    bool holding_ = false;
    static inline PerRun<Services> services_{};
};

// Opens the character selection in its first-run mode once it exists.
class InitialStartup final : public Component {
public:
    static void SetOpener(std::function<void()> open) { opener_ = std::move(open); }

protected:
    void OnStart() override;

private:
    static inline PerRun<std::function<void()>> opener_{};
};

// The scene "Startup": the objects that live for the whole run, the logos and the boot.
void BuildStartupScene(Scene& scene);
// The loading window that carries the scene loader.
Template LoadingWindowTemplate();

}  // namespace lark::foundation
