#pragma once
// The line catalogue: situation key -> the lines for that situation, filled from the line lists of
// every loaded bundle. Features ask it for a line of a situation ("画面タッチ", "おはよう") and never
// name lines one by one. Lookups and fills may come from worker threads: the engine work then runs
// on the main thread while the worker waits, and the map itself is guarded.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/bundles/asset_bundle_manager.h"
#include "voice/lines/speak_part.h"

namespace lark::voice {

class UseDescriptionSet {
public:
    std::string useDescription;
    std::string characterID;
    // The lines in the order they were added; a line dies when its bundle is unloaded.
    std::vector<std::weak_ptr<SpeakPart>> serifuList;

    // The lines still alive, in order.
    std::vector<SpeakPartPtr> Lines() const;
    // A random line, preferring those for the costume the character wears, then those for any
    // costume, then any; null for an empty set.
    SpeakPartPtr GetRandomScript() const;

    static SpeakPartPtr GetRandomScript(const std::vector<SpeakPartPtr>& lines);
    // Adds every line of every line list of the loaded bundle. Any thread.
    static void AddSpeakPartToUseDescDic(const std::string& bundleName);
    static void AddSpeakPartToUseDescDic(const content::AssetBundle& assetBundle);
    static void ResetUseDescDic();
    // The set of a situation, or null. Any thread.
    static std::shared_ptr<UseDescriptionSet> GetUseDesc(const std::string& useDescName);
    static bool TryGetUseDesc(const std::string& useDescName,
                              std::shared_ptr<UseDescriptionSet>& useDescriptionSet);
    // The first line with this id, by catalogue order and then line order.
    static SpeakPartPtr GetSpeakPart(const std::string& id);
    static void CreateUseDescriptionSet(const std::vector<std::shared_ptr<KakinFlag>>& kakinFlags);
    static bool Compare(const UseDescriptionSet* a, const UseDescriptionSet* b);
    // Whether the catalogue exists (it is absent before the first fill and after a reset).
    static bool Exists();
};

// The categories of a monthly voice set, stored in its script bundle.
class GetsugakuCategoryInformation {
public:
    static constexpr const char* BUNDLE_NAME = "GetsugakuCategoryInformation";

    class Category {
    public:
        Category(int sortOrder, std::string name, std::vector<std::string> scriptIDs)
            : sortOrder(sortOrder), name(std::move(name)), scriptIDs(std::move(scriptIDs)) {}
        int SortOrder() const { return sortOrder; }
        const std::string& Name() const { return name; }
        const std::vector<std::string>& ScriptIDs() const { return scriptIDs; }

    private:
        int sortOrder;
        std::string name;
        std::vector<std::string> scriptIDs;
    };

    // In ascending sort order; equal orders keep their stored order.
    std::vector<Category> Categories() const;
    static std::shared_ptr<GetsugakuCategoryInformation> CreateInstance(std::vector<Category> categories);
    static std::shared_ptr<GetsugakuCategoryInformation> FromJson(const Json& json);

    std::vector<Category> categories;
};

}  // namespace lark::voice
