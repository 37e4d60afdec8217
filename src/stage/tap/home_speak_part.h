#pragma once
// Tap-to-talk on the home screen: a tap on the character says a random line of the touch
// situation, and the subtitle of every line said on the home screen goes into the speech bubble.
// Also the ring that grows and fades around the microphone button, and a small loader of script
// bundles.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/colour.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/scene/component.h"
#include "platform/ui/graphic.h"

namespace lark::stage {

class Home_SerifuBox;

class Home_SpeakPart : public Component {
public:
    std::string TouchBodyUseDescription = "画面タッチ";
    Ref<Home_SerifuBox> serifuBox;

    // The tap handler.
    void PlaySpeakPart();
    void OnScripGenerated(const std::string& script);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    SubscriptionId generatedListener = 0;
};

// Grows by scaleSpeed a second and fades towards transparent by colorSpeed a second, then ends.
class Home_MicWaveAnimation : public Component {
public:
    float scaleSpeed = 400;
    float colorSpeed = 1.2f;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    Ref<ui::Image> myImage;
    Colour destinationColor;
};

// Loads script bundles by name and reports when every one of them has loaded. A name that fails
// never counts down, so the report then never comes.
class Home_ScenarioScriptLoader : public Component {
public:
    static constexpr const char* kObjectName = "Home_ScenarioScriptLoader";

    std::function<void()> onCompleted;
    std::vector<std::string> bundleNames;
    int numberLoadedBundles = 0;

    static void LoadScript(std::function<void()> onCompleted, const std::vector<std::string>* bundleNames);

private:
    Routine LoadOne(std::string name);
};

}  // namespace lark::stage
