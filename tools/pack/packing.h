#pragma once
// The packer's working state: what it has read of assets/, and the steps that check it and turn
// it into the shipped and server trees. The steps live beside it by kind: reading.cpp, checks.cpp,
// bundles.cpp, catalogues.cpp, media.cpp (clips, pictures, sounds) and packer.cpp (the run and
// the writing).
#include "packer.h"

#include "matcher.h"
#include "platform/assets/bundle_archive.h"
#include "platform/desktop/recogniser_phrases.h"
#include "raster.h"
#include "situations.h"
#include "synth/synth.h"
#include "voice.h"
#include "zip_writer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

namespace lark::pack::packing {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using assets::AssetType;
using assets::BundleWriter;
using assets::Hash128;

inline constexpr std::string_view kPlatform = "Android";
inline constexpr std::string_view kDictionaryArchive = "jaJP_langDicGx_n40c_R2.dicL";
inline constexpr std::string_view kRecordDate = "2026/12/01 0:00:00";
inline constexpr std::string_view kAlarmTune = "B_02_アラーム";
// Lines said by id (the keyword responder, a developer aid) lie here among the shipped resources.
inline constexpr std::string_view kBuiltinLineFolder = "C001/SpeakParts/";
// The voice folder of the character "default", where the application looks for recorded words.
inline constexpr std::string_view kReplaceFolder =
    "shipped/resources/ReplaceData/Assets/larkalarmmanager/CharacterMedia/default/Audio/";
// A name said as a call rises by this much over the last part of the word.
inline constexpr double kCallRiseSemitones = 4.0;
inline constexpr double kCallRiseTail = 0.4;
inline constexpr int kIconSize = 256;
inline constexpr int kPortraitWidth = 720;
inline constexpr int kPortraitHeight = 1080;
inline constexpr int kBackgroundWidth = 1080;
inline constexpr int kBackgroundHeight = 1920;
inline constexpr int kPreviewSize = 512;
// A match scores its length plus the intent's priority times 1000, in 32 bits: this leaves room
// for any match length.
inline constexpr double kMaxPriority = 2'147'000.0;
inline constexpr int kHighestItemType = 5;  // Haikei; 6 marks a record that makes no item
// Bumped when clips made by an older packer must be made again.
inline constexpr std::string_view kClipRecipe = "clip-v2";

inline std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline std::string BundleForm(std::string name) {
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
}

inline std::string ScriptName(const std::string& name) {
    return BundleForm(name) + "_script";
}

// The owner of a bundle name: "c001" or "all"; empty when the name has neither.
inline std::string OwnerOf(const std::string& bundleName) {
    auto first = bundleName.substr(0, bundleName.find('_'));
    if (first == "all" || (first.size() == 4 && first[0] == 'c')) {
        return first;
    }
    return {};
}

inline std::string PictureFolder(const std::string& characterId) {
    return !characterId.empty() && characterId[0] == 'c' ? characterId : "Shared";
}

inline bool IsCharacterId(const std::string& id) {
    return id.size() == 4 && id[0] == 'c' &&
           std::all_of(id.begin() + 1, id.end(), [](unsigned char ch) { return std::isdigit(ch); });
}

inline bool IsPlainFileName(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char ch) {
        return std::isalnum(ch) || ch == '_' || ch == '-' || ch == '.';
    });
}

inline bool HasCapitals(const std::string& pattern) {
    // An escape such as \S or \D is no letter of the text.
    return pattern.find('\\') == std::string::npos &&
           std::any_of(pattern.begin(), pattern.end(), [](char ch) { return ch >= 'A' && ch <= 'Z'; });
}

inline std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

struct Character {
    std::string id;
    fs::path folder;
    std::string shown;
    Json record;
    std::set<std::string> faces;
    std::set<std::string> motions;
    bool shipped = false;
    std::string onSelectLine;
    std::vector<LineFile> files;
    std::map<std::string, const LineSource*> byId;
    std::map<std::string, int> situations;  // key -> number of lines
};

struct PendingAsset {
    AssetType type;
    std::string name;
    std::string data;
    std::vector<std::pair<AssetType, std::string>> refs;
};

struct Bundle {
    std::string name;
    std::string kind;  // "Live2D", "VoiceData" or "ScriptData"
    std::string owner;
    bool shipped = false;
    std::vector<PendingAsset> assets;
};

struct ClipJob {
    std::string name;
    std::string speak;
    std::string voice;
    int lengthMs = 0;
    bool rising = false;  // said as a call
    std::string key;
    std::string wav;
};

// Reads assets/, checks them, and writes the shipped and server trees; one object a run.
class Packer {
public:
    explicit Packer(const Options& options);
    Result Run();

private:
    // Faults stop the run before anything is written; warnings are reported once each.
    void Fail(const std::string& where, const std::string& what) { r_.faults.push_back({where, what}); }
    void Guarded(const std::string& where, const std::function<void()>& step);
    void Warn(const std::string& where, const std::string& what);
    void Say(const std::string& text);
    std::string Shown(const fs::path& path) const;
    std::optional<Json> ReadJson(const fs::path& path);

    // reading.cpp
    void LoadCharacters();
    // Fills the character from its record; false when the record cannot be read at all.
    bool ReadCharacter(Character& c, Json record);
    void LoadTalk();
    void LoadItems();
    void LoadLocalisation();
    void LoadNews();
    // The recorded words: whole phrases (above all names) that play a recording in place of a
    // synthesis, spoken by one character's voice for every character.
    void LoadReplaceWords();

    // checks.cpp
    void Check();
    // The application derives every address and resource of a character from its record: the
    // bundles' owner from their names' first part, the pictures and voices from their file names.
    void CheckRecord(const Character& c);
    void CheckFile(const Character& c, const LineFile& file);
    void CheckTalk();
    void CheckItems();
    void CheckLocalisation();
    const Character* Find(const std::string& id) const;
    fs::path BackgroundSource(const std::string& bundle) const;

    // media.cpp: clips
    static std::string ReplaceClipName(const std::string& fileName) { return "ReplaceData/" + fileName; }
    static std::string ClipName(const std::string& characterId, const std::string& lineId,
                                std::size_t phrase);
    void MakeClips();
    // A recorded news item plays a clip of the character that reads it.
    void CheckNewsClips();
    void RunParallel(const std::function<void()>& work);

    // bundles.cpp
    Json LineRecord(const Character& c, const LineSource& line, const std::string& inAppId) const;
    // Adds the clips of a line and of the lines that follow it.
    void AddClips(Bundle& bundle, const Character& c, const LineSource& line,
                  std::set<std::string>& added) const;
    Bundle& NewBundle(const std::string& name, const std::string& kind, bool shipped);
    void BuildCharacters();
    // Lines said by id from the application's own resources, under the first character's folder;
    // their clips travel in the character's shipped voice bundle.
    void BuildBuiltinLines(const Character& c, const LineFile& file, Bundle& voice, bool shipped,
                           std::set<std::string>& added);
    // The keyword responder's vocabulary: each answer must be a built-in line.
    void BuildKeywords();
    Json TalkData() const;
    bool IsShippedItem(const std::string& itemId) const;
    void BuildVoiceSet(const Character& c, const LineFile& file);
    void BuildCostume(const Character& c, const LineFile& file);

    // catalogues.cpp
    std::string BundleUrl(const Bundle& b) const;
    void Put(const std::string& path, std::string bytes);
    void BuildItems();
    void BuildCatalogues();
    void BuildSpeechArchives();
    void BuildResources();
    // The recorded words ship as resources of the default character's voice folder: the list, in
    // order, and one clip per recording. Without its clips a word is left out, so that the phrase
    // is synthesised instead of going silent.
    void BuildReplaceWords();
    // The clips of a line, one after another, as one WAV.
    std::string JoinClips(const Character& c, const LineSource& line) const;
    void BuildNews();
    void BuildServerFiles();

    // media.cpp: pictures and sounds
    struct PictureJob {
        std::string out;
        fs::path source;
        int width;
        int height;
        fs::path fallback = {};  // drawn instead while the picture of its own is missing
    };
    void MakePictures();
    // The sound effects, jingles and tunes, rendered from their sources by the synthesiser. The
    // alarm tune is the resource the ringing screen names; the others lie under Sounds/.
    void MakeSounds();
    static std::string Placeholder();

    // packer.cpp: writes what changed and removes what an earlier pack wrote and this one did not.
    void Write();

    Options o_;
    Result r_;
    std::error_code ignore_;
    std::set<std::string> warned_;
    std::vector<Character> characters_;
    std::map<std::string, Json> voiceFiles_;
    Json appSettings_;
    Json tabOrder_;
    Json talk_;
    Json ngWords_;
    std::string nameFilter_;
    Json items_;
    std::map<std::string, std::string> csv_;
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> csvFiles_;
    std::map<std::string, Json> news_;
    std::map<std::string, std::string> clips_;
    std::string replaceVoice_;
    std::vector<Json> replaceWords_;
    std::string readings_;
    std::map<std::string, Bundle> bundles_;
    std::map<std::string, std::string> files_;
    std::vector<PictureJob> pictures_;
};

}  // namespace lark::pack::packing
