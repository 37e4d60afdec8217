/*
 * Runs the pack from reading to writing. Pack makes one Packer, whose steps share their state
 * through its members: the loaders run first, the checks and clips follow, and the later steps
 * gather the output in files_ as paths and bytes. Run stops between stages once a fault is
 * recorded, so the order of its calls matters. Write then brings the output folder into line with
 * files_. SettingFromFile stands apart and serves the command line.
 */
#include "packer.h"

#include "packing.h"

#include <sstream>

namespace lark::pack {

namespace packing {

Packer::Packer(const Options& options) : o_(options) {
    if (o_.root.empty()) {
        // With out given as /tmp/pack the root becomes the file address of /tmp/pack/server.
        o_.root = "file://" + fs::absolute(o_.out / "server").lexically_normal().string();
    }
    while (!o_.root.empty() && o_.root.back() == '/') {
        o_.root.pop_back();
    }
}

Result Packer::Run() {
    Say("reading " + o_.assets.string());
    // A value of the wrong type (a text where a number belongs) is a fault of the file that
    // holds it, not a reason to stop without a word.
    Guarded("assets/catalogue/characters.json", [&] { LoadCharacters(); });
    Guarded("assets/talk/intents.json", [&] { LoadTalk(); });
    Guarded("assets/catalogue/items.json", [&] { LoadItems(); });
    Guarded("assets/localization", [&] { LoadLocalisation(); });
    Guarded("assets/news", [&] { LoadNews(); });
    Guarded("assets/speech/replace_words.json", [&] { LoadReplaceWords(); });
    // Tested only after all the loaders, so that one run reports the faults of every source.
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
    // Draws the jobs that pictures_ holds by now, so a step that queues a picture must come
    // earlier.
    MakePictures();
    MakeSounds();
    // The last stop before the output trees are touched; the clip cache may have grown already.
    if (!r_.faults.empty()) {
        return r_;
    }
    Write();
    return r_;
}

void Packer::Guarded(const std::string& where, const std::function<void()>& step) {
    try {
        // Only JSON errors become faults here; other exceptions pass on to the caller. The step
        // ends at its first such error.
        step();
    } catch (const Json::exception& e) {
        Fail(where, std::string("a value of the wrong type or a missing value: ") + e.what());
    }
}

void Packer::Warn(const std::string& where, const std::string& what) {
    // insert tells whether the pair is new, so a picture missing at two sizes warns once. Worker
    // threads must hold their lock around this call.
    if (warned_.insert(where + "\n" + what).second) {
        r_.warnings.push_back({where, what});
    }
}

void Packer::Say(const std::string& text) {
    if (o_.progress) {
        o_.progress(text);
    }
}

std::string Packer::Shown(const fs::path& path) const {
    return "assets/" + path.lexically_relative(o_.assets).string();
}

std::optional<Json> Packer::ReadJson(const fs::path& path) {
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

void Packer::Write() {
    Say("writing " + std::to_string(files_.size()) + " files");
    for (const auto& [path, bytes] : files_) {
        auto target = o_.out / path;
        std::error_code ec;
        // Comparing sizes first spares reading files that differ in length. An equal file is left
        // alone and keeps its time stamp.
        if (fs::exists(target, ec) && fs::file_size(target, ec) == bytes.size() &&
            ReadText(target) == bytes) {
            ++r_.unchanged;
            continue;
        }
        fs::create_directories(target.parent_path());
        auto scratch = target.string() + ".part";
        {
            // The inner block closes the stream, and so flushes it, before the rename.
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
        // Files in the two trees that files_ does not name are deleted, so each output must go
        // through files_. Paths are collected first so that the folders do not change under the
        // iterator.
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

}  // namespace packing

Result Pack(const Options& options) {
    return packing::Packer(options).Run();
}

std::string SettingFromFile(const std::filesystem::path& file, const std::string& key) {
    auto trim = [](const std::string& text) {
        auto begin = text.find_first_not_of(" \t\r");
        auto end = text.find_last_not_of(" \t\r");
        return begin == std::string::npos ? std::string() : text.substr(begin, end - begin + 1);
    };
    std::istringstream in(packing::ReadText(file));
    for (std::string line; std::getline(in, line);) {
        // A # cuts the line wherever it stands, so a value cannot hold one: "jobs = 8 # note"
        // gives jobs and 8. Only the first = splits, and the first line with the key wins.
        line = line.substr(0, line.find('#'));
        auto equals = line.find('=');
        if (equals != std::string::npos && trim(line.substr(0, equals)) == key) {
            return trim(line.substr(equals + 1));
        }
    }
    return {};
}

}  // namespace lark::pack
