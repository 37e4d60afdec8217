/*
 * Builds a table of named scenes, each of which shows one window or dialog of content delivery
 * filled with sample values. Every entry goes through Showing, which first fixes the menu language
 * and then hands the opening action to OpenOnceStarted. The dialogs are created inside those
 * actions, so building the table itself creates none of them.
 */
#include "content/gallery/content_gallery.h"

#include <functional>

#include "content/characters/character_switch.h"
#include "content/content_settings.h"
#include "content/dialogs/download_dialogs.h"
#include "content/download/download_manager.h"
#include "content/items/closet_entry.h"
#include "content/version/version_updater.h"
#include "foundation/gallery/open_on_start.h"
#include "platform/scene/runtime.h"

namespace lark::content {
namespace {

// Fixed samples keep the pictures the same from run to run: 0.42 stands for 42 percent and 95
// seconds for 1 minute 35.
constexpr std::int64_t kSampleBytes = 48'000'000;
constexpr float kSampleProgress = 0.42f;
constexpr float kSampleSecondsLeft = 95;

// The returned builder owns copies of the flag and the action, so it can outlive this call and be
// run more than once.
SceneBuilder Showing(bool english, std::function<void()> open) {
    return [english, open = std::move(open)](Scene& scene) {
        // Set before the action runs, because the closet notices choose their text while they are
        // being built. The reader gives 1 for English and 0 for Japanese, matching the test
        // against 0 in closet_entry.cpp.
        SetMenuLanguageReader([english] { return english ? 1 : 0; });
        foundation::OpenOnceStarted(scene, open);
    };
}

}  // namespace

// The names are the same for both languages, so a caller that holds both tables has to tell them
// apart itself.
std::vector<std::pair<std::string, SceneBuilder>> GalleryScenes(bool english) {
    return {
        {"Content.DownloadWindow", Showing(english,
                                           [] {
                                               DownloadManager& service = DownloadManager::Instance();
                                               service.ShowWindow();
                                               service.SetPercentage(kSampleProgress, false);
                                               service.SetTimeRemaining(kSampleSecondsLeft);
                                           })},
        {"Content.DownloadDialog", Showing(english,
                                           [] {
                                               DownloadDialog& dialog = DownloadDialog::Instance();
                                               dialog.SetSizeAndTime(kSampleBytes);
                                               dialog.Open([] {});
                                           })},
        {"Content.DownloadFailed", Showing(english, [] { DownloadFailed::Instance().Open({}, {}); })},
        {"Content.DownloadAssetBundleDialog", Showing(english,
                                                      [] {
                                                          // This dialog takes its size as a float. The sample
                                                          // is 46,875 times 1,024, so the conversion loses
                                                          // nothing.
                                                          auto& dialog =
                                                              DownloadAssetBundleDialog::CreateInstance(
                                                                  static_cast<float>(kSampleBytes));
                                                          dialog.SetDialogTextToUpdateData();
                                                          dialog.Open({}, {});
                                                      })},
        {"Content.ErrorBandleDownload",
         Showing(english, [] { ErrorBandleDownload::Instance().Open({}, {}); })},
        {"Content.VersionUpdater",
         Showing(english,
                 [] { BuildVersionUpdater(Runtime::Current().CreateObject("VersionUpdater")).Open(); })},
        {"Content.CharacterChangeMessage",
         Showing(english, [] { CharacterChangeMessage::Instance().Open({}, {}); })},
        {"Content.ItemInformationLoading",
         Showing(english, [] { ItemInformationLoading::Instance().Open(); })},
        {"Content.ErrorItemInformationInitialize",
         Showing(english, [] { ErrorItemInformationInitialize::Instance().Open(nullptr); })},
        {"Content.Home_ErrorNoAccessToItemMenu",
         Showing(english, [] { Home_ErrorNoAccessToItemMenu::Instance().Open(nullptr); })},
    };
}

}  // namespace lark::content
