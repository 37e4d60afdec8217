#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/puppet/puppet.h"

namespace lark::puppet {
namespace {

namespace fs = std::filesystem;

const fs::path kCharacters =
    fs::path(__FILE__).parent_path().parent_path().parent_path() / "assets" / "characters";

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
            EXPECT_GE(model.FindClip(clip), 0) << clip;
        }
        int costumes = 0;
        for (const auto& costume : fs::directory_iterator(entry.path() / "costumes")) {
            ++costumes;
            SCOPED_TRACE(costume.path().filename().string());
            const auto has = [&](std::string_view picture) {
                const std::string file = std::string(picture) + ".svg";
                return fs::exists(costume.path() / file) || fs::exists(modelDir / file);
            };
            for (const char* picture :
                 {"body", "face", "eye_white_l", "iris_r", "mouth_open", "hair_front"}) {
                EXPECT_TRUE(has(picture)) << picture;
            }
            Puppet puppet(model, 1);
            puppet.SetPictureFilter(has);
            puppet.Update(0);
            EXPECT_TRUE(puppet.HitTest(model.GetCanvas().WorldToCanvas({0, 0.3f})).has_value())
                << "the body takes taps";
        }
        EXPECT_EQ(costumes, 2);
    }
    EXPECT_GE(characters, 1);
}

}  // namespace
}  // namespace lark::puppet
