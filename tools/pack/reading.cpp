// Reading assets/: the characters and their lines, the talk data, items, texts, news and the
// recorded words. A file that cannot be read is a fault named by its path.
#include "packing.h"

namespace lark::pack::packing {

// Loads in two passes: the first builds characters_ in the listed order, the second indexes the
// lines. The index holds pointers to lines stored inside the characters, so it is built once
// characters_ has stopped growing; changing those lists afterwards could leave the pointers
// dangling.
void Packer::LoadCharacters() {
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
                // emplace keeps the first line of an id, so the message can name where that one
                // stands.
                if (!c.byId.emplace(line.id, &line).second) {
                    Fail(line.where,
                         "duplicate id '" + line.id + "' (first at " + c.byId[line.id]->where + ")");
                }
                // Counts how many lines each situation has; lines with no situation, or with one
                // that starts with a colon, stay out of the count.
                if (!line.situation.empty() && !line.situation.starts_with(":")) {
                    c.situations[line.situation]++;
                }
            }
        }
    }
}

// Takes its own copy because operator[] on a non-const Json adds a null for an absent key, and a
// loop over null runs zero times. A character without "faces" or "motions" thus declares none.
bool Packer::ReadCharacter(Character& c, Json record) {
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
                        Fail(Shown(rigPath), "missing animation name: the rig has no clip '" + name + "'");
                    }
                }
            }
        }
    }
    // LoadReplaceWords checks its voice against the keys of this map, so the characters have to be
    // loaded before it runs.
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
    // Just the listed fields enter the record; others read in this function, such as "shipped" and
    // "voice", stay out of it. The loop goes on after a missing field so that the remaining ones
    // are still checked.
    for (const char* field : kFields) {
        if (!json->contains(field)) {
            Fail(c.shown, std::string("the field '") + field + "' is missing");
            continue;
        }
        c.record[field] = (*json)[field];
    }
    // Each of these holds a [Japanese, English] pair. The size test comes first, so index 1 is
    // read only when there are two entries; ["x", ""] fails on the empty English text.
    for (const char* field : {"characterName", "actorName", "characterDescription", "copyrights"}) {
        if (json->contains(field) &&
            ((*json)[field].size() != 2 || (*json)[field][1].get<std::string>().empty())) {
            Fail(c.shown,
                 std::string("'") + field + "' needs a Japanese and an English text (missing translation)");
        }
    }
    std::vector<fs::path> lineFiles;
    for (const auto& entry : fs::directory_iterator(c.folder / "lines", ignore_)) {
        if (entry.path().extension() == ".lines") {
            lineFiles.push_back(entry.path());
        }
    }
    // Directory order is unspecified. Sorting fixes the order of the files, and with it which of
    // two equal ids counts as the first in LoadCharacters.
    std::sort(lineFiles.begin(), lineFiles.end());
    for (const auto& path : lineFiles) {
        c.files.push_back(ParseLineFile(path, ReadText(path), Shown(path), r_.faults));
    }
    return true;
}

void Packer::LoadTalk() {
    auto talk = ReadJson(o_.assets / "talk" / "intents.json");
    auto ng = ReadJson(o_.assets / "talk" / "ngwords.json");
    if (talk) {
        talk_ = *talk;
    }
    if (ng) {
        ngWords_ = *ng;
    }
    nameFilter_ = ReadText(o_.assets / "talk" / "ngwords_names.csv");
    // An empty result stands for both a missing and an empty file, hence the wording.
    if (nameFilter_.empty()) {
        Fail("assets/talk/ngwords_names.csv", "the file is missing or empty");
    }
}

void Packer::LoadItems() {
    auto items = ReadJson(o_.assets / "catalogue" / "items.json");
    if (items) {
        items_ = *items;
    }
}

void Packer::LoadLocalisation() {
    // csv_ holds one joined text per table, while csvFiles_ keeps each source file apart with its
    // shown path.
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
    // main.csv itself does not match, as its name has no underscore after "main"; it was read by
    // the loop above.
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
        // Cuts the file's own header, since main.csv has already supplied it: in "id,ja\na,b" the
        // line break is at 5, so the rows start at 6 and "a,b" remains.
        auto rows = text.substr(std::min(text.size(), text.find('\n') + 1));
        // Without this line break the first added row would be glued to the last one already
        // there.
        if (!csv_["main"].empty() && csv_["main"].back() != '\n') {
            csv_["main"] += '\n';
        }
        csv_["main"] += rows;
    }
}

void Packer::LoadNews() {
    for (const char* language : {"ja", "en"}) {
        auto folder = o_.assets / "news" / language;
        auto index = ReadJson(folder / "newsList.json");
        if (!index) {
            continue;
        }
        for (const auto& name : (*index)["fileNames"]) {
            auto item = ReadJson(folder / name.get<std::string>());
            // The item is read just to check its picture. The source is sought by stem, so "a.png"
            // needs a.svg; an item without an imageName is not checked, and a missing picture is a
            // warning rather than a fault.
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

void Packer::LoadReplaceWords() {
    auto path = o_.assets / "speech" / "replace_words.json";
    // The file is optional: its absence is not reported.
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
    // One set serves both keys, so a "fileName" equal to some "upTalkFileName" is reported as
    // well.
    std::set<std::string> files;
    auto fileName = [&](const Json& word, const char* key) {
        auto name = word.value(key, "");
        // Letters, digits, _ and - are allowed, which keeps path separators and dots out. The
        // parameter is unsigned char because std::isalnum is undefined for negative characters.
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
        // Words of type "name" need a second file name.
        if (type == "name") {
            fileName(word, "upTalkFileName");
        }
        replaceWords_.push_back(word);
    }
}

}  // namespace lark::pack::packing
