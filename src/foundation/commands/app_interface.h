#pragma once
// In-app commands: a voice line or a news link carries "[Tag:value]" and the router performs the
// same navigation as the home menu. A news link that is no command opens in the system browser.
// The screens it reaches belong to the home screen, the news and the closet; they install what the
// router may ask of them (AppInterface::Screens), and a missing one is skipped.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/per_run.h"
#include "platform/scene/component.h"

namespace lark::foundation {

enum class AppTag : int {
    Home = 0,
    UserSetting = 1,
    LanguageSetting = 2,
    Help = 3,
    News = 4,
    Item = 5,
    CharacterSelection = 6,
    AlarmSetting = 7,
    Timer = 8,
    StopWatch = 9,
};
std::optional<AppTag> AppTagFromName(std::string_view name);

class AppInterface final : public Component {
public:
    static constexpr char splitter = ':';

    struct Screens {
        // The home menu of the scene: whether there is one, and its action for a tag
        // (UserSetting, LanguageSetting, Help, News, CharacterSelection, AlarmSetting, Timer, StopWatch).
        std::function<bool()> hasHomeMenu;
        std::function<void(AppTag)> openFromMenu;
        // Before entering the closet: reports whether it may open (connection, item catalogue).
        std::function<void(std::function<void(bool ready)>)> checkToCloset;
        std::function<void()> stopRecognition;
        std::function<void()> liftSpeechInputBlocker;
        // The news panel and the unread-news dialog.
        std::function<bool()> newsPanelShown;
        std::function<bool()> newsPanelBlocksInput;
        std::function<void()> closeNewsPanel;
        std::function<bool()> closeNewsDialog;  // false when there is none
        std::function<void()> showNewsFromCache;
        std::function<bool()> newsFillingFromCache;
        std::function<void()> homeNewsClose;
        // The closet: the back action its item tiles and its header take; opening it on an item.
        std::function<void(std::function<void()> back)> addClosetBackOverride;
        std::function<void(const std::string& itemID, std::function<void()> back)> openClosetOnItem;
        // Every item id of the catalogue.
        std::function<std::vector<std::string>()> allItemIds;
    };
    // Each screen family installs its own fields; the fields left empty in `screens` stay.
    static void InstallScreens(const Screens& screens);
    // Replaces them all (tests start from nothing).
    static void SetScreens(Screens screens) { screens_ = std::move(screens); }

    static AppInterface& Instance();
    static const std::string& calledScene() { return calledScene_; }
    bool isFromNews = false;

    // Runs the command, or opens the text in the browser when it names no tag.
    void Execute(const std::string& value);
    bool InAppEvent(std::string value);
    void InAppEvent(AppTag tag, const std::string& value);
    std::function<void()> GetBackEvent();
    void BackAction();
    void NewsBackAction();
    void NewsClose();
    void OnTemplateOpened() { NewsClose(); }
    void HomeNewsClose();
    // Blocks the back key while the content server is tried; the action runs on the main thread.
    void IsConnectedToInternetAsyncTaskWithMainThreadCallback(std::function<void()> onSucessed,
                                                              std::function<void()> onFailed);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void ItemEvent(std::string value);
    void TeleportCloset(std::optional<std::string> itemID);
    Routine WaitForNewsThenBack();
    void StopRecognition();
    bool primary_ = false;

    static inline PerRun<Ref<AppInterface>> instance_{};
    static inline PerRun<std::string> calledScene_{};
    static inline PerRun<Screens> screens_{};
};

namespace AppInterface_Item {
// One of the ids of "[id1, id2, ...]", chosen at random.
std::string GetItemID(std::string_view value);
}  // namespace AppInterface_Item

}  // namespace lark::foundation
