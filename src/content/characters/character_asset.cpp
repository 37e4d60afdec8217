/*
 * Derives a character's bundle names, addresses and file names from its record, and keeps the
 * catalogue of records in the preferences. Lookups by id go through CharacterAssetList::Load,
 * which reads the stored catalogue first and the built-in one second. The current character is
 * found once and then held for the run, with its id stored so that the next run starts with it.
 * Names that depend on items, such as the monthly set, the background and the free alarms, are
 * searched in the item catalogue at each call.
 */
#include "content/characters/character_asset.h"

#include <fmt/format.h>

#include "content/bundles/asset_bundle_manager.h"
#include "content/content_device.h"
#include "content/content_settings.h"
#include "content/items/item_catalog.h"
#include "platform/core/log.h"
#include "platform/core/per_run.h"
#include "platform/core/text.h"
#include "platform/device/preferences.h"

namespace lark::content {
namespace {

// Empty until CurrentCharacter first finds a record; SetCharacter replaces it afterwards.
PerRun<std::optional<CharacterAsset>> currentCharacter{};
PerRun<Event<const CharacterAsset&, const CharacterAsset&>> characterChanged{};
PerRun<Event<>> catalogueSaved{};
constexpr const char* kBackgroundExtension = ".jpg";

// Turns a name from the record into the form used for bundles: "c001.voice.a" becomes
// "c001_voice_a".
std::string BundleForm(std::string_view name) {
    return text::ReplaceAll(name, ".", "_");
}

// Cuts the suffix only when the name ends with it: "icon.png" without ".png" is "icon", while
// "icon.jpg" comes back whole.
std::string WithoutSuffix(std::string_view name, std::string_view suffix) {
    return text::EndsWith(name, suffix) ? std::string(name.substr(0, name.size() - suffix.size()))
                                        : std::string(name);
}

}  // namespace

std::string CharacterAsset::AssetDataInfo::ToString() const {
    return fmt::format("Adress : {0} | URL : {1}", S3::AddressName(adress), url);
}

// ---- The current character.

std::optional<CharacterAsset> CharacterAsset::CurrentCharacter() {
    // With no character found at all the value stays empty, so the next call searches again
    // instead of remembering the failure.
    if (!currentCharacter.Get()) {
        const std::string id = Prefs().GetString(CURRENT_CHARACTER_KEY, CHARACTER_ID_EMBER);
        auto found = Load(id);
        if (!found) {
            // A stored id that the catalogue no longer names: the first character still works.
            const CharacterAssetList list = CharacterAssetList::Load();
            if (!list.CharacterList.empty()) {
                log::Warning("CharacterAsset.CurrentCharacter - no character '{}'; using '{}'.", id,
                             list.CharacterList.front().characterID);
                found = list.CharacterList.front();
            }
        }
        // The fallback is kept for this run only. The stored id is not overwritten here, so it
        // counts again in a later run if the catalogue names it then.
        currentCharacter = found;
    }
    return currentCharacter.Get();
}

void CharacterAsset::SetCharacter(const std::string& id) {
    const auto current = CurrentCharacter();
    // Choosing the current character again raises no event and writes nothing.
    if (current && current->characterID == id) {
        return;
    }
    const auto next = Load(id);
    // An unknown id leaves the current character and the stored id as they were.
    if (!next) {
        log::Error("Error");
        return;
    }
    // Listeners run before the switch below, so one that calls CurrentCharacter() still gets the
    // old record and must take the new one from its second argument. Without an old record there
    // is nothing to pass, and no event is raised.
    if (current) {
        characterChanged->Raise(*current, *next);
    }
    currentCharacter = next;
    Prefs().SetString(CURRENT_CHARACTER_KEY, next->characterID);
}

std::optional<CharacterAsset> CharacterAsset::Load(const std::string& id) {
    return CharacterAssetList::Find(id);
}

Event<const CharacterAsset&, const CharacterAsset&>& CharacterAsset::onCharacterChanged() {
    return characterChanged.Get();
}

std::string CharacterAsset::IconResourcePath(const CharacterAsset& character) {
    return "Character/" + character.characterID + "/" + WithoutSuffix(character.iconImageName, ".png");
}

std::string CharacterAsset::PortraitResourcePath(const CharacterAsset& character) {
    return "Character/" + character.characterID + "/" + character.characterImageName;
}

// The name comes from the same address the clip is downloaded from, so the shipped and the
// downloaded clip share one base name.
std::string CharacterAsset::OnSelectAudioResourcePath(const CharacterAsset& character) {
    return "Character/" + character.characterID + "/" +
           WithoutSuffix(character.OnSelectAudioFileName(), ".wav");
}

// A null name counts as not shipped; the sign may stand anywhere in the name.
bool CharacterAsset::IsAssetFromResourcesFolder(const std::string* objectName) {
    return objectName && text::Contains(*objectName, RESOURCES_SIGN);
}

// Compares text lists entry by entry, order included, and numbers exactly, so a position that
// moves from 0.5 to 0.51 makes two records differ.
bool CharacterAsset::Compare(const CharacterAsset& a, const CharacterAsset& b) {
    return a.characterID == b.characterID && a.characterName == b.characterName &&
           a.actorName == b.actorName && a.characterDescription == b.characterDescription &&
           a.functionBundleName == b.functionBundleName &&
           a.freeScenarioBundleName == b.freeScenarioBundleName &&
           a.defaultLive2DBundleName == b.defaultLive2DBundleName &&
           a.defaultBackgroundItemID == b.defaultBackgroundItemID && a.iconImageName == b.iconImageName &&
           a.onSelectVoiceName == b.onSelectVoiceName &&
           a.defaultLive2DPositionX == b.defaultLive2DPositionX &&
           a.defaultLive2DPositionY == b.defaultLive2DPositionY &&
           a.defaultLive2DOrthographicSize == b.defaultLive2DOrthographicSize &&
           a.alarmLive2DPositionX == b.alarmLive2DPositionX &&
           a.alarmLive2DPositionY == b.alarmLive2DPositionY &&
           a.alarmLive2DOrthographicSize == b.alarmLive2DOrthographicSize && a.isNew == b.isNew;
}

// ---- Derived names and addresses.

std::string CharacterAsset::CharacterName() const {
    return LocalizedEntry(characterName);
}
std::string CharacterAsset::AtcorName() const {
    return LocalizedEntry(actorName);
}
std::string CharacterAsset::CharacterDescription() const {
    return LocalizedEntry(characterDescription);
}
std::string CharacterAsset::Copyright() const {
    return LocalizedEntry(copyrights);
}
std::string CharacterAsset::FunctionBundleName() const {
    return BundleForm(functionBundleName);
}
std::string CharacterAsset::FunctionVoiceURL() const {
    return S3::GetVoiceData(FunctionBundleName(), characterID);
}
// Built from the underscore form, as the voice address is, so that script and voice names start
// from the same bundle name.
std::string CharacterAsset::FunctionBundleScriptName() const {
    return AssetBundleManager::GetBundleNameScript(FunctionBundleName());
}
std::string CharacterAsset::FunctionScriptURL() const {
    return S3::GetScriptData(FunctionBundleScriptName(), characterID);
}
std::string CharacterAsset::FreeScenarioBundleName() const {
    return BundleForm(freeScenarioBundleName);
}
std::string CharacterAsset::FreeScenarioVoiceURL() const {
    return S3::GetVoiceData(FreeScenarioBundleName(), characterID);
}
std::string CharacterAsset::FreeScenarioScriptURL() const {
    return S3::GetScriptData(AssetBundleManager::GetBundleNameScript(FreeScenarioBundleName()), characterID);
}
std::string CharacterAsset::DefaultLive2DBundleName() const {
    return BundleForm(defaultLive2DBundleName);
}
std::string CharacterAsset::DefaultLive2DBundleURL() const {
    return S3::GetLive2D(DefaultLive2DBundleName(), characterID);
}

std::vector<std::shared_ptr<ItemData>> CharacterAsset::AllData() const {
    return ItemCatalog::GetAllItemData();
}

// The first matching item in catalogue order wins, and its bundle name is returned as the item
// holds it, without the dot replacement the record's own names go through.
std::string CharacterAsset::PaidScenarioVoiceName() const {
    for (const auto& item : AllData()) {
        if (item->characterID == characterID && item->ItemType() == ItemMaster::ItemType::Getsugaku) {
            return item->bundleName;
        }
    }
    return {};
}
// An empty voice name is passed on as empty instead of being turned into a script name. The
// address methods below do the same, which lets AllAssetsURL recognise and drop the entry.
std::string CharacterAsset::PaidScenarioScriptName() const {
    const std::string voice = PaidScenarioVoiceName();
    return voice.empty() ? std::string() : AssetBundleManager::GetBundleNameScript(voice);
}
std::string CharacterAsset::PaidScenarioVoiceURL() const {
    const std::string voice = PaidScenarioVoiceName();
    return voice.empty() ? std::string() : S3::GetVoiceData(voice, characterID);
}
std::string CharacterAsset::PaidScenarioScriptURL() const {
    const std::string script = PaidScenarioScriptName();
    return script.empty() ? std::string() : S3::GetScriptData(script, characterID);
}

std::string CharacterAsset::DefaultBackgroundURL() const {
    // Items are matched by id alone, whoever owns them; the owner for the address is then read
    // from the bundle name, not from this record.
    for (const auto& item : AllData()) {
        if (item->itemID == defaultBackgroundItemID) {
            // The same address the background screen builds: the folder of the owner named in the
            // bundle name, so that the picture fetched here is the one shown there.
            return S3::GetImageURL(item->bundleName,
                                   AssetBundleManager::GetCharaterIDFromBundleName(item->bundleName),
                                   kBackgroundExtension);
        }
    }
    return {};
}
std::string CharacterAsset::DefaultBackgroundFileName() const {
    return FileNameOf(DefaultBackgroundURL());
}

// An item has to pass all three tests: it is an alarm, it is marked as a default item, and it
// belongs to this character. Catalogue order is kept.
std::vector<std::string> CharacterAsset::FreeAlarmBundleNames() const {
    std::vector<std::string> names;
    for (const auto& item : AllData()) {
        if (item->ItemType() == ItemMaster::ItemType::Alarm && item->isDefaultItem &&
            item->characterID == characterID) {
            names.push_back(item->bundleName);
        }
    }
    return names;
}
std::vector<std::string> CharacterAsset::FreeAlarmVoiceURLs() const {
    std::vector<std::string> urls;
    for (const std::string& name : FreeAlarmBundleNames()) {
        urls.push_back(S3::GetVoiceData(name, characterID));
    }
    return urls;
}
// Walks the same names in the same order as FreeAlarmVoiceURLs, so while the item catalogue is
// unchanged, entry 0 here is the script of entry 0 there.
std::vector<std::string> CharacterAsset::FreeAlarmScriptURLs() const {
    std::vector<std::string> urls;
    for (const std::string& name : FreeAlarmBundleNames()) {
        urls.push_back(S3::GetScriptData(AssetBundleManager::GetBundleNameScript(name), characterID));
    }
    return urls;
}

std::string CharacterAsset::TTSDataVoiceURL() const {
    return S3::GetTTSVoiceDataURL(*this);
}
// Taken from the address and not from a field, so the local name follows when the address scheme
// changes.
std::string CharacterAsset::TTSDataVoiceFileName() const {
    return FileNameWithoutExtension(TTSDataVoiceURL());
}
std::string CharacterAsset::TTSDataDicURL() const {
    return S3::GetTTSDicDataURL();
}
std::string CharacterAsset::TTSDataDicFileName() const {
    return FileNameWithoutExtension(TTSDataDicURL());
}
std::string CharacterAsset::IconImageURL() const {
    return S3::GetCharacterImageURL(iconImageName, characterID);
}
// The record keeps the portrait name without an extension. PortraitResourcePath uses it bare, and
// only the server address needs ".png".
std::string CharacterAsset::DefaultLive2DModelImageFileNameWithExtensionPNG() const {
    return characterImageName + ".png";
}
std::string CharacterAsset::DefaultLive2DModelImageURL() const {
    return S3::GetCharacterImageURL(DefaultLive2DModelImageFileNameWithExtensionPNG(), characterID);
}
std::string CharacterAsset::OnSelectAudioUrl() const {
    return S3::GetAudioClipURL(onSelectVoiceName, characterID);
}
std::string CharacterAsset::OnSelectAudioFileName() const {
    return FileNameOf(OnSelectAudioUrl());
}
// The record stores doubles; the casts are written out because braces do not accept a silent
// narrowing to float.
Vec2 CharacterAsset::DefaultLive2DPosition() const {
    return {static_cast<float>(defaultLive2DPositionX), static_cast<float>(defaultLive2DPositionY)};
}
Vec2 CharacterAsset::AlarmLive2DPosition() const {
    return {static_cast<float>(alarmLive2DPositionX), static_cast<float>(alarmLive2DPositionY)};
}

// Nine fixed entries come first, then the free alarm voices, then their scripts. With two free
// alarms that makes 9 + 2 + 2 = 13; a character that lacks only a monthly set ends up with 12.
std::vector<CharacterAsset::AssetDataInfo> CharacterAsset::AllAssetsURL() const {
    using S3::Address;
    std::vector<AssetDataInfo> list = {
        {FunctionVoiceURL(), Address::VoiceData},       {FunctionScriptURL(), Address::ScriptData},
        {FreeScenarioVoiceURL(), Address::VoiceData},   {FreeScenarioScriptURL(), Address::ScriptData},
        {PaidScenarioScriptURL(), Address::ScriptData}, {DefaultLive2DBundleURL(), Address::Live2D},
        {DefaultBackgroundURL(), Address::Haikei},      {TTSDataDicURL(), Address::TTS_Dictionary},
        {TTSDataVoiceURL(), Address::TTS_Voice},
    };
    for (const std::string& url : FreeAlarmVoiceURLs()) {
        list.push_back({url, Address::VoiceData});
    }
    for (const std::string& url : FreeAlarmScriptURLs()) {
        list.push_back({url, Address::ScriptData});
    }
    // A character without a monthly set, a default background or a voice name has nothing to fetch there.
    std::erase_if(list, [](const AssetDataInfo& entry) { return entry.IsEmpty(); });
    return list;
}

// ---- The catalogue.

std::optional<CharacterAssetList> CharacterAssetList::Parse(std::string_view value) {
    try {
        return FromJsonText<CharacterAssetList>(value);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Reads and parses the text at every call, so code that needs several characters should load once
// and keep the list. The result is a copy: changes to it take effect only through Save.
CharacterAssetList CharacterAssetList::Load() {
    const std::string stored = Prefs().GetString(KEY);
    if (!stored.empty()) {
        if (auto list = Parse(stored)) {
            return *list;
        }
        log::Warning("CharacterAssetList.Load - the stored catalogue does not read; using the built-in one.");
    }
    if (const auto builtIn = ReadShippedResource(CharacterMasterResourcesPath, ".json")) {
        if (auto list = Parse(*builtIn)) {
            return *list;
        }
    }
    // Neither source reads: the list is empty, Find then finds nothing, and callers have to cope
    // with having no character.
    return {};
}

void CharacterAssetList::Save(const CharacterAssetList& list) {
    // Stored before the event is raised, so a listener that calls Load() already gets the new
    // catalogue.
    Prefs().SetString(KEY, ToJsonText(list));
    catalogueSaved->Raise();
}

std::optional<CharacterAsset> CharacterAssetList::Find(const std::string& id) {
    // The loop binds to a member of the returned list, which keeps that temporary alive until the
    // loop ends. The match is returned as a copy because the list is gone afterwards. If an id
    // occurs twice, the first record is used.
    for (CharacterAsset& character : Load().CharacterList) {
        if (character.characterID == id) {
            return character;
        }
    }
    return std::nullopt;
}

// Characters are paired by id, so their order does not matter, while the order of the tabs does.
// With ids unique in each list, the size test is what notices a character only b has: {c001}
// against {c001, c002} fails on 1 against 2.
bool CharacterAssetList::Compare(const CharacterAssetList& a, const CharacterAssetList& b) {
    if (a.CharacterList.size() != b.CharacterList.size() || a.itemTabViewOrder != b.itemTabViewOrder) {
        return false;
    }
    for (const CharacterAsset& left : a.CharacterList) {
        const auto it =
            std::find_if(b.CharacterList.begin(), b.CharacterList.end(),
                         [&](const CharacterAsset& right) { return right.characterID == left.characterID; });
        if (it == b.CharacterList.end() || !CharacterAsset::Compare(left, *it)) {
            return false;
        }
    }
    return true;
}

Event<>& CharacterAssetList::OnCharacterAssetListJsonSaved() {
    return catalogueSaved.Get();
}

}  // namespace lark::content
