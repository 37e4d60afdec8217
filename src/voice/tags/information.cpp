/*
 * Supplies the user's name and age from Facts(), builds the folder paths of a character's speech
 * data, and finds the component that provides them. Overloads without a character id forward to
 * the default character. The two finders share Remembered, which searches the loaded scenes only
 * when its slot holds no living component.
 */
#include "voice/tags/information.h"

#include <filesystem>

#include "platform/core/per_run.h"
#include "voice/tags/line_facts.h"

namespace lark::voice {

namespace {

// The path operator adds a separator only where one is lacking, so the trailing slash of
// BaseAudioDataDir is not doubled: "tamo" gives Assets/larkalarmmanager/CharacterMedia/tamo/Audio.
std::string Join(std::initializer_list<std::string> parts) {
    std::filesystem::path path;
    for (const std::string& part : parts) {
        path /= part;
    }
    return path.string();
}

constexpr const char* kDefaultCharacter = "tamo";

// Remembered by Ref, so that a provider whose scene has gone is looked for again.
PerRun<Ref<Component>> information;
PerRun<Ref<Component>> alarmInformation;

template <class T>
T* Remembered(PerRun<Ref<Component>>& slot) {
    if (Component* known = slot.Get().Get()) {
        // T is an interface unrelated to Component, so only a dynamic_cast can cross from one to
        // the other.
        return dynamic_cast<T*>(known);
    }
    if (T* found = SceneObjectExtensions::FindObjectOfInterface<T>()) {
        // Only a hit is stored. After a miss the slot stays empty and the next call searches
        // again, so a provider that appears later is found.
        slot = Ref<Component>(dynamic_cast<Component*>(found));
        return found;
    }
    return nullptr;
}

}  // namespace

std::string TTSInformation::GetUserNameAndSuffix() {
    return Facts().UserName() + Facts().Suffix();
}

std::string TTSInformation::GetUserAge() {
    return std::to_string(Facts().Age()) + "歳";
}

std::string TTSInformation::GetCharacterFolderVoiceData(const std::string& characterID) {
    // An empty id selects the "default" folder, whereas the overload without an id selects "tamo".
    return Join({BaseAudioDataDir, characterID.empty() ? "default" : characterID, "Audio"});
}

std::string TTSInformation::GetCharacterFolderVoiceData() {
    return GetCharacterFolderVoiceData(kDefaultCharacter);
}

std::string TTSInformation::GetCharacterFolderSpeakData(const std::string& characterID, bool resources) {
    // With resources set, the path is relative, as in tamo/SpeakParts; otherwise the same path is
    // placed under BaseHostDataDir.
    return resources ? Join({characterID, "SpeakParts"}) : Join({BaseHostDataDir, characterID, "SpeakParts"});
}

std::string TTSInformation::GetCharacterFolderSpeakData(bool resources) {
    return GetCharacterFolderSpeakData(kDefaultCharacter, resources);
}

std::string TTSInformation::GetCharacterFolderSpeakBundle(const std::string& characterID, bool resources) {
    return resources ? Join({characterID, "iOS", "SpeakBundle"})
                     : Join({BaseHostDataDir, characterID, "iOS", "SpeakBundle"});
}

std::string TTSInformation::GetCharacterFolderSpeakBundle(bool resources) {
    return GetCharacterFolderSpeakBundle(kDefaultCharacter, resources);
}

std::string TTSInformation::GetCharacterFolderVoiceSet(const std::string& characterID) {
    return Join({BaseHostDataDir, characterID, "VoiceSet"});
}

std::string TTSInformation::GetCharacterFolderUseDecriptionSet(const std::string& characterID) {
    return Join({BaseHostDataDir, characterID, "UseDescriptionSet"});
}

std::vector<std::string> TTSInformation::SceneTypeList() {
    return {"HOME01", "HOME02"};
}

int TTSInformation::GetRepeatAlarmMinutes() {
    return Facts().RepeatAlarmMinutes();
}

namespace FindInformation {

IInformation* informationImplementation() {
    return Remembered<IInformation>(information);
}

IAlarmInformation* alarmInformationImplementation() {
    // Has its own slot, because the first component found for one interface need not implement the
    // other.
    return Remembered<IAlarmInformation>(alarmInformation);
}

}  // namespace FindInformation

}  // namespace lark::voice
