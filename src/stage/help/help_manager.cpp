/*
 * Fills in the version and user id when the screen starts, and answers the clicks on its rows. The
 * page links share one path: a Url method builds a Japanese and an English address on WebSiteRoot,
 * and Open picks one by the menu language and passes it to the device's browser. The licence row
 * instead downloads the character master with input blocked, then shows the licence panel.
 */
#include "stage/help/help_manager.h"

#include "content/characters/character_asset.h"
#include "content/content_settings.h"
#include "content/download/download_manager.h"
#include "foundation/analytics/firebace_data_send.h"
#include "foundation/debug/debug.h"
#include "foundation/dialogs/common_dialogs.h"
#include "foundation/navigation/back_button.h"
#include "foundation/navigation/stack_scene_manager.h"
#include "foundation/save_data/language_setting.h"
#include "foundation/sound/sound_controller.h"
#include "foundation/widgets/lark_button.h"
#include "platform/core/error.h"
#include "platform/device/browser.h"
#include "platform/device/system.h"
#include "platform/scene/runtime.h"
#include "platform/ui/rect_transform.h"

namespace lark::stage {
namespace {

using foundation::SE;
namespace LanguageSetting = foundation::SaveData::UserSettings::LanguageSetting;

constexpr const char* kSiteFolder = "/site/";

// Empty means no root was set, and WebSiteRoot then derives one from the content server's address.
PerRun<std::string> webSiteRoot;

void Play(SE se) {
    if (auto* sound = foundation::SoundController::instance()) {
        sound->PlaySE(se);
    }
}

// The order matters: Open takes index 0 for Japanese and 1 for English. The paths are appended as
// they are, so the root has to end in "/": a root of "host/site/" with "en/terms/" gives
// "host/site/en/terms/".
std::array<std::string, 2> Pair(const std::string& japanese, const std::string& english) {
    const std::string root = HelpManager::WebSiteRoot();
    return {root + japanese, root + english};
}

bool English() {
    return LanguageSetting::menuHyouji() == static_cast<int>(foundation::MenuHyouji::Eigo);
}

// Touches and the back button are locked together, so neither can leave the screen during the
// download. Each call with true needs a later one with false.
void SetBlocks(bool blocked) {
    foundation::RaycastBlocker::Instance().SetRaycastBlock(blocked);
    foundation::BackButton::Instance().isBlockingBackButton = blocked;
}

}  // namespace

// Adds the closing "/" when it is missing, so "host/site" becomes "host/site/". An empty root
// stays empty, which brings back the default.
void HelpManager::SetWebSiteRoot(std::string root) {
    if (!root.empty() && !root.ends_with('/')) {
        root += '/';
    }
    webSiteRoot = std::move(root);
}

std::string HelpManager::WebSiteRoot() {
    if (!webSiteRoot.Get().empty()) {
        return webSiteRoot;
    }
    return content::Settings().serverRoot + kSiteFolder;
}

std::array<std::string, 2> HelpManager::howtoUrl() {
    return Pair("#howto", "en/#howto");
}
std::array<std::string, 2> HelpManager::termsUrl() {
    return Pair("terms/", "en/terms/");
}
std::array<std::string, 2> HelpManager::privacyUrl() {
    return Pair("privacy/", "en/privacy/");
}
std::array<std::string, 2> HelpManager::hpUrl() {
    return Pair("", "en/");
}

void HelpManager::OnStart() {
    const std::string version = OwnerRuntime().Device().system->ApplicationVersion();
    // Either Ref may be unset, in which case that text is skipped. The positions are applied again
    // here, so the constants win over whatever the layout gave.
    if (versionText) {
        if (auto* text = versionText->GetComponentInChildren<ui::Text>(true)) {
            text->text = (English() ? "Application Version：ver" : "アプリバージョン：ver") + version;
        }
        ui::RectOf(*versionText).anchoredPosition = kVersionPosition;
    }
    if (appUserIDText) {
        appUserIDText->text =
            "App userID： " + foundation::FirebaceDataSend::InstanceIDList::LatestInstanceID();
        ui::RectOf(appUserIDText->Object()).anchoredPosition = kUserIdPosition;
    }
}

void HelpManager::OnClickBack() {
    Play(SE::BUTTON_BACK);
    foundation::StackSceneManager::BackScene();
}

void HelpManager::Open(const std::array<std::string, 2>& urls) {
    const std::string& url = urls[English() ? 1 : 0];
    device::Browser* browser = OwnerRuntime().Device().browser;
    if (!browser) {
        foundation::Debug::LogWarning("HelpManager.Open - no browser | url : " + url);
        return;
    }
    // A page that cannot be opened ends in a logged warning, and the help screen carries on.
    try {
        browser->OpenUrl(url);
    } catch (const NativeError& error) {
        foundation::Debug::LogWarning(std::string("HelpManager.Open - the page did not open | url : ") + url +
                                      " | " + error.what());
    }
}

void HelpManager::OnClickHowToUse() {
    Open(howtoUrl());
}
void HelpManager::OnClickTermsOfService() {
    Open(termsUrl());
}
void HelpManager::OnClickPrivacy() {
    Open(privacyUrl());
}
void HelpManager::OnClickOfficialHP() {
    Open(hpUrl());
}

void HelpManager::OnClickLicense() {
    Play(SE::BUTTON_OK);
    SetBlocks(true);
    // The callback captures nothing from this HelpManager, so it does not depend on the manager
    // still existing when the answer comes.
    content::DownloadManager::Instance().DownloadCharacterMaster(
        [](std::optional<content::CharacterAssetList> list) {
            // A failed download keeps the list saved earlier, and the panel is shown either way.
            if (list) {
                content::CharacterAssetList::Save(*list);
            }
            // Released before the panel is looked up, so the early return below cannot leave the
            // screen locked.
            SetBlocks(false);
            foundation::LicensePanel* panel = foundation::LicensePanel::instance();
            if (!panel) {
                foundation::Debug::LogWarning("HelpManager.OnClickLicense - the licence panel is missing");
                return;
            }
            // Hide is overloaded; the cast selects the version without arguments, which the back
            // button can call.
            constexpr auto kHide =
                static_cast<void (foundation::LicensePanel::*)()>(&foundation::LicensePanel::Hide);
            // Registers the panel's Hide with the back button, so that going back closes the panel
            // instead of leaving the help screen.
            foundation::BackButton::Instance().Push(MakeMethod<kHide>(panel, "Hide"));
            panel->Show();
        });
}

}  // namespace lark::stage
