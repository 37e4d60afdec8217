// Content figures: loading the current character's cached bundles (at most 100 ms) and building
// an item catalogue of 5,000 records (at most 50 ms, growing linearly).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <map>

#include "content/bundles/asset_bundle_manager.h"
#include "content/content_settings.h"
#include "content/items/item_catalog.h"
#include "platform/desktop/qt_services.h"
#include "platform/desktop/system_clock.h"
#include "platform/device/preferences.h"
#include "platform/device/system.h"
#include "platform/scene/runtime.h"

namespace lark {
namespace {

namespace fs = std::filesystem;

// A store that lives only as long as the run. Numbers are kept as text and come back through
// GetString alone: after SetInt("k", 5), HasKey is true and GetString gives "5", while GetInt
// still gives the caller's default.
class MemoryPreferences final : public device::Preferences {
public:
    bool HasKey(std::string_view key) const override { return values_.contains(std::string(key)); }
    int GetInt(std::string_view, int defaultValue) const override { return defaultValue; }
    float GetFloat(std::string_view, float defaultValue) const override { return defaultValue; }
    std::string GetString(std::string_view key, std::string_view defaultValue) const override {
        const auto it = values_.find(std::string(key));
        // The default stands in only for an absent key; a stored empty string is returned as it
        // is.
        return it == values_.end() ? std::string(defaultValue) : it->second;
    }
    void SetInt(std::string_view key, int value) override {
        values_[std::string(key)] = std::to_string(value);
    }
    void SetFloat(std::string_view key, float value) override {
        values_[std::string(key)] = std::to_string(value);
    }
    void SetString(std::string_view key, std::string_view value) override {
        values_[std::string(key)] = value;
    }
    void DeleteKey(std::string_view key) override { values_.erase(std::string(key)); }
    void DeleteAll() override { values_.clear(); }
    void Commit() override {}

private:
    std::map<std::string, std::string> values_;
};

// Fixed answers, so the figures do not depend on the machine's screen, memory or language. Both
// folders lie under the run's own folder and go away with it.
class BenchSystem final : public device::System {
public:
    explicit BenchSystem(fs::path folder) : folder_(std::move(folder)) {}
    std::string Platform() const override { return "Android"; }
    Vec2 ScreenSize() const override { return {1080, 1920}; }
    Rect SafeArea() const override { return {0, 0, 1080, 1920}; }
    int SystemMemoryMb() const override { return 4096; }
    std::string TemporaryCacheFolder() const override { return (folder_ / "cache").string(); }
    std::string PrivateDataFolder() const override { return (folder_ / "data").string(); }
    std::string ApplicationVersion() const override { return "0.1.0"; }
    std::string Language() const override { return "ja"; }
    std::string Country() const override { return "JP"; }
    bool IsDevelopmentBuild() const override { return false; }

private:
    fs::path folder_;
};

// The order of the members matters. folder comes first because system is built from it, and the
// services come before runtime because the runtime is handed their addresses and must not outlive
// them.
struct BenchRun {
    fs::path folder = fs::temp_directory_path() / ("lark-content-bench-" + std::to_string(getpid()));
    desktop::SystemClock clock;
    // Building the catalogue stamps its analytics event with the local time.
    desktop::QtTimeZone timeZone;
    MemoryPreferences preferences;
    BenchSystem system{folder};
    std::unique_ptr<Runtime> runtime;

    BenchRun() {
        fs::create_directories(folder);
        RuntimeOptions options;
        options.device.clock = &clock;
        options.device.timeZone = &timeZone;
        options.device.preferences = &preferences;
        options.device.system = &system;
        options.scenes = {{"Empty", [](Scene&) {}}};
        runtime = std::make_unique<Runtime>(std::move(options));
        runtime->Start("Empty");
        content::ContentSettings settings;
        // Found from the running program, not from the working directory: /x/bin/lark_bench leads
        // to /x/share/lark/shipped.
        settings.shippedFolder =
            fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "share/lark/shipped";
        // Inside the run's folder, which the destructor deletes, so a run does not start with
        // bundles cached by an earlier one.
        settings.bundleCacheFolder = folder / "bundles";
        content::SetSettings(settings);
    }
    ~BenchRun() {
        // The runtime ends before the folder that its settings point into is deleted, and while
        // the services are still there. The error code keeps a failed deletion from throwing out
        // of the destructor.
        runtime.reset();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

void LoadCachedCharacterBundles(benchmark::State& state) {
    BenchRun run;
    const std::vector<std::string> names = {"c001_f_costume_Robe", "c001_f_voice", "c001_f_voice_script"};
    // The first start caches the shipped copies; every later start loads from the cache.
    for (const std::string& name : names) {
        content::AssetBundleManager::LoadAssetBundle(name, content::S3::GetVoiceData(name, "c001"));
    }
    // Loading moves on as frames run, so the wait has to run them. The limit of 100 frames turns
    // missing bundles into the skip below instead of an endless loop.
    for (int k = 0; k < 100 && content::AssetBundleManager::LoadedBundleNames().size() < names.size(); ++k) {
        run.runtime->Frame();
    }
    if (content::AssetBundleManager::LoadedBundleNames().size() < names.size()) {
        state.SkipWithError("the packed tree's shipped bundles are missing");
        return;
    }
    for (auto _ : state) {
        // Unloading is part of the measured time. Without it all three names would still be listed
        // after the first iteration, and the loop below would end without running a frame.
        for (const std::string& name : names) {
            content::AssetBundleManager::Unload(name, true, true);
        }
        for (const std::string& name : names) {
            content::AssetBundleManager::LoadAssetBundle(name, content::S3::GetVoiceData(name, "c001"));
        }
        int frames = 0;
        // This wait has no limit of its own and relies on the first load above having shown that
        // all three bundles can be loaded.
        while (content::AssetBundleManager::LoadedBundleNames().size() < names.size()) {
            run.runtime->Frame();
            ++frames;
        }
        // Overwritten in each iteration, so the figure shown is the frame count of the last one.
        state.counters["frames"] = frames;
    }
}
BENCHMARK(LoadCachedCharacterBundles)->Unit(benchmark::kMillisecond);

// Makes the same records for the same count, so runs can be compared. The fields cycle with
// different periods to mix the kinds: k = 4 gives the id "c002_item_4", item type 4, the character
// "c002", true for the even k and false for the last flag, which is true for every fifth record.
content::ItemMasterList Catalogue(int records) {
    content::ItemMasterList list;
    // The list starts out without a vector, so one has to be put in before the first push_back.
    list.itemMasters.emplace();
    for (int k = 0; k < records; ++k) {
        const std::string id = "c00" + std::to_string(1 + k % 3) + "_item_" + std::to_string(k);
        list.itemMasters->push_back(content::ItemMaster(
            id, "store." + id, "", content::ItemMaster::ItemType(k % 6), id.substr(0, 4), k % 2 == 0,
            id + "_icon", id + "_preview", {"名前", "Name"}, {"説明", "About"}, k % 5 == 0));
    }
    return list;
}

void BuildItemCatalogue(benchmark::State& state) {
    BenchRun run;
    // The text is made once, outside the loop, so the time covers parsing it and building the
    // catalogue but not writing it.
    const std::string text = ToJsonText(Catalogue(static_cast<int>(state.range(0))));
    content::ItemCatalog& catalog = content::ItemCatalog::singleton();
    for (auto _ : state) {
        const auto list = content::ItemMasterList::Parse(text);
        catalog.Build(*list, text);
        benchmark::DoNotOptimize(content::ItemCatalog::GetAllItemData().size());
    }
    // Gives the library the size it needs to fit a growth curve across the runs.
    state.SetComplexityN(state.range(0));
}
// The multiplier steps through powers of two between the ends, so the sizes are 625, 1024, 2048,
// 4096 and 5000 rather than doublings of 625.
BENCHMARK(BuildItemCatalogue)
    ->RangeMultiplier(2)
    ->Range(625, 5000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
}  // namespace lark
