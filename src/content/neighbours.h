#pragma once
// What content delivery asks of the subsystems above it: the speech engine, the line catalogue,
// the character presenter, backgrounds, alarms and the boot greeting. Each installs its part at
// start, so that this folder's headers never reach upwards; until then each service does nothing
// and answers as a device without that subsystem would.
#include <functional>
#include <string>
#include <vector>

#include "content/characters/character_asset.h"
#include "content/download/download_types.h"

namespace lark::content {

struct ContentNeighbours {
    // Speech engine: restart with a voice and a dictionary file; whether a data file is present;
    // fetch the archives (the dictionary address may be the "file exists" marker, the voice
    // address empty when the voice is present) and report whether all went well.
    std::function<void(const std::string& voiceFile, const std::string& dicFile)> restartSpeechEngine;
    std::function<bool(const std::string& fileName)> isTTSDataExist;
    std::function<void(const std::string& dicURL, const std::string& voiceURL,
                       std::function<void(bool)> done)>
        downloadSpeechData;
    // Line catalogue: empty it; add the lines of a loaded bundle.
    std::function<void()> resetLineCatalogue;
    std::function<void(const std::string& bundleName)> addLinesFromBundle;
    // Character presenter: the costume bundle a character wears; tear the model down (giving its
    // position) and build it again (at a position); whether a presenter exists.
    std::function<std::string(const std::string& characterID)> activeCostume;
    std::function<bool()> hasPresenter;
    std::function<Vec2()> resetPresenter;
    std::function<void(std::optional<Vec2> position)> initPresenter;
    // Backgrounds: the chosen background of a character (Failed for none); record a background;
    // drop the picture in use and show the character's background again; find outdated ones.
    std::function<HaikeiInfo(const std::string& characterID)> currentHaikeiInfo;
    std::function<void(const std::string& characterID, const HaikeiInfo&)> setHaikeiInfo;
    std::function<void(const HaikeiInfo&)> addHaikeiInfo;
    std::function<void(const std::string& characterID, Texture picture)> showBackground;
    std::function<void(std::function<void(std::vector<HaikeiInfo>)> outdated)> findOutdatedBackgrounds;
    // Alarms: reload the current character's alarm lines and schedule again, then call back.
    std::function<void(std::function<void()> done)> reloadAlarms;
    // Boot greeting and screens in front of the home screen.
    std::function<void()> rebootGreeting;
    std::function<bool()> isScreenBusy;
    // Home menu: close it; false when there is none.
    std::function<bool()> closeHomeMenu;
    // The user settings follow a character change.
    std::function<void(const CharacterAsset& from, const CharacterAsset& to)> userSettingsFollow;
};

ContentNeighbours& Neighbours();
// Replaces the services that are set in `services`; the others stay.
void InstallNeighbours(const ContentNeighbours& services);

// The calls, with the answers of a device without the service.
namespace neighbour {
void RestartSpeechEngine(const std::string& voiceFile, const std::string& dicFile);
bool IsTTSDataExist(const std::string& fileName);
void DownloadSpeechData(const std::string& dicURL, const std::string& voiceURL,
                        std::function<void(bool)> done);
void ResetLineCatalogue();
void AddLinesFromBundle(const std::string& bundleName);
std::string ActiveCostume(const std::string& characterID);
bool HasPresenter();
Vec2 ResetPresenter();
void InitPresenter(std::optional<Vec2> position);
HaikeiInfo CurrentHaikeiInfo(const std::string& characterID);
void SetHaikeiInfo(const std::string& characterID, const HaikeiInfo& info);
void AddHaikeiInfo(const HaikeiInfo& info);
void ShowBackground(const std::string& characterID, Texture picture);
void FindOutdatedBackgrounds(std::function<void(std::vector<HaikeiInfo>)> outdated);
void ReloadAlarms(std::function<void()> done);
void RebootGreeting();
bool IsScreenBusy();
bool CloseHomeMenu();
void UserSettingsFollow(const CharacterAsset& from, const CharacterAsset& to);
}  // namespace neighbour

}  // namespace lark::content
