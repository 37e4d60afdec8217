/*
 * Parses comma-separated tables into maps from a key to a list of texts indexed by language, and
 * answers lookups in them. For the interface texts, Lines cuts the file, Parse fills a table,
 * BuildTable merges three tables into the static table_, and the static lookups read it. Format
 * texts use the same parser, but their source is kept and parsed at the first lookup. Table,
 * language and change event are state of the run, not of an object, so lookups work without a
 * LocalizationMain once a table is built.
 */
#include "foundation/localization/localization_main.h"

#include "content/content_settings.h"
#include "foundation/save_data/save_data.h"
#include "platform/core/text.h"
#include "platform/device/preferences.h"
#include "platform/scene/runtime.h"
#include "platform/ui/widgets.h"

namespace lark::foundation {
namespace {

// Splits a whole text into lines at any line break.
std::vector<std::string_view> Lines(std::string_view text) {
    // The views point into the caller's text, which must outlive the returned list.
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (text[k] == '\r' || text[k] == '\n') {
            lines.push_back(text.substr(start, k - start));
            // "\r\n" counts as one break: "a\r\nb" gives "a" and "b". Without the extra step the
            // "\n" would add an empty line between them.
            if (text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n') {
                ++k;
            }
            start = k + 1;
        }
    }
    // Text after the last break still counts as a line; a text that ends in a break adds nothing
    // here.
    if (start < text.size()) {
        lines.push_back(text.substr(start));
    }
    return lines;
}

// Both table kinds: skip the header, split at every comma, key in cell 0.
LanguageTable Parse(std::string_view csvFile, bool plain) {
    LanguageTable table;
    std::vector<std::string> keys;
    // Counts rows per key within this one text. Every call starts a new count, so a key shared by
    // two tables is not reported.
    std::map<std::string, int> seen;
    const auto lines = Lines(csvFile);
    for (std::size_t k = 1; k < lines.size(); ++k) {
        std::string line(lines[k]);
        if (line.empty()) {
            continue;
        }
        if (!plain) {
            // Done after the text was cut into lines, so the new break stays inside its cell and
            // does not start another row.
            line = text::ReplaceAll(line, "\\n", "\n");
        }
        std::vector<std::string> cells = text::Split(line, ",");
        // " ok " is stored as "ok" in the text tables, but keeps its spaces in a plain table,
        // where a lookup must then include them.
        std::string key = plain ? cells[0] : text::Trim(cells[0]);
        std::vector<std::string> values(cells.begin() + 1, cells.end());
        // Short rows are filled up with empty texts and long rows keep their extra cells: "ok,はい"
        // gives {"はい", ""}.
        values.resize(std::max<std::size_t>(values.size(), kLanguageCount));
        if (!key.empty()) {
            ++seen[key];
        }
        // An existing key is left alone by emplace, which is how the first row wins. The key is
        // moved from here, so it has to be counted before this.
        table.emplace(std::move(key), std::move(values));
    }
    bool duplicated = false;
    for (const auto& [key, count] : seen) {
        if (count > 1) {
            Debug::LogError(key + "が重複していました");
            duplicated = true;
        }
    }
    if (duplicated) {
        Debug::LogError("元のファイルから重複を消してもう一度インポートしてください");
    }
    return table;
}

std::string ValueAt(const std::vector<std::string>& values, LanguageType language) {
    // A negative value turns into a huge index in this cast, so the one comparison below covers
    // both ends of the range.
    const auto index = static_cast<std::size_t>(language);
    return index < values.size() ? values[index] : std::string();
}

}  // namespace

std::string_view DisplayName(LanguageType language) {
    return language == LanguageType::English ? "English" : "日本語";
}

std::string_view FolderName(LanguageType language) {
    return language == LanguageType::English ? "EN" : "JP";
}

LanguageTable CsvToLanguageDictionary::Create(std::string_view csvFile) {
    return Parse(csvFile, false);
}

LanguageTable CsvToFormat::Create(std::string_view csvFile) {
    return Parse(csvFile, true);
}

void LocalizationMain::SetCurrentLanguage(LanguageType language) {
    // Choosing the current language again neither writes the record nor calls the listeners.
    if (language == currentLanguage_.Get()) {
        return;
    }
    // The record is written for the store's sake only; a device without one still switches.
    if (Engine().Device().preferences != nullptr) {
        SaveData::Store().SetInt(SaveData::GetKeyForCurrentCharacter(kCurrentLanguageKey),
                                 static_cast<int>(language));
    }
    // Assigned before the event, so a listener that asks CurrentLanguage() already gets the new
    // one.
    currentLanguage_ = language;
    onLanguageChanged_->Invoke(language);
}

std::string LocalizationMain::GetValuesFromLanguage(std::string_view key, LanguageType language) {
    // Unlike ContainsKey, this lookup never builds the table; without one every key gives the
    // empty text.
    if (!table_->has_value()) {
        return {};
    }
    auto it = (*table_)->find(key);
    return it == (*table_)->end() ? std::string() : ValueAt(it->second, language);
}

std::optional<std::vector<std::string>> LocalizationMain::GetValues(std::string_view key) {
    if (!table_->has_value()) {
        return std::nullopt;
    }
    auto it = (*table_)->find(key);
    if (it == (*table_)->end()) {
        return std::nullopt;
    }
    return it->second;
}

bool LocalizationMain::ContainsKey(std::string_view key) {
    if (!table_->has_value()) {
        // A check made before any table exists builds it from the live component's three texts.
        // With no component either, the answer is false and a later call tries again.
        if (LocalizationMain* self = instance()) {
            BuildTable(self->main, self->itemData, self->serifu);
        } else {
            return false;
        }
    }
    return (*table_)->contains(key);
}

std::string LocalizationMain::GetLanguageTypeFilePath(LanguageType language, std::string_view directoryPath) {
    std::string path(directoryPath);
    // "Voice" and "Voice/" both give "Voice/EN/" for English.
    if (!text::EndsWith(path, "/")) {
        path += "/";
    }
    return path + std::string(FolderName(language)) + "/";
}

void LocalizationMain::BuildTable(std::string_view mainCsv, std::string_view itemCsv,
                                  std::string_view serifuCsv) {
    LanguageTable table = CsvToLanguageDictionary::Create(mainCsv);
    // Order decides which text wins, since emplace keeps what is there: a key in both the main and
    // the item table keeps the main text, and the serifu table only adds keys that neither has.
    for (std::string_view more : {itemCsv, serifuCsv}) {
        for (auto& [key, values] : CsvToLanguageDictionary::Create(more)) {
            table.emplace(key, std::move(values));
        }
    }
    table_ = std::move(table);
}

namespace {
// Layouts name their texts by key; a key without an entry is shown as it is.
void InstallResolver() {
    ui::SetTextResolver([](const std::string& key) {
        // ContainsKey goes first because it can build the table, which GetValue does not. It also
        // separates an unknown key, shown as itself, from a known key with an empty text, shown
        // empty.
        return LocalizationMain::ContainsKey(key) ? LocalizationMain::GetValue(key) : key;
    });
}
std::string Shipped(const char* path) {
    // A resource that yields nothing becomes an empty text, which parses to a table without rows.
    return content::ReadShippedResource(path, ".csv").value_or("");
}
}  // namespace

void LocalizationMain::UseShippedTables() {
    if (!HasTable()) {
        BuildTable(Shipped("Localization/main"), Shipped("Localization/itemData"),
                   Shipped("Localization/serifu"));
        FormatDictionary::SetSource(Shipped("LanguageSelect/Format"));
    }
    // Outside the check, so layouts get their resolver even when the table was built earlier.
    InstallResolver();
}

void LocalizationMain::OnCreate() {
    if (instance() != nullptr) {
        Debug::LogError("LocalizationMain seems to be instantiated twice");
        // The first component keeps its place in instance_; the second leaves before it touches
        // the table or the resolver.
        OwnerRuntime().Destroy(Object());
        return;
    }
    instance_ = Ref<LocalizationMain>(this);
    // A table built earlier in the run is kept, and this component's own texts are then not
    // parsed.
    if (!table_->has_value()) {
        BuildTable(main, itemData, serifu);
    }
    InstallResolver();
}

void LocalizationMain::OnDestroy() {
    // A rejected second component also ends up here, and must not clear the reference to the
    // first.
    if (instance() == this) {
        instance_ = Ref<LocalizationMain>();
    }
}

// ---- Format texts.

namespace {
PerRun<std::string> formatSource{};
PerRun<FormatDictionary> formatInstance{};
PerRun<LocalizeDictionary> localizeInstance{};
}  // namespace

FormatDictionary& FormatDictionary::Instance() {
    return formatInstance;
}

void FormatDictionary::SetSource(std::string csv) {
    formatSource = std::move(csv);
    // Drops the parsed table, so the next lookup reads the new source and not the old rows.
    formatInstance->table_.reset();
}

void FormatDictionary::Load() {
    // An empty source still yields a table, so it is parsed once and not again at every lookup.
    if (!table_) {
        table_ = CsvToFormat::Create(formatSource.Get());
    }
}

std::string FormatDictionary::GetValueFromKey(std::string_view key) {
    return GetValueFromKeyAndLanguageType(key, LocalizationMain::CurrentLanguage());
}

std::string FormatDictionary::GetValueFromKeyAndLanguageType(std::string_view key,
                                                             LanguageType languageType) {
    auto values = GetValuesFromKey(key);
    // A missing key and a missing language both end as the empty text; GetValuesFromKey tells the
    // first case apart.
    return values ? ValueAt(*values, languageType) : std::string();
}

std::optional<std::vector<std::string>> FormatDictionary::GetValuesFromKey(std::string_view key) {
    Load();
    auto it = table_->find(key);
    if (it == table_->end()) {
        return std::nullopt;
    }
    return it->second;
}

bool FormatDictionary::hasKey(std::string_view key) {
    Load();
    return table_->contains(key);
}

std::string FormatData::LanguageTypeToDisplayDate(LanguageType language, int year, int month, int day) {
    const std::string format = FormatDictionary::Instance().GetValueFromKeyAndLanguageType("date", language);
    return Debug::Format(format, year, month, day);
}

// ---- Texts with readings.

LocalizeDictionary& LocalizeDictionary::Instance() {
    return localizeInstance;
}

std::optional<std::vector<std::string>> LocalizeDictionary::GetValuesFromKey(std::string_view key) const {
    auto it = table_.find(key);
    if (it == table_.end()) {
        return std::nullopt;
    }
    return it->second;
}

bool LocalizeDictionary::hasKey(std::string_view key) const {
    return table_.contains(key);
}

std::string LocalizeDictionary::GetValueFromKey(std::string_view key, bool furigana) const {
    return GetValueFromKeyAndLanguageType(key, LocalizationMain::CurrentLanguage(), furigana);
}

std::string LocalizeDictionary::GetValueFromKeyAndLanguageType(std::string_view key,
                                                               LanguageType languageType,
                                                               bool furigana) const {
    // Lists given to Set are not filled up to the language count as parsed rows are, so ValueAt's
    // range check matters here.
    auto values = GetValuesFromKey(key);
    return values ? JapaneseText(languageType, ValueAt(*values, languageType), furigana) : std::string();
}

std::string LocalizeDictionary::JapaneseText(LanguageType languageType, std::string_view text,
                                             bool furigana) {
    if (languageType != LanguageType::Japanese) {
        return std::string(text);
    }
    // "漢字|かんじ" splits into "漢字" and "かんじ": the first is the plain text, the second the reading. A
    // text without "|" has no second part, so asking for its reading gives the empty text.
    const auto parts = text::Split(text, "|");
    if (!furigana) {
        return parts.empty() ? std::string() : parts[0];
    }
    return parts.size() > 1 ? parts[1] : std::string();
}

}  // namespace lark::foundation
