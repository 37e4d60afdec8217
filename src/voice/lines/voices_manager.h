#pragma once
// The index of recorded clips shipped with the application: clip name -> resource path. A recorded
// phrase whose clip is not in its line's bundle is looked for here. The index is JSON
// {"paths": [...], "names": [...]}, a name belonging to the path at the same position.
#include <map>
#include <string>

#include "platform/core/per_run.h"
#include "platform/core/ref.h"
#include "platform/device/audio.h"
#include "platform/scene/component.h"

namespace lark::voice {

class VoicesManager final : public Component {
public:
    // The component registered last.
    static inline PerRun<Ref<VoicesManager>> instances;

    VoicesManager() = default;
    VoicesManager(std::string voiceAssetJson, std::string folder)
        : VoiceAssetJSON(std::move(voiceAssetJson)), resourceFolder(std::move(folder)) {}

    // Set before the component is created: the index and the folder its paths are in.
    std::string VoiceAssetJSON;
    std::string resourceFolder;

    // The clip registered under the name, or null (unknown name, unreadable file).
    device::ClipHandle LoadAudio(const std::string& name);
    const std::map<std::string, std::string>& Index() const { return dic; }

protected:
    void OnCreate() override;

private:
    std::map<std::string, std::string> dic;
};

}  // namespace lark::voice
