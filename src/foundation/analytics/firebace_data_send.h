#pragma once
// Analytics events: a name and text parameters named after the members of one enumeration per
// event. One pending parameter list is built and sent in one go. Until the consent rule has run on
// the first start of an installation, events are held back and sent only if it allows collection.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/json.h"
#include "platform/core/per_run.h"
#include "platform/scene/component.h"

namespace lark::foundation {

namespace FirebaceDataSend {

inline constexpr const char* kInstanceIdListKey = "FIREBASE_INSTANCE_IDLIST";

// The parameters of each event, named after these members.
enum class StartUpDataKeyName { Time = 0, UserID = 1, FirstStartUp = 2 };
enum class SceneTransitionDataKeyName { Time = 0, UserID = 1, SceneName_Before = 2, SceneName_After = 3 };
enum class ContentChangeDataKeyName {
    Time = 0,
    UserID = 1,
    CharacterID = 2,
    CostumeID = 3,
    BackgroundID = 4,
    TransitionDetail = 5,
};
enum class HomeCharacterTapDataKeyName { Time = 0, UserID = 1, CharacterID = 2, ResponseContentNum = 3 };
enum class ItemPageTransitionDataKeyName { Time = 0, UserID = 1, ItemID = 2, Progress = 3 };
enum class NewsCheckDataKeyName { Time = 0, UserID = 1, FileName = 2, BrowsingTime = 3, OpenTiming = 4 };
enum class NewsLinkDataKeyName { Time = 0, UserID = 1, FileName = 2, LinkData = 3 };
enum class TalkDataKeyName {
    EventID = 0,
    Time = 1,
    UserID = 2,
    CharacterID = 3,
    UtteranceContentNum1 = 4,
    UtteranceContentNum2 = 5,
    UtteranceContentNum3 = 6,
    ResponseContentNum1 = 7,
    ResponseContentNum2 = 8,
    ResponseContentNum3 = 9,
    ResponseID = 10,
    Integrity = 11,
    MatchFlag = 12,
};

// A member's name: the parameter's name.
std::string_view KeyName(StartUpDataKeyName key);
std::string_view KeyName(SceneTransitionDataKeyName key);
std::string_view KeyName(ContentChangeDataKeyName key);
std::string_view KeyName(HomeCharacterTapDataKeyName key);
std::string_view KeyName(ItemPageTransitionDataKeyName key);
std::string_view KeyName(NewsCheckDataKeyName key);
std::string_view KeyName(NewsLinkDataKeyName key);
std::string_view KeyName(TalkDataKeyName key);

void Init();
void DataSendTalkBase(std::string_view keyName, std::string_view args);
// Sends the pending parameters under this name; nothing when no event was built.
void DataSend(std::string_view eventName);
// Drops the pending list, so that a DataSend that follows sends nothing.
void Discard();
void DataTransmissionPermission(bool value);
void DeviceDataDelete();
// Asks the analytics client for this installation's id and records it when it comes.
void GetInstanceId();

// The developer tools' list of sent events: told of each event begun, each parameter and each event
// sent. Installed only in development builds.
struct DebugMirror {
    std::function<void()> init;
    std::function<void(const std::string& key, const std::string& value)> add;
    std::function<void(const std::string& eventName)> sent;
};
void SetDebugMirror(DebugMirror mirror);

// Called by the consent rule once it has decided: held events are sent or dropped.
void ConsentDecided(bool collect);
// The parameters of the last event handed to the client or held, for the debugger overlay.
const std::vector<std::pair<std::string, std::string>>& Pending();

struct InstanceIDList {
    static constexpr const char* KEY = kInstanceIdListKey;
    std::vector<std::string> id;
    static void Save(const std::string& instanceID);
    static std::string LatestInstanceID();
    static InstanceIDList Load();
};
LARK_JSON_RECORD(InstanceIDList, id)

// Carries the wait for the instance id.
class FirebaseDeletePost final : public Component {
public:
    Routine GetInstanceIdRoutine();
};

}  // namespace FirebaceDataSend

// Common values of every event.
namespace FirebaseData_Base {
std::string GetTimeText();
std::string GetUserID();
std::string GetCharacterID();
}  // namespace FirebaseData_Base

namespace Firebase_StartupData {
// Sends "StartUpData" once per run.
void StartUpData();
bool isInitialized();
}  // namespace Firebase_StartupData

namespace FirebaseData_SceneTransitionData {
void SceneTransition_FirebaseSend(std::string_view sceneName_Before, std::string_view sceneName_After);
}

class FirebaseData_ContentChangeData {
public:
    static constexpr const char* AFTER_COSTUME = "コスチューム変更画面";
    static constexpr const char* AFTER_BACKGROUND = "背景変更画面";
    static constexpr const char* AFTER_CHARACTER_SELECTION_SCENE = "キャラ選択画面";
    static constexpr const char* BEFORE_HOME_MENU = "ホームメニュー";
    static constexpr const char* BEFORE_TUTORIALE = "チュートリアル";
    static constexpr const char* BEFORE_AlARM = "アラーム設定画面";
    static constexpr const char* BEFORE_VOICE_INTERFACE = "ボイスインターフェース";
    static constexpr const char* BEFORE_NEWS = "ニュース";
    static constexpr const char* BEFORE_UNREAD_NEWS = "未読ニュース";

    static FirebaseData_ContentChangeData& Instance();
    // The active costume and the background's item id. Without a source: the presenter's active
    // costume and no background, until the background reports its item.
    static void SetContentSource(std::function<std::pair<std::string, std::string>()> source);

    std::string SceneName_Before;
    std::string SceneName_After;
    std::string costumeID;
    std::string backgroundID;
    std::string transitionDetail;

    // Builds "ContentChangeData"; false, with nothing pending, when a scene name is missing.
    bool SetContentChangeData();
};

struct FirebaseData_HomeCharacterTapData {
    static constexpr std::size_t kLimit = 100;
    std::string responsText;
    void SetHomeCharacterTapData();
};

class FirebaseData_ItemPageTransitionData {
public:
    static constexpr const char* ITEM_DESCRIPTION = "アイテム説明画面";
    static constexpr const char* COFIRM_ITEM_DL = "アイテムDL確認画面";
    static constexpr const char* COFIRM_CHARACTER_CHANGE = "キャラ変更確認";
    static constexpr const char* COFIRM_CHARACTER_DL = "キャラDL確認";
    static constexpr const char* ITEM_CHANGE_CONFIRMATION = "アイテム変更確認画面";

    static FirebaseData_ItemPageTransitionData& Instance();
    std::string itemID;
    std::string progress;
    bool havePurchased = false;
    void Init(std::string selectItemID);
    void SceneTransition_FirebaseSend();
};

class FirebaseData_NewsCheckData {
public:
    static FirebaseData_NewsCheckData& Instance();
    std::optional<std::string> justOpendTime, fileName, browsingTimeText, openTiming;
    void SetJustOpendTime();
    void SetFileName(std::string name) { fileName = std::move(name); }
    void SetBrouwingTime(double seconds);
    void SetOpenTiming(bool isNewsDialog);
    void SetAndSendNewsLinkData();
    void init();
};

class FirebaseData_NewsLinkData {
public:
    static FirebaseData_NewsLinkData& Instance();
    std::string fileName;
    void SetFileName(std::string name) { fileName = std::move(name); }
    void SetAndSendNewsLinkData(std::string_view linkData);
};

struct FirebaseData_TalkData {
    static constexpr std::size_t kPart = 100;
    std::string hatsuwaNaiouQuerry1, hatsuwaNaiouQuerry2, hatsuwaNaiouQuerry3;
    std::string responsText1, responsText2, responsText3;
    std::string responseID;
    std::string phrase;
    std::string matchFlag;

    std::string GetEventID() const;
    // Splits the utterance into parts of 100 characters; gives the first.
    std::string GetHatsuwaNaiouText();
    std::string GetResponsText();
    std::string GetResponsID() const { return responseID; }
    std::string GetPhraseText() const { return phrase; }
    std::string GetMatchFlag() const { return matchFlag; }
    // Builds and sends "TalkData".
    void Send();
};

// The consent rule of the first start: collection off in the European Economic Area, the United
// Kingdom and when the country is unknown.
namespace GDPRCheck {
std::string GetDeviceCountry();
void CheckGDPR();
}  // namespace GDPRCheck

class Startup_GetDeviceSettiong final : public Component {
public:
    static void InstantiateGetDeviceSetting();
    void GetDeviceSetting(const std::string& message);
    static const std::string& deviceSetting() { return deviceSetting_; }

protected:
    void OnStart() override;

private:
    static inline PerRun<std::string> deviceSetting_{};
};

}  // namespace lark::foundation
