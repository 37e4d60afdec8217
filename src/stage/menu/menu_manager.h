#pragma once
// The home screen's controls: the slide-out menu with the ways to every other screen, the news and
// sleep buttons and the sound switch. At start it reopens a menu left open, shows a first-run
// tutorial once and fetches the news index to present unread news. Before the closet opens it
// checks the connection and waits for the item catalogue.
//
// Not for: the badges (home_exclamation_mark.h) or the tutorials' pages (stage/help).
#include <functional>
#include <string>

#include "platform/core/per_run.h"
#include "platform/core/ref.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"

namespace lark::stage {

class TalkManager2;

class MenuManager : public Component {
public:
    static constexpr const char* kTutorialKey = "Tutorial";
    static constexpr const char* kEnglishTutorialKey = "OpenEnglishTutorial";
    static constexpr int kEnglishTutorialPending = 1;
    static constexpr int kEnglishTutorialShown = 2;
    static constexpr double kNewsDelaySeconds = 0.5;

    // ---- Set on the scene object.
    Ref<SceneObject> newsButton;
    Ref<SceneObject> menuButton;
    Ref<SceneObject> closeButton;
    Ref<SceneObject> talkButton;
    Ref<SceneObject> sleepButton;
    Ref<SceneObject> speakerButton;
    Ref<SceneObject> MuteSpeaker;
    Ref<SceneObject> menuPanel;
    Ref<SceneObject> TutorialObj;
    Ref<SceneObject> EnglishTutorialObj;
    // Where a new unread-news dialog is placed.
    Ref<SceneObject> parent;

    // ---- Runtime.
    int ReadTutrial = 0;

    // The home menu is open; kept across scenes so that returning home reopens it.
    static inline PerRun<bool> menuActive{false};
    // Unread news were presented in this run.
    static bool GetFirstShowNews() { return firstShowNews; }

    // The menu of the active scene, or null.
    static MenuManager* Find();
    // The back action to the home screen: the back sound, then "HomeScene".
    static void GoBackToHomeScene();
    // The closet-entry check: reports once whether the closet may open.
    static Routine CheckToClosetRoutine(std::function<void(bool)> onCompleted);

    // A speech exchange is listening; several buttons wait for it.
    bool isRecording() const;
    bool IsMenuShown() const;

    void OnClickMenu();
    void ShowMenu();
    void OnClickClose();
    void OnClickVolume();
    void OnClickSleep();
    void OnClickUserConfig();
    void OnClickCloset();
    void OnClickCharaSelect();
    void OnClickLanguageSelect();
    void OnClickAlarm();
    void OnClickHelp();
    void OnClickTimer();
    void OnClickStopwatch();
    void OnClickNotificationPanel();
    void OnClickBack();

    // Presents the unread news of an index; whether a dialog was started.
    bool UnReadChack(const std::string& list);

protected:
    void OnStart() override;

private:
    Routine NewsRequest(std::string url);
    Routine ClosetThenGo();
    TalkManager2* Talk() const;
    void ShowSpeaker(bool soundOn);

    static inline PerRun<bool> firstShowNews{false};
};

// Lends the command router and content delivery the home menu: opening a screen from a tag, the
// closet-entry check, closing the menu before an update offer.
void InstallMenuServices();

}  // namespace lark::stage
