#pragma once
// Loads the current character's conversation content before the home screen's microphone can be
// used: the lines of its function, free-conversation and monthly voice sets into the line
// catalogue, the voice bundles those lines play, and the talk data (the intent table and the
// filtered words) of its function script bundle. The talk engine owns one loader and starts it
// when it starts and again from a press of the microphone while the talk data are missing.
//
// Every wait is bounded: a bundle that never arrives ends the load unfinished, and the next start
// tries again. A character without a monthly voice set, or without filtered words, still talks.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/scene/component.h"
#include "stage/talk/dfc.h"
#include "stage/talk/talk_data.h"

namespace lark::stage::talk {

// What the load needs of content delivery and the line catalogue. A callback may come in a later
// frame, or never; `true` means a bundle was delivered.
class TalkContentSource {
public:
    using Done = std::function<void(bool delivered)>;

    struct Character {
        std::string characterID;
        std::string functionBundleName;
        std::string functionBundleScriptName;
        std::string functionScriptURL;
        std::string freeScenarioBundleName;
    };
    // The character's monthly voice set: its voice bundle.
    struct MonthlySet {
        std::string bundleName;
        std::string characterID;
    };

    virtual ~TalkContentSource() = default;
    virtual std::optional<Character> CurrentCharacter() const = 0;
    virtual std::optional<MonthlySet> MonthlyVoiceSet(const std::string& characterID) const = 0;
    // False while the version check has not ended (nothing fetched yet, or the user still asked).
    virtual bool VersionCheckEnded() const = 0;
    virtual bool VersionCheckAsksUser() const = 0;

    virtual void ResetLineCatalogue() = 0;
    virtual void AddLines(const std::string& bundleName) = 0;

    virtual bool IsLoaded(const std::string& bundleName) const = 0;
    virtual bool IsCached(const std::string& bundleName) const = 0;
    virtual void Unload(const std::string& bundleName) = 0;
    virtual std::string ScriptAddress(const std::string& bundleName) const = 0;
    virtual std::string VoiceAddress(const std::string& bundleName, const std::string& characterID) const = 0;
    virtual void Load(const std::string& bundleName, const std::string& url, Done done) = 0;
    virtual void LoadFromCacheOrDownload(const std::string& bundleName, const std::string& url,
                                         Done done) = 0;
    // Makes sure a voice bundle is loaded in its recorded version: the cached one brought up to its
    // record, or else the copy shipped inside the application.
    virtual void LoadRecordedVersion(const std::string& bundleName, const std::string& characterID,
                                     Done done) = 0;
    // The home screen's content update check.
    virtual void CheckForUpdate() = 0;
    virtual bool IsUpdateChecking() const = 0;
    virtual std::optional<std::string> TextAsset(const std::string& bundleName,
                                                 const std::string& asset) const = 0;

    // Before the monthly voice bundle is offered for download: its size in bytes (-1 when unknown)
    // and whether its record was found. Nothing is known without a server.
    virtual void VoiceBundleOffer(const std::string& bundleName, const std::string& characterID,
                                  std::function<void(std::int64_t size, bool recordFound)> done) {
        done(-1, false);
    }
    // Downloads the voice bundle with the progress window and loads it.
    virtual void DownloadVoiceBundle(const std::string& bundleName, const std::string& characterID,
                                     Done done) {
        done(false);
    }
};

// The source backed by the bundle manager, the item catalogue and the line catalogue.
std::unique_ptr<TalkContentSource> NewTalkContentSource();

class TalkDataLoader : public Component {
public:
    // Longest wait for one bundle, the version check or the update check, in seconds of real time.
    static constexpr double kWaitLimit = 30;
    static constexpr const char* ScriptData = "ScriptData";
    static constexpr const char* NGWordsAsset = "NGWords";

    // Must be set before the first start.
    void SetSource(std::shared_ptr<TalkContentSource> source) { source_ = std::move(source); }
    const std::shared_ptr<TalkContentSource>& Source() const { return source_; }

    // Starts a load unless one runs; true when it started one.
    bool LoadResourcesToMemory();
    bool IsLoading() const { return downloadDataRoutine_.has_value(); }

    bool isTalkButtonAvailable() const { return isTalkButtonAvailable_; }
    const std::shared_ptr<const DFC>& dfc() const { return dfc_; }
    const std::optional<NGWords>& ngwords() const { return ngwords_; }
    // The monthly voice bundle that the last load named; empty when the character has none.
    const std::string& MonthlyBundleName() const { return monthlyBundle_; }

private:
    Routine LoadRoutine();
    // Holds while `pending` holds, for at most the time limit.
    static std::function<bool()> Bounded(std::function<bool()> pending);
    void Finish(bool available);

    std::shared_ptr<TalkContentSource> source_;
    std::optional<RoutineId> downloadDataRoutine_;
    bool isTalkButtonAvailable_ = false;
    std::shared_ptr<const DFC> dfc_;
    std::optional<NGWords> ngwords_;
    std::string monthlyBundle_;
};

}  // namespace lark::stage::talk
