/*
 * Collects analytics events as lists of key and value texts and passes them to the device's
 * analytics client. An event type calls Init to start the shared pending list, adds its
 * parameters, and DataSend then logs the list under an event name; some types only build the list
 * and leave DataSend to their caller. Until the consent rule has decided, DataSend stores events
 * in held instead. The rule at the end of the code derives the permission from the device's
 * country, and ConsentDecided then forwards or drops the held events.
 */
#include "foundation/analytics/firebace_data_send.h"

#include <algorithm>
#include <array>
#include <exception>
#include <set>

#include "foundation/debug/debug.h"
#include "foundation/save_data/date_time_json.h"
#include "foundation/save_data/language_setting.h"
#include "foundation/save_data/save_data.h"
#include "foundation/save_data/user_settings.h"
#include "platform/core/text.h"
#include "platform/device/analytics.h"
#include "platform/device/preferences.h"
#include "platform/device/system.h"
#include "platform/scene/runtime.h"
#include "stage/live2d/live2d_main.h"

namespace lark::foundation {
namespace {

using Parameters = std::vector<std::pair<std::string, std::string>>;
// A full copy of one event, since the pending list is overwritten by the next Init.
struct HeldEvent {
    std::string name;
    Parameters parameters;
};

// Events held back while the consent rule has not decided; when it cannot decide for a long time
// (no locale), only the newest are kept.
constexpr std::size_t kHeldEventLimit = 200;

// No value means that no event has been started, and DataSend then does nothing. An empty list is
// an event without parameters and is sent.
PerRun<std::optional<Parameters>> pending{};
PerRun<std::vector<HeldEvent>> held{};
PerRun<bool> startupSent{false};
// Supplies the costume id first and the background id second for the content change event.
PerRun<std::function<std::pair<std::string, std::string>()>> contentSource{};
PerRun<FirebaseData_ContentChangeData> contentChange{};
PerRun<FirebaseData_ItemPageTransitionData> itemPage{};
PerRun<FirebaseData_NewsCheckData> newsCheck{};
PerRun<FirebaseData_NewsLinkData> newsLink{};

// Can be null when the device has no analytics client, so every caller tests the result.
device::Analytics* Client() {
    return Engine().Device().analytics;
}

template <class Key>
void Add(Key key, std::string value) {
    FirebaceDataSend::DataSendTalkBase(FirebaceDataSend::KeyName(key), value);
}

// Every event but the talk record starts with these two.
template <class Key>
void AddCommon() {
    Add(Key::Time, FirebaseData_Base::GetTimeText());
    Add(Key::UserID, FirebaseData_Base::GetUserID());
}

// The key's numeric value is the index, so each name table must list its names in the order of its
// enum's values: value 1 of the start-up keys gives "UserID". A value outside the table gives an
// empty name.
template <class Key, std::size_t N>
std::string_view NameIn(const std::array<std::string_view, N>& names, Key key) {
    const auto index = static_cast<std::size_t>(key);
    return index < N ? names[index] : std::string_view();
}

std::string Cut(const std::string& text, std::size_t start, std::size_t length = std::string::npos) {
    // Positions and lengths count UTF-16 units, not the bytes of the string.
    return text::Utf16Substring(text, start, length);
}

// Parts of 100 characters: the third keeps whatever is left.
void Split(std::string& first, std::string& second, std::string& third) {
    constexpr std::size_t kPart = FirebaseData_TalkData::kPart;
    // Copied because first is overwritten below. It must hold the whole text on entry; afterwards
    // it holds only the first part, so it has to be set anew before another split.
    const std::string whole = first;
    if (text::Utf16Length(whole) < kPart) {
        second.clear();
        third.clear();
        return;
    }
    // A text of 250 units gives parts of 100, 100 and 50, and one of 320 gives 100, 100 and 120.
    // Exactly 100 units leave the second and third parts empty.
    first = Cut(whole, 0, kPart);
    second = Cut(whole, kPart);
    if (text::Utf16Length(second) >= kPart) {
        third = Cut(second, kPart);
        second = Cut(second, 0, kPart);
    } else {
        third.clear();
    }
}

}  // namespace

// ---- FirebaceDataSend

std::string_view FirebaceDataSend::KeyName(StartUpDataKeyName key) {
    static constexpr std::array<std::string_view, 3> kNames{"Time", "UserID", "FirstStartUp"};
    return NameIn(kNames, key);
}

std::string_view FirebaceDataSend::KeyName(SceneTransitionDataKeyName key) {
    static constexpr std::array<std::string_view, 4> kNames{"Time", "UserID", "SceneName_Before",
                                                            "SceneName_After"};
    return NameIn(kNames, key);
}

std::string_view FirebaceDataSend::KeyName(ContentChangeDataKeyName key) {
    static constexpr std::array<std::string_view, 6> kNames{"Time",      "UserID",       "CharacterID",
                                                            "CostumeID", "BackgroundID", "TransitionDetail"};
    return NameIn(kNames, key);
}

std::string_view FirebaceDataSend::KeyName(HomeCharacterTapDataKeyName key) {
    static constexpr std::array<std::string_view, 4> kNames{"Time", "UserID", "CharacterID",
                                                            "ResponseContentNum"};
    return NameIn(kNames, key);
}

std::string_view FirebaceDataSend::KeyName(ItemPageTransitionDataKeyName key) {
    static constexpr std::array<std::string_view, 4> kNames{"Time", "UserID", "ItemID", "Progress"};
    return NameIn(kNames, key);
}

std::string_view FirebaceDataSend::KeyName(NewsCheckDataKeyName key) {
    static constexpr std::array<std::string_view, 5> kNames{"Time", "UserID", "FileName", "BrowsingTime",
                                                            "OpenTiming"};
    return NameIn(kNames, key);
}

std::string_view FirebaceDataSend::KeyName(NewsLinkDataKeyName key) {
    static constexpr std::array<std::string_view, 4> kNames{"Time", "UserID", "FileName", "LinkData"};
    return NameIn(kNames, key);
}

std::string_view FirebaceDataSend::KeyName(TalkDataKeyName key) {
    static constexpr std::array<std::string_view, 13> kNames{"EventID",
                                                             "Time",
                                                             "UserID",
                                                             "CharacterID",
                                                             "UtteranceContentNum1",
                                                             "UtteranceContentNum2",
                                                             "UtteranceContentNum3",
                                                             "ResponseContentNum1",
                                                             "ResponseContentNum2",
                                                             "ResponseContentNum3",
                                                             "ResponseID",
                                                             "Integrity",
                                                             "MatchFlag"};
    return NameIn(kNames, key);
}

namespace {
PerRun<FirebaceDataSend::DebugMirror> mirror{};
}

// Each callback of the mirror is optional and is tested before it is called.
void FirebaceDataSend::SetDebugMirror(DebugMirror debugMirror) {
    mirror = std::move(debugMirror);
}

void FirebaceDataSend::Init() {
    // Starts a new event and throws away whatever was pending, sent or not.
    pending = Parameters{};
    if (mirror->init) {
        mirror->init();
    }
}

void FirebaceDataSend::DataSendTalkBase(std::string_view keyName, std::string_view args) {
    // Starts a list by itself if there is none, so a parameter added after Discard() is not lost.
    if (!pending->has_value()) {
        pending = Parameters{};
    }
    (*pending)->emplace_back(keyName, args);
    if (mirror->add) {
        mirror->add(std::string(keyName), std::string(args));
    }
}

void FirebaceDataSend::Discard() {
    // Leaves no list at all, rather than an empty one, so a DataSend that follows returns at once.
    pending = std::optional<Parameters>();
}

// Logs the pending list or holds it, but does not clear it: without an Init in between, a second
// call would send the same values again.
void FirebaceDataSend::DataSend(std::string_view eventName) {
    if (!pending->has_value()) {
        return;
    }
    // Before the consent rule has decided on a first start nothing may reach the client.
    if (SaveData::UserSettings::firebase_GDPRCheck()) {
        // Holding the 201st event drops the oldest. The return below also means that the mirror's
        // sent callback is not called for a held event.
        held->push_back({std::string(eventName), **pending});
        if (held->size() > kHeldEventLimit) {
            held->erase(held->begin());
        }
        return;
    }
    if (device::Analytics* client = Client()) {
        client->LogEvent(eventName, **pending);
    }
    // The mirror is told even when there is no client to log the event.
    if (mirror->sent) {
        mirror->sent(std::string(eventName));
    }
}

void FirebaceDataSend::ConsentDecided(bool collect) {
    // The held events are taken out before the decision is looked at, so a refusal or a missing
    // client drops them for good. Otherwise they are logged in the order they were held.
    std::vector<HeldEvent> events = std::move(*held);
    held->clear();
    device::Analytics* client = Client();
    if (!collect || client == nullptr) {
        return;
    }
    for (const HeldEvent& event : events) {
        client->LogEvent(event.name, event.parameters);
    }
}

const std::vector<std::pair<std::string, std::string>>& FirebaceDataSend::Pending() {
    static const Parameters kNone;
    // This is a reference to the live list, so the next Init or added parameter changes what the
    // caller sees.
    return pending->has_value() ? **pending : kNone;
}

void FirebaceDataSend::DataTransmissionPermission(bool value) {
    if (device::Analytics* client = Client()) {
        client->SetCollectionEnabled(value);
    }
}

void FirebaceDataSend::DeviceDataDelete() {
    if (device::Analytics* client = Client()) {
        client->ResetAnalyticsData();
    }
    // Comes after the reset, so that the id recorded is one read afterwards.
    GetInstanceId();
}

void FirebaceDataSend::GetInstanceId() {
    // The object exists to give the routine a component to run on.
    SceneObject& object = Engine().CreateObject("FirebaseDeletePost");
    auto& post = object.AddComponent<FirebaseDeletePost>();
    post.StartRoutine(post.GetInstanceIdRoutine());
}

Routine FirebaceDataSend::FirebaseDeletePost::GetInstanceIdRoutine() {
    device::Analytics* client = Client();
    if (client == nullptr) {
        co_return;
    }
    // The id is read on a worker while the routine looks for the result frame by frame, so a slow
    // client does not block the caller. Saving takes place in the routine, not on the worker.
    Task<std::string> request = Engine().Workers().Run([client] { return client->AppInstanceId(); });
    co_await While([request] { return !request.IsDone(); });
    try {
        // A failure of the worker's call is caught here and logged; the stored list then stays as
        // it was.
        InstanceIDList::Save(request.Result());
    } catch (const std::exception& error) {
        Debug::Log("FirebaceDataSend.GetInstanceIdRoutine - Exception Message : " +
                   std::string(error.what()));
    }
}

// Missing and unreadable text both give an empty list, so a Save after either starts a new list
// with just its own id.
FirebaceDataSend::InstanceIDList FirebaceDataSend::InstanceIDList::Load() {
    const std::string text = SaveData::Store().GetString(kInstanceIdListKey, "");
    if (text.empty()) {
        return {};
    }
    try {
        return FromJsonText<InstanceIDList>(text);
    } catch (const JsonError&) {
        return {};
    }
}

void FirebaceDataSend::InstanceIDList::Save(const std::string& instanceID) {
    InstanceIDList list = Load();
    // An id already in the list is not added twice and keeps its place, so the last entry is the
    // one added most recently.
    if (std::find(list.id.begin(), list.id.end(), instanceID) == list.id.end()) {
        list.id.push_back(instanceID);
    }
    SaveData::Store().SetString(kInstanceIdListKey, ToJsonText(list));
}

std::string FirebaceDataSend::InstanceIDList::LatestInstanceID() {
    const InstanceIDList list = Load();
    return list.id.empty() ? std::string() : list.id.back();
}

// ---- Common values

std::string FirebaseData_Base::GetTimeText() {
    return LocalNow().ToString();
}

// Gives an empty text when there is no client or the call throws. Events then still carry the
// UserID key, with an empty value.
std::string FirebaseData_Base::GetUserID() {
    device::Analytics* client = Client();
    if (client == nullptr) {
        return {};
    }
    try {
        return client->DeviceUniqueIdentifier();
    } catch (const std::exception&) {
        return {};
    }
}

std::string FirebaseData_Base::GetCharacterID() {
    return SaveData::CurrentCharacterId();
}

// ---- Events

bool Firebase_StartupData::isInitialized() {
    return startupSent;
}

void Firebase_StartupData::StartUpData() {
    // One event per run: the flag is set after the send, and also when DataSend has only held the
    // event.
    if (startupSent) {
        return;
    }
    FirebaceDataSend::Init();
    // The setting is read before the next statement clears it, so the first start reports "True"
    // and later ones "False".
    Add(FirebaceDataSend::StartUpDataKeyName::FirstStartUp,
        SaveData::UserSettings::firebase_fastStartUp() ? "True" : "False");
    SaveData::UserSettings::SetFirebase_fastStartUp(false);
    AddCommon<FirebaceDataSend::StartUpDataKeyName>();
    FirebaceDataSend::DataSend("StartUpData");
    startupSent = true;
}

void FirebaseData_SceneTransitionData::SceneTransition_FirebaseSend(std::string_view before,
                                                                    std::string_view after) {
    FirebaceDataSend::Init();
    AddCommon<FirebaceDataSend::SceneTransitionDataKeyName>();
    Add(FirebaceDataSend::SceneTransitionDataKeyName::SceneName_Before, std::string(before));
    Add(FirebaceDataSend::SceneTransitionDataKeyName::SceneName_After, std::string(after));
    FirebaceDataSend::DataSend("SceneTransitionData");
}

FirebaseData_ContentChangeData& FirebaseData_ContentChangeData::Instance() {
    return contentChange;
}

void FirebaseData_ContentChangeData::SetContentSource(
    std::function<std::pair<std::string, std::string>()> source) {
    contentSource = std::move(source);
}

// Builds the event without sending it. True means the list is ready for the caller's DataSend;
// false means a scene name was missing and there is nothing to send.
bool FirebaseData_ContentChangeData::SetContentChangeData() {
    if (SceneName_Before.empty() || SceneName_After.empty()) {
        // Nothing built: the caller's send that follows must not resend the last event's values.
        FirebaceDataSend::Discard();
        return false;
    }
    // Scene names "A" and "B" give the detail "A ＞ B".
    transitionDetail = SceneName_Before + " ＞ " + SceneName_After;
    std::pair<std::string, std::string> content;
    // A registered source supplies both ids. Without one only the costume is known, from the
    // stage, and the background id is empty; if the stage throws, the costume id is empty as well
    // and the event is still built.
    if (contentSource.Get()) {
        content = contentSource.Get()();
    } else {
        try {
            content.first = stage::Live2DMain::ActiveLive2DCostume();
        } catch (const std::exception& error) {
            Debug::Log("FirebaseData_ContentChangeData - Exception Message : " + std::string(error.what()));
        }
    }
    costumeID = content.first;
    backgroundID = content.second;
    FirebaceDataSend::Init();
    AddCommon<FirebaceDataSend::ContentChangeDataKeyName>();
    Add(FirebaceDataSend::ContentChangeDataKeyName::CharacterID, FirebaseData_Base::GetCharacterID());
    Add(FirebaceDataSend::ContentChangeDataKeyName::CostumeID, costumeID);
    Add(FirebaceDataSend::ContentChangeDataKeyName::BackgroundID, backgroundID);
    Add(FirebaceDataSend::ContentChangeDataKeyName::TransitionDetail, transitionDetail);
    return true;
}

void FirebaseData_HomeCharacterTapData::SetHomeCharacterTapData() {
    // The field itself is shortened, so it holds the cut text afterwards. The method only fills
    // the pending list; the caller sends it.
    responsText = Cut(responsText, 0, kLimit);
    FirebaceDataSend::Init();
    AddCommon<FirebaceDataSend::HomeCharacterTapDataKeyName>();
    Add(FirebaceDataSend::HomeCharacterTapDataKeyName::CharacterID, FirebaseData_Base::GetCharacterID());
    Add(FirebaceDataSend::HomeCharacterTapDataKeyName::ResponseContentNum, responsText);
}

FirebaseData_ItemPageTransitionData& FirebaseData_ItemPageTransitionData::Instance() {
    return itemPage;
}

// Prepares the shared record for a newly selected item; progress is cleared so that the previous
// item's value is not reported for this one.
void FirebaseData_ItemPageTransitionData::Init(std::string selectItemID) {
    havePurchased = true;
    itemID = std::move(selectItemID);
    progress.clear();
}

// Only fills the pending list. Nothing reaches the client until DataSend is called.
void FirebaseData_ItemPageTransitionData::SceneTransition_FirebaseSend() {
    FirebaceDataSend::Init();
    AddCommon<FirebaceDataSend::ItemPageTransitionDataKeyName>();
    Add(FirebaceDataSend::ItemPageTransitionDataKeyName::ItemID, itemID);
    Add(FirebaceDataSend::ItemPageTransitionDataKeyName::Progress, progress);
}

FirebaseData_NewsCheckData& FirebaseData_NewsCheckData::Instance() {
    return newsCheck;
}

void FirebaseData_NewsCheckData::SetJustOpendTime() {
    // Also arms the event: SetAndSendNewsLinkData sends nothing while this time is missing.
    justOpendTime = FirebaseData_Base::GetTimeText();
}

void FirebaseData_NewsCheckData::SetBrouwingTime(double seconds) {
    // Two decimals are always written, so 12.5 seconds become "12.50".
    browsingTimeText = fmt::format("{:.2f}", seconds);
}

void FirebaseData_NewsCheckData::SetOpenTiming(bool isNewsDialog) {
    openTiming = isNewsDialog ? "未読ニュース表示時" : "ニュース画面";
}

void FirebaseData_NewsCheckData::SetAndSendNewsLinkData() {
    if (!justOpendTime || justOpendTime->empty()) {
        return;
    }
    FirebaceDataSend::Init();
    // Uses the stored opening time, not the time of sending, which is why the common pair is not
    // added by AddCommon here.
    Add(FirebaceDataSend::NewsCheckDataKeyName::Time, *justOpendTime);
    Add(FirebaceDataSend::NewsCheckDataKeyName::UserID, FirebaseData_Base::GetUserID());
    Add(FirebaceDataSend::NewsCheckDataKeyName::FileName, fileName.value_or(""));
    Add(FirebaceDataSend::NewsCheckDataKeyName::BrowsingTime, browsingTimeText.value_or(""));
    Add(FirebaceDataSend::NewsCheckDataKeyName::OpenTiming, openTiming.value_or(""));
    FirebaceDataSend::DataSend("NewsCheckData");
    // Clearing the record ends this reading: another call sends nothing until SetJustOpendTime has
    // run again.
    init();
}

void FirebaseData_NewsCheckData::init() {
    justOpendTime.reset();
    fileName.reset();
    browsingTimeText.reset();
    openTiming.reset();
}

FirebaseData_NewsLinkData& FirebaseData_NewsLinkData::Instance() {
    return newsLink;
}

void FirebaseData_NewsLinkData::SetAndSendNewsLinkData(std::string_view linkData) {
    FirebaceDataSend::Init();
    AddCommon<FirebaceDataSend::NewsLinkDataKeyName>();
    // fileName is kept after the send, so several links opened from the same news item report the
    // same file.
    Add(FirebaceDataSend::NewsLinkDataKeyName::FileName, fileName);
    Add(FirebaceDataSend::NewsLinkDataKeyName::LinkData, std::string(linkData));
    FirebaceDataSend::DataSend("NewsLinkData");
}

std::string FirebaseData_TalkData::GetEventID() const {
    const DateTime now = LocalNow();
    // Fixed widths make 14 digits, year first, so 7:05:09 ends them as 070509. The user id follows
    // and may be empty; two records of one user within the same second get the same id.
    return fmt::format("{:04}{:02}{:02}{:02}{:02}{:02}", now.year, now.month, now.day, now.hour, now.minute,
                       now.second) +
           FirebaseData_Base::GetUserID();
}

std::string FirebaseData_TalkData::GetHatsuwaNaiouText() {
    // Fills the second and third parts as well as returning the first, so those fields are valid
    // only after this call.
    Split(hatsuwaNaiouQuerry1, hatsuwaNaiouQuerry2, hatsuwaNaiouQuerry3);
    return hatsuwaNaiouQuerry1;
}

std::string FirebaseData_TalkData::GetResponsText() {
    Split(responsText1, responsText2, responsText3);
    return responsText1;
}

void FirebaseData_TalkData::Send() {
    FirebaceDataSend::Init();
    Add(FirebaceDataSend::TalkDataKeyName::EventID, GetEventID());
    AddCommon<FirebaceDataSend::TalkDataKeyName>();
    Add(FirebaceDataSend::TalkDataKeyName::CharacterID, FirebaseData_Base::GetCharacterID());
    // The getter has to run before the next two lines, which read the parts it splits off. The
    // response texts below depend on the same order.
    Add(FirebaceDataSend::TalkDataKeyName::UtteranceContentNum1, GetHatsuwaNaiouText());
    Add(FirebaceDataSend::TalkDataKeyName::UtteranceContentNum2, hatsuwaNaiouQuerry2);
    Add(FirebaceDataSend::TalkDataKeyName::UtteranceContentNum3, hatsuwaNaiouQuerry3);
    Add(FirebaceDataSend::TalkDataKeyName::ResponseContentNum1, GetResponsText());
    Add(FirebaceDataSend::TalkDataKeyName::ResponseContentNum2, responsText2);
    Add(FirebaceDataSend::TalkDataKeyName::ResponseContentNum3, responsText3);
    Add(FirebaceDataSend::TalkDataKeyName::ResponseID, responseID);
    Add(FirebaceDataSend::TalkDataKeyName::Integrity, phrase);
    Add(FirebaceDataSend::TalkDataKeyName::MatchFlag, matchFlag);
    FirebaceDataSend::DataSend("TalkData");
}

// ---- Consent

std::string GDPRCheck::GetDeviceCountry() {
    const device::System* system = Engine().Device().system;
    if (system == nullptr) {
        // Throwing keeps "cannot be asked" apart from "has no country": the first leaves the rule
        // undecided for this start, while the second gives "Unknown", which counts as a decision.
        throw std::runtime_error("the device reports no locale");
    }
    const std::string country = text::AsciiUpper(system->Country());
    return country.empty() ? "Unknown" : country;
}

// Turns the country into a permission: listed countries and "Unknown" switch collection off, all
// others switch it on. A device setting of "de" is upper-cased first and so matches "DE".
void GDPRCheck::CheckGDPR() {
    static const std::set<std::string> kNoCollection = {
        "AT", "BE", "BG", "CY", "CZ", "DE", "DK", "EE", "ES", "FI", "FR", "GB", "GR", "HR", "HU", "IE",
        "IS", "IT", "LI", "LT", "LU", "LV", "MT", "NL", "NO", "PL", "PT", "RO", "SE", "SI", "SK"};
    const std::string country = GetDeviceCountry();
    namespace Language = SaveData::UserSettings::LanguageSetting;
    bool collect = true;
    if (kNoCollection.contains(country)) {
        Debug::LogError("GDPR加盟国のためデータ送信を停止します");
        collect = false;
    } else if (country == "Unknown") {
        Debug::LogError("国IDがありません");
        collect = false;
    } else {
        Debug::LogError("データ送信を許可します | Country : " + country);
    }
    // The decision is stored as a setting as well as applied, because RunRule reads it back from
    // there to settle the held events.
    Language::SetFirebaseDataTransmission(
        static_cast<int>(collect ? FirebaseDataTransmissionMode::ON : FirebaseDataTransmissionMode::OFF));
    FirebaceDataSend::DataTransmissionPermission(collect);
}

void Startup_GetDeviceSettiong::InstantiateGetDeviceSetting() {
    // The component does its work in OnStart, so creating it is enough to have the rule run.
    Engine().CreateObject("StartUpDeviceSetting").AddComponent<Startup_GetDeviceSettiong>();
}

namespace {
// Runs the rule; when it cannot learn the country the flag stays and it runs again next start.
void RunRule() {
    try {
        GDPRCheck::CheckGDPR();
    } catch (const std::exception& error) {
        Debug::Log("Startup_GetDeviceSettiong - Exception Message : " + std::string(error.what()));
        return;
    }
    // Cleared before the held events are released, so that new events go straight to the client
    // from here on. CheckGDPR has already set the client's permission by then.
    SaveData::UserSettings::SetFirebase_GDPRCheck(false);
    FirebaceDataSend::ConsentDecided(SaveData::UserSettings::LanguageSetting::FirebaseDataTransmission() ==
                                     static_cast<int>(FirebaseDataTransmissionMode::ON));
}
}  // namespace

void Startup_GetDeviceSettiong::OnStart() {
    // The flag stays true until the rule has decided once, so later starts skip it.
    if (SaveData::UserSettings::firebase_GDPRCheck()) {
        RunRule();
    }
}

void Startup_GetDeviceSettiong::GetDeviceSetting(const std::string& message) {
    // The message is only stored; the rule takes the country from the device's system, and it runs
    // here whatever the flag says.
    deviceSetting_ = message;
    RunRule();
}

}  // namespace lark::foundation
