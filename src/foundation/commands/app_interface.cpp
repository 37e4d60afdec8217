/*
 * Parses in-app commands and turns each one into navigation, calling other screens only through
 * the hooks kept in screens_. Text enters at Execute, is split into a tag and a value, and ends in
 * a menu action, a scene reload or the closet. Each accepted command first records the active
 * scene and whether the news panel was up, and the back actions later depend on both. Callbacks
 * that may run later hold a Ref to the router and test it before use.
 */
#include "foundation/commands/app_interface.h"

#include <algorithm>

#include "foundation/debug/debug.h"
#include "foundation/navigation/back_button.h"
#include "foundation/navigation/scene_loader.h"
#include "foundation/navigation/stack_scene_manager.h"
#include "foundation/save_data/reachability.h"
#include "foundation/sound/sound_controller.h"
#include "foundation/threading/main_thread_helper.h"
#include "foundation/widgets/lark_button.h"
#include "platform/core/text.h"
#include "platform/device/browser.h"
#include "platform/scene/runtime.h"

namespace lark::foundation {
namespace {

// Indexed by the numeric value of AppTag, so the order must follow the enumeration: "Item" stands
// at index 5, which is AppTag::Item.
constexpr const char* kTagNames[] = {"Home", "UserSetting",        "LanguageSetting", "Help",  "News",
                                     "Item", "CharacterSelection", "AlarmSetting",    "Timer", "StopWatch"};
constexpr const char* kClosetScene = "Closet";

// An empty hook gives a value-initialized result: false for bool, an empty vector for the id list,
// nothing for void. Conditions built on it must therefore read correctly when a screen is not
// installed.
template <class F, class... Args>
auto Call(const F& f, Args&&... args) {
    using R = decltype(f(std::forward<Args>(args)...));
    if (!f) {
        return R();
    }
    return f(std::forward<Args>(args)...);
}

void Play(SE se) {
    if (SoundController* sound = SoundController::instance()) {
        sound->PlaySE(se);
    }
}

}  // namespace

// The match is exact and case-sensitive: "Timer" gives the tag at index 8, "timer" gives none.
std::optional<AppTag> AppTagFromName(std::string_view name) {
    for (int k = 0; k < static_cast<int>(std::size(kTagNames)); ++k) {
        if (name == kTagNames[k]) {
            return static_cast<AppTag>(k);
        }
    }
    return std::nullopt;
}

// Merges field by field, so several screen families can install in any order, and an empty field
// can't remove a hook set earlier. A field added to Screens needs its own line here or it is never
// installed.
void AppInterface::InstallScreens(const Screens& screens) {
    Screens& to = *screens_;
    auto take = [](auto& field, const auto& from) {
        if (from) {
            field = from;
        }
    };
    take(to.hasHomeMenu, screens.hasHomeMenu);
    take(to.openFromMenu, screens.openFromMenu);
    take(to.checkToCloset, screens.checkToCloset);
    take(to.stopRecognition, screens.stopRecognition);
    take(to.liftSpeechInputBlocker, screens.liftSpeechInputBlocker);
    take(to.newsPanelShown, screens.newsPanelShown);
    take(to.newsPanelBlocksInput, screens.newsPanelBlocksInput);
    take(to.closeNewsPanel, screens.closeNewsPanel);
    take(to.closeNewsDialog, screens.closeNewsDialog);
    take(to.showNewsFromCache, screens.showNewsFromCache);
    take(to.newsFillingFromCache, screens.newsFillingFromCache);
    take(to.homeNewsClose, screens.homeNewsClose);
    take(to.addClosetBackOverride, screens.addClosetBackOverride);
    take(to.openClosetOnItem, screens.openClosetOnItem);
    take(to.allItemIds, screens.allItemIds);
}

// Uses the remembered router first, then one found among the engine's objects, and creates one
// only when both fail.
AppInterface& AppInterface::Instance() {
    if (AppInterface* existing = instance_.Get().Get()) {
        return *existing;
    }
    AppInterface* router = Engine().FindObjectOfType<AppInterface>(true);
    if (router == nullptr) {
        SceneObject& object = Engine().CreateObject("AppInterface");
        router = &object.AddComponent<AppInterface>();
    }
    instance_ = Ref<AppInterface>(router);
    return *router;
}

void AppInterface::OnCreate() {
    // A second router destroys its own object and returns before primary_ is set, so its OnDestroy
    // leaves the shared reference to the first one alone.
    if (instance_.Get() && instance_.Get() != this) {
        OwnerRuntime().Destroy(Object());
        return;
    }
    primary_ = true;
    instance_ = Ref<AppInterface>(this);
    // The back actions run after a scene change and hold a Ref to this router. If it went away
    // with its scene, they would do nothing.
    OwnerRuntime().KeepAcrossLoads(Object());
}

void AppInterface::OnDestroy() {
    if (primary_ && instance_.Get() == this) {
        instance_ = Ref<AppInterface>();
    }
}

void AppInterface::StopRecognition() {
    Call(screens_->stopRecognition);
}

// A recognized tag counts as handled even if the navigation then stops for lack of a home menu, so
// such text doesn't reach the browser. Without a browser the text is ignored.
void AppInterface::Execute(const std::string& value) {
    if (InAppEvent(value)) {
        return;
    }
    if (device::Browser* browser = OwnerRuntime().Device().browser) {
        try {
            browser->OpenUrl(value);
        } catch (const std::exception& error) {
            Debug::Log("AppInterface.Execute - Exception Message : " + std::string(error.what()));
        }
    }
}

// Works on a copy, so Execute still has the full text for the browser. "[Item:[a, b]]" loses its
// outer characters, splits at the colon and passes on "[a, b]". Brackets are optional: plain
// "Home" is a command too.
bool AppInterface::InAppEvent(std::string value) {
    if (value.find_first_of("[]") != std::string::npos) {
        Call(screens_->liftSpeechInputBlocker);
        // Too short to hold a tag between its brackets: no command.
        if (value.size() < 2) {
            return false;
        }
        value = value.substr(1, value.size() - 2);
    }
    const auto parts = text::Split(value, std::string(1, splitter));
    const auto tag = AppTagFromName(parts[0]);
    if (!tag) {
        return false;
    }
    // Without a colon the whole text serves as the value. Parts after the second are dropped, so
    // "Item:a:b" passes "a".
    InAppEvent(*tag, parts.size() >= 2 ? parts[1] : value);
    return true;
}

void AppInterface::InAppEvent(AppTag tag, const std::string& value) {
    if (!Call(screens_->hasHomeMenu)) {
        Debug::LogError("MenuManagerが見つかりません");
        return;
    }
    // Both values must be taken before the switch, since the actions below can close the news
    // panel or leave the scene.
    calledScene_ = OwnerRuntime().ActiveScene().Name();
    isFromNews = Call(screens_->newsPanelShown);
    const bool asPanel = tag == AppTag::UserSetting || tag == AppTag::News;
    // UserSetting and News close the news directly in the switch; the other tags leave that to the
    // loader's load event.
    if (!asPanel) {
        if (SceneLoader* loader = SceneLoader::instance()) {
            Ref<AppInterface> self(this);
            loader->ListenLoadEvent([self](bool) {
                if (self) {
                    self->NewsClose();
                }
            });
        }
    }
    switch (tag) {
        case AppTag::Home:
            BackButton::Instance().ClearStack();
            OwnerRuntime().LoadScene(OwnerRuntime().ActiveScene().Name());
            break;
        case AppTag::UserSetting:
        case AppTag::News:
            StopRecognition();
            Call(screens_->openFromMenu, tag);
            NewsClose();
            break;
        case AppTag::CharacterSelection:
            StopRecognition();
            Call(screens_->openFromMenu, tag);
            break;
        case AppTag::Item:
            ItemEvent(value);
            break;
        case AppTag::LanguageSetting:
        case AppTag::Help:
        case AppTag::AlarmSetting:
        case AppTag::Timer:
        case AppTag::StopWatch:
            Call(screens_->openFromMenu, tag);
            break;
    }
}

// A bracketed list is first reduced to one random id. An id not in the catalogue, or a catalogue
// hook that is not installed, still opens the closet, but on no particular item.
void AppInterface::ItemEvent(std::string value) {
    const std::vector<std::string> ids = Call(screens_->allItemIds);
    if (value.find_first_of("[]") != std::string::npos) {
        value = AppInterface_Item::GetItemID(value);
    }
    Debug::Log("AppInterface.ItemEvent - value : " + value);
    std::optional<std::string> item;
    if (std::find(ids.begin(), ids.end(), value) != ids.end()) {
        item = value;
    }
    TeleportCloset(item);
}

void AppInterface::TeleportCloset(std::optional<std::string> itemID) {
    Ref<AppInterface> self(this);
    // The check may answer later, hence the Ref and the copied item id. With no check installed,
    // the closet counts as ready.
    auto proceed = [self, itemID](bool ready) {
        if (!self) {
            return;
        }
        if (!ready) {
            self->StopRecognition();
            return;
        }
        auto back = self->GetBackEvent();
        if (!itemID) {
            Play(SE::BUTTON_OK);
            // Without an item the router registers the back action for the back key itself; with
            // one, the action is handed to openClosetOnItem.
            BackButton::Instance().Push(self->isFromNews
                                            ? LARK_METHOD(self.Get(), AppInterface, NewsBackAction)
                                            : LARK_METHOD(self.Get(), AppInterface, BackAction));
            Call(screens_->addClosetBackOverride, back);
            StackSceneManager::SceneChange(kClosetScene);
        } else {
            Call(screens_->openClosetOnItem, *itemID, back);
        }
    };
    if (screens_->checkToCloset) {
        screens_->checkToCloset(proceed);
    } else {
        proceed(true);
    }
}

// The choice between the two back actions is fixed when this is called, but calledScene_ is read
// only when the action runs, so a command in between changes the destination.
std::function<void()> AppInterface::GetBackEvent() {
    Ref<AppInterface> self(this);
    if (isFromNews) {
        return [self] {
            if (self) {
                self->NewsBackAction();
            }
        };
    }
    return [self] {
        if (self) {
            self->BackAction();
        }
    };
}

void AppInterface::BackAction() {
    BackButton::Instance().PoppinParty();
    LarkButton::AllStopHalfSeconds();
    Play(SE::BUTTON_BACK);
    StackSceneManager::SceneChange(calledScene_);
}

void AppInterface::NewsBackAction() {
    BackButton::Instance().PoppinParty();
    // A panel that blocks input skips only the sound, the button pause and the refill; the return
    // to the earlier scene is started either way.
    if (!Call(screens_->newsPanelBlocksInput)) {
        LarkButton::AllStopHalfSeconds();
        Play(SE::BUTTON_BACK);
        Call(screens_->showNewsFromCache);
    }
    StartRoutine(WaitForNewsThenBack());
}

Routine AppInterface::WaitForNewsThenBack() {
    // The scene changes only once the news has stopped filling. With no hook installed the
    // condition is false and the wait ends at once.
    co_await While([] { return Call(screens_->newsFillingFromCache); });
    StackSceneManager::SceneChange(calledScene_);
}

// The panel takes precedence: the dialog is tried only when no panel is shown, and its result is
// ignored.
void AppInterface::NewsClose() {
    if (Call(screens_->newsPanelShown)) {
        Call(screens_->closeNewsPanel);
    } else {
        Call(screens_->closeNewsDialog);
    }
}

void AppInterface::HomeNewsClose() {
    Call(screens_->homeNewsClose);
}

void AppInterface::IsConnectedToInternetAsyncTaskWithMainThreadCallback(std::function<void()> onSucessed,
                                                                        std::function<void()> onFailed) {
    // Set before the check starts; both outcomes clear it again through the wrapper below.
    BackButton::Instance().isBlockingBackButton = true;
    // The action runs before the back key is released, and the release happens even when the
    // action is empty. Existing() is tested for null because the answer may come when there is no
    // back button object.
    auto unblockAfter = [](std::function<void()> action) {
        return [action = std::move(action)] {
            MainThreadHelper::Post([action] {
                if (action) {
                    action();
                }
                if (BackButton* stack = BackButton::Existing()) {
                    stack->isBlockingBackButton = false;
                }
            });
        };
    };
    SaveData::AppData::IsConnectedToInternetAsyncTaskWithCallback(unblockAfter(std::move(onSucessed)),
                                                                  unblockAfter(std::move(onFailed)));
}

// "[12, 7]" splits into "12" and " 7", is trimmed, and gives "12" or "7". Text under two
// characters gives an empty string.
std::string AppInterface_Item::GetItemID(std::string_view value) {
    if (value.size() < 2) {
        return {};
    }
    std::vector<std::string> ids;
    for (const auto& id : text::Split(value.substr(1, value.size() - 2), ",")) {
        ids.push_back(text::Trim(id));
    }
    // The bound passed is the count itself, so this relies on Range excluding it: with two ids the
    // index must be 0 or 1.
    const int pick = Engine().Random().Range(0, static_cast<int>(ids.size()));
    return ids[static_cast<std::size_t>(pick)];
}

}  // namespace lark::foundation
