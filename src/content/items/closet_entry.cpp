/*
 * Provides the three notices around opening the closet and the routine that decides whether it may
 * open. WaitForCatalog first waits for the connection check and then polls ItemCatalog until it is
 * ready or a limit passes, showing the loading notice if this drags on. Each notice is built on
 * first use by MakeNotice and remembered in a per-run slot, which its OnDestroy empties so that
 * the next use builds a new one.
 */
#include "content/items/closet_entry.h"

#include "content/content_settings.h"
#include "content/dialogs/content_widgets.h"
#include "content/items/item_catalog.h"
#include "foundation/navigation/back_button.h"
#include "foundation/save_data/reachability.h"
#include "foundation/sound/sound_controller.h"
#include "foundation/widgets/lark_button.h"
#include "platform/core/per_run.h"
#include "platform/scene/runtime.h"

namespace lark::content {
namespace {

// These slots do not own the dialogs; each points at a component of a scene object and has to be
// cleared when that component is destroyed.
PerRun<ItemInformationLoading*> loadingInstance{nullptr};
PerRun<ErrorItemInformationInitialize*> lateInstance{nullptr};
PerRun<Home_ErrorNoAccessToItemMenu*> offlineInstance{nullptr};

const char* Choose(const char* japanese, const char* english) {
    return MenuLanguage() != 0 ? english : japanese;
}

// Builds the canvas, shade, panel and message, then adds the component T to the root and leaves
// the root inactive until the dialog is opened. A close button is made only when onClose is given.
// The text is chosen here once, so a change of language shows only in a dialog built afterwards.
template <class T>
T& MakeNotice(const char* objectName, const char* japanese, const char* english,
              void (T::*onClose)() = nullptr) {
    const bool withClose = onClose != nullptr;
    SceneObject& root = Runtime::Current().CreateObject(objectName);
    widgets::OverlayCanvas(root, widgets::kDialogSortingOrder);
    SceneObject& shade = widgets::Shade(root, "Shade");
    SceneObject& panel = widgets::Panel(shade, "Panel", widgets::kNoticeSize);
    // Without a button the message takes the whole panel height less one spacing above and one
    // below.
    constexpr Vec2 kAlone{widgets::kNoticeBodySize.x, widgets::kNoticeSize.y - 2 * widgets::kSpacing};
    widgets::Label(panel, "Message", withClose ? widgets::kNoticeBodySize : kAlone,
                   withClose ? widgets::kNoticeBodyPosition : Vec2{})
        .text = Choose(japanese, english);
    auto& dialog = root.AddComponent<T>();
    if (withClose) {
        Ref<T> self(dialog);
        widgets::LabelledButton(panel, "Close", Choose("閉じる", "Close"), widgets::kNoticeButtonPosition,
                                true, [self, onClose] { ((*self).*onClose)(); });
    }
    root.SetActive(false);
    return dialog;
}

// The back key's block is a plain flag and not a count: one release ends it, however often it was
// set.
void SetBlocks(bool touches, bool backKey) {
    foundation::RaycastBlocker::Instance().SetRaycastBlock(touches);
    foundation::BackButton::Instance().isBlockingBackButton = backKey;
}

}  // namespace

// Gives null while no dialog exists, unlike Instance(), which builds one.
ItemInformationLoading* ItemInformationLoading::instance() {
    return loadingInstance.Get();
}
ItemInformationLoading& ItemInformationLoading::Instance() {
    if (!loadingInstance.Get()) {
        loadingInstance = &MakeNotice<ItemInformationLoading>(
            "ItemInformationLoading", "アイテム情報を読み込んでいます…", "Loading the items…");
    }
    return *loadingInstance.Get();
}
void ItemInformationLoading::OnDestroy() {
    // Compared with this so that the end of some other object of the same type does not clear the
    // slot of the current one.
    if (loadingInstance.Get() == this) {
        loadingInstance = nullptr;
    }
}
void ItemInformationLoading::Open(std::function<void()> onClick) {
    // Handlers from an earlier opening are dropped, so at most the one passed now remains.
    clickEvent.Clear();
    if (onClick) {
        clickEvent.Subscribe(std::move(onClick));
    }
    Open();
}

ErrorItemInformationInitialize* ErrorItemInformationInitialize::instance() {
    return lateInstance.Get();
}
ErrorItemInformationInitialize& ErrorItemInformationInitialize::Instance() {
    if (!lateInstance.Get()) {
        lateInstance = &MakeNotice<ErrorItemInformationInitialize>(
            "ErrorItemInformationInitialize",
            "アイテム情報を読み込めませんでした。\nしばらくしてからお試しください。",
            "The items could not be loaded.\nPlease try again later.",
            &ErrorItemInformationInitialize::OnClickCLose);
    }
    return *lateInstance.Get();
}
void ErrorItemInformationInitialize::OnDestroy() {
    if (lateInstance.Get() == this) {
        lateInstance = nullptr;
    }
}
void ErrorItemInformationInitialize::Open(std::function<void()> onClick) {
    clickEvent.Clear();
    if (onClick) {
        clickEvent.Subscribe(std::move(onClick));
    }
    // The base version is named explicitly, as the overload in this class hides it and takes a
    // handler. Passing null is allowed and leaves the event without subscribers.
    ContentDialog::Open();
}
void ErrorItemInformationInitialize::OnClickCLose() {
    foundation::PlaySoundEffect(foundation::SE::BUTTON_BACK);
    // Raised before Close, so handlers run while the dialog is still open.
    clickEvent.Raise();
    Close();
}

Home_ErrorNoAccessToItemMenu* Home_ErrorNoAccessToItemMenu::instance() {
    return offlineInstance.Get();
}
Home_ErrorNoAccessToItemMenu& Home_ErrorNoAccessToItemMenu::Instance() {
    if (!offlineInstance.Get()) {
        offlineInstance = &MakeNotice<Home_ErrorNoAccessToItemMenu>(
            "Home_ErrorNoAccessToItemMenu", "アイテムを見るにはインターネット接続が必要です。",
            "The closet needs an internet connection.", &Home_ErrorNoAccessToItemMenu::OnClick_Close);
    }
    return *offlineInstance.Get();
}
void Home_ErrorNoAccessToItemMenu::OnDestroy() {
    if (offlineInstance.Get() == this) {
        offlineInstance = nullptr;
    }
}
void Home_ErrorNoAccessToItemMenu::Open(std::function<void()> onClickClose) {
    // Replaces the callback of the previous opening; null means that closing only plays the sound
    // and hides the notice.
    onClickClose_ = std::move(onClickClose);
    ContentDialog::Open();
}
void Home_ErrorNoAccessToItemMenu::OnClick_Close() {
    if (onClickClose_) {
        onClickClose_();
    }
    foundation::PlaySoundEffect(foundation::SE::BUTTON_BACK);
    Close();
}

namespace ClosetEntry {

// With a check answered at 0.2 s and no catalogue, the loading notice opens at 0.7 s with about
// 0.5 s waited. It is held for 1.0 s, which is not added to waited, and the limit becomes 6.0, so
// the error comes at about 7.2 s. If the notice already opened during the check, the limit stays
// 5.0 and counting starts after the hold.
Routine WaitForCatalog(std::function<void(bool)> onResult, bool blockInput) {
    // onResult is a by-value parameter and lives in the coroutine's frame, so this reference stays
    // valid across each co_await.
    auto report = [&onResult](bool ok) {
        if (onResult) {
            onResult(ok);
        }
    };
    Runtime& runtime = Runtime::Current();
    const double start = runtime.Time().unscaledTime;
    auto elapsed = [&runtime, start] { return runtime.Time().unscaledTime - start; };
    if (blockInput) {
        SetBlocks(true, true);
    }
    bool loadingShown = false;
    const Task<bool> check = foundation::SaveData::AppData::isConnectedToInternetAsyncTask();
    while (!check.IsDone()) {
        if (!loadingShown && elapsed() >= kLoadingDialogAfter) {
            ItemInformationLoading::Instance().Open();
            loadingShown = true;
        }
        co_await NextFrame();
    }
    if (loadingShown) {
        // The second is counted from the end of the check and not from the opening of the notice:
        // opened at 0.7 s with an answer at 1.5 s, it stays until 2.5 s.
        co_await RealSeconds(kLoadingDialogAtLeast);
    }
    // IsFaulted is tested first, so Result is read only from a check that ended normally.
    if (check.IsFaulted() || !check.Result()) {
        if (loadingShown) {
            ItemInformationLoading::Instance().Close();
        }
        Home_ErrorNoAccessToItemMenu::Instance().Open(nullptr);
        // Both blocks are lifted: a failed wait must not leave the back key dead.
        if (blockInput) {
            SetBlocks(false, false);
        }
        report(false);
        co_return;
    }
    double waited = 0;
    double limit = kLimit;
    while (true) {
        // Looked up anew on each pass and not through singleton(), so waiting neither creates a
        // catalogue nor keeps a pointer across a co_await. If none exists, the wait ends with the
        // late error.
        ItemCatalog* catalog = ItemCatalog::Existing();
        if (catalog && catalog->IsCatalogReady()) {
            // Closed here rather than left to the closet's scene load: the tutorial's wait loads
            // no scene, and the dialog would stay over it.
            if (loadingShown) {
                ItemInformationLoading::Instance().Close();
            }
            if (blockInput) {
                SetBlocks(false, false);
            }
            // Reported after the notice is closed and the blocks are lifted, so the callback may
            // open its own dialog or block input again.
            report(true);
            co_return;
        }
        if (!loadingShown && elapsed() >= kLoadingDialogAfter) {
            limit = kLimitAfterLoadingDialog;
            ItemInformationLoading::Instance().Open();
            loadingShown = true;
            co_await RealSeconds(kLoadingDialogAtLeast);
            // Goes back to the readiness test at once, as the catalogue may have arrived during
            // the hold.
            continue;
        }
        co_await NextFrame();
        waited += runtime.Time().delta;
        if (waited > limit) {
            if (loadingShown) {
                ItemInformationLoading::Instance().Close();
            }
            ErrorItemInformationInitialize::Instance().Open(nullptr);
            if (blockInput) {
                SetBlocks(false, false);
            }
            report(false);
            co_return;
        }
    }
}

}  // namespace ClosetEntry
}  // namespace lark::content
