// The bundles of each character: its costumes, voice sets and scripts, with the records the
// application reads from them.
#include "packing.h"

namespace lark::pack::packing {

// Follows line.next by calling itself, so a chain of lines becomes records nested under
// continueSpeakPart, with null at the last one. Every next must be an id in c.byId, since at()
// throws otherwise, and the links must not form a circle, since nothing else ends the recursion.
Json Packer::LineRecord(const Character& c, const LineSource& line, const std::string& inAppId) const {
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
        // Type 1 with a clip name needs both a phrase that is not synthesised and recording
        // switched on; otherwise the type is 0 and the name empty. clips_ is not consulted here,
        // so a record can name a clip that AddClips did not find.
        bool recorded = !p.synthesised && o_.recordClips;
        Json phrase;
        phrase["type"] = recorded ? 1 : 0;
        phrase["tag"] = p.tag;
        phrase["text"] = p.text;
        phrase["phonetictext"] = p.reading;
        phrase["localizetext"] = p.english;
        // The phrase's index goes into the name. AddClips and JoinClips build it from the same
        // three values, so a change has to be made in all of them.
        phrase["clipName"] = recorded ? ClipName(c.id, line.id, i) : "";
        Json details = Json::array();
        for (const auto& cue : p.cues) {
            details.push_back(
                {{"facialExpression", cue.face}, {"motion", cue.motion}, {"timeInMilliseconds", cue.timeMs}});
        }
        phrase["details"] = details;
        phrases.push_back(phrase);
    }
    record["phrazeList"] = phrases;
    record["faceId"] = "";
    record["motionId"] = "";
    // Situations that start with a colon, such as the ":before" and ":download" that BuildCostume
    // looks for, steer the packer and are kept out of the record.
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

// Adds the clips of a line and of the lines chained after it, the same walk as LineRecord makes.
// The set must belong to one bundle: shared between two, it would keep a clip out of the second.
void Packer::AddClips(Bundle& bundle, const Character& c, const LineSource& line,
                      std::set<std::string>& added) const {
    for (std::size_t i = 0; i < line.phrases.size(); ++i) {
        auto name = ClipName(c.id, line.id, i);
        auto it = clips_.find(name);
        // The lookup comes first, so a clip that does not exist is passed over without being
        // marked as added.
        if (it != clips_.end() && added.insert(name).second) {
            bundle.assets.push_back({AssetType::Audio, name, it->second, {}});
        }
    }
    if (!line.next.empty()) {
        AddClips(bundle, c, *c.byId.at(line.next), added);
    }
}

// Finds or makes the bundle of that name. A second call keeps the assets already there, so several
// sources can add to one bundle. Callers hold two of these references at once, so bundles_ has to
// be a container whose references survive an insertion.
Bundle& Packer::NewBundle(const std::string& name, const std::string& kind, bool shipped) {
    auto& b = bundles_[name];
    b.name = name;
    b.kind = kind;
    b.owner = OwnerOf(name);
    // Once shipped, a bundle stays shipped, even if a later caller passes false.
    b.shipped = b.shipped || shipped;
    return b;
}

void Packer::BuildCharacters() {
    for (const auto& c : characters_) {
        Say("lines of " + c.id);
        // Files are grouped by target first, because several can feed the same pair of voice and
        // script bundles.
        std::map<std::string, std::vector<const LineFile*>> voiceFiles;
        for (const auto& file : c.files) {
            if (file.kind == LineFileKind::Voice || file.kind == LineFileKind::Builtin) {
                voiceFiles[file.target].push_back(&file);
            }
        }
        auto functionBundle = BundleForm(c.record.value("functionBundleName", ""));
        auto freeBundle = BundleForm(c.record.value("freeScenarioBundleName", ""));
        for (const auto& [target, files] : voiceFiles) {
            // Both sides go through BundleForm, so that an item id and a bundle name for the same
            // thing compare equal.
            bool shipped =
                c.shipped && (BundleForm(target) == functionBundle || BundleForm(target) == freeBundle);
            auto& voice = NewBundle(BundleForm(target), "VoiceData", shipped);
            auto& script = NewBundle(ScriptName(target), "ScriptData", shipped);
            // Shared by the files of this target, since their clips go into the same voice bundle.
            std::set<std::string> added;
            for (const auto* file : files) {
                // Built-in lines give the voice bundle their clips but get no list in the script
                // bundle; their records become resource files.
                if (file->kind == LineFileKind::Builtin) {
                    BuildBuiltinLines(c, *file, voice, shipped, added);
                    continue;
                }
                Json list = {{"speakParts", Json::array()}};
                for (const auto& line : file->lines) {
                    // A line without a situation gets no entry of its own, yet its clips are
                    // packed, and its record can still appear nested under a line whose next names
                    // it.
                    if (!line.situation.empty()) {
                        list["speakParts"].push_back(LineRecord(c, line, target));
                    }
                    AddClips(voice, c, line, added);
                }
                auto stem = file->path.stem().string();
                script.assets.push_back({AssetType::LineList, "KakinFlag_" + stem, list.dump(), {}});
            }
            // The talk data and the word list go into one script bundle, the one paired with the
            // character's function bundle.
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

void Packer::BuildBuiltinLines(const Character& c, const LineFile& file, Bundle& voice, bool shipped,
                               std::set<std::string>& added) {
    const std::string shown = Shown(file.path);
    // The records are written into the application's resources, so their clips must ship too. If
    // they do not, the file is reported and none of its lines are written.
    if (!shipped) {
        Fail(shown, "built-in lines need a voice bundle that ships with the application ('" + file.target +
                        "' does not)");
        return;
    }
    for (const auto& line : file.lines) {
        AddClips(voice, c, line, added);
        // Named by the line id alone, with no character in the path, so ids must be unique across
        // characters or Put reports the clash.
        Put("shipped/resources/" + std::string(kBuiltinLineFolder) + line.id + ".json",
            LineRecord(c, line, file.target).dump());
    }
}

// Checks the keyword file against the built-in lines, then passes it on whole. Faults are reported
// one by one without stopping, so one run lists them together, and the file is put in place even
// so.
void Packer::BuildKeywords() {
    const fs::path path = o_.assets / "talk" / "keywords.json";
    auto vocabulary = ReadJson(path);
    if (!vocabulary) {
        return;
    }
    // Collected over all characters before the check, as a trigger may answer with a line of any
    // of them.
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
            // The type test has to come first, as get<std::string>() throws on anything that is
            // not a string.
            if (!id.is_string() || !builtin.contains(id.get<std::string>())) {
                Fail(Shown(path), "the trigger '" + trigger + "' answers with " + id.dump() +
                                      ", which is no built-in line");
            }
        }
    }
    Put("shipped/resources/Talk/keywords.json", vocabulary->dump());
}

// Copies the intents without their samples, which BuildResources turns into the recogniser's
// phrase lists instead. The method is const, so talk_ must already hold both keys: operator[] on a
// const Json does not add a missing one.
Json Packer::TalkData() const {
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

// The first item with this id decides: it must be free and belong to a known, shipped character.
// An unknown id gives false.
bool Packer::IsShippedItem(const std::string& itemId) const {
    for (const auto& item : items_["itemMasters"]) {
        if (item.value("itemID", "") == itemId) {
            const auto* c = Find(item.value("characterID", ""));
            return c && c->shipped && item.value("isFreeItem", false);
        }
    }
    return false;
}

void Packer::BuildVoiceSet(const Character& c, const LineFile& file) {
    // A monthly set does not ship through this call, whatever its item says.
    bool shipped = file.kind == LineFileKind::AlarmSet && IsShippedItem(file.target);
    auto& voice = NewBundle(BundleForm(file.target), "VoiceData", shipped);
    auto& script = NewBundle(ScriptName(file.target), "ScriptData", shipped);
    Json list = {{"speakParts", Json::array()}};
    std::set<std::string> added;
    // The pair as key sorts the categories by order and then by name, while the ids inside keep
    // the order of the file. One name used with two orders makes two categories.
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
    // Named by the voice set it lists, which is how the alarm screens find the set of a bundle.
    script.assets.push_back({AssetType::LineList, file.target, list.dump(), {}});
    if (file.kind == LineFileKind::Monthly) {
        Json info = {{"categories", Json::array()}};
        for (const auto& [key, ids] : categories) {
            info["categories"].push_back(
                {{"sortOrder", key.first}, {"name", key.second}, {"scriptIDs", ids}});
        }
        script.assets.push_back({AssetType::Json, "GetsugakuCategoryInformation", info.dump(), {}});
    }
}

// Packs the rig, its pictures and motions, and the costume's spoken lines. The folder is the
// target's part after the first dot: "c01.summer" reads costumes/summer, and a target without a
// dot is used whole, as npos + 1 is 0.
void Packer::BuildCostume(const Character& c, const LineFile& file) {
    auto name = BundleForm(file.target);
    bool shipped = c.shipped && file.target == c.record.value("defaultLive2DBundleName", "");
    auto& bundle = NewBundle(name, "Live2D", shipped);
    // Made for each costume and not shipped by this call. It is kept apart from the main bundle,
    // which takes the before and after lines.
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
    // The order matters: the costume folder comes second, so its entry overwrites the rig's one of
    // the same relative path.
    for (const auto& folder : {modelFolder, costumeFolder}) {
        for (const auto& entry : fs::recursive_directory_iterator(folder, ignore_)) {
            auto name = entry.path().lexically_relative(folder).generic_string();
            // The rig file is left out because it is added below as the Model asset. The test is
            // on the relative path, so a model.json in a subfolder is packed like other files.
            if (entry.is_regular_file() && name != "model.json") {
                files[name] = entry.path();
            }
        }
    }
    std::vector<std::pair<AssetType, std::string>> refs;
    for (const auto& [assetName, path] : files) {
        auto ext = path.extension().string();
        // The comparison is exact, so ".SVG" would be packed as Binary and not as Picture.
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
    // Added after the loop because its references have to name the other assets, and refs is
    // complete only then.
    bundle.assets.push_back({AssetType::Model, "model", rig, refs});
    // The keys are there from the start, so a costume without such a line has null under them and
    // not a missing key.
    Json metadata = {{"template", "model"}, {"before", nullptr}, {"after", nullptr}};
    Json extraMetadata = {{"download", nullptr}};
    std::set<std::string> added;
    std::set<std::string> addedExtra;
    for (const auto& line : file.lines) {
        if (line.situation == ":before" || line.situation == ":after") {
            // substr(1) drops the colon, so ":before" fills "before". If two lines share a
            // situation the later record wins, though the clips of both are packed.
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

}  // namespace lark::pack::packing
