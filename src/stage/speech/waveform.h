#pragma once
// A microphone level meter for a test screen: bars that follow the loudness of what the default
// microphone hears, and the mean level as text.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/scene/component.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"

namespace lark::stage::talk {

class Waveform final : public Component {
public:
    static constexpr int kRate = 16000;
    static constexpr double kLoopSeconds = 60;
    static constexpr float kBarScale = 200;

    // ---- Set by the layout.
    Ref<SceneObject> panel;
    Ref<ui::Text> waveLevel;

    std::vector<Ref<ui::Image>> wave;
    std::vector<std::string> inputDevices;
    int deviceNum = -1;
    std::int64_t pos = 0;
    std::int64_t lastPos = 0;
    float average = 0;

    void TestMicrophone();
    void EndMicrophone();
    bool Recording() const;

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnPause(bool paused) override;
};

}  // namespace lark::stage::talk
