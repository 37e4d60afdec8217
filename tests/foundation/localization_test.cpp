/*
 * Tests the path of a text from CSV rows to the value shown for the current language. The first
 * tests call the parser and the formatters directly, one of them on the shipped asset files, and
 * the last runs a LocalizationMain component in a scene. Log sink, build flag and format source
 * are process-wide, so the tests that set them put them back.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "foundation/debug/debug.h"
#include "foundation/localization/localization_main.h"
#include "foundation_fixture.h"
#include "platform/core/text.h"

namespace lark::foundation {
namespace {

using testing::FoundationTest;

// A file that cannot be opened reads as an empty string without an error, so a wrong path shows up
// later as missing keys.
std::string ReadAsset(const std::string& relative) {
    std::ifstream in(std::string(LARK_SOURCE_DIR) + "/assets/" + relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LocalisationTable, RowsSplitAtEveryCommaWithTrimmedKeysAndLineBreaks) {
    // The first line is a header and yields no entry, so four lines give three rows.
    const auto table = CsvToLanguageDictionary::Create(
        "key,Japanese,English\r\n"
        "  greeting  ,おはよう\\nございます, Good morning \n"
        "quoted,\"a,b\",c\n"
        "short,only\n");
    ASSERT_EQ(table.size(), 3u);
    // The key loses its surrounding blanks but the texts keep theirs. A backslash followed by n in
    // a cell turns into a real line break.
    EXPECT_EQ(table.at("greeting"), (std::vector<std::string>{"おはよう\nございます", " Good morning "}));
    // Quotes do not protect a comma: the quoted a,b is cut in two, the quote marks stay in the
    // texts, and the row ends up with three values.
    EXPECT_EQ(table.at("quoted"), (std::vector<std::string>{"\"a", "b\"", "c"}));
    EXPECT_EQ(table.at("short")[1], "") << "a short row reads as empty texts";
    EXPECT_TRUE(CsvToLanguageDictionary::Create("key,Japanese,English").empty());
}

TEST(LocalisationTable, ADuplicateKeyIsReportedAndTheLoadGoesOn) {
    std::vector<std::string> errors;
    Debug::SetDevelopmentBuild(true);
    // The sink holds a reference to the local errors list, so it must be removed before the list
    // goes out of scope.
    log::SetSink([&](log::Level level, std::string_view line) {
        if (level == log::Level::Error) {
            errors.emplace_back(line);
        }
    });
    const auto table = CsvToLanguageDictionary::Create("h\nk,first,1\nk,second,2\nother,x,y\n");
    log::SetSink({});
    Debug::SetDevelopmentBuild(false);
    EXPECT_EQ(errors,
              (std::vector<std::string>{"kが重複していました",
                                        "元のファイルから重複を消してもう一度インポートしてください"}));
    // The first row for a key wins: k keeps "first", and the row after the duplicate is still
    // read.
    EXPECT_EQ(table.at("k")[0], "first");
    EXPECT_TRUE(table.contains("other"));
}

TEST(LocalisationTable, ReadingsAndDates) {
    // A bar separates a Japanese text from its reading, and the flag picks the part after it. With
    // no bar there is no reading, so asking for one gives an empty text.
    EXPECT_EQ(LocalizeDictionary::JapaneseText(LanguageType::Japanese, "漢字|かんじ", true), "かんじ");
    EXPECT_EQ(LocalizeDictionary::JapaneseText(LanguageType::Japanese, "漢字|かんじ", false), "漢字");
    EXPECT_EQ(LocalizeDictionary::JapaneseText(LanguageType::Japanese, "漢字", true), "");
    // The bar has no meaning in English, where the text comes back whole.
    EXPECT_EQ(LocalizeDictionary::JapaneseText(LanguageType::English, "a|b", true), "a|b");
    EXPECT_EQ(LocalizationMain::GetLanguageTypeFilePath(LanguageType::English, "Voices"), "Voices/EN/");
    // A slash at the end of the folder is not doubled, so both spellings lead to the same form of
    // path.
    EXPECT_EQ(LocalizationMain::GetLanguageTypeFilePath(LanguageType::Japanese, "Voices/"), "Voices/JP/");

    // The date patterns come from this table, so it has to be set before the two calls below.
    FormatDictionary::SetSource(ReadAsset("localization/Format.csv"));
    EXPECT_EQ(FormatData::LanguageTypeToDisplayDate(LanguageType::Japanese, 2026, 12, 29), "2026年12月29日");
    EXPECT_EQ(FormatData::LanguageTypeToDisplayDate(LanguageType::English, 2026, 12, 29), "12/29/2026");
    FormatDictionary::SetSource({});
}

// Every key that code asks for by name must be in the shipped tables with both texts.
TEST(LocalisationTable, TheShippedTablesHoldEveryRequiredKeyInBothLanguages) {
    LanguageTable all;
    for (const char* name : {"main", "itemData", "serifu"}) {
        for (auto& [key, values] :
             CsvToLanguageDictionary::Create(ReadAsset("localization/" + std::string(name) + ".csv"))) {
            // emplace keeps an entry that is already there, so for a key found in two tables the
            // text from the earlier one in the list is checked.
            all.emplace(key, values);
        }
    }
    std::string listed = ReadAsset("localization/required_keys.txt");
    // The keys of the foundation's own dialogs.
    for (const char* own : {"common.ok", "common.cancel", "common.loading", "common.error.network",
                            "common.retry", "messageButtonClose", "settings.licence"}) {
        // The leading line break keeps an added key apart from the last line of the file, even if
        // that line has no break of its own.
        listed += std::string("\n") + own;
    }
    std::istringstream required(listed);
    std::string key;
    int checked = 0;
    while (std::getline(required, key)) {
        key = text::Trim(key);
        if (key.empty() || key[0] == '#') {
            continue;
        }
        ++checked;
        // This has to stop the test, because at() below would throw for a missing key.
        ASSERT_TRUE(all.contains(key)) << key;
        for (const auto& value : all.at(key)) {
            EXPECT_FALSE(value.empty()) << key;
        }
    }
    EXPECT_GT(checked, 0);
}

class Localisation : public FoundationTest {};

TEST_F(Localisation, ALanguageChangeIsStoredAnnouncedAndIgnoredWhenTheSame) {
    StartApp({{"Texts", [](Scene& scene) {
                   auto& texts = scene.CreateObject("LocalizationMain").AddComponent<LocalizationMain>();
                   texts.main = "key,Japanese,English\nhello,こんにちは,Hello\n";
                   texts.serifu = "key,Japanese,English\nline,台詞,Line\n";
               }}});
    app->Engine().LoadScene("Texts");
    app->Frame();
    ASSERT_NE(LocalizationMain::instance(), nullptr);
    // The key "line" comes from serifu and "hello" from main, so both tables answer through one
    // lookup.
    EXPECT_TRUE(LocalizationMain::ContainsKey("line"));
    EXPECT_EQ(LocalizationMain::GetValue("hello"), "こんにちは");
    // A missing key gives an empty text here, while GetValues tells it apart from an empty entry
    // by returning no value.
    EXPECT_EQ(LocalizationMain::GetValuesFromLanguage("missing", LanguageType::English), "");
    EXPECT_FALSE(LocalizationMain::GetValues("missing").has_value());

    std::vector<LanguageType> heard;
    LocalizationMain::OnLanguageChanged().AddListener(
        Inline<LanguageType>([&](LanguageType l) { heard.push_back(l); }));
    // Japanese is already current, so the call must neither reach the listener nor write the
    // preference.
    LocalizationMain::SetCurrentLanguage(LanguageType::Japanese);
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(device.preferences.HasKey("c001Quillon.Localization.CurrentLanguage"));
    LocalizationMain::SetCurrentLanguage(LanguageType::English);
    EXPECT_EQ(heard, std::vector<LanguageType>{LanguageType::English});
    // The language is stored as a number, with English as 1.
    EXPECT_EQ(device.preferences.GetInt("c001Quillon.Localization.CurrentLanguage"), 1);
    EXPECT_EQ(LocalizationMain::GetValue("hello"), "Hello");

    // A second table component removes itself; the table stays when the first one goes.
    app->Engine().CreateObject("Again").AddComponent<LocalizationMain>();
    app->Frame();
    EXPECT_EQ(app->Engine().FindObject("Again"), nullptr);
    app->Engine().LoadScene("Empty");
    app->Frame();
    // The component goes with its scene, yet the lookup below still works, because the table does
    // not belong to the instance.
    EXPECT_EQ(LocalizationMain::instance(), nullptr);
    EXPECT_EQ(LocalizationMain::GetValue("hello"), "Hello");
}

}  // namespace
}  // namespace lark::foundation
