#pragma once
// The persistence core: the one way the application keeps settings and small records in the
// preferences store. Settings of one character live under the character's id followed by the key
// ("c001MENU"), settings of the whole installation under the bare key. A bare key that an older
// version left for a per-character setting is moved to the current character on its first read.
//
// The reading accessors may be called from any thread: off the main thread they hand their work to
// MainThreadHelper and wait for it. Writers, and everything not marked thread-safe, are main-thread
// only. Records are stored as JSON text, flags as 0 and 1.
#include <functional>
#include <string>
#include <string_view>

namespace lark::device {
class Preferences;
}

namespace lark::foundation::SaveData {

// How long a worker sleeps between looks at a read it handed to the main thread.
inline constexpr int kWorkerPollMilliseconds = 33;

// The store of the running application. Throws std::logic_error when there is none.
device::Preferences& Store();

// The current character's id: the character catalogue's current character unless another source
// is installed (tests install one).
void SetCurrentCharacterIdSource(std::function<std::string()> source);
std::string CurrentCharacterId();

// charaID + key, with no separator.
std::string GetKeyForCharacter(std::string_view charaID, std::string_view key);

// Thread-safe.
std::string GetKeyForCurrentCharacter(std::string_view key);
std::string GetStringSetting(std::string_view oldKey, std::string_view defaultValue);
int GetIntSetting(std::string_view oldKey, int defaultValue);
bool HasKey(std::string_view oldKey);
// Returns once both the bare and the current character's key are gone.
void DeleteKey(std::string_view oldKey);

// The volumes of the whole installation. The setters keep their historical spelling.
namespace AppData {
inline constexpr const char* kBgmVolumeKey = "BGM_VOL";
inline constexpr const char* kSeVolumeKey = "SE_VOL";
inline constexpr float kDefaultBgmVolume = 0.125f;
inline constexpr float kDefaultSeVolume = 1.0f;

float getBgmVol(float multiplier = 1.0f);
void setBgmBol(float vol);
float getSeVol(float multiplier = 1.0f);
void setSeBol(float vol);
}  // namespace AppData

}  // namespace lark::foundation::SaveData
