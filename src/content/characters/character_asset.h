#pragma once
// One selectable character, and the catalogue of them all. The record is the single place where a
// character's content is named: every bundle name, server address, speech-engine file, picture and
// voice, and the model's placement derive from its fields. One character is current; changing it
// raises an event with the old and the new record.
#include <optional>
#include <string>
#include <vector>

#include "content/s3.h"
#include "platform/core/event.h"
#include "platform/core/geometry.h"
#include "platform/core/json.h"

namespace lark::content {

class ItemData;

struct CharacterAsset {
    static constexpr const char* CHARACTER_ID_EMBER = "c001";
    static constexpr const char* CURRENT_CHARACTER_KEY = "CURRENT_CHARACTER_KEY";
    static constexpr const char* RESOURCES_SIGN = "(Resources)";

    // One download of a character: an address and its content kind.
    struct AssetDataInfo {
        std::string url;
        S3::Address adress = S3::Address::Live2D;

        bool IsEmpty() const { return url.empty(); }
        static AssetDataInfo Empty() { return {}; }
        std::string ToString() const;
        friend bool operator==(const AssetDataInfo&, const AssetDataInfo&) = default;
    };

    std::string characterID;
    std::vector<std::string> characterName;
    std::vector<std::string> actorName;
    std::vector<std::string> characterDescription;
    std::vector<std::string> copyrights;
    std::string functionBundleName;
    std::string freeScenarioBundleName;
    std::string defaultLive2DBundleName;
    std::string defaultBackgroundItemID;
    std::string iconImageName;
    std::string onSelectVoiceName;
    std::string characterImageName;
    double defaultLive2DPositionX = 0;
    double defaultLive2DPositionY = 0;
    double defaultLive2DOrthographicSize = 0;
    double alarmLive2DPositionX = 0;
    double alarmLive2DPositionY = 0;
    double alarmLive2DOrthographicSize = 0;
    bool isNew = false;

    // ---- The current character.
    // Loaded on first use (the stored id, "c001" by default); an id that names no character of the
    // catalogue falls back to the first one.
    static std::optional<CharacterAsset> CurrentCharacter();
    static void SetCharacter(const std::string& id);
    static std::optional<CharacterAsset> Load(const std::string& id);
    // Raised with (old, new) before the new character becomes current.
    static Event<const CharacterAsset&, const CharacterAsset&>& onCharacterChanged();

    // ---- Pictures and clips inside the application; their names carry RESOURCES_SIGN.
    static std::string IconResourcePath(const CharacterAsset& character);
    static std::string PortraitResourcePath(const CharacterAsset& character);
    static std::string OnSelectAudioResourcePath(const CharacterAsset& character);
    static bool IsAssetFromResourcesFolder(const std::string* objectName);
    static bool Compare(const CharacterAsset& a, const CharacterAsset& b);

    // ---- Derived names and addresses.
    const std::string& CharacterID() const { return characterID; }
    std::string CharacterName() const;
    std::string AtcorName() const;
    std::string CharacterDescription() const;
    std::string Copyright() const;
    std::string FunctionBundleName() const;
    std::string FunctionVoiceURL() const;
    std::string FunctionBundleScriptName() const;
    std::string FunctionScriptURL() const;
    std::string FreeScenarioBundleName() const;
    std::string FreeScenarioVoiceURL() const;
    std::string FreeScenarioScriptURL() const;
    std::string DefaultLive2DBundleName() const;
    std::string DefaultLive2DBundleURL() const;
    // Items of the item catalogue; empty when it gives none.
    std::vector<std::shared_ptr<ItemData>> AllData() const;
    // Empty when the catalogue holds no monthly voice set of this character.
    std::string PaidScenarioVoiceName() const;
    std::string PaidScenarioScriptName() const;
    std::string PaidScenarioVoiceURL() const;
    std::string PaidScenarioScriptURL() const;
    // Empty when the catalogue holds no background of that id.
    std::string DefaultBackgroundURL() const;
    std::string DefaultBackgroundFileName() const;
    std::vector<std::string> FreeAlarmBundleNames() const;
    std::vector<std::string> FreeAlarmVoiceURLs() const;
    std::vector<std::string> FreeAlarmScriptURLs() const;
    std::string TTSDataVoiceURL() const;
    std::string TTSDataVoiceFileName() const;
    std::string TTSDataDicURL() const;
    std::string TTSDataDicFileName() const;
    std::string IconImageURL() const;
    std::string DefaultLive2DModelImageFileNameWithExtensionPNG() const;
    std::string DefaultLive2DModelImageURL() const;
    std::string OnSelectAudioUrl() const;
    std::string OnSelectAudioFileName() const;
    Vec2 DefaultLive2DPosition() const;
    Vec2 AlarmLive2DPosition() const;
    float DefaultLive2DOrthographicSizeValue() const {
        return static_cast<float>(defaultLive2DOrthographicSize);
    }
    float AlarmLive2DOrthographicSizeValue() const { return static_cast<float>(alarmLive2DOrthographicSize); }
    // The character's complete download list; entries whose address cannot be made are left out.
    std::vector<AssetDataInfo> AllAssetsURL() const;
};

LARK_JSON_RECORD(CharacterAsset, characterID, characterName, actorName, characterDescription, copyrights,
                 functionBundleName, freeScenarioBundleName, defaultLive2DBundleName, defaultBackgroundItemID,
                 iconImageName, onSelectVoiceName, characterImageName, defaultLive2DPositionX,
                 defaultLive2DPositionY, defaultLive2DOrthographicSize, alarmLive2DPositionX,
                 alarmLive2DPositionY, alarmLive2DOrthographicSize, isNew)

struct CharacterAssetList {
    static constexpr const char* KEY = "CharacterData";
    static constexpr const char* CharacterMasterResourcesPath = "Character/CharacterMaster";

    std::vector<CharacterAsset> CharacterList;
    std::vector<std::string> itemTabViewOrder;

    // The stored catalogue, or the built-in one when nothing (or nothing readable) is stored.
    static CharacterAssetList Load();
    static void Save(const CharacterAssetList& list);
    static std::optional<CharacterAsset> Find(const std::string& id);
    static bool Compare(const CharacterAssetList& a, const CharacterAssetList& b);
    static Event<>& OnCharacterAssetListJsonSaved();
    // Parses a catalogue; nothing for text that is not one.
    static std::optional<CharacterAssetList> Parse(std::string_view text);
};

LARK_JSON_RECORD(CharacterAssetList, CharacterList, itemTabViewOrder)

}  // namespace lark::content
