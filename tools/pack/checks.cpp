// The checks made before anything is written: each record, line, intent, item and text the
// application will rely on.
#include "packing.h"

namespace lark::pack::packing {

// The order matters: CheckTalk tries its sample utterances only while r_.faults is still empty, so
// a fault found on a character here also holds those back. The checks go on after a Fail, so one
// run can report many faults. Intent keywords are gathered first because each character must
// answer every one of them.
void Packer::Check() {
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
        // A varied situation that the character lacks is not counted here. The contains test must
        // come before the [] lookup, which would otherwise add an empty entry for the missing key.
        for (auto key : kVariedSituations) {
            if (c.situations.contains(std::string(key)) &&
                c.situations[std::string(key)] < kMinimumVariants) {
                Fail(c.shown, "situation '" + std::string(key) + "' needs at least " +
                                  std::to_string(kMinimumVariants) + " lines");
            }
        }
        // An intent's keyword doubles as the situation key of its reply, so adding an intent to
        // intents.json means adding a group of that name for each character.
        for (const auto& key : intentKeys) {
            if (!c.situations.contains(key)) {
                Fail(c.shown, "missing situation '" + key + "' (the reply of an intent)");
            }
        }
        Guarded(c.shown, [&] { CheckRecord(c); });
        // An empty onSelectLine means that none is set, and is no fault.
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

void Packer::CheckRecord(const Character& c) {
    if (!IsCharacterId(c.id)) {
        Fail(c.shown, "the character id '" + c.id + "' must be 'c' and three digits");
    }
    // A missing field reads as an empty string and fails the prefix test too. For the id 'c001' a
    // name must begin with 'c001_'; 'c0012_x' is refused because the underscore is part of the
    // prefix.
    for (const char* field : {"functionBundleName", "freeScenarioBundleName", "defaultLive2DBundleName"}) {
        auto name = c.record.value(field, "");
        if (!name.starts_with(c.id + "_")) {
            Fail(c.shown, std::string("'") + field + "' must begin with '" + c.id + "_', its owner");
        }
    }
    // An empty extension means that the name must have none: 'face.v2' has the extension '.v2' and
    // is refused. The comparison is exact, so 'icon.PNG' does not pass for '.png'.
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
    // The second entry of characterName is the English name; with fewer than two entries the name
    // counts as empty. A name such as 'Ann Lee' becomes 'ann_lee' and is then tested as a file
    // name.
    auto voiceName = Lower(names.size() > 1 ? names[1].get<std::string>() : "");
    std::replace(voiceName.begin(), voiceName.end(), ' ', '_');
    if (!IsPlainFileName(voiceName)) {
        Fail(c.shown, "the English name must make a plain file name: it names the speech voice file");
    }
}

void Packer::CheckFile(const Character& c, const LineFile& file) {
    for (const auto& line : file.lines) {
        if (line.English().empty()) {
            Fail(line.where, "line '" + line.id + "' has no English text (missing translation)");
        }
        for (const auto& p : line.phrases) {
            for (const auto& cue : p.cues) {
                // A cue that comes from an option fills either the face or the motion and leaves
                // the other empty, so an empty name is skipped and not looked up.
                if (!cue.face.empty() && !c.faces.contains(cue.face)) {
                    Fail(line.where, "missing animation name: face '" + cue.face + "'");
                }
                if (!cue.motion.empty() && !c.motions.contains(cue.motion)) {
                    Fail(line.where, "missing animation name: motion '" + cue.motion + "'");
                }
            }
        }
        // Follows the next links from this line to the end of its chain. The set starts with the
        // line's own id, so a line that names itself is caught at the first step. With a to b to c
        // and back to b, the walk from a stops at the second b and reports that a comes back to b.
        // Without the set such a walk would never end.
        std::set<std::string> seen{line.id};
        const LineSource* at = &line;
        while (!at->next.empty()) {
            auto it = c.byId.find(at->next);
            if (it == c.byId.end()) {
                // The fault is placed at the line that holds the broken link, not at the line
                // where the walk began.
                Fail(at->where, "line '" + at->id + "' is followed by the missing line '" + at->next + "'");
                break;
            }
            if (!seen.insert(at->next).second) {
                Fail(line.where, "a chain that loops: '" + line.id + "' comes back to '" + at->next + "'");
                break;
            }
            at = it->second;
        }
        // The parts are looked for in the joined text of the line, so it does not matter how they
        // are spread over the phrases. One missing part is enough to report, hence the break.
        if (line.situation == kCountingSituation) {
            auto text = line.Text();
            for (int i = 1; i <= 5; ++i) {
                if (text.find("[" + std::to_string(i) + "]") == std::string::npos) {
                    Fail(line.where, "the counting line needs the parts [1] to [5]");
                    break;
                }
            }
            // The lengths of all phrases are added up. Since len= gives the same length to each
            // phrase of a line, five phrases with len=1000 make 5000 ms; a tag inside a phrase
            // makes a further phrase and so changes the sum.
            int total = 0;
            for (const auto& p : line.phrases) {
                total += p.lengthMs;
            }
            if (total != kCountingMs) {
                Fail(line.where, "the counting line must last 5 s (set len= on its phrases)");
            }
        }
    }
    // Only costume files carry these two groups, written as '@ :before' and '@ :after'. One line
    // in each is enough.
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

void Packer::CheckTalk() {
    const std::string where = "assets/talk/intents.json";
    // All entities are collected before the intents are read, so an intent may name an entity
    // wherever it stands in the list.
    std::set<std::string> entities;
    for (const auto& e : talk_["entities"]) {
        if (!entities.insert(e.value("keyword", "")).second) {
            Fail(where, "duplicate id: entity '" + e.value("keyword", "") + "'");
        }
        for (const auto& w : e["words"]) {
            std::string error;
            if (HasCapitals(w.get<std::string>())) {
                Fail(where, "entity '" + e.value("keyword", "") + "': the pattern '" + w.get<std::string>() +
                                "' has capital letters and never matches");
            }
            if (!PatternCompiles(w.get<std::string>(), error)) {
                Fail(where, "entity '" + e.value("keyword", "") + "': the pattern '" + w.get<std::string>() +
                                "' does not compile (" + error + ")");
            }
        }
    }
    std::set<std::string> intents;
    for (const auto& i : talk_["intents"]) {
        auto key = i.value("keyword", "");
        if (!intents.insert(key).second) {
            Fail(where, "duplicate id: intent '" + key + "'");
        }
        // A missing priority counts as 0. The type is tested first because get<double> throws on a
        // value that is not a number.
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
    // The samples are tried only when no fault has been found so far, so the matcher is built from
    // patterns that have passed the tests above. While any earlier fault stands, wrong samples
    // stay unreported until the next run.
    if (!r_.faults.empty()) {
        return;
    }
    Matcher matcher(talk_);
    for (const auto& i : talk_["intents"]) {
        auto key = i.value("keyword", "");
        for (const char* language : {"ja", "en"}) {
            for (const auto& sample : i["samples"][language]) {
                auto text = Matcher::Spoken(sample.get<std::string>());
                // Only Japanese samples need a reading that turns into phones. The language is
                // compared as a string_view because == on two char pointers would compare
                // addresses, not text.
                if (std::string_view(language) == "ja" &&
                    !desktop::KanaToPhones(Matcher::Reading(sample.get<std::string>()))) {
                    Fail(where, "the sample \"" + sample.get<std::string>() +
                                    "\" needs a reading in kana for the recogniser (text《よみ》)");
                }
                // Each sample must lead back to the intent that lists it. This catches a new
                // pattern or priority that draws away the utterances of another intent. An empty
                // result means that no intent was reached.
                auto found = matcher.LookUp(text);
                if (found != key) {
                    Fail(where, "the sample \"" + text + "\" of intent '" + key + "' reaches '" +
                                    (found.empty() ? "nothing" : found) + "'");
                }
            }
        }
        // An empty list passes the loops above without a single test, so it is reported on its
        // own.
        if (i["samples"]["ja"].empty() || i["samples"]["en"].empty()) {
            Fail(where, "intent '" + key + "' needs sample utterances in Japanese and English");
        }
    }
}

void Packer::CheckItems() {
    const std::string where = "assets/catalogue/items.json";
    std::set<std::string> ids;
    std::set<std::string> monthly;
    // The pointers lead into items_, which must not be changed while this map is in use. Items
    // with an unknown type or owner never get in, so a default or a line that names one is
    // reported further down as well.
    std::map<std::string, const Json*> byId;
    for (const auto& item : items_["itemMasters"]) {
        auto id = item.value("itemID", "");
        if (!ids.insert(id).second) {
            Fail(where, "duplicate id: item '" + id + "'");
        }
        for (const char* field : {"localizeName", "localizeDesc"}) {
            const Json texts = item.value(field, Json::array());
            // The size is tested first, so texts[1] is read only when it exists.
            if (texts.size() != 2 || texts[1].get<std::string>().empty()) {
                Fail(where,
                     "item '" + id + "': '" + field + "' needs Japanese and English (missing translation)");
            }
        }
        // A record of another kind makes no item: the application would drop it unseen.
        const Json typeValue = item.value("type", Json());
        // The tests run from left to right: get<int> is reached only for a whole number. A missing
        // type is null and is reported as such.
        if (!typeValue.is_number_integer() || typeValue.get<int>() < 0 ||
            typeValue.get<int>() > kHighestItemType) {
            Fail(where, "item '" + id + "' has the unknown type " + typeValue.dump());
            continue;
        }
        int type = typeValue.get<int>();
        auto owner = item.value("characterID", "");
        const Character* c = Find(owner);
        // 'all' is the one owner that is no character. For it c stays null, and the code below
        // must allow for that.
        if (owner != "all" && !c) {
            Fail(where, "item '" + id + "' belongs to the unknown character '" + owner + "'");
            continue;
        }
        // Addresses and bundles take the owner from the id, the closet from characterID.
        if (id.substr(0, id.find('_')) != owner) {
            Fail(where, "item '" + id + "' must begin with '" + owner + "_', its characterID");
        }
        byId[id] = &item;
        // Besides stating the rule, this keeps a null c away from the search through c->files
        // below.
        if ((type == 0 || type == 1 || type == 2) && !c) {
            Fail(where, "item '" + id + "' needs a character of its own, not '" + owner + "'");
            continue;
        }
        if (type == 0 || type == 1 || type == 2) {
            auto kind = type == 2   ? LineFileKind::Costume
                        : type == 1 ? LineFileKind::Monthly
                                    : LineFileKind::AlarmSet;
            // The link between an item and its lines is the header of the line file: type 2 with
            // the id 'c001_summer' needs a file that begins with 'costume c001_summer'. The name
            // of the file itself plays no part.
            bool found = std::any_of(c->files.begin(), c->files.end(),
                                     [&](const LineFile& f) { return f.kind == kind && f.target == id; });
            if (!found) {
                Fail(where, "item '" + id + "' has no line file in assets/characters/" + owner + "/lines");
            }
        }
        if (type == 1) {
            monthly.insert(owner);
        }
        // Only a warning, since packing can go on with the plain sky.
        if (type == 5 && !fs::exists(BackgroundSource(BundleForm(id)))) {
            Warn(where,
                 "background '" + id + "' has no picture in assets/backgrounds; a plain sky stands in");
        }
    }
    // Runs after the loop over the items, because monthly and byId must be complete: an item may
    // come anywhere in the list.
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
        // The owner is compared as well, so one character cannot start in the costume of another.
        if (k == byId.end() || k->second->value("type", -1) != 2 ||
            k->second->value("characterID", "") != c.id) {
            Fail(c.shown, "the default costume '" + costume + "' is not a costume item of " + c.id);
        }
    }
    for (const auto& c : characters_) {
        for (const auto& file : c.files) {
            for (const auto& line : file.lines) {
                // These names come from the costume= option of a group. An empty name, as left by
                // a stray comma, matches no item and is reported here too.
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
    // The section may be absent, which counts as an empty list.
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

void Packer::CheckLocalisation() {
    // Maps each key to the place where it first stood. The map is shared by the three sets, so a
    // key must be unique across all of them, not just within one file.
    std::map<std::string, std::string> firstSeen;
    for (const char* name : {"main", "itemData", "serifu"}) {
        for (const auto& [file, text] : csvFiles_[name]) {
            std::istringstream in(text);
            std::string row;
            int number = 0;
            // The first row holds the column titles and is dropped, but it is counted so that the
            // reported row numbers match the file.
            std::getline(in, row);
            ++number;
            while (std::getline(in, row)) {
                ++number;
                // getline leaves the '\r' of a Windows line end in place. Without this step a
                // blank row would not look empty, and a missing English text would pass as '\r'.
                if (!row.empty() && row.back() == '\r') {
                    row.pop_back();
                }
                if (row.empty()) {
                    continue;
                }
                std::string where = file + ":" + std::to_string(number);
                // This counts commas, not cells: 'key,Japanese,English' has two. There is no
                // quoting, so a comma inside a text raises the count and is a fault.
                auto cells = std::count(row.begin(), row.end(), ',');
                auto key = row.substr(0, row.find(','));
                auto last = row.substr(row.rfind(',') + 1);
                if (cells != 2) {
                    Fail(where,
                         "'" + key + "' needs exactly a Japanese and an English text (no commas inside)");
                } else if (last.empty() || row.find(",,") != std::string::npos) {
                    Fail(where, "'" + key + "' has an empty text (missing translation)");
                }
                // emplace keeps the first place when the key is already known, so the message can
                // still name it. Rows with a fault register their key too, which avoids a second
                // report of it as missing.
                if (!firstSeen.emplace(key, where).second) {
                    Fail(where,
                         "duplicate id: localisation key '" + key + "' (first at " + firstSeen[key] + ")");
                }
            }
        }
    }
    std::string required = ReadText(o_.assets / "localization" / "required_keys.txt");
    for (const auto& entry : fs::directory_iterator(o_.assets / "localization")) {
        const std::string file = entry.path().filename().string();
        if (file.starts_with("required_keys_") && file.ends_with(".txt")) {
            // The added line break keeps the last key of one file from running into the first key
            // of the next. The plain 'required_keys.txt' lacks the final underscore of the prefix,
            // so it is not read twice.
            required += "\n" + ReadText(entry.path());
        }
    }
    std::istringstream in(required);
    for (std::string key; std::getline(in, key);) {
        // Blank rows and rows that begin with '#' are skipped; the empty test must come first so
        // that key[0] is a real character.
        if (!key.empty() && key[0] != '#' && !firstSeen.contains(key)) {
            Fail("assets/localization", "missing translation: the key '" + key + "'");
        }
    }
}

// Gives null for an id that belongs to no character, so callers must test the result. The pointer
// leads into characters_ and holds only as long as that list is unchanged.
const Character* Packer::Find(const std::string& id) const {
    for (const auto& c : characters_) {
        if (c.id == id) {
            return &c;
        }
    }
    return nullptr;
}

// Only builds the path; whether the picture exists is for the caller to test. It takes the bundle
// form of an item id, not the id itself.
fs::path Packer::BackgroundSource(const std::string& bundle) const {
    return o_.assets / "backgrounds" / (bundle + ".svg");
}

}  // namespace lark::pack::packing
