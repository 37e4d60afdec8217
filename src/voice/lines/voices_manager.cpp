/*
 * Turns a JSON index into a map from clip name to path when the component is created, and reads
 * and decodes a WAV file from the resource folder each time a known clip is asked for. Decoded
 * clips are not kept here, so a caller that needs one again should hold on to it. An index or clip
 * that cannot be read is logged, and the lookup then gives null.
 */
#include "voice/lines/voices_manager.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/assets/bundle_archive.h"
#include "platform/core/json.h"
#include "platform/core/log.h"
#include "voice/wav/wav_utility.h"

namespace lark::voice {

void VoicesManager::OnCreate() {
    // Registered before the index is read, so an empty or unreadable index still leaves a
    // component to ask, one that knows no clips.
    instances = Ref<VoicesManager>(this);
    if (VoiceAssetJSON.empty()) {
        return;
    }
    try {
        const Json index = ParseJson(VoiceAssetJSON);
        const auto paths = index.value("paths", std::vector<std::string>{});
        const auto names = index.value("names", std::vector<std::string>{});
        if (names.size() != paths.size()) {
            log::Warning(
                "VoicesManager.OnCreate - the index has {} names for {} paths; the extra ones are left out",
                names.size(), paths.size());
        }
        // Stops at the shorter list: 3 names with 2 paths give 2 entries.
        for (std::size_t i = 0; i < names.size() && i < paths.size(); ++i) {
            // A name listed twice keeps its first path.
            dic.emplace(names[i], paths[i]);
        }
    } catch (const std::exception& error) {
        log::Error("VoicesManager.OnCreate - the voice index cannot be read | error : {}", error.what());
    }
}

device::ClipHandle VoicesManager::LoadAudio(const std::string& name) {
    auto it = dic.find(name);
    if (it == dic.end()) {
        return nullptr;
    }
    // Paths come with the content: keep them inside the resource folder.
    if (!assets::IsSafeAssetName(it->second)) {
        log::Error("VoicesManager.LoadAudio - refused path | path : {}", it->second);
        return nullptr;
    }
    std::filesystem::path file = std::filesystem::path(resourceFolder) / it->second;
    // A path such as a/b becomes a/b.wav, while a/b.ogg is opened as written.
    if (!file.has_extension()) {
        file += ".wav";
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        log::Warning("VoicesManager.LoadAudio - missing clip | path : {}", file.string());
        return nullptr;
    }
    try {
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return std::make_shared<const device::AudioClip>(WavUtility::ToAudioClip(bytes, 0, name));
    } catch (const std::exception& error) {
        log::Error("VoicesManager.LoadAudio - unreadable clip | path : {} | error : {}", file.string(),
                   error.what());
        return nullptr;
    }
}

}  // namespace lark::voice
