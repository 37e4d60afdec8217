/*
 * Builds the object trees of the news screens in code: the panel, the unread-news dialog, the list
 * row, the detail page and the network error. Small helpers place strips, bodies and scrolling
 * columns, and the larger builders join them and then fill in the references that the components
 * work with. The panel and the dialog share the same list and detail page, and differ in the frame
 * around them and in whether there is a screen header to pass on. Anchored positions count
 * upwards, so distances from the top are negated.
 */
#include "settings/news/news_layout.h"

#include "foundation/dialogs/error_message.h"
#include "foundation/widgets/builders.h"
#include "foundation/widgets/lark_button.h"
#include "foundation/widgets/look.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/widgets.h"
#include "settings/news/news_dialog.h"
#include "settings/news/news_yomiage.h"
#include "settings/news/notice_contents.h"
#include "settings/news/notice_header.h"
#include "settings/news/notification_panel.h"

namespace lark::settings {

namespace {

namespace build = foundation::build;
namespace look = foundation::look;
namespace theme = ui::theme;

// The panel and the dialog sort their own canvases by these numbers, so the dialog at 40 is drawn
// above the panel at 30.
constexpr int kPanelLayer = 30;
constexpr int kDialogLayer = 40;
constexpr float kHeaderHeight = theme::kHeaderSize.y;
// The screen width less one padding on each side. For list rows this is only the starting width,
// since the column they are put in sets the width of its children.
constexpr float kRowWidth = look::kScreen.x - 2 * theme::kPadding;
constexpr float kRowHeight = 220;
constexpr float kRowGap = 28;
constexpr Vec2 kBadgeSize{150, 64};
constexpr Vec2 kDialogSize{960, 1500};
constexpr Vec2 kErrorSize{900, 560};
constexpr float kPictureHeight = 480;
// Darker than the rows, which take the dialog's row colour.
constexpr Colour kDialogBack = Colour::Rgba8(0x24, 0x23, 0x58);

template <class Target, class F>
void OnClick(foundation::LarkButton& button, Target& target, F action) {
    // The button may outlive its target, so the subscription keeps a Ref and a click after the
    // target is gone does nothing. The action is copied into the handler, which lets callers pass
    // a temporary lambda.
    button.onClick.Subscribe([ref = Ref<Target>(&target), action] {
        if (ref) {
            action(*ref);
        }
    });
}

SceneObject& TopStrip(SceneObject& parent, std::string name, float height, float offset = 0) {
    SceneObject& strip = parent.AddChild(std::move(name));
    auto& rect = ui::RectOf(strip);
    // Both anchors lie on the parent's top edge and span its width, so a width delta of 0 means
    // full width. The pivot is at the top, so a strip with offset 100 and height 50 covers the
    // range from 100 to 150 below that edge.
    rect.anchorMin = {0, 1};
    rect.anchorMax = {1, 1};
    rect.pivot = {0.5f, 1};
    rect.anchoredPosition = {0, -offset};
    rect.sizeDelta = {0, height};
    return strip;
}

// Everything below the header, with a margin at the bottom.
SceneObject& Body(SceneObject& parent, std::string name, float top, float bottom) {
    SceneObject& body = parent.AddChild(std::move(name));
    auto& rect = ui::RectOf(body);
    // Stretch comes first because the offsets are measured from anchors at the parent's corners.
    // In a parent 1500 high, a top of 200 and a bottom of 100 leave a body 1200 high.
    rect.Stretch();
    rect.SetOffsetMax({0, -top});
    rect.SetOffsetMin({0, bottom});
    return body;
}

// A scroll view whose content is a column that grows with its children.
SceneObject& ScrollColumn(SceneObject& view, float spacing, float padding, ui::ScrollRect*& scroll) {
    // The mask takes its shape from this image and cuts off rows that scroll out of the view. The
    // image itself is fully transparent and is not drawn.
    auto& viewportImage = view.AddComponent<ui::Image>();
    viewportImage.colour = kWhite.WithAlpha(0);
    view.AddComponent<ui::Mask>().showGraphic = false;
    // The height of 0 is only a start: the size fitter below sets it to the height that the column
    // asks for, so the scroll range follows as rows are added or removed.
    SceneObject& content = TopStrip(view, "Content", 0);
    auto& column = content.AddComponent<ui::VerticalLayoutGroup>();
    column.spacing = spacing;
    column.padding = {padding, padding, padding, padding};
    column.childAlignment = ui::TextAnchor::UpperCenter;
    // Only the width is controlled. Children keep their own heights, which is why rows have a
    // fixed height and the texts bring a fitter of their own.
    column.controlChildWidth = true;
    column.forceExpandWidth = true;
    content.AddComponent<ui::ContentSizeFitter>().verticalFit = ui::FitMode::PreferredSize;
    auto& scrolling = view.AddComponent<ui::ScrollRect>();
    scrolling.content = Ref<ui::RectTransform>(&ui::RectOf(content));
    scrolling.horizontal = false;
    scrolling.movementType = ui::MovementType::Clamped;
    // The view owns the scroll component; the caller gets a plain pointer to wire up and must not
    // delete it.
    scroll = &scrolling;
    return content;
}

// A text that takes the column's width and grows with its lines.
ui::Text& ColumnText(SceneObject& column, std::string name, float width, float size, Colour colour,
                     bool bold = false) {
    // The height of one and a half text sizes holds until the fitter replaces it with the height
    // of the wrapped text.
    SceneObject& object = build::Place(column, std::move(name), {0.5f, 1}, {}, {width, size * 1.5f});
    auto& label = build::Label(object, "", size, ui::TextAnchor::UpperLeft, colour);
    label.bold = bold;
    object.AddComponent<ui::ContentSizeFitter>().verticalFit = ui::FitMode::PreferredSize;
    return label;
}

// The detail page of one item, over the whole screen.
NoticeContents& BuildNoticePage(SceneObject& parent, SceneObject* screenHeader) {
    SceneObject& page = build::Fill(parent, "Notice");
    // The page's components sit on the page object, while everything visible sits in its children.
    // That lets the view be hidden without switching the components off.
    auto& notice = page.AddComponent<NoticeContents>();
    notice.playNewsContent = Ref<NewsYomiage>(&page.AddComponent<NewsYomiage>());
    notice.thisRect = Ref<ui::RectTransform>(&ui::RectOf(page));
    // Null when the surrounding screen has no header bar, as in the dialog.
    notice.screenHeader = Ref<SceneObject>(screenHeader);

    // Made before the header and the body, so that it is drawn behind them.
    SceneObject& background = build::Fill(page, "Background");
    build::RoundedPanel(background, look::kNight, 0);
    notice.backGround = Ref<SceneObject>(&background);

    const build::HeaderBar header = build::Header(page, "PageHeader", "news.title");
    OnClick(header.back, notice, [](NoticeContents& n) { n.Close(); });
    notice.pageHeader = Ref<SceneObject>(&header.bar);

    SceneObject& body = Body(page, "Page", kHeaderHeight, 0);
    notice.parent = Ref<SceneObject>(&body);
    ui::ScrollRect* scroll = nullptr;
    SceneObject& column = ScrollColumn(body, theme::kSpacing, theme::kPadding, scroll);
    notice.scrollRect = Ref<ui::ScrollRect>(scroll);
    notice.fitter = Ref<ui::ContentSizeFitter>(column.GetComponent<ui::ContentSizeFitter>());

    // The column lays out its children in the order they are added, so the order of these blocks
    // is the order on the page: date, title, picture, message, link.
    notice.dateText =
        Ref<ui::Text>(&ColumnText(column, "Date", kRowWidth, look::kSmallText, look::kQuietText));
    notice.headText =
        Ref<ui::Text>(&ColumnText(column, "Title", kRowWidth, look::kTitleText, look::kText, true));

    // The fixed area reserves the picture's place in the column. The picture is a child of it, so
    // it can be resized inside the area without moving the text below.
    SceneObject& area = build::Place(column, "PictureArea", {0.5f, 1}, {}, {kRowWidth, kPictureHeight});
    build::RoundedPanel(area, look::kPanel, look::kCorner);
    SceneObject& picture = build::Fill(area, "Picture");
    auto& image = picture.AddComponent<ui::Image>();
    auto& pictureButton = picture.AddComponent<foundation::LarkButton>();
    pictureButton.targetGraphic = Ref<ui::Graphic>(&image);
    notice.image = Ref<ui::Image>(&image);
    notice.imageButton = Ref<foundation::LarkButton>(&pictureButton);

    notice.messageText =
        Ref<ui::Text>(&ColumnText(column, "Message", kRowWidth, look::kBodyText, look::kText));

    SceneObject& link = build::Place(column, "Link", {0.5f, 1}, {}, {kRowWidth, theme::kTouchTarget});
    auto& linkBack = build::RoundedPanel(link, look::kPanel, look::kButtonCorner);
    auto& linkButton = link.AddComponent<foundation::LarkButton>();
    linkButton.targetGraphic = Ref<ui::Graphic>(&linkBack);
    SceneObject& linkLabel = build::Fill(link, "Label");
    ui::RectOf(linkLabel).SetOffsetMin({theme::kPadding, 0});
    // The label is anchored at its top, so the top margin centres a single line by hand. A line
    // counts as 1.3 text sizes: for a touch target of 120 and a text size of 40 the line is 52
    // high, and the margin is (120 - 52) / 2 = 34.
    ui::RectOf(linkLabel).SetOffsetMax(
        {-theme::kPadding, -(theme::kTouchTarget - look::kBodyText * 1.3f) / 2});
    auto& linkText = build::Label(linkLabel, "", look::kBodyText, ui::TextAnchor::UpperLeft, look::kAccent);
    // Markup in the link text is not interpreted by this label.
    linkText.richText = false;
    linkText.bold = true;
    notice.linkText = Ref<ui::Text>(&linkText);
    notice.linkButton = Ref<foundation::LarkButton>(&linkButton);

    // Only the three visible parts are switched off. The page object stays active, so its
    // components can still act while nothing is shown.
    background.SetActive(false);
    header.bar.SetActive(false);
    body.SetActive(false);
    return notice;
}

// A row container: the list of rows in a scroll view, and the page they open.
NewsListDrawer& BuildList(SceneObject& listArea, SceneObject& pageHolder, SceneObject* screenHeader) {
    ui::ScrollRect* scroll = nullptr;
    SceneObject& rows = ScrollColumn(listArea, kRowGap, theme::kSpacing, scroll);
    auto& drawer = listArea.AddComponent<NewsListDrawer>();
    drawer.contentsParent = Ref<SceneObject>(&rows);
    drawer.headerObjectTemplate = NoticeHeaderTemplate();
    // The detail page goes under the page holder and not under the list area, where the mask would
    // clip it to the list. Both callers pass their root, and the page is added after the list, so
    // it covers the list when it opens.
    drawer.noticeContent = Ref<NoticeContents>(&BuildNoticePage(pageHolder, screenHeader));
    return drawer;
}

}  // namespace

Template NoticeHeaderTemplate() {
    return {"NoticeHeader", [](SceneObject& root) {
                auto& rect = ui::RectOf(root);
                rect.sizeDelta = {kRowWidth, kRowHeight};
                auto& background = build::RoundedPanel(root, look::kPanel, look::kCorner);
                auto& button = root.AddComponent<foundation::LarkButton>();
                button.targetGraphic = Ref<ui::Graphic>(&background);
                // The texts take the row's width, whatever the list makes it, less the badge's place.
                const float rightMargin = 2 * theme::kPadding + kBadgeSize.x;
                auto stretched = [&](const char* name, float top, float height) -> SceneObject& {
                    SceneObject& object = root.AddChild(name);
                    auto& place = ui::RectOf(object);
                    place.anchorMin = {0, 1};
                    place.anchorMax = {1, 1};
                    place.pivot = {0, 1};
                    place.anchoredPosition = {theme::kPadding, -top};
                    // The width is relative to the row because the anchors span it. With a padding
                    // of 40 and a row 1000 wide, the delta is -(40 + 230) = -270: the text is 730
                    // wide, runs from 40 to 770 and leaves 230 for the badge of 150 and a padding
                    // on either side of it.
                    place.sizeDelta = {-theme::kPadding - rightMargin, height};
                    return object;
                };
                auto& date = build::Label(stretched("Date", theme::kPadding / 2, look::kSmallText * 1.4f), "",
                                          look::kSmallText, ui::TextAnchor::MiddleLeft, look::kQuietText);
                auto& title = build::Label(
                    stretched("Title", theme::kPadding / 2 + look::kSmallText * 1.4f, kRowHeight * 0.55f), "",
                    look::kBodyText, ui::TextAnchor::MiddleLeft, look::kText);
                // A long title shrinks to fit its box, 121 of the row's 220, but not below the
                // size of the date text.
                title.bestFit = true;
                title.minSize = look::kSmallText;
                title.bold = true;
                SceneObject& badge = build::Place(root, "New", {1, 0.5f},
                                                  {-theme::kPadding - kBadgeSize.x / 2, 0}, kBadgeSize);
                // The corner radius is half the height, which rounds the ends fully. The badge's
                // panel takes no input, so it does not keep a tap from the row's button beneath.
                build::RoundedPanel(badge, look::kAccent, kBadgeSize.y / 2).raycastTarget = false;
                auto& mark =
                    build::Label(build::Fill(badge, "Label"), ui::ResolveText("news.new"), look::kSmallText);
                mark.bold = true;
                auto& header = root.AddComponent<NoticeHeader>();
                header.dateText = Ref<ui::Text>(&date);
                header.titleText = Ref<ui::Text>(&title);
                header.button = Ref<foundation::LarkButton>(&button);
                header.newImage = Ref<SceneObject>(&badge);
                header.background = Ref<ui::Image>(&background);
                // A new row starts without the mark; it appears once the row is filled with an
                // unread item.
                badge.SetActive(false);
            }};
}

NotificationPanel& BuildNewsPanel(SceneObject& homeCanvas) {
    // The blocker is a sibling of the panel, not a child, so it has its own active state and its
    // own layer. It starts switched off and lets input through; the panel receives its image to
    // turn blocking on.
    SceneObject& blocker = build::Fill(homeCanvas, "NewsInputBlocker");
    auto& blockerCanvas = blocker.AddComponent<ui::Canvas>();
    blockerCanvas.overrideSorting = true;
    blockerCanvas.sortingOrder = look::kBlockerLayer;
    auto& blockImage = blocker.AddComponent<ui::Image>();
    blockImage.colour = kWhite.WithAlpha(0);
    blockImage.raycastTarget = false;
    blocker.SetActive(false);

    SceneObject& root = build::Fill(homeCanvas, "NotificationPanel");
    auto& canvas = root.AddComponent<ui::Canvas>();
    canvas.overrideSorting = true;
    canvas.sortingOrder = kPanelLayer;
    build::RoundedPanel(build::Fill(root, "Sky"), look::kNight, 0);
    const build::HeaderBar header = build::Header(root, "Header", "news.title");
    SceneObject& listArea = Body(root, "List", kHeaderHeight, 0);
    // The list shares this screen's header bar with the detail page, which has a header of its own
    // to show in its place.
    NewsListDrawer& drawer = BuildList(listArea, root, &header.bar);
    auto& list = listArea.AddComponent<NotificationList>();
    list.newsListDrawer = Ref<NewsListDrawer>(&drawer);

    auto& panel = root.AddComponent<NotificationPanel>();
    panel.raycastBlockimage = Ref<ui::Image>(&blockImage);
    panel.list = Ref<NotificationList>(&list);
    OnClick(header.back, panel, [](NotificationPanel& p) { p.OnClick_OK(); });
    // Hidden as the last step, when the components and their references are in place.
    root.SetActive(false);
    return panel;
}

Template NewsDialogTemplate() {
    // The root is left active here, so the dialog is on screen as soon as the template is
    // instantiated.
    return {"NewsDialog", [](SceneObject& root) {
                ui::RectOf(root).Stretch();
                auto& canvas = root.AddComponent<ui::Canvas>();
                canvas.overrideSorting = true;
                canvas.sortingOrder = kDialogLayer;
                build::RoundedPanel(build::Fill(root, "Shade"), look::kDim, 0);
                SceneObject& panel = build::Place(root, "Panel", {0.5f, 0.5f}, {}, kDialogSize);
                build::RoundedPanel(panel, kDialogBack, look::kCorner);
                build::Label(
                    build::Place(panel, "Title", {0.5f, 1}, {0, -theme::kPadding - look::kTitleText / 2},
                                 {kDialogSize.x - 2 * theme::kPadding, look::kTitleText * 1.4f}),
                    ui::ResolveText("news.unread.title"), look::kTitleText)
                    .bestFit = true;
                // The margins keep the list clear of the title and the button. With a spacing of
                // 30 and a button 120 high, the bottom margin is 180: the button takes 30 to 150,
                // and another 30 separates it from the list.
                const float top = 2 * theme::kPadding + look::kTitleText * 1.4f;
                const float bottom = 2 * theme::kSpacing + look::kButtonSize.y;
                SceneObject& listArea = Body(panel, "List", top, bottom);
                // The detail page hangs on the root, which fills its parent, so it opens over the
                // whole area and not just inside the 960 by 1500 panel.
                NewsListDrawer& drawer = BuildList(listArea, root, nullptr);
                auto& ok = build::TextButton(panel, "OK", "common.ok", {0.5f, 0},
                                             {0, theme::kSpacing + look::kButtonSize.y / 2}, true);
                auto& dialog = root.AddComponent<NewsDialog>();
                dialog.newsListDrawer = Ref<NewsListDrawer>(&drawer);
                OnClick(ok, dialog, [](NewsDialog& d) { d.OnClickOkButton(); });
            }};
}

Template NewsNetWorkErrorTemplate() {
    return {"NewsNetWorkError", [](SceneObject& root) {
                // The dialog brings its own overlay canvas because it is instantiated without a
                // parent.
                build::OverlayCanvas(root, look::kDialogLayer);
                SceneObject& panel = build::DialogFrame(root, "news.title", kErrorSize);
                auto& body = build::Label(build::Place(panel, "Message", {0.5f, 0.5f}, {0, 20}, {780, 200}),
                                          ui::ResolveText("news.error"), look::kBodyText);
                // Longer translations shrink within the 780 by 200 box, down to the small text
                // size.
                body.bestFit = true;
                body.minSize = look::kSmallText;
                auto& close = build::TextButton(panel, "Close", "news.close", {0.5f, 0},
                                                {0, theme::kSpacing + look::kButtonSize.y / 2}, true);
                auto& dialog = root.AddComponent<NewsNetWorkError>();
                auto& animator = root.AddComponent<foundation::DialogAnimator>();
                // The animator and the dialog refer to each other, so both components must exist
                // before either reference is set.
                animator.dialog = Ref<foundation::ErrorMessage>(&dialog);
                dialog.animator = Ref<foundation::DialogAnimator>(&animator);
                OnClick(close, dialog, [](NewsNetWorkError& d) { d.OnClickCLose(); });
                // It starts hidden and waits in the scene until a failed download opens it.
                root.SetActive(false);
            }};
}

}  // namespace lark::settings
