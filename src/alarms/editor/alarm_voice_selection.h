#pragma once
// The choice of a line for one voice slot: a panel over the editor that lists the character's
// voice sets, then the lines of the set tapped, each with a preview. Choosing a line writes the
// pair (voice set, line index) into the editor's slot. Voice recordings come from the set's voice
// bundle, which is loaded when a line is previewed or chosen, or offered for download when it is
// not on the device.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/bundles/asset_bundle_manager.h"
#include "content/items/item_data.h"
#include "platform/core/event.h"
#include "platform/core/per_run.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "stage/serifu/serifu.h"

namespace lark::alarms {

class Alarm_Settings;
class Alarm_VoiceSetSelection;

// One voice-set row.
class Alarm_Selection final : public Component {
public:
    Ref<ui::Text> _voiceSetName;
    Ref<ui::Button> _button;
    Ref<Alarm_VoiceSetSelection> alarm_VoiceSetSelection;
    std::shared_ptr<content::VoiceSet> voiceSetInstance;
    Event<std::shared_ptr<content::VoiceSet>> invoker;

    ui::RectTransform& rectTransform() const { return ui::RectOf(Object()); }
    std::string voiceSetName() const { return _voiceSetName ? _voiceSetName->text : std::string(); }
    void SetVoiceSetName(std::string name) {
        if (_voiceSetName) {
            _voiceSetName->text = std::move(name);
        }
    }
    void SetSerifu(std::shared_ptr<content::VoiceSet> voiceSet, Alarm_VoiceSetSelection& selection);
    void InvokeEvent();
};

// One line row: its number, its text, a preview button and the row itself to choose it.
class Alarm_SerifuInstance final : public stage::Serifu {
public:
    Event<> onClick;
    // The row's position in the list: the line's index in the voice set.
    int position = 0;

    // The registry's voice sets, cached while line rows exist.
    static inline PerRun<std::vector<std::shared_ptr<content::VoiceSet>>> voiceSets{};

    void OnClick_PlayButton() { Play(); }
    void Play();
    void OnClick_SelectThis();
    void SelectThis();

    // Offered for a flow that downloads a set's voice bundle from the row itself.
    Routine ShowDownloadDialog(std::shared_ptr<content::VoiceSet> voiceSet, std::function<void()> onComleted);
    void LoadBundleToMemory(std::shared_ptr<content::VoiceSet> selectedVoiceSet,
                            std::function<void()> onComleted);
    void ShowDownloadDialog_OnClickOK() {}

protected:
    void OnDestroy() override;

private:
    std::shared_ptr<content::VoiceSet> FindVoiceSet() const;
    // A voice bundle is on the device when it is loaded, cached or shipped.
    static bool IsDownloaded(const std::string& bundleName);
    void StartDownload(const std::shared_ptr<content::VoiceSet>& set);
    void Say(const std::shared_ptr<content::VoiceSet>& set, int attempt);
};

class Alarm_VoiceSetSelection final : public Component {
public:
    Ref<SceneObject> panel;
    Ref<SceneObject> header_voiceSet;
    Ref<SceneObject> header_alarmVoice;
    Ref<SceneObject> content;
    Ref<ui::Text> alarmSlotTxt;
    Ref<ui::Text> voiceSetNameTxt;
    Ref<SceneObject> voiceSetNameBar;
    Ref<Alarm_Settings> alarmSettings;
    std::optional<Template> alarmSelection_template;
    std::optional<Template> serifuTemplate;

    std::vector<Ref<Alarm_Selection>> alarmSelectionInstances;
    std::vector<Ref<Alarm_SerifuInstance>> serifuInstances;

    static inline PerRun<Ref<Alarm_VoiceSetSelection>> singleton{};

    void OpenPanel_VoiceSetSelection(int slotIndex);
    void OnClickSelection(std::shared_ptr<content::VoiceSet> voiceSet);
    void OnClick_BackButton_FromVoiceSet();
    void OnClick_BackButton_FromAlarmVoice();
    void InstantiateVoiceSetInstanceToScrollView();
    void InstantiateSerifuInstanceToScrollView(const content::VoiceSet& voiceSet);
    void DestroyAllAlarmSetInstances();
    void DestroyAllSerifuInstances();
    void OpenPanel_AlarmVoiceSelection();
    void SwitchToVoiceSet();
    void SwitchToAlarmVoice();
    void ClosePanel();
    bool IsOpen() const;
    // The voice sets came after the list was opened (the catalogue was still on its way): a list of
    // sets on screen shows them now.
    void OnVoiceSetsArrived();

protected:
    void OnCreate() override;
};

// Loads the voice bundles that the stored alarms name, then runs onBundleLoaded.
class Alarm_ReloadAlarmVoiceBundle final : public Component {
public:
    static inline PerRun<Ref<Alarm_ReloadAlarmVoiceBundle>> instance{};

    static Alarm_ReloadAlarmVoiceBundle& ReloadAlarmVoiceBundle(std::function<void()> onBundleLoaded);
    // The voice bundles of the stored alarms' slots, each once, in order of first appearance.
    static std::vector<std::string> GetAllSettedAlarmBundlesName();

private:
    Routine ReloadAlarmVoiceBundleRoutine(std::function<void()> onBundleLoaded);
};

}  // namespace lark::alarms
