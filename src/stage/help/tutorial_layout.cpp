/*
 * Builds the two tutorial overlays as hidden object trees and returns the component that runs
 * each. Both go through BuildPages, which makes the canvas, shade and panel, then the pages with
 * their buttons, then the dots. On the way it fills the component's pages and dots lists in
 * reading order, so index i means the same page in both. The buttons reach the component through a
 * Ref and call MoveOn, Ok or, in the English tutorial, OnClickCloset.
 */
#include "stage/help/tutorial_layout.h"

#include <string>
#include <vector>

#include "foundation/widgets/builders.h"
#include "foundation/widgets/lark_button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/theme.h"
#include "platform/ui/widgets.h"
#include "stage/home/home_widgets.h"

namespace lark::stage {
namespace {

namespace build = foundation::build;
namespace theme = ui::theme;

constexpr Vec2 kPanelSize{990, 1240};
constexpr Vec2 kContentSize{840, 900};
constexpr float kContentTop = -60;
constexpr float kIconSize = 160;
constexpr float kDotSize = 28;
constexpr float kDotGap = 28;
// Both heights count from the panel's bottom edge. The pages end 280 above it (1240 - 60 - 900),
// so dots at 230 and buttons at 120 are centred in the strip below the text.
constexpr float kDotsFromBottom = 230;
constexpr float kButtonsFromBottom = 120;
constexpr float kButtonGap = 40;
// From a page's bottom edge to its buttons, which sit below the page's text.
constexpr float kButtonOffset = kButtonsFromBottom - (kPanelSize.y + kContentTop - kContentSize.y);

struct PageText {
    const char* icon;
    const char* title;
    const char* body;
};

template <class F>
void Bind(foundation::LarkButton& button, Ref<TutorialPages> owner, F action) {
    // The handler keeps its own copies of the Ref and the action, because the parameters are gone
    // by the time of a click. With an empty Ref the click does nothing.
    button.onClick.Subscribe([owner, action] {
        if (owner) {
            action(static_cast<TutorialPages&>(*owner));
        }
    });
}

// One page: an icon, a title and the text that says how things are done.
SceneObject& Page(SceneObject& panel, int number, const PageText& text) {
    // Offsets give the middle of a piece, hence the half height: -60 - 450 puts the page's middle
    // 510 below the panel's top. Pages of one panel share this spot, so one at a time may be
    // active.
    SceneObject& page = build::Place(panel, "Tutorial" + std::to_string(number), {0.5f, 1},
                                     {0, kContentTop - kContentSize.y / 2}, kContentSize);
    home::IconImage(build::Place(page, "Icon", {0.5f, 1}, {0, -kIconSize / 2}, {kIconSize, kIconSize}),
                    text.icon);
    build::Label(build::Place(page, "Title", {0.5f, 1}, {0, -kIconSize - 70}, {kContentSize.x, 100}),
                 ui::ResolveText(text.title), theme::kTitleText);
    // Measured from the page's bottom, the body spans 10 to 610 (middle 310, height 600). The
    // title's lower edge is at 620, which leaves a gap of 10.
    auto& body = build::Label(build::Place(page, "Body", {0.5f, 0}, {0, 310}, {kContentSize.x, 600}),
                              ui::ResolveText(text.body), theme::kBodyText, ui::TextAnchor::UpperCenter);
    // Best fit lets a long translation shrink to stay inside the box, down to kSmallText at the
    // least.
    body.bestFit = true;
    body.minSize = theme::kSmallText;
    body.lineSpacing = 1.15f;
    return page;
}

template <class T>
T& BuildPages(SceneObject& root, const char* name, const std::vector<PageText>& texts, bool withCloset) {
    SceneObject& overlay = root.AddChild(name);
    build::OverlayCanvas(overlay, TutorialLayout::kSortingOrder);
    // The shade takes every touch, so nothing below moves while a tutorial is shown.
    build::RoundedPanel(build::Fill(overlay, "Shade"), theme::kShade, 0);
    SceneObject& panel = build::Place(overlay, "Panel", {0.5f, 0.5f}, {}, kPanelSize);
    build::RoundedPanel(panel, theme::kPanel, theme::kCorner);
    auto& tutorial = overlay.AddComponent<T>();
    // Held as the base type so that one Bind serves both tutorials.
    Ref<TutorialPages> self(&tutorial);
    const int count = static_cast<int>(texts.size());
    for (int i = 0; i < count; ++i) {
        SceneObject& page = Page(panel, i + 1, texts[static_cast<std::size_t>(i)]);
        tutorial.pages.emplace_back(&page);
        const bool last = i == count - 1;
        if (!last) {
            auto& next =
                build::TextButton(page, "Next", "home.tutorial.next", {0.5f, 0}, {0, kButtonOffset}, true);
            Bind(next, self, [](TutorialPages& t) { t.MoveOn(); });
        } else {
            // Two buttons share the row only with a closet button. Moving each by half of a
            // button's width plus the gap leaves exactly kButtonGap between them; a lone Ok stays
            // centred.
            const float across = withCloset ? (theme::kButtonSize.x + kButtonGap) / 2 : 0;
            auto& ok = build::TextButton(page, "Ok", "home.tutorial.ok", {0.5f, 0}, {across, kButtonOffset},
                                         !withCloset);
            Bind(ok, self, [](TutorialPages& t) { t.Ok(); });
            if (withCloset) {
                auto& closet = build::TextButton(page, "Closet", "home.tutorial.closet", {0.5f, 0},
                                                 {-across, kButtonOffset}, true);
                Ref<T> typed(&tutorial);
                closet.onClick.Subscribe([typed] {
                    if (typed) {
                        // Decided at compile time: OnClickCloset is looked up only for
                        // EnglishTutorial, so the template also builds for a T without that
                        // method.
                        if constexpr (std::is_same_v<T, EnglishTutorial>) {
                            typed->OnClickCloset();
                        }
                    }
                });
            }
        }
        // Starts on the first page; the others wait for MoveOn.
        page.SetActive(i == 0);
    }
    const float width = static_cast<float>(count) * kDotSize + static_cast<float>(count - 1) * kDotGap;
    for (int i = 0; i < count; ++i) {
        // Centres the row of dots on the panel. Three dots are 140 wide and sit at -56, 0 and 56;
        // four are 196 wide and sit at -84, -28, 28 and 84.
        const float x = -width / 2 + kDotSize / 2 + static_cast<float>(i) * (kDotSize + kDotGap);
        SceneObject& dot = build::Place(panel, "PageDot" + std::to_string(i + 1), {0.5f, 0},
                                        {x, kDotsFromBottom}, {kDotSize, kDotSize});
        auto& image = build::RoundedPanel(dot, kWhite, kDotSize / 2);
        image.raycastTarget = false;
        tutorial.dots.emplace_back(&image);
    }
    overlay.SetActive(false);
    return tutorial;
}

}  // namespace

Tutorial& BuildTutorial(SceneObject& root) {
    return BuildPages<Tutorial>(root, "Tutorial",
                                {{"home", "home.tutorial.ja1.title", "home.tutorial.ja1.body"},
                                 {"mic", "home.tutorial.ja2.title", "home.tutorial.ja2.body"},
                                 {"settings", "home.tutorial.ja3.title", "home.tutorial.ja3.body"}},
                                false);
}

EnglishTutorial& BuildEnglishTutorial(SceneObject& root) {
    auto& tutorial =
        BuildPages<EnglishTutorial>(root, "EnglishTutorial",
                                    {{"home", "home.tutorial.en1.title", "home.tutorial.en1.body"},
                                     {"mic", "home.tutorial.en2.title", "home.tutorial.en2.body"},
                                     {"settings", "home.tutorial.en3.title", "home.tutorial.en3.body"},
                                     {"closet", "home.tutorial.en4.title", "home.tutorial.en4.body"}},
                                    true);
    // The closet page is the last in the list above, so a page added after it would be taken for
    // it here.
    if (!tutorial.pages.empty() && tutorial.pages.back()) {
        tutorial.p4TutorialContent = Ref<ui::RectTransform>(&ui::RectOf(*tutorial.pages.back()));
    }
    return tutorial;
}

}  // namespace lark::stage
