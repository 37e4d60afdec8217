/*
 * Keeps one process-wide catalogue that groups voice lines by situation key and answers lookups by
 * key, by line id or by random pick. A fill marks the catalogue as existing, reads a bundle's line
 * lists on the main thread and files each new line under its key; a worker posts that step and
 * polls until it is done. Sets hold weak references, so a lookup that meets a dead line drops the
 * set and refills from the loaded bundles. One mutex guards the shared state and is released
 * before anything waits on the main thread, because the fill running there takes it too.
 */
#include "voice/lines/use_description_set.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <random>

#include "foundation/threading/main_thread_helper.h"
#include "platform/core/log.h"
#include "platform/core/per_run.h"
#include "platform/core/text.h"
#include "platform/scene/runtime.h"
#include "platform/scene/workers.h"
#include "voice/lines/bundle_access.h"
#include "voice/tags/line_facts.h"

namespace lark::voice {

namespace {

// How often a waiting worker checks whether the main thread has finished, for a fill and for the
// bundle listing of a repair. A worker may wait up to one step longer than the work takes.
constexpr auto kFillStep = std::chrono::milliseconds(33);
constexpr auto kRepairStep = std::chrono::milliseconds(30);
// Keeps the off-main picks apart from the engine's own sequence of the same seed.
constexpr std::uint32_t kOffMainStream = 0x6c696e65;

// The mutex guards the other members. It is not recursive, so a function holding it must not call
// another one that locks.
struct Catalogue {
    std::mutex mutex;
    bool exists = false;
    std::vector<std::string> order;  // keys in the order they were added
    std::map<std::string, std::shared_ptr<UseDescriptionSet>> sets;
    // Picks made off the main thread, where the engine's source is not to be touched, come from
    // a source seeded from the run's seed: one seed replays the same lines.
    std::optional<std::mt19937> offMainRandom;
};

// The catalogue lives for the process; a run's end empties it.
Catalogue& TheCatalogue() {
    // Created on first use, so it does not depend on the order in which static objects are built.
    static Catalogue catalogue;
    return catalogue;
}

// Sets already handed out stay alive with their holders. Dropping the random source makes the next
// off-main pick seed itself again, from the seed of the run then active.
void Clear(Catalogue& c) {
    std::lock_guard lock(c.mutex);
    c.exists = false;
    c.order.clear();
    c.sets.clear();
    c.offMainRandom.reset();
}

// The one static instance registers the clearing as it is constructed, so no other code has to
// remember it.
struct ResetAtRunEnd {
    ResetAtRunEnd() {
        per_run::Register([] { Clear(TheCatalogue()); });
    }
};
ResetAtRunEnd resetAtRunEnd;

bool OnMainThread() {
    return Runtime::Exists() && Engine().IsMainThread();
}

// Runs the work on the main thread and waits for it, in steps of `step`. False when the
// application quit first.
bool RunOnMain(std::function<void()> work, std::chrono::milliseconds step) {
    // The flag is shared with the posted action, which may still run after this function has given
    // up on a quit. It is set after the work returns, so work that throws would leave the worker
    // waiting: the work must catch its own errors.
    auto done = std::make_shared<std::atomic<bool>>(false);
    auto action = [work = std::move(work), done] {
        work();
        done->store(true);
    };
    if (!foundation::MainThreadHelper::Post(action)) {
        Engine().PostToMain(action);
    }
    while (!done->load()) {
        if (!worker::SleepFor(step)) {
            return false;
        }
    }
    return true;
}

// Without bundle access the result is an empty list, and a fill from it adds nothing.
std::vector<std::shared_ptr<KakinFlag>> LineListsOf(const std::string& bundleName) {
    BundleAccess* bundles = Bundles();
    return bundles ? bundles->LineLists(bundleName) : std::vector<std::shared_ptr<KakinFlag>>{};
}

bool Contains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

bool UseDescriptionSet::Exists() {
    Catalogue& c = TheCatalogue();
    std::lock_guard lock(c.mutex);
    return c.exists;
}

// Returns owning pointers, so the lines stay alive while the caller uses them even if their bundle
// is unloaded meanwhile.
std::vector<SpeakPartPtr> UseDescriptionSet::Lines() const {
    std::vector<SpeakPartPtr> lines;
    for (const auto& weak : serifuList) {
        if (auto line = weak.lock()) {
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

void UseDescriptionSet::AddSpeakPartToUseDescDic(const content::AssetBundle& assetBundle) {
    if (!assetBundle) {
        log::Error("UseDescriptionSet.AddSpeakPartToUseDescDic -> assetBundle is null");
        return;
    }
    AddSpeakPartToUseDescDic(assetBundle->Name());
}

void UseDescriptionSet::AddSpeakPartToUseDescDic(const std::string& bundleName) {
    if (bundleName.empty()) {
        log::Error("UseDescriptionSet.AddSpeakPartToUseDescDic -> assetBundle is null");
        return;
    }
    {
        // Marked before the lists are read, so Exists() can be true while the catalogue is still
        // empty. The block ends the lock before CreateUseDescriptionSet takes the same mutex.
        Catalogue& c = TheCatalogue();
        std::lock_guard lock(c.mutex);
        c.exists = true;
    }
    // The main thread must do the work directly: waiting for a posted action would block the very
    // thread that has to run it.
    if (OnMainThread()) {
        log::Info("UseDescriptionSet.AddSpeakPartToUseDescDic - MAIN THREAD");
        CreateUseDescriptionSet(LineListsOf(bundleName));
        return;
    }
    log::Info("UseDescriptionSet.AddSpeakPartToUseDescDic - NOT MAIN THREAD");
    RunOnMain(
        [bundleName] {
            // Caught here because the exception would otherwise skip the done flag and surface on
            // the main thread, not in the waiting worker.
            try {
                CreateUseDescriptionSet(LineListsOf(bundleName));
            } catch (const std::exception& error) {
                log::Error("UseDescriptionSet.AddSpeakPartToUseDescDic : Message : {}", error.what());
            }
        },
        kFillStep);
}

// Merges into the existing catalogue, so filling from the same bundle twice adds nothing while its
// lines live. Null lists and null lines are skipped.
void UseDescriptionSet::CreateUseDescriptionSet(const std::vector<std::shared_ptr<KakinFlag>>& kakinFlags) {
    Catalogue& c = TheCatalogue();
    std::lock_guard lock(c.mutex);
    c.exists = true;
    for (const auto& flag : kakinFlags) {
        if (!flag) {
            continue;
        }
        for (const SpeakPartPtr& line : flag->speakParts) {
            if (!line) {
                continue;
            }
            // A line without a stored key lands under "". GetUseDesc refuses an empty name, so
            // such a line is reached through GetSpeakPart.
            const std::string key = line->UseDescription();
            auto& set = c.sets[key];
            if (!set) {
                set = std::make_shared<UseDescriptionSet>();
                set->useDescription = key;
                // Taken from the line that opens the set; later lines do not change it.
                set->characterID = line->characterID;
                // A repair erases the set but leaves its key in the order, so the rebuilt set
                // returns to its old place and the key is not listed twice.
                if (!Contains(c.order, key)) {
                    c.order.push_back(key);
                }
            }
            // Within a set the first living line with an id wins. A dead entry does not count as
            // known, so the reloaded line can be added again.
            const bool known =
                std::any_of(set->serifuList.begin(), set->serifuList.end(), [&](const auto& weak) {
                    auto held = weak.lock();
                    return held && held->id == line->id;
                });
            if (!known) {
                set->serifuList.push_back(line);
            }
        }
    }
}

void UseDescriptionSet::ResetUseDescDic() {
    Clear(TheCatalogue());
}

// Finds the key under the lock, checks the set for dead lines and, if there are some, rebuilds it.
// The result is null for an empty name, an absent catalogue or an unknown key.
std::shared_ptr<UseDescriptionSet> UseDescriptionSet::GetUseDesc(const std::string& useDescName) {
    if (useDescName.empty()) {
        return nullptr;
    }
    log::Info("UseDescriptionSet.GetUseDesc({})", useDescName);
    Catalogue& c = TheCatalogue();
    std::string key;
    std::shared_ptr<UseDescriptionSet> set;
    {
        std::lock_guard lock(c.mutex);
        if (!c.exists) {
            return nullptr;
        }
        // Stored keys may have underscores where a caller writes dots, so "a.b" is tried as "a_b"
        // first and as written second.
        if (text::Contains(useDescName, ".")) {
            const std::string underscored = text::ReplaceAll(useDescName, ".", "_");
            if (c.sets.contains(underscored)) {
                key = underscored;
            }
        }
        if (key.empty() && c.sets.contains(useDescName)) {
            key = useDescName;
        }
        if (key.empty()) {
            return nullptr;
        }
        set = c.sets[key];
    }
    const bool dead = std::any_of(set->serifuList.begin(), set->serifuList.end(),
                                  [](const auto& weak) { return weak.expired(); });
    if (!dead) {
        return set;
    }
    // Lines of an unloaded bundle: rebuild the situation from the bundles still loaded.
    {
        std::lock_guard lock(c.mutex);
        // Another thread has already taken the set out for its own repair. This caller keeps the
        // old set, whose Lines() leaves out the dead entries.
        if (!c.sets.contains(key)) {
            return set;
        }
        c.sets.erase(key);
    }
    std::vector<std::string> loaded;
    auto list = [&loaded] {
        try {
            if (BundleAccess* bundles = Bundles()) {
                loaded = bundles->LoadedBundles();
            }
        } catch (const std::exception& error) {
            log::Error("UseDescriptionSet.GetUseDesc : Message : {}", error.what());
            loaded.clear();
        }
    };
    // Runs without the mutex held: a fill on the main thread may need it before this listing gets
    // its turn.
    if (OnMainThread()) {
        list();
    } else {
        RunOnMain(list, kRepairStep);
    }
    // Refills from each loaded bundle, since any of them may have lines for this key. Living lines
    // of other sets are recognised by id and not added again.
    for (const std::string& bundle : loaded) {
        AddSpeakPartToUseDescDic(bundle);
    }
    std::lock_guard lock(c.mutex);
    // When no loaded bundle has the key any more, the old set is returned instead of null,
    // possibly with no living line left.
    auto rebuilt = c.sets.find(key);
    return rebuilt != c.sets.end() ? rebuilt->second : set;
}

bool UseDescriptionSet::TryGetUseDesc(const std::string& useDescName,
                                      std::shared_ptr<UseDescriptionSet>& useDescriptionSet) {
    useDescriptionSet = GetUseDesc(useDescName);
    return useDescriptionSet != nullptr;
}

// Tries three tiers and stops at the first that has lines. With costume "c1" worn, A for "c1", B
// for no costume and C for "c2" leave A alone; with "c3" worn, B is picked; C has a chance only
// when no line of the first two tiers exists.
SpeakPartPtr UseDescriptionSet::GetRandomScript(const std::vector<SpeakPartPtr>& lines) {
    std::vector<SpeakPartPtr> candidates;
    const std::string costume = Facts().ActiveCostume();
    for (const SpeakPartPtr& line : lines) {
        if (line && !costume.empty() && Contains(line->TargetCostumeIDArray(), costume)) {
            candidates.push_back(line);
        }
    }
    if (candidates.empty()) {
        for (const SpeakPartPtr& line : lines) {
            if (line && line->TargetCostumeIDArray().empty()) {
                candidates.push_back(line);
            }
        }
    }
    if (candidates.empty()) {
        for (const SpeakPartPtr& line : lines) {
            if (line) {
                candidates.push_back(line);
            }
        }
    }
    if (candidates.empty()) {
        return nullptr;
    }
    const int size = static_cast<int>(candidates.size());
    int index = 0;
    if (OnMainThread()) {
        index = Engine().Random().Range(0, size);
    } else {
        Catalogue& c = TheCatalogue();
        std::lock_guard lock(c.mutex);
        // Seeded at the first off-main pick, with 0 standing in for the run's seed when there is
        // no engine. The lock is needed because all workers advance this one source.
        if (!c.offMainRandom) {
            const std::uint32_t runSeed = Runtime::Exists() ? Engine().Random().SeedUsed() : 0;
            std::seed_seq seed{runSeed, kOffMainStream};
            c.offMainRandom.emplace(seed);
        }
        // This distribution includes both ends, hence size - 1: three candidates give 0, 1 or 2.
        index = std::uniform_int_distribution<int>(0, size - 1)(*c.offMainRandom);
    }
    return candidates[static_cast<std::size_t>(index)];
}

SpeakPartPtr UseDescriptionSet::GetRandomScript() const {
    return GetRandomScript(Lines());
}

// Walks the keys in the order they were added, not in the map's sorted order, so the same id under
// two keys gives the same line each time. Keys whose set is out for repair are passed over.
SpeakPartPtr UseDescriptionSet::GetSpeakPart(const std::string& id) {
    Catalogue& c = TheCatalogue();
    std::lock_guard lock(c.mutex);
    for (const std::string& key : c.order) {
        auto it = c.sets.find(key);
        if (it == c.sets.end()) {
            continue;
        }
        for (const auto& weak : it->second->serifuList) {
            if (auto line = weak.lock(); line && line->id == id) {
                return line;
            }
        }
    }
    return nullptr;
}

// Compares lines by id and position, not by content. Two nulls are unequal, and so is a set with a
// dead line, even to itself.
bool UseDescriptionSet::Compare(const UseDescriptionSet* a, const UseDescriptionSet* b) {
    if (a == nullptr || b == nullptr) {
        return false;
    }
    if (a->characterID != b->characterID || a->useDescription != b->useDescription ||
        a->serifuList.size() != b->serifuList.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a->serifuList.size(); ++i) {
        auto la = a->serifuList[i].lock();
        auto lb = b->serifuList[i].lock();
        if (!la || !lb || la->id != lb->id) {
            return false;
        }
    }
    return true;
}

std::vector<GetsugakuCategoryInformation::Category> GetsugakuCategoryInformation::Categories() const {
    // Sorted by order, then by stored position, so that equal orders keep theirs.
    std::vector<std::size_t> index(categories.size());
    for (std::size_t i = 0; i < index.size(); ++i) {
        index[i] = i;
    }
    // std::sort may reorder equal elements, so the stored position breaks ties: orders 2, 1, 1
    // give the positions 1, 2, 0.
    std::sort(index.begin(), index.end(), [this](std::size_t a, std::size_t b) {
        return categories[a].SortOrder() != categories[b].SortOrder()
                   ? categories[a].SortOrder() < categories[b].SortOrder()
                   : a < b;
    });
    std::vector<Category> sorted;
    for (std::size_t i : index) {
        sorted.push_back(categories[i]);
    }
    return sorted;
}

std::shared_ptr<GetsugakuCategoryInformation> GetsugakuCategoryInformation::CreateInstance(
    std::vector<Category> list) {
    auto info = std::make_shared<GetsugakuCategoryInformation>();
    info->categories = std::move(list);
    return info;
}

// A missing or non-array "categories" gives an empty list. An entry without a sort order gets 0,
// and a missing name or script list stays empty.
std::shared_ptr<GetsugakuCategoryInformation> GetsugakuCategoryInformation::FromJson(const Json& json) {
    std::vector<Category> list;
    if (auto it = json.find("categories"); it != json.end() && it->is_array()) {
        for (const Json& entry : *it) {
            int sortOrder = 0;
            if (auto order = entry.find("sortOrder"); order != entry.end() && !order->is_null()) {
                json_detail::ReadField(*order, sortOrder, "sortOrder");
            }
            list.emplace_back(sortOrder, entry.value("name", std::string()),
                              entry.value("scriptIDs", std::vector<std::string>{}));
        }
    }
    return CreateInstance(std::move(list));
}

}  // namespace lark::voice
