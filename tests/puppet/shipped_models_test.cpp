/*
 * Checks the models and pictures in the source tree's assets/characters against what the app asks
 * of them. Each test walks the folders on disk, so a new character is covered without a change
 * here, and the two model tests pass over a folder that has no model/model.json. The first parses
 * each model and tries every costume on it, the second compares picture sizes with the model's
 * parts, and the third searches the SVG text itself. Each test ends with a lower bound on what it
 * looked at, so an empty folder fails instead of passing with nothing checked.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/puppet/puppet.h"

namespace lark::puppet {
namespace {

namespace fs = std::filesystem;

// LARK_SOURCE_DIR must be a string literal set by the build; the tests read the art where it lies
// in the source tree.
const fs::path kCharacters = fs::path(LARK_SOURCE_DIR) / "assets" / "characters";

// A file that cannot be opened gives an empty string, not an error.
std::string Read(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// What the ringing screen, sleep mode and the lines' cues ask of every character.
constexpr const char* kRequiredClips[] = {
    "I_idling_motion_01", "00_nomal", "idle",   "hop",   "nod",   "shake", "wave",      "bow", "sleep",
    "sleeping",           "wakeup",   "normal", "smile", "laugh", "calm",  "surprised", "sad", "sleepy",
    "eyes_closed",        "angry",    "wink"};

TEST(ShippedModels, EveryCharacterParsesAndEachCostumeHasItsBody) {
    int characters = 0;
    for (const auto& entry : fs::directory_iterator(kCharacters)) {
        const fs::path modelDir = entry.path() / "model";
        if (!fs::exists(modelDir / "model.json")) {
            continue;
        }
        ++characters;
        SCOPED_TRACE(entry.path().filename().string());
        const Model model = Model::Parse(Read(modelDir / "model.json"));
        for (const char* clip : kRequiredClips) {
            // A clip counts as found from index 0 up. EXPECT rather than ASSERT lets one run list
            // every missing clip.
            EXPECT_GE(model.FindClip(clip), 0) << clip;
        }
        int costumes = 0;
        for (const auto& costume : fs::directory_iterator(entry.path() / "costumes")) {
            ++costumes;
            SCOPED_TRACE(costume.path().filename().string());
            // A costume may bring its own copy of a picture or share the one in the model's
            // folder, so either place will do.
            const auto has = [&](std::string_view picture) {
                const std::string file = std::string(picture) + ".svg";
                return fs::exists(costume.path() / file) || fs::exists(modelDir / file);
            };
            for (const char* picture :
                 {"body", "face", "eye_white_l", "iris_r", "mouth_open", "hair_front"}) {
                EXPECT_TRUE(has(picture)) << picture;
            }
            Puppet puppet(model, 1);
            // The puppet gets the same rule for which pictures exist as the checks above. The
            // lambda refers to locals by reference, so it must not be used after this round of the
            // loop.
            puppet.SetPictureFilter(has);
            puppet.Update(0);
            // Any part under the world point (0, 0.3) will do: the test asks only that something
            // is hit, not what.
            EXPECT_TRUE(puppet.HitTest(model.GetCanvas().WorldToCanvas({0, 0.3f})).has_value())
                << "the body takes taps";
        }
        // The count is exact, so a character with a third costume needs this changed. Every entry
        // in the folder counts, stray files included.
        EXPECT_EQ(costumes, 2);
    }
    EXPECT_GE(characters, 1);
}

// A layer is drawn into its part's rect, so a picture whose viewBox differs would be stretched.
TEST(ShippedModels, EveryLayerPictureFillsExactlyItsPartsRect) {
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(kCharacters)) {
        const fs::path modelDir = entry.path() / "model";
        if (!fs::exists(modelDir / "model.json")) {
            continue;
        }
        const Model model = Model::Parse(Read(modelDir / "model.json"));
        // The shared folder and each costume are checked separately, since a costume's copy of a
        // picture can have a viewBox of its own.
        std::vector<fs::path> folders{modelDir};
        for (const auto& costume : fs::directory_iterator(entry.path() / "costumes")) {
            folders.push_back(costume.path());
        }
        for (const Part& part : model.Parts()) {
            for (const fs::path& folder : folders) {
                const fs::path file = folder / (part.picture + ".svg");
                if (!part.Drawn() || !fs::exists(file)) {
                    continue;
                }
                // The text must match exactly: double quotes, single spaces and no commas. The g
                // format drops trailing zeros, so a rect of 50, 200, 100, 200 asks for viewBox="50
                // 200 100 200", not 50.0.
                const std::string expected = fmt::format("viewBox=\"{:g} {:g} {:g} {:g}\"", part.rectX,
                                                         part.rectY, part.rectWidth, part.rectHeight);
                EXPECT_NE(Read(file).find(expected), std::string::npos)
                    << file << " should have " << expected;
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 60);
}

// The renderer ignores clipping, masks and filters; art that relies on them draws wrongly.
TEST(ShippedArt, UsesNoClippingMasksOrFilters) {
    const fs::path assets = kCharacters.parent_path();
    int pictures = 0;
    for (const auto& entry : fs::recursive_directory_iterator(assets)) {
        if (entry.path().extension() != ".svg") {
            continue;
        }
        ++pictures;
        const std::string text = Read(entry.path());
        // This is a plain text search, so a definition that nothing refers to fails as well.
        for (const char* unsupported : {"<clipPath", "<mask", "<filter", "clip-path=", "mask=", "filter="}) {
            EXPECT_EQ(text.find(unsupported), std::string::npos) << entry.path() << ": " << unsupported;
        }
    }
    EXPECT_GT(pictures, 100);
}

}  // namespace
}  // namespace lark::puppet
