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

namespace lark::pack {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using assets::AssetType;
using assets::BundleWriter;
using assets::Hash128;

namespace {

constexpr std::string_view kPlatform = "Android";
constexpr std::string_view kDictionaryArchive = "jaJP_langDicGx_n40c_R2.dicL";
constexpr std::string_view kRecordDate = "2026/12/01 0:00:00";
constexpr std::string_view kAlarmTune = "B_02_アラーム";
// Lines said by id (the keyword responder, a developer aid) lie here among the shipped resources.
constexpr std::string_view kBuiltinLineFolder = "C001/SpeakParts/";
// The voice folder of the character "default", where the application looks for recorded words.
constexpr std::string_view kReplaceFolder =
    "shipped/resources/ReplaceData/Assets/larkalarmmanager/CharacterMedia/default/Audio/";
// A name said as a call rises by this much over the last part of the word.
constexpr double kCallRiseSemitones = 4.0;
constexpr double kCallRiseTail = 0.4;
constexpr int kIconSize = 256;
constexpr int kPortraitWidth = 720;
constexpr int kPortraitHeight = 1080;
constexpr int kBackgroundWidth = 1080;
constexpr int kBackgroundHeight = 1920;
constexpr int kPreviewSize = 512;
// A match scores its length plus the intent's priority times 1000, in 32 bits: this leaves room
// for any match length.
constexpr double kMaxPriority = 2'147'000.0;
constexpr int kHighestItemType = 5;  // Haikei; 6 marks a record that makes no item
// Bumped when clips made by an older packer must be made again.
constexpr std::string_view kClipRecipe = "clip-v2";

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string BundleForm(std::string name) {
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
}

std::string ScriptName(const std::string& name) {
    return BundleForm(name) + "_script";
}

// The owner of a bundle name: "c001" or "all"; empty when the name has neither.
std::string OwnerOf(const std::string& bundleName) {
    auto first = bundleName.substr(0, bundleName.find('_'));
    if (first == "all" || (first.size() == 4 && first[0] == 'c')) {
        return first;
    }
    return {};
}

std::string PictureFolder(const std::string& characterId) {
    return !characterId.empty() && characterId[0] == 'c' ? characterId : "Shared";
}

bool IsCharacterId(const std::string& id) {
    return id.size() == 4 && id[0] == 'c' &&
           std::all_of(id.begin() + 1, id.end(), [](unsigned char ch) { return std::isdigit(ch); });
}

bool IsPlainFileName(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char ch) {
        return std::isalnum(ch) || ch == '_' || ch == '-' || ch == '.';
    });
}

bool HasCapitals(const std::string& pattern) {
    // An escape such as \S or \D is no letter of the text.
    return pattern.find('\\') == std::string::npos &&
           std::any_of(pattern.begin(), pattern.end(), [](char ch) { return ch >= 'A' && ch <= 'Z'; });
}

std::string Lower(std::string text) {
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

class Packer {
public:
    explicit Packer(const Options& options) : o_(options) {
        if (o_.root.empty()) {
            o_.root = "file://" + fs::absolute(o_.out / "server").lexically_normal().string();
        }
        while (!o_.root.empty() && o_.root.back() == '/') {
            o_.root.pop_back();
        }
    }

    Result Run() {
        Say("reading " + o_.assets.string());
        // A value of the wrong type (a text where a number belongs) is a fault of the file that
        // holds it, not a reason to stop without a word.
        Guarded("assets/catalogue/characters.json", [&] { LoadCharacters(); });
        Guarded("assets/talk/intents.json", [&] { LoadTalk(); });
        Guarded("assets/catalogue/items.json", [&] { LoadItems(); });
        Guarded("assets/localization", [&] { LoadLocalisation(); });
        Guarded("assets/news", [&] { LoadNews(); });
        Guarded("assets/speech/replace_words.json", [&] { LoadReplaceWords(); });
        if (!r_.faults.empty()) {
            return r_;
        }
        Check();
        if (!r_.faults.empty()) {
            return r_;
        }
        MakeClips();
        CheckNewsClips();
        if (!r_.faults.empty()) {
            return r_;
        }
        BuildCharacters();
        Guarded("assets/talk/keywords.json", [&] { BuildKeywords(); });
        BuildItems();
        BuildCatalogues();
        BuildSpeechArchives();
        BuildResources();
        BuildNews();
        BuildServerFiles();
        MakePictures();
        MakeSounds();
        if (!r_.faults.empty()) {
            return r_;
        }
        Write();
        return r_;
    }

private:
    // --- reading -------------------------------------------------------------------------------

    void Fail(const std::string& where, const std::string& what) { r_.faults.push_back({where, what}); }
    void Guarded(const std::string& where, const std::function<void()>& step) {
        try {
            step();
        } catch (const Json::exception& e) {
            Fail(where, std::string("a value of the wrong type or a missing value: ") + e.what());
        }
    }
    void Warn(const std::string& where, const std::string& what) {
        if (warned_.insert(where + "\n" + what).second) {
            r_.warnings.push_back({where, what});
        }
    }
    void Say(const std::string& text) {
        if (o_.progress) {
            o_.progress(text);
        }
    }

    std::string Shown(const fs::path& path) const {
        return "assets/" + path.lexically_relative(o_.assets).string();
    }

    std::optional<Json> ReadJson(const fs::path& path) {
        if (!fs::exists(path)) {
            Fail(Shown(path), "the file is missing");
            return std::nullopt;
        }
        try {
            return Json::parse(ReadText(path));
        } catch (const std::exception& e) {
            Fail(Shown(path), std::string("not valid JSON: ") + e.what());
            return std::nullopt;
        }
    }

    void LoadCharacters() {
        auto list = ReadJson(o_.assets / "catalogue" / "characters.json");
        if (!list) {
            return;
        }
        appSettings_ = (*list)["appSettings"];
        tabOrder_ = (*list)["itemTabViewOrder"];
        for (const auto& idJson : (*list)["order"]) {
            Character c;
            c.id = idJson.get<std::string>();
            c.folder = o_.assets / "characters" / c.id;
            c.shown = Shown(c.folder / "character.json");
            auto json = ReadJson(c.folder / "character.json");
            if (!json) {
                continue;
            }
            bool readable = true;
            Guarded(c.shown, [&] { readable = ReadCharacter(c, *json); });
            if (readable) {
                characters_.push_back(std::move(c));
            }
        }
        for (auto& c : characters_) {
            for (const auto& file : c.files) {
                for (const auto& line : file.lines) {
                    if (!c.byId.emplace(line.id, &line).second) {
                        Fail(line.where,
                             "duplicate id '" + line.id + "' (first at " + c.byId[line.id]->where + ")");
                    }
                    if (!line.situation.empty() && !line.situation.starts_with(":")) {
                        c.situations[line.situation]++;
                    }
                }
            }
        }
    }

    // Fills the character from its record; false when the record cannot be read at all.
    bool ReadCharacter(Character& c, Json record) {
        Json* json = &record;
        if (json->value("characterID", "") != c.id) {
            Fail(c.shown, "characterID must be '" + c.id + "', the folder's name");
        }
        c.shipped = json->value("shipped", false);
        c.onSelectLine = json->value("onSelectLine", "");
        // Lines may cue only the faces and motions the character declares, and each of those
        // must be a clip of its rig.
        for (const auto& f : (*json)["faces"]) {
            c.faces.insert(f.get<std::string>());
        }
        for (const auto& m : (*json)["motions"]) {
            c.motions.insert(m.get<std::string>());
        }
        auto rigPath = c.folder / "model" / "model.json";
        if (fs::exists(rigPath)) {
            if (auto rig = ReadJson(rigPath)) {
                std::set<std::string> clips;
                for (const auto& clip : (*rig)["clips"]) {
                    clips.insert(clip.value("name", ""));
                }
                for (const auto* names : {&c.faces, &c.motions}) {
                    for (const auto& name : *names) {
                        if (!clips.contains(name)) {
                            Fail(Shown(rigPath),
                                 "missing animation name: the rig has no clip '" + name + "'");
                        }
                    }
                }
            }
        }
        voiceFiles_[c.id] = (*json)["voice"];
        static const char* kFields[] = {"characterID",
                                        "characterName",
                                        "actorName",
                                        "characterDescription",
                                        "copyrights",
                                        "functionBundleName",
                                        "freeScenarioBundleName",
                                        "defaultLive2DBundleName",
                                        "defaultBackgroundItemID",
                                        "iconImageName",
                                        "onSelectVoiceName",
                                        "characterImageName",
                                        "defaultLive2DPositionX",
                                        "defaultLive2DPositionY",
                                        "defaultLive2DOrthographicSize",
                                        "alarmLive2DPositionX",
                                        "alarmLive2DPositionY",
                                        "alarmLive2DOrthographicSize",
                                        "isNew"};
        for (const char* field : kFields) {
            if (!json->contains(field)) {
                Fail(c.shown, std::string("the field '") + field + "' is missing");
                continue;
            }
            c.record[field] = (*json)[field];
        }
        for (const char* field : {"characterName", "actorName", "characterDescription", "copyrights"}) {
            if (json->contains(field) &&
                ((*json)[field].size() != 2 || (*json)[field][1].get<std::string>().empty())) {
                Fail(c.shown, std::string("'") + field +
                                  "' needs a Japanese and an English text (missing translation)");
            }
        }
        std::vector<fs::path> lineFiles;
        for (const auto& entry : fs::directory_iterator(c.folder / "lines", ignore_)) {
            if (entry.path().extension() == ".lines") {
                lineFiles.push_back(entry.path());
            }
        }
        std::sort(lineFiles.begin(), lineFiles.end());
        for (const auto& path : lineFiles) {
            c.files.push_back(ParseLineFile(path, ReadText(path), Shown(path), r_.faults));
        }
        return true;
    }

    void LoadTalk() {
        auto talk = ReadJson(o_.assets / "talk" / "intents.json");
        auto ng = ReadJson(o_.assets / "talk" / "ngwords.json");
        if (talk) {
            talk_ = *talk;
        }
        if (ng) {
            ngWords_ = *ng;
        }
        nameFilter_ = ReadText(o_.assets / "talk" / "ngwords_names.csv");
        if (nameFilter_.empty()) {
            Fail("assets/talk/ngwords_names.csv", "the file is missing or empty");
        }
    }

    void LoadItems() {
        auto items = ReadJson(o_.assets / "catalogue" / "items.json");
        if (items) {
            items_ = *items;
        }
    }

    void LoadLocalisation() {
        for (const char* name : {"main", "itemData", "serifu", "Format"}) {
            auto path = o_.assets / "localization" / (std::string(name) + ".csv");
            auto text = ReadText(path);
            if (text.empty()) {
                Fail(Shown(path), "the file is missing or empty");
                continue;
            }
            csv_[name] = text;
            csvFiles_[name].push_back({Shown(path), text});
        }
        // Each screen family keeps its texts in a file of its own, main_<family>.csv, with the same
        // header; the application reads them as one table.
        std::vector<fs::path> extra;
        for (const auto& entry : fs::directory_iterator(o_.assets / "localization")) {
            const std::string file = entry.path().filename().string();
            if (file.starts_with("main_") && file.ends_with(".csv")) {
                extra.push_back(entry.path());
            }
        }
        std::sort(extra.begin(), extra.end());
        for (const auto& path : extra) {
            auto text = ReadText(path);
            csvFiles_["main"].push_back({Shown(path), text});
            auto rows = text.substr(std::min(text.size(), text.find('\n') + 1));
            if (!csv_["main"].empty() && csv_["main"].back() != '\n') {
                csv_["main"] += '\n';
            }
            csv_["main"] += rows;
        }
    }

    void LoadNews() {
        for (const char* language : {"ja", "en"}) {
            auto folder = o_.assets / "news" / language;
            auto index = ReadJson(folder / "newsList.json");
            if (!index) {
                continue;
            }
            for (const auto& name : (*index)["fileNames"]) {
                auto item = ReadJson(folder / name.get<std::string>());
                if (item && item->value("imageName", "") != "" &&
                    !fs::exists(o_.assets / "images" / "news" /
                                (fs::path(item->value("imageName", "")).stem().string() + ".svg"))) {
                    Warn(Shown(folder / name.get<std::string>()),
                         "its picture has no source in assets/images/news");
                }
            }
            news_[language] = *index;
        }
    }

    // The recorded words: whole phrases (above all names) that play a recording in place of a
    // synthesis, spoken by one character's voice for every character.
    void LoadReplaceWords() {
        auto path = o_.assets / "speech" / "replace_words.json";
        if (!fs::exists(path)) {
            return;
        }
        auto json = ReadJson(path);
        if (!json) {
            return;
        }
        auto where = Shown(path);
        replaceVoice_ = json->value("voice", "");
        if (!voiceFiles_.contains(replaceVoice_)) {
            Fail(where, "the voice '" + replaceVoice_ + "' is not a character's");
        }
        std::set<std::string> files;
        auto fileName = [&](const Json& word, const char* key) {
            auto name = word.value(key, "");
            bool safe = !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char ch) {
                return std::isalnum(ch) || ch == '_' || ch == '-';
            });
            if (!safe) {
                Fail(where, std::string("the word '") + word.value("text", "") + "' needs a plain " + key);
            } else if (!files.insert(name).second) {
                Fail(where, "duplicate file name '" + name + "'");
            }
        };
        for (const auto& word : (*json)["words"]) {
            auto type = word.value("type", "word");
            if (word.value("text", "").empty() || word.value("english", "").empty()) {
                Fail(where, "the word '" + word.value("text", word.value("english", "")) +
                                "' needs both its Japanese and its English form");
            }
            if (type != "word" && type != "name") {
                Fail(where, "the word '" + word.value("text", "") + "' has the unknown type '" + type + "'");
            }
            fileName(word, "fileName");
            if (type == "name") {
                fileName(word, "upTalkFileName");
            }
            replaceWords_.push_back(word);
        }
    }

    // --- checks --------------------------------------------------------------------------------

    void Check() {
        std::set<std::string> intentKeys;
        Guarded("assets/talk/intents.json", [&] {
            for (const auto& intent : talk_["intents"]) {
                intentKeys.insert(intent.value("keyword", ""));
            }
        });
        for (auto& c : characters_) {
            for (auto key : kRequiredSituations) {
                if (!c.situations.contains(std::string(key))) {
                    Fail(c.shown, "missing situation '" + std::string(key) + "'");
                }
            }
            for (auto key : kVariedSituations) {
                if (c.situations.contains(std::string(key)) &&
                    c.situations[std::string(key)] < kMinimumVariants) {
                    Fail(c.shown, "situation '" + std::string(key) + "' needs at least " +
                                      std::to_string(kMinimumVariants) + " lines");
                }
            }
            for (const auto& key : intentKeys) {
                if (!c.situations.contains(key)) {
                    Fail(c.shown, "missing situation '" + key + "' (the reply of an intent)");
                }
            }
            Guarded(c.shown, [&] { CheckRecord(c); });
            if (!c.onSelectLine.empty() && !c.byId.contains(c.onSelectLine)) {
                Fail(c.shown, "the on-select line '" + c.onSelectLine + "' is missing");
            }
            for (const auto& file : c.files) {
                CheckFile(c, file);
            }
        }
        Guarded("assets/talk/intents.json", [&] { CheckTalk(); });
        Guarded("assets/catalogue/items.json", [&] { CheckItems(); });
        CheckLocalisation();
    }

    // The application derives every address and resource of a character from its record: the
    // bundles' owner from their names' first part, the pictures and voices from their file names.
    void CheckRecord(const Character& c) {
        if (!IsCharacterId(c.id)) {
            Fail(c.shown, "the character id '" + c.id + "' must be 'c' and three digits");
        }
        for (const char* field :
             {"functionBundleName", "freeScenarioBundleName", "defaultLive2DBundleName"}) {
            auto name = c.record.value(field, "");
            if (!name.starts_with(c.id + "_")) {
                Fail(c.shown, std::string("'") + field + "' must begin with '" + c.id + "_', its owner");
            }
        }
        auto fileName = [&](const char* field, const std::string& extension) {
            auto name = c.record.value(field, "");
            if (!IsPlainFileName(name) || fs::path(name).extension().string() != extension) {
                Fail(c.shown, std::string("'") + field + "' must be a plain file name" +
                                  (extension.empty() ? " without extension" : " ending in " + extension));
            }
        };
        fileName("iconImageName", ".png");
        fileName("onSelectVoiceName", ".wav");
        fileName("characterImageName", "");
        auto names = c.record.value("characterName", Json::array());
        auto voiceName = Lower(names.size() > 1 ? names[1].get<std::string>() : "");
        std::replace(voiceName.begin(), voiceName.end(), ' ', '_');
        if (!IsPlainFileName(voiceName)) {
            Fail(c.shown, "the English name must make a plain file name: it names the speech voice file");
        }
    }

    void CheckFile(const Character& c, const LineFile& file) {
        for (const auto& line : file.lines) {
            if (line.English().empty()) {
                Fail(line.where, "line '" + line.id + "' has no English text (missing translation)");
            }
            for (const auto& p : line.phrases) {
                for (const auto& cue : p.cues) {
                    if (!cue.face.empty() && !c.faces.contains(cue.face)) {
                        Fail(line.where, "missing animation name: face '" + cue.face + "'");
                    }
                    if (!cue.motion.empty() && !c.motions.contains(cue.motion)) {
                        Fail(line.where, "missing animation name: motion '" + cue.motion + "'");
                    }
                }
            }
            std::set<std::string> seen{line.id};
            const LineSource* at = &line;
            while (!at->next.empty()) {
                auto it = c.byId.find(at->next);
                if (it == c.byId.end()) {
                    Fail(at->where,
                         "line '" + at->id + "' is followed by the missing line '" + at->next + "'");
                    break;
                }
                if (!seen.insert(at->next).second) {
                    Fail(line.where,
                         "a chain that loops: '" + line.id + "' comes back to '" + at->next + "'");
                    break;
                }
                at = it->second;
            }
            if (line.situation == kCountingSituation) {
                auto text = line.Text();
                for (int i = 1; i <= 5; ++i) {
                    if (text.find("[" + std::to_string(i) + "]") == std::string::npos) {
                        Fail(line.where, "the counting line needs the parts [1] to [5]");
                        break;
                    }
                }
                int total = 0;
                for (const auto& p : line.phrases) {
                    total += p.lengthMs;
                }
                if (total != kCountingMs) {
                    Fail(line.where, "the counting line must last 5 s (set len= on its phrases)");
                }
            }
        }
        if (file.kind == LineFileKind::Costume) {
            for (const char* key : {":before", ":after"}) {
                bool found = std::any_of(file.lines.begin(), file.lines.end(),
                                         [&](const LineSource& l) { return l.situation == key; });
                if (!found) {
                    Fail(Shown(file.path), std::string("missing situation '") + key + "' of the costume");
                }
            }
        }
    }

    void CheckTalk() {
        const std::string where = "assets/talk/intents.json";
        std::set<std::string> entities;
        for (const auto& e : talk_["entities"]) {
            if (!entities.insert(e.value("keyword", "")).second) {
                Fail(where, "duplicate id: entity '" + e.value("keyword", "") + "'");
            }
            for (const auto& w : e["words"]) {
                std::string error;
                if (HasCapitals(w.get<std::string>())) {
                    Fail(where, "entity '" + e.value("keyword", "") + "': the pattern '" +
                                    w.get<std::string>() + "' has capital letters and never matches");
                }
                if (!PatternCompiles(w.get<std::string>(), error)) {
                    Fail(where, "entity '" + e.value("keyword", "") + "': the pattern '" +
                                    w.get<std::string>() + "' does not compile (" + error + ")");
                }
            }
        }
        std::set<std::string> intents;
        for (const auto& i : talk_["intents"]) {
            auto key = i.value("keyword", "");
            if (!intents.insert(key).second) {
                Fail(where, "duplicate id: intent '" + key + "'");
            }
            const Json weight = i.value("yuusenJuni", Json(0));
            if (!weight.is_number() || weight.get<double>() > kMaxPriority) {
                Fail(where, "intent '" + key + "': the priority 'yuusenJuni' must be a number up to " +
                                std::to_string(int(kMaxPriority)));
            }
            for (const auto& p : i["phrases"]) {
                std::string error;
                auto pattern = p.value("keyword", "");
                // The recognised text is lower-cased before matching, so such a pattern never matches.
                if (HasCapitals(pattern)) {
                    Fail(where, "intent '" + key + "': the pattern '" + pattern +
                                    "' has capital letters and never matches");
                }
                if (!PatternCompiles(pattern, error)) {
                    Fail(where, "intent '" + key + "': the pattern '" + p.value("keyword", "") +
                                    "' does not compile (" + error + ")");
                }
                for (const auto& id : p["EntitiesID"]) {
                    if (!entities.contains(id.get<std::string>())) {
                        Fail(where,
                             "intent '" + key + "' names the missing entity '" + id.get<std::string>() + "'");
                    }
                }
            }
        }
        if (!r_.faults.empty()) {
            return;
        }
        Matcher matcher(talk_);
        for (const auto& i : talk_["intents"]) {
            auto key = i.value("keyword", "");
            for (const char* language : {"ja", "en"}) {
                for (const auto& sample : i["samples"][language]) {
                    auto text = Matcher::Spoken(sample.get<std::string>());
                    if (std::string_view(language) == "ja" &&
                        !desktop::KanaToPhones(Matcher::Reading(sample.get<std::string>()))) {
                        Fail(where, "the sample \"" + sample.get<std::string>() +
                                        "\" needs a reading in kana for the recogniser (text《よみ》)");
                    }
                    auto found = matcher.LookUp(text);
                    if (found != key) {
                        Fail(where, "the sample \"" + text + "\" of intent '" + key + "' reaches '" +
                                        (found.empty() ? "nothing" : found) + "'");
                    }
                }
            }
            if (i["samples"]["ja"].empty() || i["samples"]["en"].empty()) {
                Fail(where, "intent '" + key + "' needs sample utterances in Japanese and English");
            }
        }
    }

    void CheckItems() {
        const std::string where = "assets/catalogue/items.json";
        std::set<std::string> ids;
        std::set<std::string> monthly;
        std::map<std::string, const Json*> byId;
        for (const auto& item : items_["itemMasters"]) {
            auto id = item.value("itemID", "");
            if (!ids.insert(id).second) {
                Fail(where, "duplicate id: item '" + id + "'");
            }
            for (const char* field : {"localizeName", "localizeDesc"}) {
                const Json texts = item.value(field, Json::array());
                if (texts.size() != 2 || texts[1].get<std::string>().empty()) {
                    Fail(where, "item '" + id + "': '" + field +
                                    "' needs Japanese and English (missing translation)");
                }
            }
            // A record of another kind makes no item: the application would drop it unseen.
            const Json typeValue = item.value("type", Json());
            if (!typeValue.is_number_integer() || typeValue.get<int>() < 0 ||
                typeValue.get<int>() > kHighestItemType) {
                Fail(where, "item '" + id + "' has the unknown type " + typeValue.dump());
                continue;
            }
            int type = typeValue.get<int>();
            auto owner = item.value("characterID", "");
            const Character* c = Find(owner);
            if (owner != "all" && !c) {
                Fail(where, "item '" + id + "' belongs to the unknown character '" + owner + "'");
                continue;
            }
            // Addresses and bundles take the owner from the id, the closet from characterID.
            if (id.substr(0, id.find('_')) != owner) {
                Fail(where, "item '" + id + "' must begin with '" + owner + "_', its characterID");
            }
            byId[id] = &item;
            if ((type == 0 || type == 1 || type == 2) && !c) {
                Fail(where, "item '" + id + "' needs a character of its own, not '" + owner + "'");
                continue;
            }
            if (type == 0 || type == 1 || type == 2) {
                auto kind = type == 2   ? LineFileKind::Costume
                            : type == 1 ? LineFileKind::Monthly
                                        : LineFileKind::AlarmSet;
                bool found = std::any_of(c->files.begin(), c->files.end(),
                                         [&](const LineFile& f) { return f.kind == kind && f.target == id; });
                if (!found) {
                    Fail(where,
                         "item '" + id + "' has no line file in assets/characters/" + owner + "/lines");
                }
            }
            if (type == 1) {
                monthly.insert(owner);
            }
            if (type == 5 && !fs::exists(BackgroundSource(BundleForm(id)))) {
                Warn(where,
                     "background '" + id + "' has no picture in assets/backgrounds; a plain sky stands in");
            }
        }
        for (const auto& c : characters_) {
            if (!monthly.contains(c.id)) {
                Fail(where, "character '" + c.id + "' has no monthly voice set");
            }
            auto background = c.record.value("defaultBackgroundItemID", "");
            auto b = byId.find(background);
            if (b == byId.end() || b->second->value("type", -1) != 5) {
                Fail(c.shown, "the default background '" + background + "' is not a background item");
            }
            auto costume = c.record.value("defaultLive2DBundleName", "");
            auto k = byId.find(costume);
            if (k == byId.end() || k->second->value("type", -1) != 2 ||
                k->second->value("characterID", "") != c.id) {
                Fail(c.shown, "the default costume '" + costume + "' is not a costume item of " + c.id);
            }
        }
        for (const auto& c : characters_) {
            for (const auto& file : c.files) {
                for (const auto& line : file.lines) {
                    for (const auto& costume : line.costumes) {
                        auto k = byId.find(costume);
                        if (k == byId.end() || k->second->value("type", -1) != 2 ||
                            k->second->value("characterID", "") != c.id) {
                            Fail(line.where, "line '" + line.id + "' is meant for '" + costume +
                                                 "', which is no costume item of " + c.id);
                        }
                    }
                }
            }
        }
        for (const auto& extra : items_.value("additionalDescriptions", Json::array())) {
            auto id = extra.value("itemID", "");
            if (!byId.contains(id)) {
                Fail(where, "the additional description of '" + id + "' names no item");
            }
            const Json texts = extra.value("localizeDesc", Json::array());
            if (texts.size() != 2 || texts[1].get<std::string>().empty()) {
                Fail(where, "the additional description of '" + id +
                                "' needs Japanese and English (missing translation)");
            }
        }
    }

    void CheckLocalisation() {
        std::map<std::string, std::string> firstSeen;
        for (const char* name : {"main", "itemData", "serifu"}) {
            for (const auto& [file, text] : csvFiles_[name]) {
                std::istringstream in(text);
                std::string row;
                int number = 0;
                std::getline(in, row);
                ++number;
                while (std::getline(in, row)) {
                    ++number;
                    if (!row.empty() && row.back() == '\r') {
                        row.pop_back();
                    }
                    if (row.empty()) {
                        continue;
                    }
                    std::string where = file + ":" + std::to_string(number);
                    auto cells = std::count(row.begin(), row.end(), ',');
                    auto key = row.substr(0, row.find(','));
                    auto last = row.substr(row.rfind(',') + 1);
                    if (cells != 2) {
                        Fail(where,
                             "'" + key + "' needs exactly a Japanese and an English text (no commas inside)");
                    } else if (last.empty() || row.find(",,") != std::string::npos) {
                        Fail(where, "'" + key + "' has an empty text (missing translation)");
                    }
                    if (!firstSeen.emplace(key, where).second) {
                        Fail(where, "duplicate id: localisation key '" + key + "' (first at " +
                                        firstSeen[key] + ")");
                    }
                }
            }
        }
        std::string required = ReadText(o_.assets / "localization" / "required_keys.txt");
        for (const auto& entry : fs::directory_iterator(o_.assets / "localization")) {
            const std::string file = entry.path().filename().string();
            if (file.starts_with("required_keys_") && file.ends_with(".txt")) {
                required += "\n" + ReadText(entry.path());
            }
        }
        std::istringstream in(required);
        for (std::string key; std::getline(in, key);) {
            if (!key.empty() && key[0] != '#' && !firstSeen.contains(key)) {
                Fail("assets/localization", "missing translation: the key '" + key + "'");
            }
        }
    }

    const Character* Find(const std::string& id) const {
        for (const auto& c : characters_) {
            if (c.id == id) {
                return &c;
            }
        }
        return nullptr;
    }

    fs::path BackgroundSource(const std::string& bundle) const {
        return o_.assets / "backgrounds" / (bundle + ".svg");
    }

    // --- clips ---------------------------------------------------------------------------------

    static std::string ReplaceClipName(const std::string& fileName) { return "ReplaceData/" + fileName; }

    static std::string ClipName(const std::string& characterId, const std::string& lineId,
                                std::size_t phrase) {
        return characterId + "_" + lineId + "_" + std::to_string(phrase + 1);
    }

    void MakeClips() {
        readings_ = ReadText(o_.assets / "speech" / "readings.dicL");
        try {
            (void)Json::parse(readings_);
        } catch (const std::exception& e) {
            Fail("assets/speech/readings.dicL", std::string("not valid JSON: ") + e.what());
            return;
        }
        std::vector<ClipJob> jobs;
        for (const auto& c : characters_) {
            for (const auto& file : c.files) {
                for (const auto& line : file.lines) {
                    for (std::size_t i = 0; i < line.phrases.size(); ++i) {
                        const auto& p = line.phrases[i];
                        if (p.synthesised || !o_.recordClips) {
                            continue;
                        }
                        ClipJob job;
                        job.name = ClipName(c.id, line.id, i);
                        job.speak = p.reading.empty() ? p.text : p.reading;
                        job.voice = voiceFiles_[c.id].dump();
                        job.lengthMs = p.lengthMs;
                        job.key =
                            Hash128::Of(std::string(kClipRecipe) + "\n" + voiceFiles_[c.id].dump() + "\n" +
                                        readings_ + "\n" + job.speak + "\n" + std::to_string(job.lengthMs))
                                .ToHex();
                        jobs.push_back(std::move(job));
                    }
                }
            }
        }
        auto wordJob = [&](const std::string& file, const std::string& speak, bool rising) {
            ClipJob job;
            job.name = ReplaceClipName(file);
            job.speak = speak;
            job.voice = voiceFiles_[replaceVoice_].dump();
            job.rising = rising;
            job.key = Hash128::Of(std::string(kClipRecipe) + "\n" + job.voice + "\n" + readings_ + "\n" +
                                  speak + "\n0" + (rising ? "\nrising" : ""))
                          .ToHex();
            jobs.push_back(std::move(job));
        };
        for (const auto& word : replaceWords_) {
            if (!o_.recordClips) {
                break;
            }
            auto speak = word.value("reading", word.value("text", ""));
            wordJob(word.value("fileName", ""), speak, false);
            if (word.value("type", "word") == "name") {
                wordJob(word.value("upTalkFileName", ""), speak, true);
            }
        }
        fs::create_directories(o_.clipCache);
        std::atomic<std::size_t> next{0};
        std::atomic<int> made{0};
        std::atomic<int> done{0};
        std::mutex lock;
        auto work = [&] {
            for (std::size_t i = next++; i < jobs.size(); i = next++) {
                auto& job = jobs[i];
                auto cached = o_.clipCache / (job.key + ".wav");
                try {
                    if (fs::exists(cached)) {
                        job.wav = ReadText(cached);
                    } else {
                        auto pcm = TrimAndLevel(
                            Speak(job.speak, job.voice, readings_, o_.clipCache / "scratch"), job.lengthMs);
                        if (job.rising) {
                            pcm = RiseAtEnd(std::move(pcm), kCallRiseSemitones, kCallRiseTail);
                        }
                        job.wav = EncodeWav(pcm);
                        auto scratch = cached.string() + ".part" + std::to_string(i);
                        std::ofstream(scratch, std::ios::binary) << job.wav;
                        fs::rename(scratch, cached);
                        ++made;
                    }
                } catch (const std::exception& e) {
                    std::lock_guard guard(lock);
                    Fail(job.name, std::string("missing clip: ") + e.what());
                }
                int count = ++done;
                if (count % 50 == 0 || count == int(jobs.size())) {
                    std::lock_guard guard(lock);
                    Say("clips " + std::to_string(count) + "/" + std::to_string(jobs.size()));
                }
            }
        };
        RunParallel(work);
        for (auto& job : jobs) {
            clips_[job.name] = std::move(job.wav);
        }
        r_.clipsMade = made;
        r_.clipsReused = int(jobs.size()) - made;
    }

    // A recorded news item plays a clip of the character that reads it.
    void CheckNewsClips() {
        if (!o_.recordClips) {
            return;
        }
        for (const auto& [language, index] : news_) {
            for (const auto& name : index["fileNames"]) {
                auto path = o_.assets / "news" / language / name.get<std::string>();
                auto item = Json::parse(ReadText(path));
                auto type = Lower(item.value("type", ""));
                if (type == "voice" && !clips_.contains(item.value("wavName", ""))) {
                    Fail(Shown(path), "missing clip '" + item.value("wavName", "") + "'");
                }
            }
        }
    }

    void RunParallel(const std::function<void()>& work) {
        std::vector<std::thread> threads;
        for (int t = 0; t < std::max(1, o_.jobs); ++t) {
            threads.emplace_back(work);
        }
        for (auto& t : threads) {
            t.join();
        }
    }

    // --- records -------------------------------------------------------------------------------

    Json LineRecord(const Character& c, const LineSource& line, const std::string& inAppId) const {
        Json record;
        record["id"] = line.id;
        record["inAppID"] = inAppId;
        record["characterID"] = c.id;
        record["continueSpeakPart"] = nullptr;
        if (!line.next.empty()) {
            record["continueSpeakPart"] = LineRecord(c, *c.byId.at(line.next), inAppId);
        }
        record["text"] = line.Text();
        record["localizeText"] = line.English();
        Json phrases = Json::array();
        for (std::size_t i = 0; i < line.phrases.size(); ++i) {
            const auto& p = line.phrases[i];
            bool recorded = !p.synthesised && o_.recordClips;
            Json phrase;
            phrase["type"] = recorded ? 1 : 0;
            phrase["tag"] = p.tag;
            phrase["text"] = p.text;
            phrase["phonetictext"] = p.reading;
            phrase["localizetext"] = p.english;
            phrase["clipName"] = recorded ? ClipName(c.id, line.id, i) : "";
            Json details = Json::array();
            for (const auto& cue : p.cues) {
                details.push_back({{"facialExpression", cue.face},
                                   {"motion", cue.motion},
                                   {"timeInMilliseconds", cue.timeMs}});
            }
            phrase["details"] = details;
            phrases.push_back(phrase);
        }
        record["phrazeList"] = phrases;
        record["faceId"] = "";
        record["motionId"] = "";
        record["_useDescription"] = line.situation.starts_with(":") ? "" : line.situation;
        // Authors name costumes by item id; the active-costume setting holds bundle names.
        Json costumes = Json::array();
        for (const auto& costume : line.costumes) {
            costumes.push_back(BundleForm(costume));
        }
        record["_targetCostumeIDArray"] = costumes;
        record["isSkipOhayou"] = line.skipOhayou;
        return record;
    }

    // Adds the clips of a line and of the lines that follow it.
    void AddClips(Bundle& bundle, const Character& c, const LineSource& line,
                  std::set<std::string>& added) const {
        for (std::size_t i = 0; i < line.phrases.size(); ++i) {
            auto name = ClipName(c.id, line.id, i);
            auto it = clips_.find(name);
            if (it != clips_.end() && added.insert(name).second) {
                bundle.assets.push_back({AssetType::Audio, name, it->second, {}});
            }
        }
        if (!line.next.empty()) {
            AddClips(bundle, c, *c.byId.at(line.next), added);
        }
    }

    Bundle& NewBundle(const std::string& name, const std::string& kind, bool shipped) {
        auto& b = bundles_[name];
        b.name = name;
        b.kind = kind;
        b.owner = OwnerOf(name);
        b.shipped = b.shipped || shipped;
        return b;
    }

    void BuildCharacters() {
        for (const auto& c : characters_) {
            Say("lines of " + c.id);
            std::map<std::string, std::vector<const LineFile*>> voiceFiles;
            for (const auto& file : c.files) {
                if (file.kind == LineFileKind::Voice || file.kind == LineFileKind::Builtin) {
                    voiceFiles[file.target].push_back(&file);
                }
            }
            auto functionBundle = BundleForm(c.record.value("functionBundleName", ""));
            auto freeBundle = BundleForm(c.record.value("freeScenarioBundleName", ""));
            for (const auto& [target, files] : voiceFiles) {
                bool shipped =
                    c.shipped && (BundleForm(target) == functionBundle || BundleForm(target) == freeBundle);
                auto& voice = NewBundle(BundleForm(target), "VoiceData", shipped);
                auto& script = NewBundle(ScriptName(target), "ScriptData", shipped);
                std::set<std::string> added;
                for (const auto* file : files) {
                    if (file->kind == LineFileKind::Builtin) {
                        BuildBuiltinLines(c, *file, voice, shipped, added);
                        continue;
                    }
                    Json list = {{"speakParts", Json::array()}};
                    for (const auto& line : file->lines) {
                        if (!line.situation.empty()) {
                            list["speakParts"].push_back(LineRecord(c, line, target));
                        }
                        AddClips(voice, c, line, added);
                    }
                    auto stem = file->path.stem().string();
                    script.assets.push_back({AssetType::LineList, "KakinFlag_" + stem, list.dump(), {}});
                }
                if (BundleForm(target) == functionBundle) {
                    script.assets.push_back({AssetType::Text, "ScriptData", TalkData().dump(), {}});
                    script.assets.push_back({AssetType::Text, "NGWords", ngWords_.dump(), {}});
                }
            }
            for (const auto& file : c.files) {
                if (file.kind == LineFileKind::AlarmSet || file.kind == LineFileKind::Monthly) {
                    BuildVoiceSet(c, file);
                } else if (file.kind == LineFileKind::Costume) {
                    BuildCostume(c, file);
                }
            }
        }
    }

    // Lines said by id from the application's own resources, under the first character's folder;
    // their clips travel in the character's shipped voice bundle.
    void BuildBuiltinLines(const Character& c, const LineFile& file, Bundle& voice, bool shipped,
                           std::set<std::string>& added) {
        const std::string shown = Shown(file.path);
        if (!shipped) {
            Fail(shown, "built-in lines need a voice bundle that ships with the application ('" +
                            file.target + "' does not)");
            return;
        }
        for (const auto& line : file.lines) {
            AddClips(voice, c, line, added);
            Put("shipped/resources/" + std::string(kBuiltinLineFolder) + line.id + ".json",
                LineRecord(c, line, file.target).dump());
        }
    }

    // The keyword responder's vocabulary: each answer must be a built-in line.
    void BuildKeywords() {
        const fs::path path = o_.assets / "talk" / "keywords.json";
        auto vocabulary = ReadJson(path);
        if (!vocabulary) {
            return;
        }
        std::set<std::string> builtin;
        for (const auto& c : characters_) {
            for (const auto& file : c.files) {
                if (file.kind == LineFileKind::Builtin) {
                    for (const auto& line : file.lines) {
                        builtin.insert(line.id);
                    }
                }
            }
        }
        std::set<std::string> triggers;
        for (const auto& entry : vocabulary->value("vocabularies", Json::array())) {
            const std::string trigger = entry.value("Trigger", "");
            if (!triggers.insert(trigger).second) {
                Fail(Shown(path), "duplicate id: the trigger '" + trigger + "'");
            }
            for (const auto& id : entry.value("SpeakPartIDs", Json::array())) {
                if (!id.is_string() || !builtin.contains(id.get<std::string>())) {
                    Fail(Shown(path), "the trigger '" + trigger + "' answers with " + id.dump() +
                                          ", which is no built-in line");
                }
            }
        }
        Put("shipped/resources/Talk/keywords.json", vocabulary->dump());
    }

    Json TalkData() const {
        Json data = {{"entities", talk_["entities"]}, {"intents", Json::array()}};
        for (const auto& intent : talk_["intents"]) {
            Json copy;
            for (const auto& [key, value] : intent.items()) {
                if (key != "samples") {
                    copy[key] = value;
                }
            }
            data["intents"].push_back(copy);
        }
        return data;
    }

    bool IsShippedItem(const std::string& itemId) const {
        for (const auto& item : items_["itemMasters"]) {
            if (item.value("itemID", "") == itemId) {
                const auto* c = Find(item.value("characterID", ""));
                return c && c->shipped && item.value("isFreeItem", false);
            }
        }
        return false;
    }

    void BuildVoiceSet(const Character& c, const LineFile& file) {
        bool shipped = file.kind == LineFileKind::AlarmSet && IsShippedItem(file.target);
        auto& voice = NewBundle(BundleForm(file.target), "VoiceData", shipped);
        auto& script = NewBundle(ScriptName(file.target), "ScriptData", shipped);
        Json list = {{"speakParts", Json::array()}};
        std::set<std::string> added;
        std::map<std::pair<int, std::string>, std::vector<std::string>> categories;
        for (const auto& line : file.lines) {
            if (!line.situation.empty()) {
                list["speakParts"].push_back(LineRecord(c, line, file.target));
                if (!line.category.empty()) {
                    categories[{line.categoryOrder, line.category}].push_back(line.id);
                }
            }
            AddClips(voice, c, line, added);
        }
        script.assets.push_back({AssetType::LineList, "KakinFlag", list.dump(), {}});
        if (file.kind == LineFileKind::Monthly) {
            Json info = {{"categories", Json::array()}};
            for (const auto& [key, ids] : categories) {
                info["categories"].push_back(
                    {{"sortOrder", key.first}, {"name", key.second}, {"scriptIDs", ids}});
            }
            script.assets.push_back({AssetType::Json, "GetsugakuCategoryInformation", info.dump(), {}});
        }
    }

    void BuildCostume(const Character& c, const LineFile& file) {
        auto name = BundleForm(file.target);
        bool shipped = c.shipped && file.target == c.record.value("defaultLive2DBundleName", "");
        auto& bundle = NewBundle(name, "Live2D", shipped);
        auto& extra = NewBundle(name + "_extra", "Live2D", false);
        // The rig's own pictures are shared by its costumes; a costume's picture of the same name
        // takes its place. Every picture keeps its file name, as the rig names it.
        auto costumeName = file.target.substr(file.target.find('.') + 1);
        auto modelFolder = c.folder / "model";
        auto costumeFolder = c.folder / "costumes" / costumeName;
        if (!fs::exists(costumeFolder)) {
            Warn(Shown(costumeFolder), "the costume has no layers yet; the bundle carries no pictures");
        }
        std::map<std::string, fs::path> files;
        for (const auto& folder : {modelFolder, costumeFolder}) {
            for (const auto& entry : fs::recursive_directory_iterator(folder, ignore_)) {
                auto name = entry.path().lexically_relative(folder).generic_string();
                if (entry.is_regular_file() && name != "model.json") {
                    files[name] = entry.path();
                }
            }
        }
        std::vector<std::pair<AssetType, std::string>> refs;
        for (const auto& [assetName, path] : files) {
            auto ext = path.extension().string();
            AssetType type = ext == ".svg"    ? AssetType::Picture
                             : ext == ".json" ? AssetType::Motion
                                              : AssetType::Binary;
            bundle.assets.push_back({type, assetName, ReadText(path), {}});
            refs.emplace_back(type, assetName);
        }
        auto rig = ReadText(modelFolder / "model.json");
        if (rig.empty()) {
            Warn(Shown(modelFolder / "model.json"), "the rig is missing; an empty model stands in");
            rig = "{}";
        }
        bundle.assets.push_back({AssetType::Model, "model", rig, refs});
        Json metadata = {{"template", "model"}, {"before", nullptr}, {"after", nullptr}};
        Json extraMetadata = {{"download", nullptr}};
        std::set<std::string> added;
        std::set<std::string> addedExtra;
        for (const auto& line : file.lines) {
            if (line.situation == ":before" || line.situation == ":after") {
                metadata[line.situation.substr(1)] = LineRecord(c, line, name);
                AddClips(bundle, c, line, added);
            } else if (line.situation == ":download") {
                extraMetadata["download"] = LineRecord(c, line, name + "_extra");
                AddClips(extra, c, line, addedExtra);
            }
        }
        bundle.assets.push_back({AssetType::Json, "tempLive2D", metadata.dump(), {}});
        extra.assets.push_back({AssetType::Json, "tempcosvoice", extraMetadata.dump(), {}});
    }

    // --- catalogues and files ------------------------------------------------------------------

    std::string BundleUrl(const Bundle& b) const {
        return o_.root + "/AssetBundles/" + std::string(kPlatform) + "/" + o_.version + "/" + b.owner + "/" +
               b.kind + "/" + b.name;
    }

    void Put(const std::string& path, std::string bytes) {
        if (!files_.emplace(path, std::move(bytes)).second) {
            Fail(path, "two sources write this file");
        }
    }

    void BuildItems() {
        for (const auto& item : items_["itemMasters"]) {
            auto id = item.value("itemID", "");
            int type = item.value("type", 6);
            auto folder = PictureFolder(item.value("characterID", ""));
            auto icon = item.value("iconName", "");
            if (!icon.empty()) {
                // A background's or costume's icon can stand in for itself by the picture it shows.
                fs::path stand = type == 5   ? BackgroundSource(BundleForm(id))
                                 : type == 2 ? o_.assets / "images" / "previews" /
                                                   (item.value("live2dImgName", "") + ".svg")
                                             : fs::path();
                pictures_.push_back({"server/ImageContents/ItemImages/" + folder + "/" + icon + ".png",
                                     o_.assets / "images" / "items" / (icon + ".svg"), kIconSize, kIconSize,
                                     stand});
            }
            if (type == 2 && !item.value("live2dImgName", "").empty()) {
                pictures_.push_back(
                    {"server/ImageContents/ItemImages/" + folder + "/" + item.value("live2dImgName", "") +
                         ".png",
                     o_.assets / "images" / "previews" / (item.value("live2dImgName", "") + ".svg"),
                     kPreviewSize, kPreviewSize});
            }
            if (type == 5) {
                auto bundle = BundleForm(id);
                auto owner = OwnerOf(bundle);
                pictures_.push_back({"server/ImageContents/ItemImages/" +
                                         (owner == "all" || owner.empty() ? std::string("Shared") : owner) +
                                         "/" + bundle + ".jpg",
                                     BackgroundSource(bundle), kBackgroundWidth, kBackgroundHeight});
            }
        }
    }

    void BuildCatalogues() {
        auto base = "server/AssetBundles/" + std::string(kPlatform) + "/" + o_.version + "/";
        Json list = {{"CharacterList", Json::array()}, {"itemTabViewOrder", tabOrder_}};
        for (const auto& c : characters_) {
            list["CharacterList"].push_back(c.record);
        }
        Put(base + "CharacterMaster.json", list.dump(2));
        Put("shipped/resources/Character/CharacterMaster.json", list.dump(2));
        Json items = {{"itemMasters", Json::array()},
                      {"additionalDescriptions", items_["additionalDescriptions"]}};
        for (const auto& item : items_["itemMasters"]) {
            items["itemMasters"].push_back(item);
        }
        Put(base + "ItemMaster.json", items.dump(2));
        Put(base + "AppSettings.json", appSettings_.dump(2));

        Say("bundles");
        for (auto& [name, b] : bundles_) {
            BundleWriter writer(name);
            for (auto& a : b.assets) {
                writer.Add(a.type, a.name, std::move(a.data), a.refs);
            }
            std::string bytes;
            try {
                bytes = writer.Build();
            } catch (const assets::BundleError& e) {
                Fail(name, e.what());
                continue;
            }
            Json record;
            record["bundleName"] = name;
            record["hash"] = Hash128::Of(bytes).ToHex();
            record["crc"] = assets::Crc32(bytes);
            record["sizeInBytes"] = bytes.size();
            record["url"] = BundleUrl(b);
            record["dateCreated"] = kRecordDate;
            auto at = base + b.owner + "/" + b.kind + "/" + name;
            Put(at + ".json", record.dump(2));
            if (b.shipped) {
                Put("shipped/resources/AssetBundles/Android/" + name + ".json", record.dump(2));
                Put("shipped/streaming/AssetBundles/Android/" + name, bytes);
            }
            Put(at, std::move(bytes));
        }
    }

    void BuildSpeechArchives() {
        auto dictionary = ReadText(o_.assets / "speech" / "readings.dicL");
        if (dictionary.empty()) {
            Fail("assets/speech/readings.dicL", "the file is missing or empty");
        }
        auto add = [&](const std::string& file, const std::string& content) {
            auto zip = WriteZip({{file, content}}, o_.archivePassword);
            Put("server/TTSDics/" + file + "CRC", std::to_string(assets::Crc32(zip)));
            Put("server/TTSDics/" + file + ".zip", std::move(zip));
        };
        add(std::string(kDictionaryArchive), dictionary);
        for (const auto& c : characters_) {
            auto names = c.record["characterName"];
            auto voiceName = Lower(names.size() > 1 ? names[1].get<std::string>() : c.id);
            std::replace(voiceName.begin(), voiceName.end(), ' ', '_');
            add(Lower(c.id) + "_ttsdata_" + voiceName + ".voiceL", voiceFiles_[c.id].dump(2));
        }
    }

    void BuildResources() {
        Json index = {{"paths", Json::array()}, {"names", Json::array()}};
        for (const auto& c : characters_) {
            auto icon = c.record.value("iconImageName", "");
            auto iconStem = fs::path(icon).stem().string();
            auto portrait = c.record.value("characterImageName", "");
            auto onSelect = c.record.value("onSelectVoiceName", "");
            auto onSelectStem = fs::path(onSelect).stem().string();
            pictures_.push_back({"shipped/resources/Character/" + c.id + "/" + iconStem + ".png",
                                 c.folder / "icon.svg", kIconSize, kIconSize, c.folder / "portrait.svg"});
            pictures_.push_back({"server/ImageContents/CharacterImages/" + PictureFolder(c.id) + "/" + icon,
                                 c.folder / "icon.svg", kIconSize, kIconSize, c.folder / "portrait.svg"});
            pictures_.push_back({"shipped/resources/Character/" + c.id + "/" + portrait + ".png",
                                 c.folder / "portrait.svg", kPortraitWidth, kPortraitHeight});
            pictures_.push_back(
                {"server/ImageContents/CharacterImages/" + PictureFolder(c.id) + "/" + portrait + ".png",
                 c.folder / "portrait.svg", kPortraitWidth, kPortraitHeight});
            std::string wav;
            if (auto it = c.byId.find(c.onSelectLine); it != c.byId.end()) {
                wav = JoinClips(c, *it->second);
            }
            if (wav.empty()) {
                Warn(c.shown, "no recorded on-select voice; the selection screen stays silent");
                continue;
            }
            Put("shipped/resources/Character/" + c.id + "/" + onSelectStem + ".wav", wav);
            Put("server/AudioContents/" + PictureFolder(c.id) + "/" + onSelect, wav);
            index["paths"].push_back("Character/" + c.id + "/" + onSelectStem);
            index["names"].push_back(onSelectStem);
        }
        Put("shipped/resources/VoiceIndex.json", index.dump(2));
        BuildReplaceWords();
        // The logos and the interface's icons ship as they are drawn: the application draws SVG.
        for (const auto& entry : fs::recursive_directory_iterator(o_.assets / "images", ignore_)) {
            auto relative = entry.path().lexically_relative(o_.assets / "images").generic_string();
            auto top = relative.substr(0, relative.find('/'));
            if (entry.is_regular_file() && top != "items" && top != "previews" && top != "news") {
                Put("shipped/resources/Images/" + relative, ReadText(entry.path()));
            }
        }
        Put("shipped/resources/Localization/main.csv", csv_["main"]);
        Put("shipped/resources/Localization/itemData.csv", csv_["itemData"]);
        Put("shipped/resources/Localization/serifu.csv", csv_["serifu"]);
        Put("shipped/resources/LanguageSelect/Format.csv", csv_["Format"]);
        Put("shipped/resources/NGWords/names.csv", nameFilter_);
        auto licences = ReadJson(o_.assets / "licences.json");
        if (licences) {
            Put("shipped/resources/Licences/licences.json", licences->dump(2));
        }
        pictures_.push_back({"shipped/resources/Backgrounds/all_f_bg_basic.png",
                             BackgroundSource("all_f_bg_basic"), kBackgroundWidth, kBackgroundHeight});
        // The recogniser's phrase lists: every sample utterance, "TEXT<TAB>READING" a line.
        for (auto [language, locale] : {std::pair{"ja", "ja-JP"}, std::pair{"en", "en-US"}}) {
            std::string list = "# Sample utterances of the talk data's intents\n";
            std::set<std::string> seen;
            for (const auto& intent : talk_["intents"]) {
                for (const auto& sample : intent["samples"][language]) {
                    auto raw = sample.get<std::string>();
                    auto line = Matcher::Spoken(raw) + "\t" + Matcher::Reading(raw) + "\n";
                    if (seen.insert(line).second) {
                        list += line;
                    }
                }
            }
            Put(std::string("shipped/resources/Recogniser/") + locale + ".phrases", list);
        }
    }

    // The recorded words ship as resources of the default character's voice folder: the list, in
    // order, and one clip per recording. Without its clips a word is left out, so that the phrase
    // is synthesised instead of going silent.
    void BuildReplaceWords() {
        if (replaceWords_.empty()) {
            return;
        }
        Json list = {{"entries", Json::array()}};
        auto clip = [&](const std::string& file) -> const std::string* {
            auto it = clips_.find(ReplaceClipName(file));
            return it == clips_.end() || it->second.empty() ? nullptr : &it->second;
        };
        int characterId = std::atoi(replaceVoice_.c_str() + (replaceVoice_.empty() ? 0 : 1));
        for (const auto& word : replaceWords_) {
            bool name = word.value("type", "word") == "name";
            auto file = word.value("fileName", "");
            auto upTalk = word.value("upTalkFileName", "");
            const std::string* plain = clip(file);
            const std::string* rising = name ? clip(upTalk) : nullptr;
            if (plain == nullptr || (name && rising == nullptr)) {
                continue;
            }
            Json entry = {{"type", name ? "ReplaceToVoiceForName" : "ReplaceToVoice"},
                          {"text", word.value("text", "")},
                          {"english", word.value("english", "")},
                          {"fileName", file},
                          {"characterID", characterId}};
            Put(std::string(kReplaceFolder) + file + ".wav", *plain);
            if (name) {
                entry["upTalkFileName"] = upTalk;
                Put(std::string(kReplaceFolder) + upTalk + ".wav", *rising);
            }
            list["entries"].push_back(std::move(entry));
        }
        Put(std::string(kReplaceFolder) + "ReplaceWords.json", list.dump(2));
    }

    // The clips of a line, one after another, as one WAV.
    std::string JoinClips(const Character& c, const LineSource& line) const {
        Pcm joined;
        for (std::size_t i = 0; i < line.phrases.size(); ++i) {
            auto it = clips_.find(ClipName(c.id, line.id, i));
            if (it == clips_.end()) {
                return {};
            }
            auto pcm = DecodeWav(it->second);
            joined.sampleRate = pcm.sampleRate;
            joined.samples.insert(joined.samples.end(), pcm.samples.begin(), pcm.samples.end());
        }
        return joined.samples.empty() ? std::string() : EncodeWav(joined);
    }

    void BuildNews() {
        for (const auto& [language, index] : news_) {
            auto folder = std::string("server/NewsContents") + (language == "en" ? "_English" : "") + "/";
            Put(folder + "newsList.json", index.dump(2));
            for (const auto& name : index["fileNames"]) {
                auto source = o_.assets / "news" / language / name.get<std::string>();
                auto item = Json::parse(ReadText(source));
                Put(folder + name.get<std::string>(), item.dump(2));
                auto image = item.value("imageName", "");
                if (!image.empty()) {
                    pictures_.push_back(
                        {folder + image,
                         o_.assets / "images" / "news" / (fs::path(image).stem().string() + ".svg"),
                         kBackgroundWidth, kBackgroundWidth / 2});
                }
            }
        }
    }

    void BuildServerFiles() {
        Put("server/dummy.txt", "ok\n");
        Json version = {{"version_iOS", o_.version},
                        {"version_Android", o_.version},
                        {"eventNo", 0},
                        {"eventYes", 0},
                        {"googlePlayURL", ""},
                        {"appStoreURL", ""}};
        Put("server/ApplicationVersion_New.json", version.dump(2));
        // The application's web site: the help screen opens its how-to, terms and privacy pages.
        for (const auto& entry : fs::recursive_directory_iterator(o_.assets / "site", ignore_)) {
            if (entry.is_regular_file()) {
                Put("server/site/" + entry.path().lexically_relative(o_.assets / "site").generic_string(),
                    ReadText(entry.path()));
            }
        }
    }

    // --- pictures ------------------------------------------------------------------------------

    struct PictureJob {
        std::string out;
        fs::path source;
        int width;
        int height;
        fs::path fallback = {};  // drawn instead while the picture of its own is missing
    };

    void MakePictures() {
        std::atomic<std::size_t> next{0};
        std::mutex lock;
        std::vector<std::string> results(pictures_.size());
        auto work = [&] {
            for (std::size_t i = next++; i < pictures_.size(); i = next++) {
                const auto& job = pictures_[i];
                std::string svg = ReadText(job.source);
                if (svg.empty() && !job.fallback.empty()) {
                    svg = ReadText(job.fallback);
                }
                if (svg.empty()) {
                    std::lock_guard guard(lock);
                    Warn(Shown(job.source), "the picture is missing; a plain placeholder stands in");
                    svg = Placeholder();
                }
                auto key = Hash128::Of("png-v1\n" + std::to_string(job.width) + "x" +
                                       std::to_string(job.height) + "\n" + svg)
                               .ToHex();
                auto cached = o_.clipCache / "pictures" / (key + ".png");
                try {
                    if (fs::exists(cached)) {
                        results[i] = ReadText(cached);
                    } else {
                        results[i] = RasteriseSvg(svg, job.width, job.height);
                        fs::create_directories(cached.parent_path());
                        auto scratch = cached.string() + ".part" + std::to_string(i);
                        std::ofstream(scratch, std::ios::binary) << results[i];
                        fs::rename(scratch, cached);
                    }
                } catch (const std::exception& e) {
                    std::lock_guard guard(lock);
                    Fail(Shown(job.source), e.what());
                }
            }
        };
        Say("pictures " + std::to_string(pictures_.size()));
        RunParallel(work);
        for (std::size_t i = 0; i < pictures_.size(); ++i) {
            if (!results[i].empty()) {
                files_[pictures_[i].out] = std::move(results[i]);
            }
        }
    }

    // The sound effects, jingles and tunes, rendered from their sources by the synthesiser. The
    // alarm tune is the resource the ringing screen names; the others lie under Sounds/.
    void MakeSounds() {
        std::vector<fs::path> sources;
        for (const auto& entry : fs::directory_iterator(o_.assets / "sounds", ignore_)) {
            if (entry.path().extension() == ".json") {
                sources.push_back(entry.path());
            }
        }
        std::sort(sources.begin(), sources.end());
        if (std::none_of(sources.begin(), sources.end(),
                         [](const fs::path& p) { return p.stem().string() == kAlarmTune; })) {
            Fail("assets/sounds", "missing the alarm tune '" + std::string(kAlarmTune) + ".json'");
        }
        std::vector<std::string> results(sources.size());
        std::atomic<std::size_t> next{0};
        std::mutex lock;
        auto work = [&] {
            for (std::size_t i = next++; i < sources.size(); i = next++) {
                auto source = ReadText(sources[i]);
                auto cached = o_.clipCache / "sounds" / (Hash128::Of("synth-v1\n" + source).ToHex() + ".wav");
                try {
                    if (fs::exists(cached)) {
                        results[i] = ReadText(cached);
                    } else {
                        results[i] = synth::EncodeWav(synth::Render(source));
                        fs::create_directories(cached.parent_path());
                        auto scratch = cached.string() + ".part" + std::to_string(i);
                        std::ofstream(scratch, std::ios::binary) << results[i];
                        fs::rename(scratch, cached);
                    }
                } catch (const std::exception& e) {
                    std::lock_guard guard(lock);
                    Fail(Shown(sources[i]), e.what());
                }
            }
        };
        Say("sounds " + std::to_string(sources.size()));
        RunParallel(work);
        for (std::size_t i = 0; i < sources.size(); ++i) {
            auto stem = sources[i].stem().string();
            auto out = stem == kAlarmTune ? "shipped/resources/" + stem + ".wav"
                                          : "shipped/resources/Sounds/" + stem + ".wav";
            if (!results[i].empty()) {
                files_[out] = std::move(results[i]);
            }
        }
    }

    static std::string Placeholder() {
        return R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
               R"(<rect width="100" height="100" rx="12" fill="#3D3C62"/><circle cx="50" cy="50" r="18" fill="#F74471"/></svg>)";
    }

    // --- writing -------------------------------------------------------------------------------

    void Write() {
        Say("writing " + std::to_string(files_.size()) + " files");
        for (const auto& [path, bytes] : files_) {
            auto target = o_.out / path;
            std::error_code ec;
            if (fs::exists(target, ec) && fs::file_size(target, ec) == bytes.size() &&
                ReadText(target) == bytes) {
                ++r_.unchanged;
                continue;
            }
            fs::create_directories(target.parent_path());
            auto scratch = target.string() + ".part";
            {
                std::ofstream out(scratch, std::ios::binary | std::ios::trunc);
                out.write(bytes.data(), std::streamsize(bytes.size()));
            }
            fs::rename(scratch, target);
            ++r_.written;
        }
        // What an earlier pack wrote and this one does not is gone from the content.
        for (const char* tree : {"shipped", "server"}) {
            auto root = o_.out / tree;
            std::vector<fs::path> stale;
            for (const auto& entry : fs::recursive_directory_iterator(root, ignore_)) {
                if (entry.is_regular_file() &&
                    !files_.contains(entry.path().lexically_relative(o_.out).generic_string())) {
                    stale.push_back(entry.path());
                }
            }
            for (const auto& path : stale) {
                fs::remove(path, ignore_);
                ++r_.removed;
            }
        }
    }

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

}  // namespace

Result Pack(const Options& options) {
    return Packer(options).Run();
}

std::string SettingFromFile(const std::filesystem::path& file, const std::string& key) {
    auto trim = [](const std::string& text) {
        auto begin = text.find_first_not_of(" \t\r");
        auto end = text.find_last_not_of(" \t\r");
        return begin == std::string::npos ? std::string() : text.substr(begin, end - begin + 1);
    };
    std::istringstream in(ReadText(file));
    for (std::string line; std::getline(in, line);) {
        line = line.substr(0, line.find('#'));
        auto equals = line.find('=');
        if (equals != std::string::npos && trim(line.substr(0, equals)) == key) {
            return trim(line.substr(equals + 1));
        }
    }
    return {};
}

}  // namespace lark::pack
