/*
 * Runs the download questions and failure notices, with a per-run pointer to the current dialog of
 * each kind. Open stores the caller's callbacks and passes to ContentDialog::Open, which shows the
 * panel and may register the back key; a button handler runs the matching callback and closes.
 * DownloadAssetBundleDialog is built for one question and destroyed on closing, while the other
 * kinds are hidden and used again. Whether a callback runs before or after the closing differs by
 * handler, and matters to a callback that opens the same dialog again.
 */
#include "content/dialogs/download_dialogs.h"

#include <fmt/format.h>
#include <cmath>

#include "content/content_settings.h"
#include "content/dialogs/download_dialogs_layout.h"
#include "content/download/download_types.h"
#include "foundation/navigation/back_button.h"
#include "platform/core/per_run.h"
#include "platform/scene/runtime.h"
#include "platform/ui/text.h"

namespace lark::content {
namespace {

PerRun<DownloadDialog*> downloadDialog{nullptr};
PerRun<DownloadFailed*> downloadFailed{nullptr};
PerRun<DownloadAssetBundleDialog*> bundleDialog{nullptr};
PerRun<ErrorBandleDownload*> bundleError{nullptr};

bool English() {
    // Any language value other than 0 counts as English.
    return MenuLanguage() != 0;
}

void RunAction(const std::function<void()>& action) {
    if (action) {
        action();
    }
}

constexpr int kSecondsPerMinute = 60;

}  // namespace

// ---- The base.

bool ContentDialog::IsOpen() const {
    // A dialog without a panel of its own is shown and hidden as a whole object; Show makes the
    // same choice, so the two must stay in step.
    return (panel ? *panel : Object()).ActiveSelf();
}

void ContentDialog::Show(bool shown) {
    (panel ? *panel : Object()).SetActive(shown);
    Object().OwnerRuntime().MarkChanged();
}

void ContentDialog::Open() {
    OnBeforeOpen();
    Show(true);
    OnAfterOpen();
    // Open and Close must see the same registersBackKey value, or a pushed handler stays behind
    // after the dialog is hidden.
    if (registersBackKey) {
        foundation::BackButton::Instance().Push(LARK_METHOD(this, ContentDialog, OnBackKey), this);
    }
}

void ContentDialog::Close() {
    OnBeforeClose();
    Show(false);
    OnAfterClose();
    // With no back button in existence there is no handler to take off, so closing skips this
    // step.
    if (registersBackKey && foundation::BackButton::Existing()) {
        foundation::BackButton::Existing()->PoppinParty(LARK_METHOD(this, ContentDialog, OnBackKey), this);
    }
}

// ---- The size question.

DownloadDialog* DownloadDialog::instance() {
    return downloadDialog.Get();
}

DownloadDialog& DownloadDialog::Instance() {
    if (!downloadDialog.Get()) {
        downloadDialog = &BuildDownloadDialog(Runtime::Current().CreateObject("DownloadDialog"));
    }
    return *downloadDialog.Get();
}

void DownloadDialog::OnCreate() {
    downloadDialog = this;
}

void DownloadDialog::OnDestroy() {
    // Clears the pointer only when it still names this dialog, so that destroying an older one
    // does not lose its successor.
    if (downloadDialog.Get() == this) {
        downloadDialog = nullptr;
    }
}

void DownloadDialog::Open(std::function<void()> onClick_YES, std::function<void()> onClick_NO) {
    onClickYes_ = std::move(onClick_YES);
    // An empty onClick_NO leaves the NO action of an earlier Open in place, whereas the YES action
    // is replaced every time.
    if (onClick_NO) {
        onClickNo_ = std::move(onClick_NO);
    }
    Rewrite();
    ContentDialog::Open();
}

void DownloadDialog::SetSizeInMegaBytes(float value) {
    sizeInMegaBytes_ = value;
    Rewrite();
}

void DownloadDialog::SetEstimateTimeInSecods(int seconds) {
    // The field holds seconds, whatever its name says; FormatSizeAndTime turns them into minutes
    // for display.
    estimateTimeInMinutes_ = seconds;
    Rewrite();
}

void DownloadDialog::SetSizeAndTime(std::int64_t sizeInBytes) {
    const DownloadSizeAndTime size(sizeInBytes);
    sizeInMegaBytes_ = size.sizeInMegaBytes;
    estimateTimeInMinutes_ = size.estimateDownloadTime;
    Rewrite();
}

std::string DownloadDialog::FormatSizeAndTime(float megaBytes, int seconds) {
    const bool english = English();
    std::string time;
    // Minutes start at exactly 60 seconds and are rounded down: 59 stays "59", 60 gives 1 and 119
    // still gives 1.
    if (seconds >= kSecondsPerMinute) {
        time = fmt::format(
            fmt::runtime(english ? "Download Time：About {0} minutes" : "ダウンロード時間：約 {0} 分"),
            seconds / kSecondsPerMinute);
    } else {
        time = fmt::format(
            fmt::runtime(english ? "Download Time：About {0} second" : "ダウンロード時間：約 {0} 秒"),
            seconds);
    }
    return (english ? "File Size：" : "ダウンロードサイズ：") + fmt::format("{:.2f}", megaBytes) + "MB\n" +
           time;
}

void DownloadDialog::Rewrite() {
    // The values are stored even when there is no text object; a later Rewrite shows them once
    // there is one.
    if (sizeAndTime) {
        sizeAndTime->text = FormatSizeAndTime(sizeInMegaBytes_, estimateTimeInMinutes_);
    }
}

std::string DownloadDialog::Text() const {
    return sizeAndTime ? sizeAndTime->text : std::string();
}

void DownloadDialog::OnClick_YES() {
    // The action runs while the dialog is still shown. If it opened this same dialog again, the
    // Close below would hide it.
    RunAction(onClickYes_);
    Close();
}

void DownloadDialog::OnClick_NO() {
    RunAction(onClickNo_);
    Close();
}

// ---- The failure notice.

DownloadFailed* DownloadFailed::instance() {
    return downloadFailed.Get();
}

DownloadFailed& DownloadFailed::Instance() {
    if (!downloadFailed.Get()) {
        downloadFailed = &BuildDownloadFailed(Runtime::Current().CreateObject("DownloadFailed"));
    }
    return *downloadFailed.Get();
}

void DownloadFailed::OnCreate() {
    downloadFailed = this;
    // A notice, not a dialog: it is answered with its buttons.
    registersBackKey = false;
    // Starts hidden, so building the notice through Instance() shows nothing until Open.
    Object().SetActive(false);
}

void DownloadFailed::OnDestroy() {
    if (downloadFailed.Get() == this) {
        downloadFailed = nullptr;
    }
}

void DownloadFailed::Open(std::function<void()> onClickRetry, std::function<void()> onClickClose) {
    onClickRetry_ = std::move(onClickRetry);
    onClickClose_ = std::move(onClickClose);
    ContentDialog::Open();
}

void DownloadFailed::OnClick_Retry() {
    // Hidden first, so that a retry that fails again can show the notice anew.
    Close();
    RunAction(onClickRetry_);
}

void DownloadFailed::OnClick_Close() {
    // Here the callback comes before the hiding, the reverse of OnClick_Retry.
    RunAction(onClickClose_);
    Close();
}

// ---- The content question.

DownloadAssetBundleDialog* DownloadAssetBundleDialog::Instance() {
    // Unlike the Instance() of the other dialogs, this one builds nothing: it is null until
    // CreateInstance and again after closing.
    return bundleDialog.Get();
}

std::string DownloadAssetBundleDialog::FormatSizeAndTime(float contentSize) {
    const bool english = English();
    // contentSize is in bytes; both the megabytes and the seconds are worked out from it.
    const std::string megaBytes =
        fmt::format("{:.2f} MB", contentSize / DownloadSizeAndTime::kBytesPerMegaByte);
    const double seconds = contentSize / DownloadSizeAndTime::kBytesPerSecond;
    long long number = 0;
    std::string unit;
    // The limit itself still counts as seconds: 60 gives "60 seconds", while 60.5 gives 1 minute
    // and 150 gives 2, rounded down.
    if (seconds > kSecondsPerMinute) {
        number = static_cast<long long>(seconds / kSecondsPerMinute);
        unit = english ? " minutes" : " 分";
    } else {
        // Rounds up, so a small download of 0.2 seconds reads 1 and not 0.
        number = static_cast<long long>(std::ceil(seconds));
        unit = english ? " seconds" : " 秒";
    }
    if (english) {
        return "File Size：" + megaBytes + " \nDownload Time：About " + std::to_string(number) + unit;
    }
    return "ダウンロードサイズ：" + megaBytes + " \nダウンロード時間：約 " + std::to_string(number) + unit;
}

DownloadAssetBundleDialog& DownloadAssetBundleDialog::CreateInstance(float contentSize) {
    auto& dialog =
        BuildDownloadAssetBundleDialog(Runtime::Current().CreateObject("DownloadAssetBundleDialog"));
    dialog.Object().SetActive(false);
    // The newest dialog takes the pointer. An earlier one that is still open is not closed by
    // this, and its own OnDestroy leaves the new pointer alone.
    bundleDialog = &dialog;
    dialog.SetSizeAndTimeText(FormatSizeAndTime(contentSize));
    return dialog;
}

void DownloadAssetBundleDialog::OnDestroy() {
    if (bundleDialog.Get() == this) {
        bundleDialog = nullptr;
    }
}

void DownloadAssetBundleDialog::SetDialogTextToNotDownload() {
    if (dialogText) {
        dialogText->text = English() ? "There is undownloaded data.\nWould you like to download it？"
                                     : "未ダウンロードデータがあります\nダウンロードしますか？";
    }
}

void DownloadAssetBundleDialog::SetDialogTextToUpdateData() {
    if (dialogText) {
        dialogText->text = English() ? "There is new application data.\nWould ou like to download it？"
                                     : "アプリの新しいデータがあります\nダウンロードしますか？";
    }
}

std::string DownloadAssetBundleDialog::SizeAndTimeText() const {
    return sizeAndTimeText ? sizeAndTimeText->text : std::string();
}

void DownloadAssetBundleDialog::SetSizeAndTimeText(const std::string& value) {
    if (sizeAndTimeText) {
        sizeAndTimeText->text = value;
    }
}

std::string DownloadAssetBundleDialog::DialogText() const {
    return dialogText ? dialogText->text : std::string();
}

void DownloadAssetBundleDialog::Open(std::function<void()> onOK, std::function<void()> onNO) {
    onOK_ = std::move(onOK);
    onNO_ = std::move(onNO);
    ContentDialog::Open();
}

void DownloadAssetBundleDialog::OnOK() {
    // The answer is recorded before the callback runs, because Close treats a dialog without an
    // answer as a NO.
    action_ = Action::OK;
    RunAction(onOK_);
    Close();
}

void DownloadAssetBundleDialog::OnNO() {
    action_ = Action::NO;
    RunAction(onNO_);
    Close();
}

void DownloadAssetBundleDialog::Close() {
    // Lets the closing work run once. A callback may close the dialog itself, and the Close that
    // follows it in OnOK or OnNO then does nothing.
    if (closed_) {
        return;
    }
    closed_ = true;
    ContentDialog::Close();
    // Closed without either button: the NO callback runs here, so the asker still gets an answer.
    // After OnOK or OnNO the action is set and no second callback follows.
    if (action_ == Action::Nothing) {
        RunAction(onNO_);
    }
    // Cleared at once, so that Instance() does not hand out a dialog about to be destroyed. The
    // test matters because the NO callback above may already have created a new one.
    if (bundleDialog.Get() == this) {
        bundleDialog = nullptr;
    }
    Object().OwnerRuntime().Destroy(Object());
}

// ---- The bundle failure dialog.

ErrorBandleDownload& ErrorBandleDownload::Instance() {
    if (!bundleError.Get()) {
        auto& dialog = BuildErrorBandleDownload(Runtime::Current().CreateObject(TEMPLATE_NAME));
        // Hidden before the pointer is set, so the first caller gets a closed dialog, just as
        // later callers do after a Close.
        dialog.Object().SetActive(false);
        bundleError = &dialog;
    }
    return *bundleError.Get();
}

void ErrorBandleDownload::OnDestroy() {
    if (bundleError.Get() == this) {
        bundleError = nullptr;
    }
}

// The close action comes first and the retry action second, the reverse of DownloadFailed::Open.
// Both have the same type, so the compiler does not catch a swap.
void ErrorBandleDownload::Open(std::function<void()> onClickClose, std::function<void()> onClickRetry) {
    onClickClose_ = std::move(onClickClose);
    onClickRetry_ = std::move(onClickRetry);
    ContentDialog::Open();
}

void ErrorBandleDownload::OnClick_Close() {
    // Both handlers hide the dialog before running the callback, so a retry that fails at once can
    // open this shared instance again without having it hidden afterwards.
    Close();
    RunAction(onClickClose_);
}

void ErrorBandleDownload::OnClick_Retry() {
    Close();
    RunAction(onClickRetry_);
}

}  // namespace lark::content
