/*
 * Looks up and draws lines and clips from lists that loader functions supply, and sorts the hour
 * into a part of the day. Speak and Voice are one object each per run, created on first use. Voice
 * calls its loader by itself on the first lookup, while the lists of Speak stay empty until
 * LoadBundle and LoadSpeakPart fill them. Lookups return the first match in list order, or null.
 */
#include "voice/lines/legacy.h"

#include "platform/core/log.h"
#include "platform/device/clock.h"
#include "platform/device/preferences.h"
#include "platform/device/time_zone.h"
#include "platform/scene/runtime.h"
#include "voice/tags/information.h"

namespace lark::voice {

namespace {

constexpr int kMorningFrom = 6;
constexpr int kNoonFrom = 12;
constexpr int kNightFrom = 18;

PerRun<std::shared_ptr<Speak>> speakHolder;
PerRun<std::shared_ptr<Voice>> voiceHolder;

// The result is used as an index at once, so callers rule out an empty list first.
int DrawIndex(std::size_t size) {
    return Engine().Random().Range(0, static_cast<int>(size));
}

}  // namespace

SpeakPartPtr SpeakBundle::GetRandomSpeak() const {
    return list.empty() ? nullptr : list[static_cast<std::size_t>(DrawIndex(list.size()))];
}

Speak& Speak::instance() {
    if (!speakHolder.Get()) {
        speakHolder = std::make_shared<Speak>();
    }
    return *speakHolder.Get();
}

std::vector<IInformation*> Speak::informationImplementations() {
    // The scene is searched once per Speak. Even an empty result is kept, so an implementation
    // that appears later is not found.
    if (!_informationImplementations) {
        _informationImplementations = SceneObjectExtensions::FindObjectOfInterfaceAll<IInformation>();
    }
    return *_informationImplementations;
}

// Takes the folder from the first implementation, or "default" without one, and replaces data as a
// whole. A folder named A gives the path SpeakData/A/Bundle; without a loader data becomes empty.
void Speak::LoadBundle() {
    std::string folder = "default";
    const auto providers = informationImplementations();
    if (providers.empty()) {
        log::Error("Speak.LoadBundle - No implementation for InformationI to get CurrentCharacterFolder");
    } else {
        folder = providers.front()->GetCharacterFolderSpeakData(true);
    }
    data = bundleLoader.Get() ? bundleLoader.Get()("SpeakData/" + folder + "/Bundle")
                              : std::vector<std::shared_ptr<SpeakBundle>>{};
}

std::shared_ptr<SpeakBundle> Speak::GetSceneSpeak(const std::string& type) const {
    for (const auto& bundle : data) {
        if (bundle && bundle->sceneType == type) {
            return bundle;
        }
    }
    return nullptr;
}

// Appends, unlike LoadBundle: a second call lists the lines again, and GetSpeakPart still returns
// the earlier one.
void Speak::LoadSpeakPart() {
    if (lineLoader.Get()) {
        for (auto& shipped : lineLoader.Get()()) {
            speakPartList.push_back(std::move(shipped));
        }
    }
}

SpeakPartPtr Speak::GetSpeakPart(const std::string& filename) const {
    for (const auto& shipped : speakPartList) {
        if (shipped.assetName == filename) {
            return shipped.line;
        }
    }
    return nullptr;
}

// A text saved under KEY wins over the one passed in, which is used and marked isDefault when
// nothing is saved. Runtime::Exists is asked first so that a bundle can also be built while there
// is no engine.
SpeakPartBundle::SpeakPartBundle(std::string json) {
    device::Preferences* preferences = Runtime::Exists() ? Engine().Device().preferences : nullptr;
    isDefault = preferences == nullptr || !preferences->HasKey(KEY);
    buildedBundleJson = isDefault ? std::move(json) : preferences->GetString(KEY);
}

void SpeakPartBundle::DownloadFailedCallback(bool isSuccess, bool hasBundle) {
    if (isSuccess && hasBundle) {
        isCompleted = true;
    } else {
        isFailed = true;
    }
}

const char* VoiceTypeName(VoiceType type) {
    switch (type) {
        case VoiceType::None:
            return "None";
        case VoiceType::MedicationManagement:
            return "MedicationManagement";
        case VoiceType::GetUp:
            return "GetUp";
        case VoiceType::GoHome:
            return "GoHome";
    }
    return "?";
}

const char* TimeZoneOfDayName(TimeZoneOfDay zone) {
    switch (zone) {
        case TimeZoneOfDay::None:
            return "None";
        case TimeZoneOfDay::Morning:
            return "Morning";
        case TimeZoneOfDay::Noon:
            return "Noon";
        case TimeZoneOfDay::Night:
            return "Night";
    }
    return "?";
}

// The ranges are half open: 11 is Morning, 12 and 17 are Noon, 18 is Night. Hours before 6 fall
// through to Night as well, and None is not returned.
TimeZoneOfDay TimeZone::GetTimeZoneOfDay(int hour) {
    if (hour >= kMorningFrom && hour < kNoonFrom) {
        return TimeZoneOfDay::Morning;
    }
    if (hour >= kNoonFrom && hour < kNightFrom) {
        return TimeZoneOfDay::Noon;
    }
    return TimeZoneOfDay::Night;
}

TimeZoneOfDay TimeZone::GetTimeZoneOfDay() {
    const device::Device& device = Engine().Device();
    const Instant now = device.clock->Now();
    // Without a time zone service the UTC hour decides.
    const DateTime local = device.timeZone ? device.timeZone->ToLocal(now) : DateTime::FromUtcInstant(now);
    return GetTimeZoneOfDay(local.hour);
}

// None is no wildcard: an entry left at its default list matches a search for None, but not one
// for Morning.
bool VoiceData::hasTimeZone(TimeZoneOfDay zone) const {
    return std::find(timeZones.begin(), timeZones.end(), zone) != timeZones.end();
}

Voice& Voice::instance() {
    if (!voiceHolder.Get()) {
        voiceHolder = std::make_shared<Voice>();
    }
    return *voiceHolder.Get();
}

const std::vector<std::shared_ptr<VoiceData>>& Voice::VoiceDataList() {
    if (!voiceDataList) {
        // The list is fetched once, and the empty one from a missing loader is kept too, so the
        // loader has to be set before the first lookup.
        voiceDataList = loader.Get() ? loader.Get()() : std::vector<std::shared_ptr<VoiceData>>{};
    }
    return *voiceDataList;
}

std::shared_ptr<VoiceData> Voice::GetVoiceTypeToVoiceData(VoiceType voiceType, TimeZoneOfDay zone) {
    for (const auto& entry : VoiceDataList()) {
        if (entry && entry->voiceType == voiceType && entry->hasTimeZone(zone)) {
            return entry;
        }
    }
    log::Error(
        "Voice.GetVoiceTypeToVoiceData - VoiceType : {}   TimeZone : "
        "{}の条件に合うファイルが存在しませんでした",
        VoiceTypeName(voiceType), TimeZoneOfDayName(zone));
    return nullptr;
}

device::ClipHandle Voice::GetRundomVoiceData(const VoiceData& entry) const {
    if (entry.voiceData.empty()) {
        return nullptr;
    }
    return entry.voiceData[static_cast<std::size_t>(DrawIndex(entry.voiceData.size()))];
}

std::optional<std::vector<std::string>> TriggerTextData::GetTriggerText() const {
    // No filter gives nullopt and a filter without entries an empty list, so a caller can tell the
    // two apart.
    if (!filterData) {
        log::Error("TriggerTextData.GetTriggerText - フィルターが設定されていません");
        return std::nullopt;
    }
    std::vector<std::string> words;
    for (const auto& entry : filterData->triggerWordDataArray) {
        words.push_back(entry.triggerWord);
    }
    return words;
}

}  // namespace lark::voice
