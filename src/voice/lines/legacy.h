#pragma once
// The voice library's older containers. No flow of the application reads them; they stay part of
// the library's interface for the content and tools that still carry them.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/json.h"
#include "platform/core/per_run.h"
#include "platform/device/audio.h"
#include "voice/lines/speak_part.h"

namespace lark::voice {

class IInformation;

// Lines of one scene type.
class SpeakBundle {
public:
    std::string sceneType;
    std::string characterID;
    std::vector<SpeakPartPtr> list;

    const std::string& useDescription() const { return sceneType; }
    void SetUseDescription(std::string value) { sceneType = std::move(value); }
    // A line of list, drawn uniformly with the engine's random source; null when empty.
    SpeakPartPtr GetRandomSpeak() const;
};

// Lines shipped with the application, by folder.
class Speak {
public:
    struct Shipped {
        std::string assetName;
        SpeakPartPtr line;
    };
    // What the application ships: the bundles under a folder, and every loose line.
    static inline PerRun<std::function<std::vector<std::shared_ptr<SpeakBundle>>(const std::string& folder)>>
        bundleLoader;
    static inline PerRun<std::function<std::vector<Shipped>()>> lineLoader;

    static Speak& instance();

    std::vector<std::shared_ptr<SpeakBundle>> data;
    std::vector<Shipped> speakPartList;

    std::vector<IInformation*> informationImplementations();
    void LoadBundle();
    std::shared_ptr<SpeakBundle> GetSceneSpeak(const std::string& type) const;
    void LoadSpeakPart();
    SpeakPartPtr GetSpeakPart(const std::string& filename) const;

private:
    std::optional<std::vector<IInformation*>> _informationImplementations;
};

// A downloaded line bundle's bookkeeping.
class SpeakPartBundle {
public:
    static constexpr const char* KEY = "SPEAK_PART_BUNDLE_KEY";

    explicit SpeakPartBundle(std::string buildedBundleJson);
    void SetBundleNameOffline(std::string name) { bundleName = std::move(name); }
    // A successful result with a bundle completes; anything else fails.
    void DownloadFailedCallback(bool isSuccess, bool hasBundle);

    std::string url;
    std::string buildedBundleJson;
    bool isDefault = false;
    bool isCompleted = false;
    bool isFailed = false;
    bool isContentSizeGetted = false;
    std::string bundleName;
};

enum class VoiceType : int { None = 0, MedicationManagement = 1, GetUp = 2, GoHome = 3 };
enum class TimeZoneOfDay : int { None = 0, Morning = 1, Noon = 2, Night = 3 };

const char* VoiceTypeName(VoiceType type);
const char* TimeZoneOfDayName(TimeZoneOfDay zone);

namespace TimeZone {
// 6 to 11 o'clock local time is morning, 12 to 17 noon, any other hour night.
TimeZoneOfDay GetTimeZoneOfDay();
TimeZoneOfDay GetTimeZoneOfDay(int localHour);
}  // namespace TimeZone

class VoiceData {
public:
    VoiceType voiceType = VoiceType::None;
    std::vector<TimeZoneOfDay> timeZones{TimeZoneOfDay::None};
    std::vector<device::ClipHandle> voiceData;

    VoiceType GetVoiceType() const { return voiceType; }
    const std::vector<TimeZoneOfDay>& GetTimeZoneOfDay() const { return timeZones; }
    const std::vector<device::ClipHandle>& GetVoiceData() const { return voiceData; }
    bool hasTimeZone(TimeZoneOfDay zone) const;
};

class Voice {
public:
    static inline PerRun<std::function<std::vector<std::shared_ptr<VoiceData>>()>> loader;
    static Voice& instance();

    const std::vector<std::shared_ptr<VoiceData>>& VoiceDataList();
    std::shared_ptr<VoiceData> GetVoiceTypeToVoiceData(VoiceType voiceType, TimeZoneOfDay timeZoneOfDay);
    device::ClipHandle GetRundomVoiceData(const VoiceData& voiceData) const;

private:
    std::optional<std::vector<std::shared_ptr<VoiceData>>> voiceDataList;
};

// JSON for a plain record through the serialiser.
template <class T>
class JsonObject {
public:
    static T FromJson(const std::string& json) { return FromJsonText<T>(json); }
    std::string ToJson(bool pretty) const {
        Json json = static_cast<const T&>(*this);
        return pretty ? json.dump(4) : json.dump();
    }
};

struct TriggerWordData {
    std::string triggerWord;
    int threshold = 0;
    const std::string& TriggerWord() const { return triggerWord; }
    int Threshold() const { return threshold; }
};
LARK_JSON_RECORD(TriggerWordData, triggerWord, threshold)

class FilterData : public JsonObject<FilterData> {
public:
    FilterData() = default;
    explicit FilterData(int dataCount)
        : triggerWordDataArray(static_cast<std::size_t>(std::max(dataCount, 0))) {}
    std::vector<TriggerWordData> triggerWordDataArray;
};
LARK_JSON_RECORD(FilterData, triggerWordDataArray)

class TriggerTextData {
public:
    int filterCount = 0;
    std::optional<FilterData> filterData;
    // The trigger word of every entry, in order; nothing without filter data.
    std::optional<std::vector<std::string>> GetTriggerText() const;
};

}  // namespace lark::voice
