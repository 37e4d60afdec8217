/*
 * Fills the page with a news item, starts its reading and its picture download, and measures how
 * long it stays open. SetContent is the way in: it drops the previous item's handlers and picture,
 * sets the new ones and ends in Open. Closing by the back button or after a link goes through
 * Close, which also stops the speech, while a page disabled with its list goes through SilentClose
 * alone. The reading routine is shared by all pages of the run, so starting an item stops
 * whichever page was reading before.
 */
#include "settings/news/notice_contents.h"

#include <span>

#include "foundation/analytics/firebace_data_send.h"
#include "foundation/commands/app_interface.h"
#include "foundation/debug/debug.h"
#include "foundation/navigation/back_button.h"
#include "foundation/save_data/save_data.h"
#include "foundation/sound/sound_controller.h"
#include "foundation/widgets/lark_button.h"
#include "platform/assets/picture.h"
#include "platform/core/text.h"
#include "platform/scene/runtime.h"
#include "settings/news/news_yomiage.h"
#include "settings/settings_common.h"
#include "stage/serifu/home_serifu_box.h"
#include "voice/lines/use_description_set.h"
#include "voice/playback/speak_part_player.h"

namespace lark::settings {

using State = NewsYomiage::NewsYomiageState;

namespace {

constexpr const char* kDefaultReader = "c001";
constexpr Vec2 kTop{0, 1};

void StopLine() {
    voice::SpeakPartPlayer::Stop(nullptr, true);
}

}  // namespace

void NoticeContents::StopReading() {
    // The shared record is emptied before the routine is stopped. If the page that ran it has been
    // destroyed, its reference is null and there is nothing left to stop.
    ReadingRoutine running = playNewsRoutine;
    playNewsRoutine = ReadingRoutine{};
    if (running.page && running.id != 0) {
        running.page->StopRoutine(running.id);
    }
}

// The same page and buttons serve one item after another. Without this, a tap would also run the
// commands of the items shown earlier.
void NoticeContents::InitContent() {
    if (imageButton) {
        imageButton->onClick.Clear();
    }
    if (linkButton) {
        linkButton->onClick.Clear();
    }
}

void NoticeContents::SetContent(const NewsContents& item, bool, const std::string& fileName) {
    InitContent();
    stage::Home_SerifuBox::OnSerifuBoxShowed().AddListener(
        LARK_METHOD(this, NoticeContents, OnSerifuBoxStateChanged));
    PlayNewsVoice(item);
    if (dateText) {
        dateText->text = item.DateString();
    }
    if (headText) {
        headText->text = item.title;
    }
    if (messageText) {
        messageText->text = item.message;
    }

    // Must come before the new request starts: it stops the previous download, whose late answer
    // would otherwise put the old item's picture on this page.
    ClearPicture();
    if (image) {
        if (SceneObject* area = image->Object().Parent()) {
            // The area around the picture is switched as a whole, so an item without a picture
            // shows no empty frame.
            area->SetActive(!item.imageName.empty());
        }
    }
    if (!item.imageName.empty()) {
        // The download can outlast the page, so the callback holds a checked reference, and its
        // own copy of the item because the caller's may be gone.
        Ref<NoticeContents> self(this);
        pictureRequest_ = StartRoutine(NewsRequest::Run(
            NotificationList::GetPath(item.imageName),
            [self, item](std::string bytes) {
                if (self) {
                    self->SetNewsContentImage(bytes, item);
                }
            },
            "NoticeContents.RequestData"));
    }

    if (linkText) {
        const bool shown = !item.linkText.empty();
        // Hiding the button's object takes its label along; the text's own object is switched only
        // when there is no button.
        SceneObject& link = linkButton ? linkButton->Object() : linkText->Object();
        link.SetActive(shown);
        if (shown) {
            LinkTextAlignment(*linkText, item.linkText);
            // A link text without a value is still shown, but a tap on it does nothing.
            if (linkButton && !item.linkValue.empty()) {
                linkButton->onClick.Subscribe([self = Ref<NoticeContents>(this), value = item.linkValue] {
                    if (self) {
                        self->ExecuteFromNews(value);
                    }
                });
            }
        }
    }

    // Both records learn the item's file name before the page opens, so that what is sent on a
    // link tap or on closing is filed under this item.
    foundation::FirebaseData_NewsCheckData::Instance().SetFileName(fileName);
    foundation::FirebaseData_NewsLinkData::Instance().SetFileName(fileName);
    Open();
}

void NoticeContents::Open() {
    SetRect();
    openSeconds_ = 0;
    timerRunning_ = true;
    foundation::FirebaseData_NewsCheckData::Instance().SetJustOpendTime();
    for (const Ref<SceneObject>& shown : {backGround, pageHeader, parent}) {
        if (shown) {
            shown->SetActive(true);
        }
    }
    // SetContent can run again while the page is open. The handler is pushed only on the first
    // opening, because closing takes it back once.
    if (!open_) {
        foundation::BackButton::Instance().Push(LARK_METHOD(this, NoticeContents, Close));
    }
    open_ = true;
    if (screenHeader) {
        screenHeader->SetActive(false);
    }
    // The scroll position is set at once for the first frame and again at the end of the routine,
    // since refitting the column can change its height.
    StartRoutine(OpenRoutine());
    if (scrollRect) {
        scrollRect->SetNormalizedPosition(kTop);
    }
}

Routine NoticeContents::OpenRoutine() {
    // The text column is measured again once the new texts are laid out.
    co_await NextFrame();
    if (fitter) {
        // The fitter is switched off for a whole frame and then on again, so that it starts afresh
        // and Fit works on the new texts.
        fitter->SetEnabled(false);
    }
    co_await NextFrame();
    if (fitter) {
        fitter->SetEnabled(true);
        fitter->Fit();
    }
    if (scrollRect) {
        scrollRect->SetNormalizedPosition(kTop);
    }
}

void NoticeContents::SetRect() {
    if (thisRect) {
        thisRect->Stretch();
    }
}

void NoticeContents::SetNewsContentImage(const std::string& bytes, const NewsContents& item) {
    device::Pictures* pictures = Engine().Device().pictures;
    if (!image || pictures == nullptr) {
        return;
    }
    // Bytes that are not a readable picture throw here. The page then stays open with the image
    // transparent, as ClearPicture left it.
    try {
        const auto* data = reinterpret_cast<const std::byte*>(bytes.data());
        picture_ = std::make_shared<Picture>(item.imageName, *pictures, std::span(data, bytes.size()));
    } catch (const std::exception& error) {
        foundation::Debug::LogError(
            std::string("NoticeContents.SetNewsContentImage - the picture cannot be read | ") + error.what());
        return;
    }
    // The sprite is made from the picture that picture_ owns, so picture_ has to live as long as
    // the sprite is shown.
    image->sprite = ui::Sprite::Of(*picture_);
    image->preserveAspect = true;
    image->colour = kWhite;
    // The tap is connected only once the picture is there, so an empty area cannot open the
    // address.
    if (imageButton && !item.url.empty()) {
        imageButton->onClick.Subscribe([self = Ref<NoticeContents>(this), url = item.url] {
            if (self) {
                self->ExecuteFromNews(url);
            }
        });
    }
}

void NoticeContents::ClearPicture() {
    if (pictureRequest_ != 0) {
        StopRoutine(pictureRequest_);
        pictureRequest_ = 0;
    }
    if (image) {
        // The sprite is emptied before the picture is released, and the image is made transparent
        // because one without a sprite would otherwise show as a white block.
        image->sprite = ui::Sprite{};
        image->colour = kWhite.WithAlpha(0);
    }
    picture_.reset();
}

// Reads an alignment from the first tag of the text. "<center>Open" gives "Open", centred: the tag
// starts at 0 and closes at 7, so the word is the 6 characters from 1. Another tag, as in
// "<b>Open", leaves the text whole and aligned left, as does a "<" that is never closed.
void NoticeContents::LinkTextAlignment(ui::Text& text, const std::string& value) {
    const auto open = value.find('<');
    if (open == std::string::npos) {
        text.text = value;
        return;
    }
    const auto close = value.find('>', open + 1);
    text.alignment = ui::TextAnchor::UpperLeft;
    if (close == std::string::npos) {
        text.text = value;
        return;
    }
    const std::string word = value.substr(open + 1, close - open - 1);
    if (word == "left" || word == "center" || word == "right") {
        text.text = text::ReplaceAll(value, "<" + word + ">", "");
        text.alignment = word == "left"     ? ui::TextAnchor::UpperLeft
                         : word == "center" ? ui::TextAnchor::UpperCenter
                                            : ui::TextAnchor::UpperRight;
        return;
    }
    text.text = value;
}

void NoticeContents::Close() {
    foundation::PlaySoundEffect(foundation::SE::BUTTON_BACK);
    SilentClose();
    // The line and the routine are stopped in the same call, so the routine gets no turn in
    // between to start its next sentence.
    StopLine();
    StopReading();
}

void NoticeContents::SilentClose() {
    // Cleared before the objects are hidden: if hiding them disables this component, OnDisable
    // finds the page closed and does not come back in here.
    const bool wasOpen = std::exchange(open_, false);
    timerRunning_ = false;
    if (waitClose_ != 0) {
        StopRoutine(waitClose_);
        waitClose_ = 0;
    }
    ClearPicture();
    for (const Ref<SceneObject>& hidden : {backGround, pageHeader, parent}) {
        if (hidden) {
            hidden->SetActive(false);
        }
    }
    // A page that was already closed is hidden again without harm, but its reading time is not
    // sent twice and the header is left alone.
    if (!wasOpen) {
        return;
    }
    auto& check = foundation::FirebaseData_NewsCheckData::Instance();
    check.SetOpenTiming(NewsListDrawer::IsFromDialog);
    check.SetBrouwingTime(openSeconds_);
    check.SetAndSendNewsLinkData();
    if (auto* back = foundation::BackButton::Existing()) {
        back->PoppinParty(LARK_METHOD(this, NoticeContents, Close));
    }
    if (screenHeader) {
        screenHeader->SetActive(true);
    }
}

void NoticeContents::OnUpdate() {
    if (timerRunning_ && !paused_) {
        // Unscaled time keeps the count right when the game's time scale is changed.
        openSeconds_ += FrameTime().unscaledDelta;
    }
}

void NoticeContents::OnPause(bool paused) {
    paused_ = paused;
}

void NoticeContents::OnDisable() {
    // The page goes with its list: an open item is closed, and counted, then.
    if (open_) {
        SilentClose();
    }
}

void NoticeContents::OnDestroy() {
    // Another page may have started reading since; its record must survive the end of this one.
    if (playNewsRoutine->page.Get() == this) {
        playNewsRoutine = ReadingRoutine{};
    }
}

void NoticeContents::OnSerifuBoxStateChanged() {
    if (auto* bubble = stage::Home_SerifuBox::Instance()) {
        bubble->HideImmediate();
    }
}

void NoticeContents::PlayNewsVoice(const NewsContents& item) {
    StopReading();
    std::string target = text::AsciiLower(item.targetCharacterID);
    if (target.empty()) {
        // An item without a target belongs to the default reader. If the current character is
        // "c002", such an item is not read out but answered with a line of its situation, if it
        // names one.
        target = kDefaultReader;
    }
    const std::string current = text::AsciiLower(foundation::SaveData::CurrentCharacterId());
    if (current == target) {
        const NewsContents::NewsType type = item.Type();
        // Only a recorded line waits for its completion; an item that is not read aloud leaves
        // nothing waiting.
        NewsYomiage::isSpeakPermissionAvailable = type != NewsContents::NewsType::Voice;
        switch (type) {
            case NewsContents::NewsType::None:
                NewsYomiage::State = State::None;
                break;
            case NewsContents::NewsType::Voice:
                // The state is set before the call, because a clip that is not found completes
                // inside it, and OnCompleted can finish only a reading already marked as Voice.
                NewsYomiage::State = State::Voice;
                NewsYomiage::PlayNewsContent("", "", item.wavName, static_cast<int>(type));
                break;
            case NewsContents::NewsType::TTS:
                // Set before the routine starts, so that it cannot overwrite the LastTTS the
                // routine sets itself. The permission is true here, which lets the first sentence
                // start without waiting.
                NewsYomiage::State = State::TTS;
                playNewsRoutine = ReadingRoutine{
                    Ref<NoticeContents>(this),
                    StartRoutine(PlayNewsRoutine(item.message, item.phoneticText(), item.wavName))};
                break;
        }
        return;
    }
    std::shared_ptr<voice::UseDescriptionSet> set;
    if (!item.useDescription.empty() && voice::UseDescriptionSet::TryGetUseDesc(item.useDescription, set) &&
        set) {
        NewsYomiage::State = State::Voice;
        NewsYomiage::PlayNewsContent(set->GetRandomScript());
    }
}

// Says one sentence each time the permission returns. With two sentences, the first is started and
// the loop idles by frames until OnCompleted; then the second is started, and a frame later the
// state becomes LastTTS while it is still being said. Its completion turns that into Finished. The
// arguments are taken by value because the routine outlives the call.
Routine NoticeContents::PlayNewsRoutine(std::string message, std::vector<std::string> phoneticText,
                                        std::string wavName) {
    constexpr int kTts = static_cast<int>(NewsContents::NewsType::TTS);
    std::size_t next = 0;
    while (true) {
        if (next >= phoneticText.size()) {
            NewsYomiage::State = State::LastTTS;
            co_return;
        }
        if (NewsYomiage::isSpeakPermissionAvailable) {
            // The news text never stays in the speech bubble.
            stage::Home_SerifuBox::OnSerifuBoxShowed().AddListener(
                LARK_METHOD(this, NoticeContents, OnSerifuBoxStateChanged));
            // Taken before the call: a sentence that fails at once gives the permission back
            // inside it, and clearing it afterwards would leave the loop waiting forever.
            NewsYomiage::isSpeakPermissionAvailable = false;
            NewsYomiage::PlayNewsContent(message, phoneticText[next], wavName, kTts);
            ++next;
        }
        co_await NextFrame();
    }
}

void NoticeContents::ExecuteFromNews(const std::string& text) {
    // Where the user came from is recorded before the command runs, as the command may leave this
    // screen.
    foundation::FirebaseData_ContentChangeData::Instance().SceneName_Before =
        NewsListDrawer::IsFromDialog ? foundation::FirebaseData_ContentChangeData::BEFORE_UNREAD_NEWS
                                     : foundation::FirebaseData_ContentChangeData::BEFORE_NEWS;
    foundation::FirebaseData_NewsLinkData::Instance().SetAndSendNewsLinkData(text);
    foundation::AppInterface::Instance().Execute(text);
    // The command may itself have closed or disabled the page, and then no delayed closing is
    // needed. The speech stops at once, while the page stays for the short delay.
    if (IsActiveAndEnabled() && open_) {
        waitClose_ = StartRoutine(WaitClose());
    }
    StopLine();
    StopReading();
}

Routine NoticeContents::WaitClose() {
    co_await RealSeconds(kCloseAfterLinkSeconds);
    // Cleared first, since Close goes on to SilentClose, which would otherwise stop the very
    // routine it is running in.
    waitClose_ = 0;
    Close();
}

}  // namespace lark::settings
