/*
 * Builds content addresses by joining text onto the server root, which is read from the settings
 * at each call, so a changed root applies from the next address. Bundles and the master files lie
 * beneath a platform and version folder; pictures, sounds and speech data do not. Names are
 * inserted as given, without escaping, so callers must pass text that already fits an address.
 */
#include "content/s3.h"

#include <fmt/format.h>

#include "content/characters/character_asset.h"
#include "content/content_settings.h"
#include "platform/core/text.h"
#include "platform/device/system.h"
#include "platform/scene/runtime.h"

namespace lark::content::S3 {
namespace {

constexpr const char* kAndroid = "Android";

// Exists is tested before Current, and the system service before its use. Without either the
// version is empty.
std::string VersionText() {
    if (Runtime::Exists() && Runtime::Current().Device().system) {
        return Runtime::Current().Device().system->ApplicationVersion();
    }
    return {};
}

std::string PlatformAndVersion() {
    return AssetBundlesURL() + "/" + PlatformString() + "/" + VersionText();
}

}  // namespace

// A value outside the enum falls through the switch and is named "Live2D".
std::string_view AddressName(Address address) {
    switch (address) {
        case Address::Live2D:
            return "Live2D";
        case Address::VoiceData:
            return "VoiceData";
        case Address::ScriptData:
            return "ScriptData";
        case Address::Haikei:
            return "Haikei";
        case Address::TTS_Voice:
            return "TTS_Voice";
        case Address::TTS_Dictionary:
            return "TTS_Dictionary";
    }
    return "Live2D";
}

// Strips every trailing slash because the builders add their own: "base//" becomes "base". A root
// made only of slashes becomes empty.
std::string ROOT() {
    std::string root = Settings().serverRoot;
    while (!root.empty() && root.back() == '/') {
        root.pop_back();
    }
    return root;
}
std::string DUMMY() {
    return ROOT() + "/dummy.txt";
}
std::string MakeLink(std::string_view sufix) {
    return ROOT() + "/" + std::string(sufix);
}
std::string AssetBundlesURL() {
    return MakeLink("AssetBundles");
}
std::string ImageContentsURL() {
    return MakeLink("ImageContents/ItemImages");
}
std::string CharacterImageURL() {
    return MakeLink("ImageContents/CharacterImages");
}
std::string AudioClipsURL() {
    return MakeLink("AudioContents");
}
std::string TTSDataURL() {
    return ROOT() + "/TTSDics";
}
std::string VerionUpdaterURL() {
    return ROOT() + "/ApplicationVersion_New.json";
}

std::string PlatformString() {
    if (Runtime::Exists() && Runtime::Current().Device().system &&
        Runtime::Current().Device().system->Platform() == kAndroid) {
        return kAndroid;
    }
    return "iOS";
}

// The version is part of the path, so each application version reads its own copy of the master
// files.
std::string CharacterMaster() {
    return PlatformAndVersion() + "/CharacterMaster.json";
}
std::string ItemMaster() {
    return PlatformAndVersion() + "/ItemMaster.json";
}
std::string AppSettings() {
    return PlatformAndVersion() + "/AppSettings.json";
}

// On Android with version 1.2, bundle "b" of character "c1" as VoiceData gives
// root/AssetBundles/Android/1.2/c1/VoiceData/b. The id goes in unchanged here, not through
// CharacterFolder.
std::string GetURL(std::string_view bundleName, std::string_view characterID, Address address) {
    return fmt::format("{0}/{1}/{2}/{3}/{4}/{5}", AssetBundlesURL(), PlatformString(), VersionText(),
                       characterID, AddressName(address), bundleName);
}
std::string GetLive2D(std::string_view bundleName, std::string_view characterID) {
    return GetURL(bundleName, characterID, Address::Live2D);
}
std::string GetVoiceData(std::string_view bundleName, std::string_view characterID) {
    return GetURL(bundleName, characterID, Address::VoiceData);
}
std::string GetScriptData(std::string_view bundleName, std::string_view characterID) {
    return GetURL(bundleName, characterID, Address::ScriptData);
}

// "c01" keeps its own folder, while "all" or an empty id goes to "Shared".
std::string CharacterFolder(std::string_view characterID) {
    return text::StartsWith(characterID, "c") ? std::string(characterID) : std::string("Shared");
}

// The extension is appended here, so imgName must come without one. The two functions below append
// nothing and need the full file name.
std::string GetImageURL(std::string_view imgName, std::string_view characterID, std::string_view extension) {
    return ImageContentsURL() + "/" + CharacterFolder(characterID) + "/" + std::string(imgName) +
           std::string(extension);
}
std::string GetCharacterImageURL(std::string_view imgName, std::string_view characterID) {
    return CharacterImageURL() + "/" + CharacterFolder(characterID) + "/" + std::string(imgName);
}
std::string GetAudioClipURL(std::string_view clipName, std::string_view characterID) {
    return AudioClipsURL() + "/" + CharacterFolder(characterID) + "/" + std::string(clipName);
}

// The size is checked before entry 1 is read, and callers must handle the empty result. Id "C1"
// with second name "Ab Cd" gives the file c1_ttsdata_ab_cd.voiceL.zip; only the id and the name
// are lowered.
std::string GetTTSVoiceDataURL(const CharacterAsset& characterAsset) {
    if (characterAsset.characterName.size() < 2 || characterAsset.characterName[1].empty()) {
        return {};
    }
    const std::string voice = text::AsciiLower(text::ReplaceAll(characterAsset.characterName[1], " ", "_"));
    return TTSDataURL() + "/" + text::AsciiLower(characterAsset.characterID) + "_ttsdata_" + voice +
           ".voiceL.zip";
}
std::string GetTTSDicDataURL() {
    return TTSDataURL() + "/jaJP_langDicGx_n40c_R2.dicL.zip";
}

}  // namespace lark::content::S3
