#pragma once
// Localisation: every menu text in Japanese and English, the current interface language and the
// event that tells the screens it changed. The texts come from three shipped tables (menus, items,
// lines) merged into one map from key to one text per language.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/events/event_manager.h"
#include "platform/core/per_run.h"
#include "platform/scene/component.h"

namespace lark::foundation {

// The index of a language in every text list. Stored as these numbers.
enum class LanguageType : int { Japanese = 0, English = 1 };
inline constexpr int kLanguageCount = 2;
inline constexpr LanguageType kLanguages[] = {LanguageType::Japanese, LanguageType::English};

// "日本語", "English".
std::string_view DisplayName(LanguageType language);
// "JP", "EN".
std::string_view FolderName(LanguageType language);

using LanguageTable = std::map<std::string, std::vector<std::string>, std::less<>>;

// Parses one shipped table: a header line, then "key,Japanese,English" rows. "\n" in a row becomes
// a line break; there is no quoting. Duplicate keys are reported and the first row is kept.
namespace CsvToLanguageDictionary {
enum class ItemInCSV { Key = 0, Values = 1 };
LanguageTable Create(std::string_view csvFile);
}  // namespace CsvToLanguageDictionary

class LocalizationMain final : public Component {
public:
    using LanguageChangedEvent = EventManager<LanguageType>;
    static constexpr std::string_view playerPrefPrefix = "Quillon.Localization.";
    static constexpr std::string_view kCurrentLanguageKey = "Quillon.Localization.CurrentLanguage";

    // The three tables; set before the object is first active.
    std::string main;
    std::string itemData;
    std::string serifu;

    static LocalizationMain* instance() { return instance_.Get().Get(); }

    static LanguageType CurrentLanguage() { return currentLanguage_; }
    // A change is stored for the current character, becomes current and is announced.
    static void SetCurrentLanguage(LanguageType language);
    static LanguageChangedEvent& OnLanguageChanged() { return onLanguageChanged_; }

    // The empty text when the key is missing.
    static std::string GetValuesFromLanguage(std::string_view key, LanguageType language);
    // The text in the current language.
    static std::string GetValue(std::string_view key) {
        return GetValuesFromLanguage(key, CurrentLanguage());
    }
    static std::optional<std::vector<std::string>> GetValues(std::string_view key);
    static bool ContainsKey(std::string_view key);
    static std::string GetLanguageTypeFilePath(LanguageType language, std::string_view directoryPath);

    // The table, for tests and tools; built from the tables given here when none exists yet.
    static const LanguageTable& Table() { return table_->has_value() ? **table_ : *empty_; }
    static void BuildTable(std::string_view mainCsv, std::string_view itemCsv, std::string_view serifuCsv);
    static bool HasTable() { return table_->has_value(); }
    // Builds the table from the shipped texts, unless built, and lets layouts resolve their keys.
    static void UseShippedTables();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    static inline PerRun<Ref<LocalizationMain>> instance_{};
    static inline PerRun<LanguageType> currentLanguage_{LanguageType::Japanese};
    static inline PerRun<LanguageChangedEvent> onLanguageChanged_{};
    // Built once per run; it stays when the component that built it goes.
    static inline PerRun<std::optional<LanguageTable>> table_{};
    static inline PerRun<LanguageTable> empty_{};
};

// The "date" format and any other per-language format text, from its own shipped table, whose keys
// and texts are taken exactly as written.
class FormatDictionary {
public:
    static FormatDictionary& Instance();
    // Sets the shipped format table; read on the first lookup.
    static void SetSource(std::string csv);

    std::string GetValueFromKey(std::string_view key);
    std::string GetValueFromKeyAndLanguageType(std::string_view key, LanguageType languageType);
    std::optional<std::vector<std::string>> GetValuesFromKey(std::string_view key);
    bool hasKey(std::string_view key);

private:
    void Load();
    std::optional<LanguageTable> table_;
};

namespace CsvToFormat {
LanguageTable Create(std::string_view csvFile);
}

namespace FormatData {
// The language's "date" format filled with year, month and day.
std::string LanguageTypeToDisplayDate(LanguageType language, int year, int month, int day);
}  // namespace FormatData

// A second table of the same shape for texts with readings ("漢字|かんじ"); nothing fills it yet.
class LocalizeDictionary {
public:
    static LocalizeDictionary& Instance();
    std::optional<std::vector<std::string>> GetValuesFromKey(std::string_view key) const;
    bool hasKey(std::string_view key) const;
    std::string GetValueFromKey(std::string_view key, bool furigana) const;
    std::string GetValueFromKeyAndLanguageType(std::string_view key, LanguageType languageType,
                                               bool furigana) const;
    void Set(std::string key, std::vector<std::string> values) { table_[std::move(key)] = std::move(values); }

    // Japanese text before the first "|", or the reading after it when furigana is asked for.
    static std::string JapaneseText(LanguageType languageType, std::string_view text, bool furigana);

private:
    LanguageTable table_;
};

}  // namespace lark::foundation
