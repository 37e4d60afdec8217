/*
 * Steps through the tutorial pages and their dots, and stores that a tutorial was seen once the
 * user closes it or goes on to the closet. TutorialPages holds the shared paging, and
 * EnglishTutorial adds the fitting of its fourth page and the way to the closet. A count raised in
 * OnEnable and lowered in OnDisable lets other code ask whether a tutorial is on screen.
 */
#include "stage/help/tutorial.h"

#include <memory>

#include "content/items/closet_entry.h"
#include "foundation/analytics/firebace_data_send.h"
#include "foundation/navigation/back_button.h"
#include "foundation/navigation/stack_scene_manager.h"
#include "foundation/save_data/save_data.h"
#include "platform/core/method.h"
#include "platform/device/preferences.h"
#include "platform/device/system.h"
#include "platform/scene/runtime.h"
#include "stage/background/background_image.h"
#include "stage/live2d/zoom_drag.h"
#include "stage/menu/menu_manager.h"

namespace lark::stage {
namespace {

constexpr Colour kCurrentDot = Colour::Rgba8(247, 68, 113);
constexpr Colour kOtherDot = kWhite;

PerRun<int> shownCount{0};

// An index past the end or an empty Ref is skipped, so pages and dots may differ in number.
void SetPage(const std::vector<Ref<SceneObject>>& pages, std::size_t index, bool shown) {
    if (index < pages.size() && pages[index]) {
        pages[index]->SetActive(shown);
    }
}

void SetDot(const std::vector<Ref<ui::Image>>& dots, std::size_t index, Colour colour) {
    if (index < dots.size() && dots[index]) {
        dots[index]->colour = colour;
    }
}

void MarkSeen() {
    foundation::SaveData::Store().SetInt(MenuManager::kTutorialKey, 1);
}

}  // namespace

bool TutorialPages::AnyShown() {
    return shownCount > 0;
}

void TutorialPages::OnEnable() {
    ++shownCount.Get();
}

void TutorialPages::OnDisable() {
    --shownCount.Get();
}

void TutorialPages::OnStart() {
    ZoomDrag::isAbleToMoveLive2DModel = false;
    PageNum = 0;
    for (std::size_t i = 0; i < dots.size(); ++i) {
        SetDot(dots, i, i == 0 ? kCurrentDot : kOtherDot);
    }
}

// With three pages, the calls at PageNum 0 and 1 turn the page. The call at 2 raises PageNum to 3
// but leaves the last page showing, since that page is left through Ok or the closet.
void TutorialPages::MoveOn() {
    const auto page = static_cast<std::size_t>(PageNum);
    ++PageNum;
    if (page + 1 >= pages.size()) {
        return;
    }
    SetPage(pages, page, false);
    SetPage(pages, page + 1, true);
    SetDot(dots, page, kOtherDot);
    SetDot(dots, page + 1, kCurrentDot);
}

void TutorialPages::Ok() {
    ZoomDrag::isAbleToMoveLive2DModel = true;
    MarkSeen();
    OwnerRuntime().Destroy(Object());
}

void EnglishTutorial::OnStart() {
    TutorialPages::OnStart();
    // The base start sets just the dots; here the first page is also shown and the others hidden,
    // whatever state they were built in.
    for (std::size_t i = 0; i < pages.size(); ++i) {
        SetPage(pages, i, i == 0);
    }
    if (!p4TutorialContent) {
        return;
    }
    ui::Canvas* canvas = BackgroundImage::GetCanvasRecursive(Object());
    if (!canvas) {
        return;
    }
    // Screen pixels divided by the canvas scale give the height in canvas units. A 1280 pixel
    // screen at scale 0.8 is 1600 high, so the factor is 1600 / 1920, about 0.83, and content of
    // 900 x 600 becomes 750 x 500. Taller screens keep the size as built.
    const float height = OwnerRuntime().Device().system->ScreenSize().y / canvas->ScaleFactor();
    if (height < kReferenceHeight) {
        const float factor = height / kReferenceHeight;
        p4TutorialContent->sizeDelta = {p4TutorialContent->sizeDelta.x * factor,
                                        p4TutorialContent->sizeDelta.y * factor};
    }
}

void EnglishTutorial::OnClickCloset() {
    foundation::FirebaseData_ContentChangeData::Instance().SceneName_Before =
        foundation::FirebaseData_ContentChangeData::BEFORE_TUTORIALE;
    StartRoutine(ClosetEntryWait());
}

Routine EnglishTutorial::ClosetEntryWait() {
    auto ready = std::make_shared<std::optional<bool>>();
    co_await content::ClosetEntry::WaitForCatalog([ready](bool ok) { *ready = ok; }, false);
    // No answer counts as a failure. The tutorial then stays open and is not marked as seen.
    if (!ready->value_or(false)) {
        co_return;
    }
    // Pushed before the scene change, so the back button in the closet leads to the home screen.
    foundation::BackButton::Instance().Push(
        MakeStatic<MenuManager>([] { MenuManager::GoBackToHomeScene(); }, "GoBackToHomeScene"));
    MarkSeen();
    foundation::StackSceneManager::SceneChange("Closet");
}

}  // namespace lark::stage
