/*
 * Registers the alarm screen under its scene name, adds gallery scenes that show it in chosen
 * states, and gives the rows' levers their permission request. A gallery scene sets the language,
 * builds the same screen as the real one and then hands over a small function that brings the
 * screen into its state. Those functions reach the screen through the singletons of the list and
 * the editor and do nothing when these are null. Install sets a callback on the levers' class and
 * is separate from the two scene registrations.
 */
#include "alarms/list/alarm_screen_entry.h"

#include "alarms/editor/alarm_pickers.h"
#include "alarms/editor/alarm_settings.h"
#include "alarms/editor/alarm_voice_selection.h"
#include "alarms/list/alarm_list.h"
#include "alarms/list/alarm_screen_layout.h"
#include "alarms/permission/overlays_permission_dialog.h"
#include "content/items/item_catalog.h"
#include "content/items/open_with_catalogue.h"
#include "foundation/gallery/open_on_start.h"
#include "foundation/localization/localization_main.h"
#include "foundation/widgets/lark_button.h"
#include "platform/scene/runtime.h"

namespace lark::alarms::screen {

namespace {

constexpr const char* kAlarmScene = "Alarm";

// The returned builder runs later, when its scene is made, so it holds its own copies of the
// language, the function and the flag. The language has to be set before the build, because the
// build turns many text keys into finished strings at once.
SceneBuilder Showing(bool english, std::function<void()> open, bool needsCatalogue = false) {
    return [english, open = std::move(open), needsCatalogue](Scene& scene) {
        foundation::LocalizationMain::SetCurrentLanguage(english ? foundation::LanguageType::English
                                                                 : foundation::LanguageType::Japanese);
        if (needsCatalogue) {
            // Made before the screen, so that the list hears when the catalogue comes.
            content::ItemCatalog::singleton();
        }
        BuildAlarmScene(scene);
        // The captured function is const inside this lambda, so both branches copy it and the
        // builder can be run again.
        if (needsCatalogue) {
            scene.CreateObject("GalleryOpener").AddComponent<content::OpenWithCatalogue>().open = open;
        } else {
            foundation::OpenOnceStarted(scene, open);
        }
    };
}

Alarm_Settings* Editor() {
    return Alarm_Settings::Singleton();
}

}  // namespace

void AddScenes(std::map<std::string, SceneBuilder>& scenes) {
    // emplace leaves an existing entry alone, so the first registration of a name wins.
    scenes.emplace(kAlarmScene, BuildAlarmScene);
}

void AddGalleryScenes(std::map<std::string, SceneBuilder>& scenes, bool english) {
    // Rows of sample alarms, shown without storing them.
    scenes.emplace("Alarm.Rows", Showing(english, [] {
                       auto* list = Alarm_List::Singleton();
                       if (!list) {
                           return;
                       }
                       // The last seven flags leave out the first and the last day and set the
                       // five between them.
                       AlarmInstance weekdays(7, 30, 5, true, false, true, true, true, true, true, false);
                       AlarmInstance night(22, 0, 0, false);
                       // The ID is set by hand here; the first sample keeps the one its
                       // constructor gave it.
                       night.ID = 1;
                       list->CreateNewAlarm(weekdays);
                       list->CreateNewAlarm(night);
                       if (list->noAlarmImage) {
                           list->noAlarmImage->SetActive(false);
                       }
                   }));
    scenes.emplace("Alarm.Editor", Showing(english, [] {
                       if (auto* editor = Editor()) {
                           editor->Activate();
                           editor->SetClock(7, 30);
                       }
                   }));
    scenes.emplace("Alarm.RepeatDays", Showing(english, [] {
                       if (auto* editor = Editor()) {
                           editor->Activate();
                           editor->AlarmRepeater()->OpenPanel();
                           // Days count from 0, as in BuildRepeatPanel, so 1, 3 and 5 mark the
                           // second, fourth and sixth toggles.
                           editor->AlarmRepeater()->SetDay(1, true);
                           editor->AlarmRepeater()->SetDay(3, true);
                           editor->AlarmRepeater()->SetDay(5, true);
                       }
                   }));
    scenes.emplace("Alarm.Snooze", Showing(english, [] {
                       if (auto* editor = Editor()) {
                           editor->Activate();
                           editor->OnClick_Smooze();
                       }
                   }));
    scenes.emplace("Alarm.VoiceSets", Showing(
                                          english,
                                          [] {
                                              if (auto* editor = Editor()) {
                                                  editor->Activate();
                                                  // This is the same call that a tap on the third
                                                  // slot's row makes.
                                                  editor->OnClick_Alarm3();
                                              }
                                          },
                                          true));
    scenes.emplace("Alarm.SameTime", Showing(english, [] {
                       if (auto* editor = Editor()) {
                           editor->Activate();
                           if (editor->sameAlarmExistError) {
                               // ErrorPanel builds the title empty, so the text has to be set here
                               // before the panel shows.
                               if (editor->sameAlarmExistError->header) {
                                   editor->sameAlarmExistError->header->text = Alarm_Settings::TitleFor(0);
                               }
                               editor->sameAlarmExistError->Activate();
                           }
                       }
                   }));
    scenes.emplace("Alarm.Limit", Showing(english, [] {
                       if (auto* list = Alarm_List::Singleton(); list && list->alarmLimitMessage) {
                           // BuildAlarmScene gave the message an animator; emptying the reference
                           // before Open leaves it none to use.
                           list->alarmLimitMessage->animator = Ref<foundation::DialogAnimator>();
                           list->alarmLimitMessage->Open();
                       }
                   }));
}

// The callback captures nothing, so it does not depend on a live alarm scene.
void Install() {
    // The rows' levers ask for the draw-over-other-apps permission before they move.
    foundation::Switch::SetPermissionRequest(
        [](std::function<void()> granted, std::function<void()> refused) {
            OverlaysPermissionDialog::RequestPermissionIfNotAvailable(std::move(granted), std::move(refused));
        });
}

}  // namespace lark::alarms::screen
