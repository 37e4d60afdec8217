/*
 * Puts the settings scenes and their gallery pages into the maps of scene builders, installs the
 * hooks that follow a change of character, and builds the panels over the home screen. The
 * builders run later, when a scene is made: they prepare texts and language, build a canvas and
 * attach a component to it. Gallery pages also store a sample profile first and leave the opening
 * of panels and dialogs to GalleryStep, which acts at start, when everything built has woken.
 */
#include "settings/settings_entry.h"

#include <functional>

#include "content/neighbours.h"
#include "foundation/localization/localization_main.h"
#include "foundation/save_data/language_setting.h"
#include "foundation/save_data/user_settings.h"
#include "platform/scene/runtime.h"
#include "platform/ui/widgets.h"
#include "settings/language/language_setting.h"
#include "settings/language/language_setting_layout.h"
#include "settings/lock/keygurad_message.h"
#include "settings/news/news_entry.h"
#include "settings/profile/date_input.h"
#include "settings/profile/name_reading.h"
#include "settings/profile/user_setting.h"
#include "settings/profile/user_setting_layout.h"

namespace lark::settings::entry {

namespace {

namespace Profile = foundation::SaveData::UserSettings;
namespace Language = foundation::SaveData::UserSettings::LanguageSetting;

constexpr const char* kUserConfigScene = "UserConfigScene";
constexpr const char* kSampleName = "はるか";
constexpr int kSampleAccent = 0;

// Runs a step once everything of a gallery page is awake.
class GalleryStep final : public Component {
public:
    std::function<void()> step;

protected:
    // Clears the animators before running the step, because the step may open a dialog. The search
    // includes inactive objects, since the dialogs are built switched off.
    void OnStart() override {
        // The picture shows dialogs opened: their opening is not played.
        for (auto* dialog : Object().GetComponentsInChildren<foundation::ErrorMessage>(true)) {
            dialog->animator = Ref<foundation::DialogAnimator>();
        }
        if (step) {
            step();
        }
    }
};

// The shipped texts, for a screen shown before the start-up has read them (the gallery).
void EnsureTexts() {
    // Keeps a table that is already loaded, so a language read at start-up is not replaced.
    // GalleryLanguage, in contrast, sets the shipped tables every time.
    if (!foundation::LocalizationMain::HasTable()) {
        foundation::LocalizationMain::UseShippedTables();
    }
}

// The shipped texts with the menus in the page's language.
void GalleryLanguage(bool english) {
    foundation::LocalizationMain::UseShippedTables();
    Language::SetMenuHyouji(
        static_cast<int>(english ? foundation::MenuHyouji::Eigo : foundation::MenuHyouji::Nihongo));
}

void UserConfigScene(Scene&) {
    EnsureTexts();
    SceneObject& canvas = ui::Screen("Canvas").Build(nullptr);
    UserSetting& panel = BuildUserSettingPanel(canvas);
    // The manager goes on the canvas, which is active, and gets the panel as a Ref.
    canvas.AddComponent<UserConfigManager>().panel = Ref<UserSetting>(&panel);
}

void LanguageSelectScene(Scene& scene) {
    EnsureTexts();
    BuildLanguageScreen(scene);
}

// A page of the profile panel opened on a sample profile, then the given step.
SceneBuilder ProfilePage(bool english, std::function<void(UserSetting&)> then) {
    // The builder is called after ProfilePage has returned, so the flag and the step are captured
    // by value.
    return [english, then](Scene&) {
        GalleryLanguage(english);
        // The sample is stored before the panel is built and opened, so the panel finds these
        // values and not those of an earlier page.
        Profile::SetUserName(english ? "Haruka" : kSampleName);
        Profile::SetSuffixKey("Chan");
        Profile::SetAccentIndex(english ? -1 : kSampleAccent);
        Profile::SetBirthday_Year(2001);
        Profile::SetBirthday_Month(4);
        Profile::SetBirthday_Day(8);
        SceneObject& canvas = ui::Screen("Canvas").Build(nullptr);
        UserSetting& panel = BuildUserSettingPanel(canvas);
        // Holds the panel as a Ref and tests it when the step runs, as that happens later than
        // this builder.
        canvas.AddComponent<GalleryStep>().step = [profile = Ref<UserSetting>(&panel), then] {
            if (!profile) {
                return;
            }
            // The panel opens first, so the page's own step works on an open profile. An empty
            // step leaves just the profile showing.
            profile->Open();
            if (then) {
                then(*profile);
            }
        };
    };
}

}  // namespace

// emplace does not replace an entry, so a scene already registered under the same name stays.
void AddScenes(std::map<std::string, SceneBuilder>& scenes) {
    scenes.emplace(kUserConfigScene, UserConfigScene);
    scenes.emplace(LanguageSetting::kSceneName, LanguageSelectScene);
}

// Page names do not contain the language. A second call on the same map with the other flag would
// therefore add nothing; each language needs its own map.
void AddGalleryScenes(std::map<std::string, SceneBuilder>& scenes, bool english) {
    scenes.emplace("ProfilePanel", ProfilePage(english, {}));
    scenes.emplace("ProfileHonorific",
                   ProfilePage(english, [](UserSetting& p) { p.OnClick_ChangeYobikata(); }));
    scenes.emplace("ProfileAccent", ProfilePage(english, [english](UserSetting& p) {
                       if (english) {
                           // The picker takes hiragana names only.
                           p.changeUserName->SetValue(kSampleName);
                       }
                       p.OnClick_ChangeAccent();
                   }));
    scenes.emplace("ProfileBirthday",
                   ProfilePage(english, [](UserSetting& p) { p.OnClick_ChangeBirthday(); }));
    scenes.emplace("ProfileErrorEmpty",
                   ProfilePage(english, [](UserSetting& p) { p.ShowErrorWhenNameInputIsEmpty(); }));
    // The sample differs from a plain name only by the exclamation mark, and the next one only by
    // a digit, so each page leads to its own message.
    scenes.emplace("ProfileErrorCharacters",
                   ProfilePage(english, [](UserSetting& p) { p.CheckIfUserNameIsValid("Haruka!"); }));
    scenes.emplace("ProfileErrorNumber",
                   ProfilePage(english, [](UserSetting& p) { p.CheckIfUserNameIsValid("Haruka7"); }));
    scenes.emplace("ProfileErrorNGWord", ProfilePage(english, [](UserSetting& p) {
                       // Opened directly, without checking a name. The instance was registered
                       // while the page's panel was being built, which is before this step runs.
                       if (auto* dialog = ErrorNGWord::instance()) {
                           dialog->Open();
                       }
                   }));
    scenes.emplace("ProfileHelp", ProfilePage(english, [](UserSetting& p) { p.OnClick_HelpButton(); }));
    scenes.emplace("ProfileLockNotice", ProfilePage(english, [](UserSetting&) {
                       if (auto* notice = KeyguradMessage::instance()) {
                           notice->Open();
                       }
                   }));
    scenes.emplace("ProfileFirstRunQuestion", [english](Scene&) {
        GalleryLanguage(english);
        SceneObject& canvas = ui::Screen("Canvas").Build(nullptr);
        auto& dialog = BuildFirstRunQuestion(canvas);
        canvas.AddComponent<GalleryStep>().step =
            [d = Ref<LetUserDecideWhetherToInsertUserInformationOrNotMessage>(&dialog)] {
                if (d) {
                    d->Open();
                }
            };
    });
    scenes.emplace("LanguageScreen", [english](Scene& scene) {
        GalleryLanguage(english);
        BuildLanguageScreen(scene);
    });
    scenes.emplace("LanguageAnalyticsHelp", [english](Scene& scene) {
        GalleryLanguage(english);
        LanguageSetting& screen = BuildLanguageScreen(scene);
        // Attached to the screen's own object, so the help opens only after the language screen
        // has woken.
        screen.Object().AddComponent<GalleryStep>().step = [] {
            if (auto* help = AnalyticsAndSupportHelp::instance()) {
                help->Open();
            }
        };
    });
}

// Both hooks react to a change of character. The one for the profile ignores which characters are
// involved and just passes the event on to the stored settings.
void Install() {
    LanguageSetting::RegisterOnCharacterChangedListener();
    content::ContentNeighbours services;
    services.userSettingsFollow = [](const content::CharacterAsset&, const content::CharacterAsset&) {
        Profile::OnCharacterChanged();
    };
    content::InstallNeighbours(services);
}

// The returned profile is not kept here, as the panel belongs to the canvas from then on.
void BuildHomePanels(SceneObject& homeCanvas) {
    BuildUserSettingPanel(homeCanvas);
    news::BuildHomePanels(homeCanvas);
}

}  // namespace lark::settings::entry
