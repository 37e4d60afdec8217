// The catalogues, the speech archives, the shipped resources, the news and the other files of the
// server tree.
#include "packing.h"

namespace lark::pack::packing {

// Follows the same owner, kind and name order as the paths in BuildCatalogues. The two must change
// together, or the records point at addresses where no bundle lies.
std::string Packer::BundleUrl(const Bundle& b) const {
    return o_.root + "/AssetBundles/" + std::string(kPlatform) + "/" + o_.version + "/" + b.owner + "/" +
           b.kind + "/" + b.name;
}

// The first file at a path stays: emplace does not replace it, and the second source is reported
// as a failure.
void Packer::Put(const std::string& path, std::string bytes) {
    if (!files_.emplace(path, std::move(bytes)).second) {
        Fail(path, "two sources write this file");
    }
}

// Queues pictures in pictures_ and draws nothing itself. An item can give up to three: an icon, a
// costume preview for type 2 and a background for type 5. An item without a type counts as 6 and
// can give just an icon.
void Packer::BuildItems() {
    for (const auto& item : items_["itemMasters"]) {
        auto id = item.value("itemID", "");
        int type = item.value("type", 6);
        auto folder = PictureFolder(item.value("characterID", ""));
        auto icon = item.value("iconName", "");
        if (!icon.empty()) {
            // A background's or costume's icon can stand in for itself by the picture it shows.
            fs::path stand =
                type == 5   ? BackgroundSource(BundleForm(id))
                : type == 2 ? o_.assets / "images" / "previews" / (item.value("live2dImgName", "") + ".svg")
                            : fs::path();
            pictures_.push_back({"server/ImageContents/ItemImages/" + folder + "/" + icon + ".png",
                                 o_.assets / "images" / "items" / (icon + ".svg"), kIconSize, kIconSize,
                                 stand});
        }
        // The preview is queued from the same drawing that may stand in for the icon, but at its
        // own size and under its own name.
        if (type == 2 && !item.value("live2dImgName", "").empty()) {
            pictures_.push_back(
                {"server/ImageContents/ItemImages/" + folder + "/" + item.value("live2dImgName", "") + ".png",
                 o_.assets / "images" / "previews" / (item.value("live2dImgName", "") + ".svg"), kPreviewSize,
                 kPreviewSize});
        }
        if (type == 5) {
            auto bundle = BundleForm(id);
            auto owner = OwnerOf(bundle);
            // The folder follows the owner of the bundle and not the item's characterID as above.
            // Bundles owned by "all" or by nobody go to Shared.
            pictures_.push_back({"server/ImageContents/ItemImages/" +
                                     (owner == "all" || owner.empty() ? std::string("Shared") : owner) + "/" +
                                     bundle + ".jpg",
                                 BackgroundSource(bundle), kBackgroundWidth, kBackgroundHeight});
        }
    }
}

// Writes the master lists and then turns the collected bundles into files. It must run after the
// methods that fill bundles_, and just once, since it moves the asset data out.
void Packer::BuildCatalogues() {
    auto base = "server/AssetBundles/" + std::string(kPlatform) + "/" + o_.version + "/";
    Json list = {{"CharacterList", Json::array()}, {"itemTabViewOrder", tabOrder_}};
    for (const auto& c : characters_) {
        list["CharacterList"].push_back(c.record);
    }
    Put(base + "CharacterMaster.json", list.dump(2));
    // The same list goes into the application and onto the server, so both start from equal
    // records.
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
            // A bundle that cannot be built is reported and gets neither file nor record, while
            // the others are still written.
            bytes = writer.Build();
        } catch (const assets::BundleError& e) {
            Fail(name, e.what());
            continue;
        }
        Json record;
        record["bundleName"] = name;
        // Hash, checksum and size are taken from the finished bytes, the same ones that are put in
        // place below, so nothing may alter them in between.
        record["hash"] = Hash128::Of(bytes).ToHex();
        record["crc"] = assets::Crc32(bytes);
        record["sizeInBytes"] = bytes.size();
        record["url"] = BundleUrl(b);
        // A constant and not the clock, so the date does not make records differ between runs.
        record["dateCreated"] = kRecordDate;
        auto at = base + b.owner + "/" + b.kind + "/" + name;
        Put(at + ".json", record.dump(2));
        // Shipped bundles are copied into the application as well as onto the server. There they
        // lie flat by name, without owner and kind folders, with the record under resources and
        // the bytes under streaming.
        if (b.shipped) {
            Put("shipped/resources/AssetBundles/Android/" + name + ".json", record.dump(2));
            Put("shipped/streaming/AssetBundles/Android/" + name, bytes);
        }
        // Comes last because it moves the bytes away, which the shipped copy and the record still
        // needed.
        Put(at, std::move(bytes));
    }
}

void Packer::BuildSpeechArchives() {
    auto dictionary = ReadText(o_.assets / "speech" / "readings.dicL");
    // Reported, but the work goes on, so the archives are still made and later problems still come
    // to light.
    if (dictionary.empty()) {
        Fail("assets/speech/readings.dicL", "the file is missing or empty");
    }
    auto add = [&](const std::string& file, const std::string& content) {
        auto zip = WriteZip({{file, content}}, o_.archivePassword);
        // The checksum covers the zip and not the text inside it. It has to be taken before the
        // next line moves the zip away.
        Put("server/TTSDics/" + file + "CRC", std::to_string(assets::Crc32(zip)));
        Put("server/TTSDics/" + file + ".zip", std::move(zip));
    };
    add(std::string(kDictionaryArchive), dictionary);
    for (const auto& c : characters_) {
        auto names = c.record["characterName"];
        // Takes the second of the character's names if there is one, else the id. Spaces become
        // underscores, so "red fox" ends up as "red_fox" in the file name.
        auto voiceName = Lower(names.size() > 1 ? names[1].get<std::string>() : c.id);
        std::replace(voiceName.begin(), voiceName.end(), ' ', '_');
        add(Lower(c.id) + "_ttsdata_" + voiceName + ".voiceL", voiceFiles_[c.id].dump(2));
    }
}

// Fills the shipped resource tree, with the server's copies of character pictures and voices
// beside it. SVG sources that need a fixed size are queued in pictures_; the rest is written at
// once through Put.
void Packer::BuildResources() {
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
        // Skips the index as well, so VoiceIndex.json lists no voice whose file was not written.
        // The pictures were queued above and are not affected.
        if (wav.empty()) {
            Warn(c.shown, "no recorded on-select voice; the selection screen stays silent");
            continue;
        }
        Put("shipped/resources/Character/" + c.id + "/" + onSelectStem + ".wav", wav);
        Put("server/AudioContents/" + PictureFolder(c.id) + "/" + onSelect, wav);
        // The two arrays run side by side, so path and name must be added together. The path has
        // no extension.
        index["paths"].push_back("Character/" + c.id + "/" + onSelectStem);
        index["names"].push_back(onSelectStem);
    }
    Put("shipped/resources/VoiceIndex.json", index.dump(2));
    BuildReplaceWords();
    // The logos and the interface's icons ship as they are drawn: the application draws SVG.
    for (const auto& entry : fs::recursive_directory_iterator(o_.assets / "images", ignore_)) {
        auto relative = entry.path().lexically_relative(o_.assets / "images").generic_string();
        // The first folder of the path. A file directly under images has no slash, so its whole
        // name is compared and it is copied.
        auto top = relative.substr(0, relative.find('/'));
        // The three folders left out hold sources for pictures_, which BuildItems and BuildNews
        // queue at fixed sizes.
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
    // Goes to the shipped tree, unlike the backgrounds BuildItems queues for the server.
    pictures_.push_back({"shipped/resources/Backgrounds/all_f_bg_basic.png",
                         BackgroundSource("all_f_bg_basic"), kBackgroundWidth, kBackgroundHeight});
    // The recogniser's phrase lists: every sample utterance, "TEXT<TAB>READING" a line.
    for (auto [language, locale] : {std::pair{"ja", "ja-JP"}, std::pair{"en", "en-US"}}) {
        std::string list = "# Sample utterances of the talk data's intents\n";
        // Starts empty for each language. Whole lines are compared, so one text with two different
        // readings is listed twice.
        std::set<std::string> seen;
        for (const auto& intent : talk_["intents"]) {
            // Each intent needs samples under both "ja" and "en", because the intent is const here
            // and a missing key is not added.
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

// Writes the recorded replacements and a list of them. Without any words there is no list file;
// with words whose clips are all missing, the list is written with no entries.
void Packer::BuildReplaceWords() {
    if (replaceWords_.empty()) {
        return;
    }
    Json list = {{"entries", Json::array()}};
    auto clip = [&](const std::string& file) -> const std::string* {
        auto it = clips_.find(ReplaceClipName(file));
        // An empty clip counts as absent. The pointer leads into clips_, which must not change
        // while the loop below uses it.
        return it == clips_.end() || it->second.empty() ? nullptr : &it->second;
    };
    // Skips the first character of the voice id, so "c12" gives 12. For an empty id the offset is
    // 0, which keeps the pointer inside the string, and atoi gives 0.
    int characterId = std::atoi(replaceVoice_.c_str() + (replaceVoice_.empty() ? 0 : 1));
    for (const auto& word : replaceWords_) {
        bool name = word.value("type", "word") == "name";
        auto file = word.value("fileName", "");
        auto upTalk = word.value("upTalkFileName", "");
        const std::string* plain = clip(file);
        const std::string* rising = name ? clip(upTalk) : nullptr;
        // A name needs both its plain and its rising clip, a word just the plain one. Otherwise
        // the entry is dropped whole, so the list refers to no file that was not put.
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

// Joins the phrases of one line end to end and does not follow line.next. One missing clip makes
// the result empty, so a voice with a gap is not used.
std::string Packer::JoinClips(const Character& c, const LineSource& line) const {
    Pcm joined;
    for (std::size_t i = 0; i < line.phrases.size(); ++i) {
        auto it = clips_.find(ClipName(c.id, line.id, i));
        if (it == clips_.end()) {
            return {};
        }
        auto pcm = DecodeWav(it->second);
        // The last clip's rate is kept for the whole and nothing is resampled, so the clips of a
        // line must share one rate.
        joined.sampleRate = pcm.sampleRate;
        joined.samples.insert(joined.samples.end(), pcm.samples.begin(), pcm.samples.end());
    }
    // Without samples this gives an empty string and not a WAV that is just a header, which is
    // what BuildResources tests for.
    return joined.samples.empty() ? std::string() : EncodeWav(joined);
}

void Packer::BuildNews() {
    for (const auto& [language, index] : news_) {
        // English goes to server/NewsContents_English/ and any other language to
        // server/NewsContents/, so two others would meet at the same paths and Put would report
        // it.
        auto folder = std::string("server/NewsContents") + (language == "en" ? "_English" : "") + "/";
        Put(folder + "newsList.json", index.dump(2));
        for (const auto& name : index["fileNames"]) {
            auto source = o_.assets / "news" / language / name.get<std::string>();
            // Parsing and dumping again gives the items one layout. An item that is missing or not
            // valid JSON throws here.
            auto item = Json::parse(ReadText(source));
            Put(folder + name.get<std::string>(), item.dump(2));
            auto image = item.value("imageName", "");
            if (!image.empty()) {
                // The picture is drawn from the SVG with the same stem: "fair.jpg" comes from
                // images/news/fair.svg. It is half as high as it is wide.
                pictures_.push_back(
                    {folder + image,
                     o_.assets / "images" / "news" / (fs::path(image).stem().string() + ".svg"),
                     kBackgroundWidth, kBackgroundWidth / 2});
            }
        }
    }
}

void Packer::BuildServerFiles() {
    Put("server/dummy.txt", "ok\n");
    // The version is the same one that BundleUrl puts into the bundle addresses, so both move
    // together.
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
            // Subfolders are kept, with forward slashes on any system: help/a.html becomes
            // server/site/help/a.html.
            Put("server/site/" + entry.path().lexically_relative(o_.assets / "site").generic_string(),
                ReadText(entry.path()));
        }
    }
}

}  // namespace lark::pack::packing
