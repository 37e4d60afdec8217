#pragma once
// The wait before the closet opens: the connection is checked and the item catalogue awaited,
// with a loading dialog after 700 ms and an error dialog when the catalogue is late. Touches and
// the back key are blocked meanwhile and released however the wait ends.
#include <functional>

#include "content/dialogs/download_dialogs.h"
#include "platform/core/event.h"
#include "platform/core/routine.h"

namespace lark::content {

class ItemInformationLoading : public ContentDialog {
public:
    static ItemInformationLoading& Instance();
    static ItemInformationLoading* instance();
    Event<> clickEvent;
    void Open(std::function<void()> onClick);
    // Shown only: the back key does not close it.
    void Open() override { Show(true); }
    void Close() override { Show(false); }

protected:
    void OnDestroy() override;
};

class ErrorItemInformationInitialize : public ContentDialog {
public:
    static ErrorItemInformationInitialize& Instance();
    static ErrorItemInformationInitialize* instance();
    Event<> clickEvent;
    void Open(std::function<void()> onClick);
    void OnClickCLose();

protected:
    void OnDestroy() override;

private:
    using ContentDialog::Open;
};

class Home_ErrorNoAccessToItemMenu : public ContentDialog {
public:
    static Home_ErrorNoAccessToItemMenu& Instance();
    static Home_ErrorNoAccessToItemMenu* instance();
    void Open(std::function<void()> onClickClose);
    void OnClick_Close();

protected:
    void OnDestroy() override;

private:
    using ContentDialog::Open;
    std::function<void()> onClickClose_;
};

namespace ClosetEntry {

inline constexpr double kLoadingDialogAfter = 0.7;
inline constexpr double kLoadingDialogAtLeast = 1.0;
inline constexpr double kLimit = 5.0;
inline constexpr double kLimitAfterLoadingDialog = 6.0;

// Runs in the caller's routine and reports once whether the closet may open. With blockInput
// false (the English tutorial's timing) touches and the back key stay free.
Routine WaitForCatalog(std::function<void(bool)> onResult, bool blockInput = true);

}  // namespace ClosetEntry
}  // namespace lark::content
