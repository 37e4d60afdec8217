/*
 * Packs copies of the real content and checks two promises: content with one thing broken is
 * refused with a fault that names the place and writes nothing, and good content packs to the same
 * bytes each time, with later runs touching only what changed. The fixture gives each test a
 * private folder that holds the assets, the output and, for runs without clips, the cache. Tests
 * edit the copied assets through Replace, pack them, and then look at the returned Result and at
 * the output folder.
 */
#include "packer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;
using namespace lark::pack;

namespace {

// Binary mode keeps the bytes as they are, which the comparison of two outputs relies on. A file
// that cannot be opened reads as an empty string, so Replace then stops because its text is not
// found.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Replaces the whole file and closes it at the end of the statement, so a following Pack sees the
// new text. The folder must already exist.
void Write(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A copy of the real content to break one thing in.
class PackRefusals : public testing::Test {
protected:
    void SetUp() override {
        // Each test runs in a process of its own, perhaps beside the others and beside other
        // checkouts' runs: give each its own copy.
        root =
            fs::path(testing::TempDir()) /
            ("pack_refusals_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) +
             "_" + std::to_string(std::random_device{}()));
        // Removing a folder that does not exist is no error, so this also works on the first run.
        fs::remove_all(root);
        fs::create_directories(root);
        fs::copy(LARK_ASSETS_DIR, root / "assets", fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(root); }

    // Changes only the first occurrence, so the text to replace must be long enough to hit the
    // intended place first. If it is missing, the assertion fails the test but returns only from
    // this method; the caller goes on with unchanged content. That happens when the real content
    // is edited, and the message then names the text to update in the table.
    void Replace(const std::string& file, const std::string& from, const std::string& to) {
        auto path = root / "assets" / file;
        auto text = Read(path);
        auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from << " is not in " << file;
        text.replace(at, from.size(), to);
        Write(path, text);
    }

    // With clips, from the build's cache: the content is the real one, so none is made again.
    Result Run(bool withClips = false) {
        Options options;
        options.assets = root / "assets";
        options.out = root / "out";
        // Without clips the cache lies inside the test's own folder, so it starts empty and goes
        // away with it.
        options.clipCache = withClips ? fs::path(LARK_PACK_CACHE) : root / "cache";
        options.recordClips = withClips;
        return Pack(options);
    }

    fs::path root;
};

}  // namespace

TEST_F(PackRefusals, RefusesBadContentNamingTheFileAndTheFault) {
    // One edit to one file and the fault it must cause. "where" and "fault" are fragments searched
    // for in the reported place and message, so neither has to be complete.
    struct Case {
        const char* what;
        const char* file;
        const char* from;
        const char* to;
        const char* where;
        const char* fault;
        // Only the missing clip needs the clips; the other rows leave this false.
        bool withClips = false;
    };
    // Each edit should break a single rule and leave the rest valid. Changing "al6 |" to "al5 |"
    // gives two lines the id al5; the duplicate entity row closes the first entity with an empty
    // word list, so the file is still JSON. The priority 3000000 is too large because a point of
    // priority counts 1000 in the score: 3000000 * 1000 is 3000000000, above the 2147483647 that a
    // signed 32-bit number can hold. Where an edit ends in a line break, as in "face=wink\n", it
    // matches only at the end of a line.
    const Case cases[] = {
        {"a missing clip", "news/en/news_20261210_voice.json", "c001_news1_1", "c001_news9_1",
         "news/en/news_20261210_voice.json", "missing clip 'c001_news9_1'", true},
        {"a missing situation", "characters/c002/lines/function.lines", "@ おやすみ", "@ おやすみ前",
         "characters/c002/character.json", "missing situation 'おやすみ'"},
        {"a missing translation", "characters/c003/lines/function.lines",
         "| Good night. The stars are beautiful again tonight. |", "|  |",
         "c003/lines/function.lines:", "missing translation"},
        {"a missing animation name", "characters/c001/lines/function.lines", "face=sleepy motion=sleep",
         "face=yawning motion=sleep", "c001/lines/function.lines:", "missing animation name: face 'yawning'"},
        {"a face the rig lacks", "characters/c003/character.json", "\"wink\"", "\"grin\"",
         "c003/model/model.json", "missing animation name: the rig has no clip 'grin'"},
        {"a duplicate id", "characters/c001/lines/alarm_basic.lines", "al6 |", "al5 |",
         "c001/lines/alarm_basic.lines:", "duplicate id 'al5'"},
        {"a chain that loops", "characters/c001/lines/function.lines", "face=wink\n",
         "face=wink next=boot3\n", "c001/lines/function.lines:", "a chain that loops"},
        {"a chain to nowhere", "characters/c001/lines/freetalk.lines", "next=c_sw", "next=c_nowhere",
         "c001/lines/freetalk.lines:", "missing line 'c_nowhere'"},
        {"a pattern that does not compile", "talk/intents.json", "\"keyword\": \"timer\"",
         "\"keyword\": \"time(r\"", "talk/intents.json", "does not compile"},
        {"a pattern in capitals", "talk/intents.json", "\"keyword\": \"stopwatch\"",
         "\"keyword\": \"StopWatch\"", "talk/intents.json", "has capital letters"},
        {"a sample without a kana reading", "talk/intents.json", "\"今何時《いまなんじ》\"", "\"今何時\"",
         "talk/intents.json", "needs a reading in kana"},
        {"a sample that misses its intent", "talk/intents.json", "\"set a timer\"", "\"set a kettle\"",
         "talk/intents.json", "reaches 'nothing'"},
        {"an intent without replies", "talk/intents.json", "\"28_タイマー\"", "\"28_たいまー\"",
         "characters/c001/character.json", "missing situation '28_たいまー'"},
        {"a counting line that is short", "characters/c002/lines/function.lines", "len=1000", "len=900",
         "c002/lines/function.lines:", "must last 5 s"},
        {"a localisation text missing", "localization/main.csv",
         "alarmInstanceRepeatNO,くりかえしなし,No repeat", "alarmInstanceRepeatNO,くりかえしなし,",
         "localization/main.csv:", "missing translation"},
        {"a required localisation key missing", "localization/main.csv", "messageButtonClose,",
         "messageButtonShut,", "assets/localization", "the key 'messageButtonClose'"},
        {"a duplicate item", "catalogue/items.json", "\"all_bg.city\"", "\"all_bg.bedroom\"",
         "catalogue/items.json", "duplicate id: item 'all_bg.bedroom'"},
        {"a costume without its lines", "catalogue/items.json", "\"c003_id2_costume.pajama\"",
         "\"c003_id2_costume.nightgown\"", "catalogue/items.json", "has no line file"},
        {"a costume without its after line", "characters/c002/lines/costume_armor.lines", "@ :after",
         "@ :later", "costume_armor.lines", "missing situation ':after'"},
        {"a file that is not JSON", "characters/c003/character.json", "{", "[", "c003/character.json",
         "not valid JSON"},
        {"a recorded word without its English", "speech/replace_words.json", "\"english\": \"Good night\"",
         "\"english\": \"\"", "speech/replace_words.json", "needs both its Japanese and its English form"},
        {"a recorded word whose file could leave its folder", "speech/replace_words.json",
         "\"rw_name_kurogane_up\"", "\"../rw_name_kurogane_up\"", "speech/replace_words.json",
         "needs a plain upTalkFileName"},
        {"a keyword answer that is no built-in line", "talk/keywords.json", "\"1402\"", "\"1499\"",
         "talk/keywords.json", "which is no built-in line"},
        {"a value of the wrong type", "catalogue/items.json", "\"type\": 4", "\"type\": \"4\"",
         "catalogue/items.json", "unknown type \"4\""},
        {"an item of no kind", "catalogue/items.json", "\"type\": 4", "\"type\": 6", "catalogue/items.json",
         "unknown type 6"},
        {"an item whose id names another owner", "catalogue/items.json", "\"characterID\": \"all\",",
         "\"characterID\": \"c001\",", "catalogue/items.json", "must begin with 'c001_'"},
        {"a default background that is no background", "characters/c002/character.json",
         "\"defaultBackgroundItemID\": \"all_f_bg.basic\"",
         "\"defaultBackgroundItemID\": \"c002_id2_english.package\"", "c002/character.json",
         "is not a background item"},
        {"another character's default costume", "characters/c002/character.json", "\"c002_f_costume.Armor\"",
         "\"c001_f_costume.Robe\"", "c002/character.json", "is not a costume item of c002"},
        {"a portrait name with its extension", "characters/c002/character.json", "\"c002_portrait\"",
         "\"c002_portrait.png\"", "c002/character.json", "'characterImageName' must be a plain file name"},
        {"an on-select voice that is no WAV", "characters/c003/character.json", "c003_onselect.wav",
         "c003_onselect.ogg", "c003/character.json", "'onSelectVoiceName' must be a plain file name"},
        {"a priority that overflows the score", "talk/intents.json", "\"yuusenJuni\": 1,",
         "\"yuusenJuni\": 3000000,", "talk/intents.json", "the priority 'yuusenJuni' must be a number"},
        {"an entity word in capitals", "talk/intents.json", "\"^hey\"", "\"^Hey\"", "talk/intents.json",
         "entity '挨拶': the pattern '^Hey' has capital letters"},
        {"a duplicate entity", "talk/intents.json", "\"keyword\": \"挨拶\",",
         "\"keyword\": \"挨拶\", \"words\": []}, {\"keyword\": \"挨拶\",", "talk/intents.json",
         "duplicate id: entity '挨拶'"},
        {"a monthly description of no item", "catalogue/items.json",
         "\"itemID\": \"c002_id3_getsugaku.monthly\",\n      \"localizeDesc\"",
         "\"itemID\": \"c002_id3_getsugaku.yearly\",\n      \"localizeDesc\"", "catalogue/items.json",
         "the additional description of 'c002_id3_getsugaku.yearly' names no item"},
        {"a line for a costume that is none", "characters/c001/lines/function.lines",
         "costume=c001_id2_costume.pajama", "costume=c001_id2_costume.pyjama",
         "c001/lines/function.lines:", "which is no costume item of c001"},
        {"two recorded words in one file", "speech/replace_words.json", "\"rw_okaeri\"", "\"rw_ohayou\"",
         "speech/replace_words.json", "duplicate file name 'rw_ohayou'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous row's edit is still in the assets, so they are copied anew. The old copy
        // has to go first, because fs::copy without an overwrite option fails on files that exist.
        // The output is removed too, so that the last check of the loop speaks for this row alone.
        fs::remove_all(root / "assets");
        fs::remove_all(root / "out");
        fs::copy(LARK_ASSETS_DIR, root / "assets", fs::copy_options::recursive);
        Replace(c.file, c.from, c.to);
        auto result = Run(c.withClips);
        bool found = false;
        // One broken thing may cause several faults, in an order the test does not fix, so any of
        // them may match. Place and message must match in the same fault, though; two faults that
        // each match half do not count.
        for (const auto& f : result.faults) {
            found = found ||
                    (f.where.find(c.where) != std::string::npos && f.what.find(c.fault) != std::string::npos);
        }
        EXPECT_TRUE(found) << "expected '" << c.fault << "' at " << c.where << "; got "
                           << (result.faults.empty() ? std::string("nothing")
                                                     : result.faults[0].where + ": " + result.faults[0].what);
        // Checks that even the output folder is absent, so a refusal has to come before anything
        // is created there.
        EXPECT_FALSE(fs::exists(root / "out")) << "refused content must write nothing";
    }
}

TEST_F(PackRefusals, PacksIncrementallyAndReproducibly) {
    Options options;
    options.assets = root / "assets";
    // Shared by the packs of this test, while the output folder changes between them.
    options.clipCache = root / "cache";
    options.recordClips = false;
    options.root = "https://content.example";
    options.out = root / "one";
    auto first = Pack(options);
    ASSERT_TRUE(first.faults.empty()) << first.faults[0].where << ": " << first.faults[0].what;
    // A lower bound rather than an exact count, so content can be added without an edit here. It
    // guards the comparisons below from passing on an almost empty output.
    EXPECT_GT(first.written, 100);

    auto again = Pack(options);
    EXPECT_EQ(again.written, 0);
    // The first pack went into an empty folder and wrote every file, so the second must find
    // exactly that many unchanged.
    EXPECT_EQ(again.unchanged, first.written);

    options.out = root / "two";
    Pack(options);
    // Compares byte for byte by relative path. Anything that differs between runs, such as a time
    // or the name of the output folder, would show up here if it got into a file.
    for (const auto& entry : fs::recursive_directory_iterator(root / "one")) {
        if (entry.is_regular_file()) {
            auto relative = entry.path().lexically_relative(root / "one");
            EXPECT_EQ(Read(entry.path()), Read(root / "two" / relative)) << relative;
        }
    }

    // A file the content no longer makes is removed; a changed line rewrites only what holds it.
    Write(root / "one" / "server" / "stale.txt", "old");
    // Made together with the stale file, so that one more pack has to handle both the removal and
    // the rewrite.
    Replace("characters/c002/lines/function.lines", "10秒が経ちました。", "10秒が過ぎました。");
    // Back to the first folder, which holds the earlier output and the stale file; the last pack
    // went to "two".
    options.out = root / "one";
    auto changed = Pack(options);
    EXPECT_FALSE(fs::exists(root / "one" / "server" / "stale.txt"));
    // Only the stale file counts as removed; files that are rewritten in place do not.
    EXPECT_EQ(changed.removed, 1);
    EXPECT_EQ(changed.written, 2) << "only the script bundle that holds the line, and its record";
}
