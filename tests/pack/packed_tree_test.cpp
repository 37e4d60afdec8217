// Walks the packed content-server tree as the application does: from the version record and the
// catalogues to every address they lead to, checking that each file is there and reads.
#include "packer.h"
#include "platform/assets/bundle_archive.h"
#include "platform/desktop/speech_engine.h"

#include <zip.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include "platform/desktop/speech_engine.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using namespace lark::assets;

namespace {

const fs::path kPacked = LARK_PACKED_DIR;
const std::string kVersion = LARK_APP_VERSION;

// Returns the raw bytes with no text conversion, which the checksums below depend on. A missing
// file gives an empty string just as an empty one does, so callers have to test for that
// themselves.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Ids may be written with dots while bundle files use underscores, so c001.f.alarm becomes
// c001_f_alarm. A name without dots comes back unchanged, so applying this twice does no harm.
std::string Underscored(std::string name) {
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
}

std::string Folder(const std::string& id) {
    return !id.empty() && id[0] == 'c' ? id : "Shared";
}

// Takes the part before the first underscore and accepts it if it is all or has four characters
// starting with c. So c001_f_alarm_basic gives c001 and all_f_bg_basic gives all, while other
// prefixes give an empty string. Without an underscore the whole name is tested.
std::string Owner(const std::string& bundle) {
    auto first = bundle.substr(0, bundle.find('_'));
    return first == "all" || (first.size() == 4 && first[0] == 'c') ? first : "";
}

// The helpers report a missing or damaged file as a test failure and hand back an empty value, so
// that one run can list several problems. Parsed bundles gather in a map, which the line check
// late in the walk searches once the catalogues have been followed.
class PackedTree : public testing::Test {
protected:
    // The server tree, addressed as the application addresses its content-server root.
    std::string Fetch(const std::string& address) {
        visited.insert(address);
        auto path = kPacked / "server" / address;
        if (!fs::is_regular_file(path)) {
            ADD_FAILURE() << "the catalogues lead to " << address << ", which is missing";
            return {};
        }
        return Read(path);
    }

    Json FetchJson(const std::string& address) {
        auto text = Fetch(address);
        try {
            return Json::parse(text);
        } catch (const std::exception& e) {
            ADD_FAILURE() << address << " is not JSON: " << e.what();
            return {};
        }
    }

    // The name must already be underscored, because Owner cuts at the first underscore. For
    // VoiceData, c001_f_alarm_basic gives an address ending in c001/VoiceData/c001_f_alarm_basic,
    // whereas the dotted form would yield no owner.
    std::string BundleAddress(const std::string& name, const std::string& kind) {
        return "AssetBundles/Android/" + kVersion + "/" + Owner(name) + "/" + kind + "/" + name;
    }

    // A bundle and its record, as the download service fetches them; gives the archive.
    std::optional<BundleArchive> FetchBundle(const std::string& name, const std::string& kind) {
        // Callers may pass a dotted id, so it is underscored before the address is built. The
        // record sits beside the bundle, at the same address with .json added.
        auto address = BundleAddress(Underscored(name), kind);
        auto record = FetchJson(address + ".json");
        auto bytes = Fetch(address);
        if (bytes.empty()) {
            return std::nullopt;
        }
        EXPECT_EQ(record.value("bundleName", ""), Underscored(name));
        // Hash, CRC and size are worked out afresh from the fetched bytes, so a record that
        // belongs to different bundle contents fails here.
        EXPECT_EQ(record.value("hash", ""), Hash128::Of(bytes).ToHex()) << address;
        EXPECT_EQ(record.value("crc", 0u), Crc32(bytes)) << address;
        EXPECT_EQ(record.value("sizeInBytes", 0ull), bytes.size()) << address;
        EXPECT_NE(record.value("url", "").find("/" + kind + "/"), std::string::npos) << address;
        std::string error;
        auto archive = BundleArchive::TryParse(bytes, &error);
        EXPECT_TRUE(archive) << address << ": " << error;
        if (archive) {
            // The key is the name stored inside the archive, not the one asked for. The line check
            // looks clip bundles up by underscored id, so it finds them only if the stored name
            // has that form.
            bundles[archive->Name()] = *archive;
        }
        return archive;
    }

    // The entry read from a speech archive has the archive's name without .zip. The file ending in
    // CRC holds the checksum of the whole zip, not of the entry, as bare decimal text, since it is
    // compared as a string.
    void FetchSpeechArchive(const std::string& fileName) {
        auto archive = Fetch("TTSDics/" + fileName + ".zip");
        auto crc = Fetch("TTSDics/" + fileName + "CRC");
        EXPECT_EQ(crc, std::to_string(Crc32(archive))) << fileName;
        zip_error_t error;
        zip_error_init(&error);
        // With 0 as the free flag libzip does not take the buffer over, so the archive string has
        // to stay alive and unchanged until the zip is discarded.
        zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
        zip_t* zip = zip_open_from_source(source, ZIP_RDONLY, &error);
        // This stops the helper only; the calling test carries on with the next address.
        ASSERT_TRUE(zip) << fileName;
        auto password = lark::pack::SettingFromFile(LARK_SETTINGS_FILE, "speech_data_password");
        zip_file_t* file = zip_fopen_encrypted(zip, fileName.c_str(), 0, password.c_str());
        EXPECT_TRUE(file) << fileName << " does not open with the archive password";
        std::string content;
        if (file) {
            char buffer[4096];
            for (zip_int64_t got; (got = zip_fread(file, buffer, sizeof buffer)) > 0;) {
                content.append(buffer, static_cast<std::size_t>(got));
            }
            zip_fclose(file);
        }
        zip_discard(zip);
        EXPECT_FALSE(content.empty()) << fileName;
        if (fileName.ends_with(".dicL")) {
            EXPECT_FALSE(lark::desktop::ParseReadingList(content).empty())
                << "the speech engine finds no reading in " << fileName;
        }
    }

    std::set<std::string> visited;
    std::map<std::string, BundleArchive> bundles;
};

}  // namespace

TEST_F(PackedTree, EveryAddressTheCataloguesLeadToIsThere) {
    ASSERT_TRUE(fs::exists(kPacked / "server")) << "build the content first";
    Fetch("dummy.txt");
    auto version = FetchJson("ApplicationVersion_New.json");
    EXPECT_EQ(version.value("version_Android", ""), kVersion);

    auto base = "AssetBundles/Android/" + kVersion + "/";
    auto characters = FetchJson(base + "CharacterMaster.json");
    auto items = FetchJson(base + "ItemMaster.json");
    FetchJson(base + "AppSettings.json");
    FetchSpeechArchive("jaJP_langDicGx_n40c_R2.dicL");
    ASSERT_EQ(characters["CharacterList"].size(), 3u);

    for (const auto& item : items["itemMasters"]) {
        auto id = item.value("itemID", "");
        auto owner = item.value("characterID", "");
        Fetch("ImageContents/ItemImages/" + Folder(owner) + "/" + item.value("iconName", "") + ".png");
        // An item without a type counts as 6, which has no case, so nothing beyond its icon is
        // looked up.
        switch (item.value("type", 6)) {
            case 0:
            case 1:
                FetchBundle(id, "VoiceData");
                if (auto script = FetchBundle(Underscored(id) + "_script", "ScriptData")) {
                    // The bundle name is underscored, but the asset inside is looked up by the
                    // item's id exactly as the catalogue writes it.
                    EXPECT_TRUE(script->Find(id, AssetType::LineList))
                        << id << ": the line list names its set";
                }
                break;
            case 2:
                Fetch("ImageContents/ItemImages/" + Folder(owner) + "/" + item.value("live2dImgName", "") +
                      ".png");
                // A costume bundle must carry both its metadata and its model. The _extra bundle
                // beside it holds tempcosvoice, whose lines the check further down reads as well.
                if (auto costume = FetchBundle(id, "Live2D")) {
                    EXPECT_TRUE(costume->Find("tempLive2D", AssetType::Json)) << id;
                    EXPECT_TRUE(costume->Find("model", AssetType::Model)) << id;
                }
                if (auto extra = FetchBundle(Underscored(id) + "_extra", "Live2D")) {
                    EXPECT_TRUE(extra->Find("tempcosvoice", AssetType::Json)) << id;
                }
                break;
            case 5:
                // For an id with the prefix all the owner is dropped, so all_f_bg_basic is looked
                // for in Shared even if the item names a character. Otherwise the item's
                // characterID picks the folder.
                Fetch("ImageContents/ItemImages/" + Folder(Owner(Underscored(id)) == "all" ? "" : owner) +
                      "/" + Underscored(id) + ".jpg");
                break;
            default:
                break;
        }
    }

    for (const auto& c : characters["CharacterList"]) {
        auto id = c.value("characterID", "");
        SCOPED_TRACE(id);
        auto function = Underscored(c.value("functionBundleName", ""));
        auto free = Underscored(c.value("freeScenarioBundleName", ""));
        FetchBundle(function, "VoiceData");
        if (auto script = FetchBundle(function + "_script", "ScriptData")) {
            auto talk = Json::parse(script->Data(*script->Find("ScriptData", AssetType::Text)));
            EXPECT_GE(talk["intents"].size(), 25u);
            EXPECT_TRUE(
                Json::parse(script->Data(*script->Find("NGWords", AssetType::Text))).contains("words"));
        }
        FetchBundle(free, "VoiceData");
        FetchBundle(free + "_script", "ScriptData");
        FetchBundle(c.value("defaultLive2DBundleName", ""), "Live2D");
        // The icon and the select voice are named with their extension in the catalogue, while the
        // portrait's name lacks it and gets .png here.
        Fetch("ImageContents/CharacterImages/" + id + "/" + c.value("iconImageName", ""));
        Fetch("ImageContents/CharacterImages/" + id + "/" + c.value("characterImageName", "") + ".png");
        Fetch("AudioContents/" + id + "/" + c.value("onSelectVoiceName", ""));
        // The voice file is named after the second entry of characterName in lower case, so Ember
        // for c001 leads to c001_ttsdata_ember.voiceL.
        std::string voice = c["characterName"][1].get<std::string>();
        std::transform(voice.begin(), voice.end(), voice.begin(), ::tolower);
        FetchSpeechArchive(id + "_ttsdata_" + voice + ".voiceL");
    }

    // Every recorded phrase finds its clip in the bundle its line names.
    int lines = 0;
    // This runs after the items and characters have been fetched, because a line may name a clip
    // or costume bundle that was fetched later than its own.
    for (const auto& [name, archive] : bundles) {
        std::vector<Json> records;
        for (const auto* list : archive.FindAll(AssetType::LineList)) {
            auto parsed = Json::parse(archive.Data(*list));
            for (const auto& line : parsed["speakParts"]) {
                records.push_back(line);
            }
        }
        for (const char* meta : {"tempLive2D", "tempcosvoice"}) {
            if (const auto* asset = archive.Find(meta, AssetType::Json)) {
                auto parsed = Json::parse(archive.Data(*asset));
                for (const auto& [key, line] : parsed.items()) {
                    if (line.is_object()) {
                        records.push_back(line);
                    }
                }
            }
        }
        for (auto line : records) {
            // A line can carry its successor inside continueSpeakPart. The walk follows that
            // chain, counting each link, and ends where the successor is null or missing, since
            // neither is an object.
            while (line.is_object()) {
                ++lines;
                auto clipBundle = Underscored(line.value("inAppID", ""));
                // The line is preferred while the active costume, a bundle name, is listed.
                for (const auto& costume : line["_targetCostumeIDArray"]) {
                    // The listed names are looked up without underscoring, so they have to be
                    // bundle names already.
                    auto bundle = bundles.find(costume.get<std::string>());
                    EXPECT_TRUE(bundle != bundles.end() && bundle->second.Find("tempLive2D", AssetType::Json))
                        << line.value("id", "") << " is meant for " << costume
                        << ", which is no costume bundle";
                }
                for (const auto& phrase : line["phrazeList"]) {
                    // Only type 1 phrases are checked for a clip; a phrase with no type counts as
                    // 0 and is passed over.
                    if (phrase.value("type", 0) != 1) {
                        continue;
                    }
                    auto holder = bundles.find(clipBundle);
                    ASSERT_NE(holder, bundles.end())
                        << line.value("id", "") << " names the bundle " << clipBundle;
                    EXPECT_TRUE(holder->second.Find(phrase.value("clipName", ""), AssetType::Audio))
                        << phrase.value("clipName", "") << " is not in " << clipBundle;
                }
                Json next = line["continueSpeakPart"];
                line = std::move(next);
            }
        }
    }
    // Without this floor, catalogues that led to few lines, or none, would let the loops above
    // pass with next to nothing checked.
    EXPECT_GT(lines, 300);

    for (const char* page :
         {"site/index.html", "site/terms/index.html", "site/privacy/index.html", "site/en/index.html",
          "site/en/terms/index.html", "site/en/privacy/index.html"}) {
        EXPECT_NE(Fetch(page).find("<html"), std::string::npos) << page;
    }
    for (const char* folder : {"NewsContents/", "NewsContents_English/"}) {
        // File names in the index and image names in the items are both relative to the news
        // folder. An item without an image is allowed.
        auto index = FetchJson(std::string(folder) + "newsList.json");
        ASSERT_FALSE(index["fileNames"].empty());
        for (const auto& name : index["fileNames"]) {
            auto item = FetchJson(folder + name.get<std::string>());
            if (!item.value("imageName", "").empty()) {
                Fetch(folder + item.value("imageName", ""));
            }
        }
    }
}

TEST_F(PackedTree, ShippedBundlesAreTheServersAndStartTheFirstCharacterOffline) {
    auto shipped = kPacked / "shipped";
    auto catalogue = Json::parse(Read(shipped / "resources" / "Character" / "CharacterMaster.json"));
    const auto& ember = catalogue["CharacterList"][0];
    // The alarm bundles and the server folder below are fixed to c001, so the first character has
    // to be that one.
    ASSERT_EQ(ember.value("characterID", ""), "c001");
    for (std::string name : {Underscored(ember.value("functionBundleName", "")),
                             Underscored(ember.value("functionBundleName", "")) + "_script",
                             Underscored(ember.value("freeScenarioBundleName", "")),
                             Underscored(ember.value("defaultLive2DBundleName", "")),
                             std::string("c001_f_alarm_basic"), std::string("c001_f_alarm_basic_script")}) {
        SCOPED_TRACE(name);
        auto record =
            Json::parse(Read(shipped / "resources" / "AssetBundles" / "Android" / (name + ".json")));
        auto bytes = Read(shipped / "streaming" / "AssetBundles" / "Android" / name);
        // Read gives an empty string for a missing file, so without this two absent copies would
        // compare as equal below.
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(record.value("hash", ""), Hash128::Of(bytes).ToHex());
        auto kind = record.value("url", "");
        // The kind is the last folder of the url: from one ending in
        // c001/VoiceData/c001_f_alarm_basic the first cut leaves c001/VoiceData at the end, and
        // the second leaves just VoiceData.
        kind = kind.substr(0, kind.rfind('/'));
        kind = kind.substr(kind.rfind('/') + 1);
        EXPECT_EQ(bytes,
                  Read(kPacked / "server" / "AssetBundles" / "Android" / kVersion / "c001" / kind / name));
    }
    for (const char* file :
         {"Localization/main.csv", "Localization/itemData.csv", "Localization/serifu.csv",
          "LanguageSelect/Format.csv", "NGWords/names.csv", "Licences/licences.json",
          "Backgrounds/all_f_bg_basic.png", "Character/c001/c001_icon.png",
          "Character/c001/c001_portrait.png", "Character/c001/c001_onselect.wav", "Recogniser/ja-JP.phrases",
          "Recogniser/en-US.phrases", "VoiceIndex.json", "B_02_アラーム.wav", "Sounds/jingle_timer.wav",
          "Sounds/se_ok.wav", "Images/logos/lark_logo.svg", "Images/logos/puppet_kit_logo.svg"}) {
        EXPECT_TRUE(fs::is_regular_file(shipped / "resources" / file)) << file;
    }
}

// The recorded words ship with a clip for each recording, and names also with their call.
TEST_F(PackedTree, RecordedWordsShipWithTheirClips) {
    auto folder = kPacked / "shipped" / "resources" / "ReplaceData" / "Assets" / "larkalarmmanager" /
                  "CharacterMedia" / "default" / "Audio";
    auto list = Json::parse(Read(folder / "ReplaceWords.json"));
    ASSERT_FALSE(list["entries"].empty());
    bool anyName = false;
    for (const auto& entry : list["entries"]) {
        SCOPED_TRACE(entry.value("text", ""));
        EXPECT_FALSE(entry.value("english", "").empty());
        std::vector<std::string> files = {entry.value("fileName", "")};
        if (entry.value("type", "") == "ReplaceToVoiceForName") {
            anyName = true;
            files.push_back(entry.value("upTalkFileName", ""));
        } else {
            EXPECT_EQ(entry.value("type", ""), "ReplaceToVoice");
        }
        for (const auto& file : files) {
            auto wav = Read(folder / (file + ".wav"));
            // A plain PCM WAV header takes 44 bytes, so a longer file holds some sound data as
            // well.
            EXPECT_GT(wav.size(), 44U) << file;
            EXPECT_EQ(wav.substr(0, 4), "RIFF") << file;
        }
    }
    // At least one name must be present, or the upTalkFileName branch would never have been tried.
    EXPECT_TRUE(anyName);
}
