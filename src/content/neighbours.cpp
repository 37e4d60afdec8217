/*
 * Holds one table of callbacks and wraps each in a function that can be called whether or not the
 * callback is installed. Subsystems add their parts through InstallNeighbours, and the neighbour
 * functions look the table up at every call, so a service installed later is used from the next
 * call on. Without a service, commands do nothing, questions get a fixed or fallback answer, and
 * calls that take a completion callback still run it.
 */
#include "content/neighbours.h"

#include "platform/core/per_run.h"

namespace lark::content {
namespace {
PerRun<ContentNeighbours> services{};

// An empty std::function tests false and is skipped. Several subsystems can thus install one after
// another without erasing each other, a later non-empty callback replaces an earlier one, and
// passing an empty one does not uninstall anything.
template <class F>
void Take(F& into, const F& from) {
    if (from) {
        into = from;
    }
}
}  // namespace

ContentNeighbours& Neighbours() {
    return services.Get();
}

// Each member is copied by name, so a callback added to ContentNeighbours needs a line here or its
// installation is silently lost.
void InstallNeighbours(const ContentNeighbours& given) {
    ContentNeighbours& s = services.Get();
    Take(s.restartSpeechEngine, given.restartSpeechEngine);
    Take(s.isTTSDataExist, given.isTTSDataExist);
    Take(s.downloadSpeechData, given.downloadSpeechData);
    Take(s.resetLineCatalogue, given.resetLineCatalogue);
    Take(s.addLinesFromBundle, given.addLinesFromBundle);
    Take(s.activeCostume, given.activeCostume);
    Take(s.hasPresenter, given.hasPresenter);
    Take(s.resetPresenter, given.resetPresenter);
    Take(s.initPresenter, given.initPresenter);
    Take(s.currentHaikeiInfo, given.currentHaikeiInfo);
    Take(s.setHaikeiInfo, given.setHaikeiInfo);
    Take(s.addHaikeiInfo, given.addHaikeiInfo);
    Take(s.showBackground, given.showBackground);
    Take(s.findOutdatedBackgrounds, given.findOutdatedBackgrounds);
    Take(s.reloadAlarms, given.reloadAlarms);
    Take(s.rebootGreeting, given.rebootGreeting);
    Take(s.isScreenBusy, given.isScreenBusy);
    Take(s.closeHomeMenu, given.closeHomeMenu);
    Take(s.userSettingsFollow, given.userSettingsFollow);
}

namespace neighbour {

void RestartSpeechEngine(const std::string& voiceFile, const std::string& dicFile) {
    if (Neighbours().restartSpeechEngine) {
        Neighbours().restartSpeechEngine(voiceFile, dicFile);
    }
}
// The presence test must come first, since calling an empty std::function throws
// std::bad_function_call.
bool IsTTSDataExist(const std::string& fileName) {
    return Neighbours().isTTSDataExist && Neighbours().isTTSDataExist(fileName);
}
void DownloadSpeechData(const std::string& dicURL, const std::string& voiceURL,
                        std::function<void(bool)> done) {
    if (Neighbours().downloadSpeechData) {
        Neighbours().downloadSpeechData(dicURL, voiceURL, std::move(done));
    } else if (done) {
        // Reports failure instead of staying silent, so a caller waiting for the answer is not
        // left hanging. It runs before DownloadSpeechData returns.
        done(false);
    }
}
void ResetLineCatalogue() {
    if (Neighbours().resetLineCatalogue) {
        Neighbours().resetLineCatalogue();
    }
}
void AddLinesFromBundle(const std::string& bundleName) {
    if (Neighbours().addLinesFromBundle) {
        Neighbours().addLinesFromBundle(bundleName);
    }
}
std::string ActiveCostume(const std::string& characterID) {
    if (Neighbours().activeCostume) {
        return Neighbours().activeCostume(characterID);
    }
    // Falls back to the character's default costume, or to an empty name when the id is not found.
    const auto character = CharacterAssetList::Find(characterID);
    return character ? character->DefaultLive2DBundleName() : std::string();
}
bool HasPresenter() {
    return Neighbours().hasPresenter && Neighbours().hasPresenter();
}
Vec2 ResetPresenter() {
    return Neighbours().resetPresenter ? Neighbours().resetPresenter() : Vec2{};
}
void InitPresenter(std::optional<Vec2> position) {
    if (Neighbours().initPresenter) {
        Neighbours().initPresenter(position);
    }
}
HaikeiInfo CurrentHaikeiInfo(const std::string& characterID) {
    // Failed stands for no chosen background, so callers treat a missing service and a missing
    // choice alike.
    return Neighbours().currentHaikeiInfo ? Neighbours().currentHaikeiInfo(characterID)
                                          : HaikeiInfo::Failed();
}
void SetHaikeiInfo(const std::string& characterID, const HaikeiInfo& info) {
    if (Neighbours().setHaikeiInfo) {
        Neighbours().setHaikeiInfo(characterID, info);
    }
}
void AddHaikeiInfo(const HaikeiInfo& info) {
    if (Neighbours().addHaikeiInfo) {
        Neighbours().addHaikeiInfo(info);
    }
}
void ShowBackground(const std::string& characterID, Texture picture) {
    if (Neighbours().showBackground) {
        Neighbours().showBackground(characterID, std::move(picture));
    }
}
void FindOutdatedBackgrounds(std::function<void(std::vector<HaikeiInfo>)> outdated) {
    if (Neighbours().findOutdatedBackgrounds) {
        Neighbours().findOutdatedBackgrounds(std::move(outdated));
    } else if (outdated) {
        // An empty list means nothing is outdated, and it is delivered within this call.
        outdated({});
    }
}
void ReloadAlarms(std::function<void()> done) {
    if (Neighbours().reloadAlarms) {
        Neighbours().reloadAlarms(std::move(done));
    } else if (done) {
        // With no alarms to reload, the work counts as done at once; callers must be ready for the
        // callback to run before this returns.
        done();
    }
}
void RebootGreeting() {
    if (Neighbours().rebootGreeting) {
        Neighbours().rebootGreeting();
    }
}
bool IsScreenBusy() {
    return Neighbours().isScreenBusy && Neighbours().isScreenBusy();
}
bool CloseHomeMenu() {
    // A missing service answers true here, whereas the other yes-or-no calls answer false.
    return !Neighbours().closeHomeMenu || Neighbours().closeHomeMenu();
}
void UserSettingsFollow(const CharacterAsset& from, const CharacterAsset& to) {
    if (Neighbours().userSettingsFollow) {
        Neighbours().userSettingsFollow(from, to);
    }
}

}  // namespace neighbour
}  // namespace lark::content
