#pragma once
// The four dialogs that stand between the user and a download: the size question, the failure
// notice with retry, the content question and the bundle failure dialog. Each shows the texts its
// callers need and runs the actions they pass; none downloads anything itself.
#include <cstdint>
#include <functional>
#include <string>

#include "foundation/dialogs/error_message.h"
#include "platform/scene/component.h"

namespace lark::ui {
class Text;
}  // namespace lark::ui

namespace lark::content {

// A dialog on an overlay canvas of its own, shown by switching its object on and off. While open
// it sits on the back-key stack, unless it is a notice that must be answered with its buttons.
class ContentDialog : public foundation::ErrorMessage {
public:
    // What opening shows: this object, or a part of it when the dialog's own object must stay
    // active (to run its routines while closed).
    SceneObject* panel = nullptr;
    bool registersBackKey = true;

    bool IsOpen() const;
    void Open() override;
    void Close() override;
    // What the back key does while the dialog is on top.
    virtual void OnBackKey() { Close(); }

protected:
    void Show(bool shown);
};

class DownloadDialog : public ContentDialog {
public:
    static DownloadDialog& Instance();
    static DownloadDialog* instance();

    ui::Text* sizeAndTime = nullptr;

    void Open(std::function<void()> onClick_YES, std::function<void()> onClick_NO = {});
    void SetSizeInMegaBytes(float value);
    void SetEstimateTimeInSecods(int seconds);
    void SetSizeAndTime(std::int64_t sizeInBytes);
    void OnClick_YES();
    void OnClick_NO();
    std::string Text() const;
    // The text for a size and an estimate, in the menu language.
    static std::string FormatSizeAndTime(float megaBytes, int seconds);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    using ContentDialog::Open;
    void Rewrite();
    float sizeInMegaBytes_ = 0;
    int estimateTimeInMinutes_ = 0;  // holds seconds
    std::function<void()> onClickYes_;
    std::function<void()> onClickNo_;
};

class DownloadFailed : public ContentDialog {
public:
    static DownloadFailed& Instance();
    static DownloadFailed* instance();

    void Open(std::function<void()> onClickRetry, std::function<void()> onClickClose);
    void OnClick_Retry();
    void OnClick_Close();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    using ContentDialog::Open;
    std::function<void()> onClickRetry_;
    std::function<void()> onClickClose_;
};

class DownloadAssetBundleDialog : public ContentDialog {
public:
    enum class Action { OK = 0, NO = 1, Nothing = 2 };

    // Made from its layout, not yet open; the size is in bytes.
    static DownloadAssetBundleDialog& CreateInstance(float contentSize);
    static DownloadAssetBundleDialog* Instance();
    static std::string FormatSizeAndTime(float contentSize);

    ui::Text* dialogText = nullptr;
    ui::Text* sizeAndTimeText = nullptr;

    void SetDialogTextToNotDownload();
    void SetDialogTextToUpdateData();
    std::string SizeAndTimeText() const;
    void SetSizeAndTimeText(const std::string& value);
    std::string DialogText() const;
    void Open(std::function<void()> onOK, std::function<void()> onNO);
    void OnOK();
    void OnNO();
    // Closing in any other way (the back key) counts as NO.
    void Close() override;
    Action CurrentAction() const { return action_; }

protected:
    void OnDestroy() override;

private:
    using ContentDialog::Open;
    std::function<void()> onOK_;
    std::function<void()> onNO_;
    Action action_ = Action::Nothing;
    bool closed_ = false;
};

class ErrorBandleDownload : public ContentDialog {
public:
    static constexpr const char* TEMPLATE_NAME = "ErrorMessage_Bandle_Error";
    static ErrorBandleDownload& Instance();

    void Open(std::function<void()> onClickClose, std::function<void()> onClickRetry);
    void OnClick_Close();
    void OnClick_Retry();
    // The back key closes as the Close button does: the caller waits to hear of it.
    void OnBackKey() override { OnClick_Close(); }

protected:
    void OnDestroy() override;

private:
    using ContentDialog::Open;
    std::function<void()> onClickClose_;
    std::function<void()> onClickRetry_;
};

}  // namespace lark::content
