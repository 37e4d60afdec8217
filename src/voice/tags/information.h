#pragma once
// The information provider of the voice library: the user's name and age as the library's own
// tags speak them, and the folders of a character's shipped speech data. The application's
// provider is the TTSInformation component, which every scene that says lines carries.
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/runtime.h"

namespace lark::voice {

class IInformation {
public:
    virtual ~IInformation() = default;
    virtual std::string GetUserNameAndSuffix() = 0;
    virtual std::string GetUserAge() = 0;
    virtual std::string GetCharacterFolderSpeakData(const std::string& characterID, bool resources) = 0;
    virtual std::string GetCharacterFolderSpeakData(bool resources) = 0;
    virtual std::string GetCharacterFolderVoiceData(const std::string& characterID) = 0;
    virtual std::string GetCharacterFolderVoiceData() = 0;
    virtual std::string GetCharacterFolderSpeakBundle(const std::string& characterID, bool resources) = 0;
    virtual std::string GetCharacterFolderSpeakBundle(bool resources) = 0;
    virtual std::string GetCharacterFolderVoiceSet(const std::string& characterID) = 0;
    virtual std::string GetCharacterFolderUseDecriptionSet(const std::string& characterID) = 0;
    virtual std::vector<std::string> SceneTypeList() = 0;
};

class IAlarmInformation {
public:
    virtual ~IAlarmInformation() = default;
    // The minutes until a snoozed alarm rings again.
    virtual int GetRepeatAlarmMinutes() = 0;
};

class TTSInformation final : public Component, public IInformation, public IAlarmInformation {
public:
    static constexpr const char* BaseHostDataDir = "Assets/larkalarmmanager/CharacterMedia/Resources";
    static constexpr const char* BaseAudioDataDir = "Assets/larkalarmmanager/CharacterMedia/";

    std::string GetUserNameAndSuffix() override;
    std::string GetUserAge() override;
    std::string GetCharacterFolderSpeakData(const std::string& characterID, bool resources) override;
    std::string GetCharacterFolderSpeakData(bool resources) override;
    std::string GetCharacterFolderVoiceData(const std::string& characterID) override;
    std::string GetCharacterFolderVoiceData() override;
    std::string GetCharacterFolderSpeakBundle(const std::string& characterID, bool resources) override;
    std::string GetCharacterFolderSpeakBundle(bool resources) override;
    std::string GetCharacterFolderVoiceSet(const std::string& characterID) override;
    std::string GetCharacterFolderUseDecriptionSet(const std::string& characterID) override;
    std::vector<std::string> SceneTypeList() override;
    int GetRepeatAlarmMinutes() override;
    std::string GetCurrentCharacterID() const { return "tamo"; }
};

namespace SceneObjectExtensions {
// Active components of the loaded scenes that implement T, in the order the engine lists them.
template <class T>
std::vector<T*> FindObjectOfInterfaceAll() {
    std::vector<T*> found;
    if (!Runtime::Exists()) {
        return found;
    }
    for (Component* component : Engine().FindObjectsOfType<Component>()) {
        if (component->IsActiveAndEnabled()) {
            if (auto* typed = dynamic_cast<T*>(component)) {
                found.push_back(typed);
            }
        }
    }
    return found;
}
template <class T>
T* FindObjectOfInterface() {
    auto all = FindObjectOfInterfaceAll<T>();
    return all.empty() ? nullptr : all.front();
}
}  // namespace SceneObjectExtensions

namespace FindInformation {
// The provider found first, remembered while it lives; null when none exists.
IInformation* informationImplementation();
IAlarmInformation* alarmInformationImplementation();
}  // namespace FindInformation

}  // namespace lark::voice
