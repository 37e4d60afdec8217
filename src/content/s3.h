#pragma once
// The one builder of content-server addresses. Callers pass names and character ids and get
// complete addresses back; nothing else writes a server path by hand. No state, no network.
#include <string>
#include <string_view>

namespace lark::content {

struct CharacterAsset;

namespace S3 {

// Kinds of content. The first three are written into bundle addresses as they are spelled.
enum class Address {
    Live2D = 0,
    VoiceData = 1,
    ScriptData = 2,
    Haikei = 3,
    TTS_Voice = 4,
    TTS_Dictionary = 5
};
std::string_view AddressName(Address address);

// The server root (a setting of the run), and the reachability file beneath it.
std::string ROOT();
std::string DUMMY();

std::string MakeLink(std::string_view sufix);
std::string AssetBundlesURL();
std::string ImageContentsURL();
std::string CharacterImageURL();
std::string AudioClipsURL();
std::string TTSDataURL();
std::string VerionUpdaterURL();
// "Android" on Android, "iOS" everywhere else.
std::string PlatformString();
std::string CharacterMaster();
std::string ItemMaster();
std::string AppSettings();

std::string GetURL(std::string_view bundleName, std::string_view characterID, Address address);
std::string GetLive2D(std::string_view bundleName, std::string_view characterID);
std::string GetVoiceData(std::string_view bundleName, std::string_view characterID);
std::string GetScriptData(std::string_view bundleName, std::string_view characterID);
std::string GetImageURL(std::string_view imgName, std::string_view characterID,
                        std::string_view extension = ".png");
std::string GetCharacterImageURL(std::string_view imgName, std::string_view characterID);
std::string GetAudioClipURL(std::string_view clipName, std::string_view characterID);
// Empty when the character has no second name to name its voice by.
std::string GetTTSVoiceDataURL(const CharacterAsset& characterAsset);
std::string GetTTSDicDataURL();

// The folder of pictures and sounds: the id when it begins with "c", otherwise "Shared".
std::string CharacterFolder(std::string_view characterID);

}  // namespace S3
}  // namespace lark::content
