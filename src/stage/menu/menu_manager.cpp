/*
 * Runs the home screen's menu: each button handler plays its sound and then opens a panel or
 * changes the scene, usually after pushing an entry on the back button that undoes the step.
 * OnStart restores the menu and speaker state, shows a tutorial when one is due and starts the
 * news request, which ends either in a news dialog or in marking the news as done. Several
 * handlers refuse to act while speech is being recorded. InstallMenuServices offers the same
 * handlers to other modules through callbacks that look up the current menu at each call.
 */
#include "stage/menu/menu_manager.h"

#include "closet/selection/character_selection.h"
#include "content/download/download_manager.h"
#include "content/items/closet_entry.h"
#include "content/neighbours.h"
#include "content/update/home_bundle_updater.h"
#include "foundation/analytics/firebace_data_send.h"
#include "foundation/commands/app_interface.h"
#include "foundation/debug/debug.h"
#include "foundation/navigation/back_button.h"
#include "foundation/navigation/stack_scene_manager.h"
#include "foundation/save_data/language_setting.h"
#include "foundation/save_data/save_data.h"
#include "foundation/sound/sound_controller.h"
#include "foundation/widgets/lark_button.h"
#include "platform/device/preferences.h"
#include "platform/scene/runtime.h"
#include "settings/news/news_contents_list.h"
#include "settings/news/news_dialog.h"
#include "settings/news/news_yomiage.h"
#include "settings/news/notification_panel.h"
#include "settings/profile/user_setting.h"
#include "stage/help/tutorial.h"
#include "stage/live2d/zoom_drag.h"
#include "stage/serifu/home_serifu_box.h"
#include "stage/talk/talk_manager2.h"
#include "voice/greeting/voice_on_boot.h"
#include "voice/playback/speak_part_player.h"

namespace lark::stage {
namespace {

using foundation::SE;
namespace LanguageSetting = foundation::SaveData::UserSettings::LanguageSetting;

constexpr const char* kHomeScene = "HomeScene";

void Play(SE se) {
    if (auto* sound = foundation::SoundController::instance()) {
        sound->PlaySE(se);
    }
}

device::Preferences& Store() {
    return foundation::SaveData::Store();
}

bool Shown(const Ref<SceneObject>& object) {
    return object && object->ActiveInHierarchy();
}

void SetShown(const Ref<SceneObject>& object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}

// The callback is static and holds no menu, because it is pressed on another screen, when the menu
// that pushed it may be gone.
Callback<> HomeBack() {
    return MakeStatic<MenuManager>([] { MenuManager::GoBackToHomeScene(); }, "GoBackToHomeScene");
}

void PushHomeBackAndGo(const std::string& scene) {
    // The way back is pushed before the scene change is asked for, so the new screen has it from
    // the start.
    foundation::BackButton::Instance().Push(HomeBack());
    foundation::StackSceneManager::SceneChange(scene);
}

void SetContentChangeSource(const char* source) {
    foundation::FirebaseData_ContentChangeData::Instance().SceneName_Before = source;
}

}  // namespace

MenuManager* MenuManager::Find() {
    return Engine().FindObjectOfType<MenuManager>();
}

void MenuManager::GoBackToHomeScene() {
    Play(SE::BUTTON_BACK);
    foundation::Debug::Log("MenuManager.GoBackToHomeScreen - StackSceneManager.SceneChange('HomeScene')");
    foundation::StackSceneManager::SceneChange(kHomeScene);
}

// Static, so that it can be used without a particular menu; the caller decides which object runs
// the routine.
Routine MenuManager::CheckToClosetRoutine(std::function<void(bool)> onCompleted) {
    return content::ClosetEntry::WaitForCatalog(std::move(onCompleted), true);
}

TalkManager2* MenuManager::Talk() const {
    return TalkManager2::Find();
}

// Both the starting and the listening state count, but only while the talk button is available.
// With no talk manager nothing is being recorded.
bool MenuManager::isRecording() const {
    const TalkManager2* talk = Talk();
    if (!talk) {
        return false;
    }
    const auto state = talk->GetSpeechRecognizerState();
    return (state == SpeechRecognizer::SpeechRecognizerState::StartListening ||
            state == SpeechRecognizer::SpeechRecognizerState::Listening) &&
           talk->isTalkButtonAvailable;
}

bool MenuManager::IsMenuShown() const {
    return Shown(menuPanel);
}

void MenuManager::OnStart() {
    ReadTutrial = Store().GetInt(kTutorialKey, 0);
    // The flag is already set here when the menu is to be open from the start. ShowMenu opens it
    // without the sound or the back entry that OnClickMenu adds.
    if (menuActive) {
        ShowMenu();
    }
    if (foundation::SoundController::isMuted()) {
        ShowSpeaker(false);
        // Mute also silences the listener.
        foundation::SoundController::Mute();
    }
    bool tutorialShown = false;
    // The menu language picks the overlay. The English branch stores its shown mark at once, so
    // the pending check below does not match and open it a second time.
    if (ReadTutrial == 0) {
        if (LanguageSetting::menuHyouji() == static_cast<int>(foundation::MenuHyouji::Nihongo)) {
            SetShown(TutorialObj, true);
        } else {
            Store().SetInt(kEnglishTutorialKey, kEnglishTutorialShown);
            SetShown(EnglishTutorialObj, true);
        }
        tutorialShown = true;
    }
    if (Store().GetInt(kEnglishTutorialKey, 0) == kEnglishTutorialPending) {
        Store().SetInt(kEnglishTutorialKey, kEnglishTutorialShown);
        // One overlay at a time: the English one waits for no Japanese one already shown.
        if (!tutorialShown) {
            SetShown(EnglishTutorialObj, true);
        }
    }
    if (!firstShowNews) {
        // Stays false while the request is under way. NewsRequest and UnReadChack set it to true
        // wherever they end without a dialog.
        settings::NewsDialog::isNewsDialogProcessDone = false;
        StartRoutine(NewsRequest(settings::NotificationList::newsListUrl()));
    } else {
        // The news has already been shown, so whoever reads this flag need not wait.
        settings::NewsDialog::isNewsDialogProcessDone = true;
    }
}

void MenuManager::ShowSpeaker(bool soundOn) {
    SetShown(speakerButton, soundOn);
    SetShown(MuteSpeaker, !soundOn);
}

// ---- The menu.

void MenuManager::OnClickMenu() {
    if (TalkManager2::micOn || IsMenuShown()) {
        return;
    }
    Play(SE::MENU_OPEN);
    // ShowMenu makes the same test, but the back entry must be pushed only when the menu really
    // opens.
    if (!isRecording()) {
        ShowMenu();
        foundation::BackButton::Instance().Push(LARK_METHOD(this, MenuManager, OnClickClose));
    }
}

void MenuManager::ShowMenu() {
    if (isRecording() || IsMenuShown()) {
        return;
    }
    SetShown(menuPanel, true);
    // ZoomDrag::OnUpdate returns at once while this is false, so gestures over the open menu do
    // not move the character. OnClickClose gives it back.
    ZoomDrag::isAbleToMoveLive2DModel = false;
    menuActive = true;
}

void MenuManager::OnClickClose() {
    // With the menu closed its close button is not visible, so a call then changes nothing.
    // closeHomeMenu below relies on this and calls it without asking first.
    if (!Shown(closeButton)) {
        return;
    }
    Play(SE::MENU_CLOSE);
    // Names the same object and method as the push in OnClickMenu, so that the two refer to the
    // same entry.
    foundation::BackButton::Instance().PoppinParty(LARK_METHOD(this, MenuManager, OnClickClose));
    SetShown(menuPanel, false);
    ZoomDrag::isAbleToMoveLive2DModel = true;
    menuActive = false;
}

void MenuManager::OnClickVolume() {
    if (isRecording()) {
        return;
    }
    // The visible icon serves as the state: the speaker showing means sound is on and this press
    // mutes it. ShowSpeaker must therefore follow every change of the mute setting.
    if (Shown(speakerButton)) {
        foundation::SoundController::Mute();
        ShowSpeaker(false);
    } else {
        Play(SE::MUTE_DISABLE);
        foundation::SoundController::Unmute();
        ShowSpeaker(true);
    }
}

void MenuManager::OnClickSleep() {
    if (isRecording()) {
        return;
    }
    foundation::FirebaseData_SceneTransitionData::SceneTransition_FirebaseSend(kHomeScene, "OyasumiMode");
    Play(SE::BUTTON_OK);
    foundation::StackSceneManager::SceneChange("OyasumiMode");
}

void MenuManager::OnClickUserConfig() {
    Play(SE::BUTTON_OK);
    settings::UserSetting* panel = settings::UserSetting::singleton();
    if (!panel) {
        foundation::Debug::LogWarning("MenuManager.OnClickUserConfig - the profile panel is missing");
        return;
    }
    // Pushed only after the null check, since the entry calls the panel itself.
    foundation::BackButton::Instance().Push(LARK_METHOD(panel, settings::UserSetting, OnClick_BackButton));
    panel->Open();
}

void MenuManager::OnClickCloset() {
    Play(SE::BUTTON_OK);
    StartRoutine(ClosetThenGo());
}

Routine MenuManager::ClosetThenGo() {
    // The result is shared between this routine and the callback, so the callback still has a
    // valid place to write to if the routine ends first. An answer that never came counts as not
    // ready.
    auto ready = std::make_shared<std::optional<bool>>();
    co_await CheckToClosetRoutine([ready](bool ok) { *ready = ok; });
    // Without a ready catalogue the user stays on the home screen and no back entry is pushed.
    if (ready->value_or(false)) {
        foundation::BackButton::Instance().Push(HomeBack());
        SetContentChangeSource(foundation::FirebaseData_ContentChangeData::BEFORE_HOME_MENU);
        foundation::StackSceneManager::SceneChange("Closet");
    }
}

void MenuManager::OnClickCharaSelect() {
    Play(SE::BUTTON_OK);
    closet::CharacterSelection& selection = closet::CharacterSelection::Ensure();
    auto& back = foundation::BackButton::Instance();
    back.Push(LARK_METHOD(&selection, closet::CharacterSelection, OnClick_BackButton));
    // Back and all buttons are locked during the download, so that nothing can leave the screen or
    // start a second request. The download callback is what unlocks them here, so it has to run on
    // failure too.
    back.isBlockingBackButton = true;
    foundation::LarkButton::SetAllInteractable(false);
    content::DownloadManager::Instance().DownloadCharacterMaster(
        [](std::optional<content::CharacterAssetList>) {
            SetContentChangeSource(foundation::FirebaseData_ContentChangeData::BEFORE_HOME_MENU);
            closet::CharacterSelection::Ensure().Open();
            foundation::BackButton::Instance().isBlockingBackButton = false;
            foundation::LarkButton::SetAllInteractable(true);
        });
}

void MenuManager::OnClickLanguageSelect() {
    Play(SE::BUTTON_OK);
    PushHomeBackAndGo("LanguageSelectScene");
}

void MenuManager::OnClickAlarm() {
    if (isRecording()) {
        return;
    }
    // Without permission to speak, the news player is stopped before leaving for the alarm screen.
    if (!settings::NewsYomiage::isSpeakPermissionAvailable) {
        settings::NewsDialog::StopPlayer();
    }
    foundation::BackButton::Instance().Push(HomeBack());
    Play(SE::BUTTON_OK);
    foundation::StackSceneManager::SceneChange("Alarm");
}

void MenuManager::OnClickHelp() {
    Play(SE::BUTTON_OK);
    PushHomeBackAndGo("HelpScene");
}

void MenuManager::OnClickTimer() {
    Play(SE::BUTTON_OK);
    PushHomeBackAndGo("Timer");
}

void MenuManager::OnClickStopwatch() {
    Play(SE::BUTTON_OK);
    PushHomeBackAndGo("Stopwatch");
}

void MenuManager::OnClickNotificationPanel() {
    settings::NotificationPanel* panel = settings::NotificationPanel::instance();
    if (!panel) {
        foundation::Debug::LogWarning("MenuManager.OnClickNotificationPanel - the news panel is missing");
        return;
    }
    // Returns before the sound and the push, so a press that has no effect leaves no stray back
    // entry.
    if (panel->BlocksInput()) {
        return;
    }
    foundation::LarkButton::AllStopHalfSeconds();
    Play(SE::BUTTON_OK);
    foundation::BackButton::Instance().Push(LARK_METHOD(panel, settings::NotificationPanel, Hide));
    panel->Show();
}

void MenuManager::OnClickBack() {
    foundation::StackSceneManager::BackScene();
}

// ---- The news of the first home screen of a run.

Routine MenuManager::NewsRequest(std::string url) {
    settings::NewsYomiage::State = settings::NewsYomiage::NewsYomiageState::Preparing;
    // The download callback writes here and the routine reads it after the wait; shared ownership
    // covers either one ending first.
    auto answer = std::make_shared<std::optional<std::string>>();
    co_await content::DownloadManager::Instance().DownloadTextFile(
        url, [answer](std::optional<std::string> text) { *answer = std::move(text); });
    std::string index;
    if (answer->has_value()) {
        index = **answer;
        // A fresh index is stored at once, and that copy is what the fallback below reads on a
        // later run without a connection.
        settings::NewsContentsList::SaveNewsContentListJson(index);
    } else {
        foundation::Debug::LogWarning("MenuManager.NewsRequest - the news index did not arrive | url : " +
                                      url);
        index = settings::NewsContentsList::LoadNewsContentListJson().value_or("");
    }
    // Neither the download nor the store had an index. The news is marked as done, so that nobody
    // waits for a dialog that will not come.
    if (index.empty()) {
        settings::NewsDialog::isNewsDialogProcessDone = true;
        settings::NewsYomiage::State = settings::NewsYomiage::NewsYomiageState::Failed;
        co_return;
    }
    // The tutorial and a running content update come first; an update that never reports is not
    // waited for longer than the greeting waits for it. An update that starts during the pause is
    // waited for as well, so that its offer and the news never open together.
    const double start = OwnerRuntime().Time().unscaledTime;
    Runtime* runtime = &OwnerRuntime();
    // The time limit applies to the updater alone and is counted from the one start time, so
    // further rounds of the loop do not extend it. The tutorial has no limit. Its key is read from
    // the store on each test, so a tutorial finished meanwhile is noticed.
    auto ready = [runtime, start] {
        const bool updating =
            content::Home_BundleUpdater::instance() != nullptr &&
            runtime->Time().unscaledTime - start < voice::VoiceOnBoot::kUpdaterWaitLimitSeconds;
        return Store().GetInt(kTutorialKey, 0) != 0 && !updating;
    };
    // For example, if the updater appears during the pause, ready() is false afterwards, and both
    // the wait and the pause are repeated.
    do {
        co_await Until(ready);
        co_await Seconds(kNewsDelaySeconds);
    } while (!ready());
    if (UnReadChack(index)) {
        // Set only when a dialog was opened; with nothing unread, a later start of the menu
        // requests the news again.
        firstShowNews = true;
    }
}

bool MenuManager::UnReadChack(const std::string& list) {
    const auto parsed = settings::NewsContentsList::Parse(list);
    // An index that cannot be parsed is treated like one with nothing unread.
    const std::vector<std::string> unread = parsed ? parsed->GetUnReadList() : std::vector<std::string>{};
    if (unread.empty()) {
        settings::NewsDialog::isNewsDialogProcessDone = true;
        return false;
    }
    // Speech and the speech bubble are ended before the dialog opens, so they do not run on
    // beneath it.
    voice::SpeakPartPlayer::Stop(nullptr, true);
    if (Home_SerifuBox* bubble = Home_SerifuBox::Instance()) {
        bubble->Hide(false);
    }
    settings::NewsDialog* dialog = settings::NewsDialog::Find();
    if (!dialog) {
        // A new dialog goes under the configured parent, or under the menu's own object when none
        // is set.
        SceneObject* where = parent ? parent.Get() : &Object();
        dialog = &settings::NewsDialog::Create(*where);
    }
    // Started on the dialog, so the sequence belongs to the dialog and not to this menu.
    dialog->StartRoutine(dialog->UnReadNewsList(unread));
    return true;
}

// ---- What other screens ask of the menu.

void InstallMenuServices() {
    // None of the callbacks captures a menu. They outlive the home scene, so each one finds the
    // current menu when called and handles there being none.
    foundation::AppInterface::Screens screens;
    screens.hasHomeMenu = [] { return MenuManager::Find() != nullptr; };
    screens.openFromMenu = [](foundation::AppTag tag) {
        MenuManager* menu = MenuManager::Find();
        if (!menu) {
            return;
        }
        switch (tag) {
            case foundation::AppTag::UserSetting:
                menu->OnClickUserConfig();
                break;
            case foundation::AppTag::LanguageSetting:
                menu->OnClickLanguageSelect();
                break;
            case foundation::AppTag::Help:
                menu->OnClickHelp();
                break;
            case foundation::AppTag::News:
                menu->OnClickNotificationPanel();
                break;
            case foundation::AppTag::CharacterSelection:
                menu->OnClickCharaSelect();
                break;
            case foundation::AppTag::AlarmSetting:
                menu->OnClickAlarm();
                break;
            case foundation::AppTag::Timer:
                menu->OnClickTimer();
                break;
            case foundation::AppTag::StopWatch:
                menu->OnClickStopwatch();
                break;
            // These tags have no panel or scene to open from the menu. They are listed in place of
            // a default, so that a compiler can warn when a new tag is not handled.
            case foundation::AppTag::Home:
            case foundation::AppTag::Item:
                break;
        }
    };
    screens.checkToCloset = [](std::function<void(bool)> ready) {
        MenuManager* menu = MenuManager::Find();
        if (!menu) {
            // The caller is answered even without a menu; otherwise it would wait for a reply that
            // never comes.
            ready(false);
            return;
        }
        menu->StartRoutine(MenuManager::CheckToClosetRoutine(std::move(ready)));
    };
    foundation::AppInterface::InstallScreens(screens);

    content::ContentNeighbours services;
    // Closes the menu and reports whether an offer may open now. Without a home menu the answer is
    // false.
    services.closeHomeMenu = [] {
        MenuManager* menu = MenuManager::Find();
        if (!menu) {
            return false;
        }
        menu->OnClickClose();
        // An offer never opens over the profile, the character selection or the news.
        const auto* profile = settings::UserSetting::singleton();
        const auto* news = settings::NotificationPanel::instance();
        const auto* selection = closet::CharacterSelection::instance();
        // A panel that does not exist counts as closed, so a missing one does not hold the offer
        // back.
        return !(profile && profile->Object().ActiveInHierarchy()) &&
               !(news && news->Object().ActiveInHierarchy()) && !(selection && selection->IsShown());
    };
    // An update offer waits for the tutorials and the news, the unread-news dialog included, so
    // that it never opens over them.
    services.isScreenBusy = [] {
        // The news dialog counts as busy as soon as it can be found, while the news panel has to
        // be visible.
        const auto* news = settings::NotificationPanel::instance();
        return Tutorial::AnyShown() || (news && news->Object().ActiveInHierarchy()) ||
               settings::NewsDialog::Find() != nullptr;
    };
    content::InstallNeighbours(services);
}

}  // namespace lark::stage
