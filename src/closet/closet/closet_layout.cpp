/*
 * Builds the closet screen as a tree of scene objects and joins its parts to the components that
 * run them. BuildCloset puts a ClosetManager on the canvas, then the builders add the list and the
 * panels over it and store references in that manager, so it must exist before they run. Tiles,
 * tabs and rows are described as templates, whose functions lay out the root they are given.
 * Clicks go through Wire to a method of the owning component. The two notices stand apart from the
 * canvas, as hidden roots of their own.
 */
#include "closet/closet/closet_layout.h"

#include "closet/closet/change_costume.h"
#include "closet/closet/closet_manager.h"
#include "closet/closet/getsugaku_information.h"
#include "closet/closet/previews.h"
#include "closet/closet/selection.h"
#include "content/dialogs/content_widgets.h"
#include "foundation/dialogs/common_dialogs.h"
#include "foundation/widgets/builders.h"
#include "foundation/widgets/lark_button.h"
#include "foundation/widgets/look.h"
#include "platform/assets/resources.h"
#include "platform/core/method.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/widgets.h"
#include "stage/serifu/serifu.h"

namespace lark::closet::wardrobe {

namespace {

namespace build = foundation::build;
namespace look = foundation::look;
using ui::ResolveText;

constexpr float kHeaderHeight = ui::theme::kHeaderSize.y;
// The body is what the header leaves of a 1080 by 1920 screen. Its centre lies half a header below
// the screen's centre: with a header of 200 the body would be 1720 high, centred at -100, and
// reach from -960 to 760.
constexpr Vec2 kBody{1080, 1920 - kHeaderHeight};
constexpr Vec2 kBodyCentre{0, -kHeaderHeight / 2};
constexpr Vec2 kTileSize{1000, 240};
constexpr Vec2 kIconSize{190, 190};
constexpr Vec2 kTabSize{170, 200};
constexpr Vec2 kTabStrip{1040, 240};
constexpr Vec2 kShownTab{330, 220};
// The width also sets where a tile's labels stand, so a wider pill moves them to the left.
constexpr Vec2 kPill{170, 56};
constexpr Vec2 kRowSize{1000, 170};
constexpr Vec2 kHeaderRow{1000, 130};
// Measured down from the top of the body. BuildBase adds 20 to it, so the list starts at 320,
// while the tab strip ends at 260.
constexpr float kListTop = 300;
constexpr float kListGap = 20;
// Counted from the centre of a panel, where down is negative. The panels share it, so their
// buttons stay at one height when one panel replaces another.
constexpr float kButtonRow = -760;
// Distance of each button from the middle: Yes stands at 250 and No at -250, which puts their
// centres 500 apart.
constexpr float kButtonApart = 250;
constexpr Colour kTileColour = look::kPanel;
constexpr Colour kIconBack = Colour::Rgba8(0x2A, 0x29, 0x58);
constexpr Colour kCostumeBack = Colour::Rgba8(0x4E, 0x3A, 0x6E);
constexpr Colour kMark = look::kAccent;
constexpr const char* kCommonTabPicture = "Images/ui/closet_common";

// Joins a button to a method of its owner. The handler keeps a Ref and tests it at each click, so
// a click that comes when the Ref no longer holds an owner does nothing. The action is copied into
// the handler and called there as a const object, which suits the lambdas without captures that
// are passed here.
template <class T, class F>
void Wire(foundation::LarkButton& button, T& owner, F action) {
    Ref<T> self(&owner);
    button.onClick.Subscribe([self, action] {
        if (self) {
            action(*self);
        }
    });
}

// Places a label that shrinks to fit its box. It takes finished text, not a key, so callers with a
// key run ResolveText first; an empty text is a slot which the owning component fills through its
// reference.
ui::Text& Text(SceneObject& parent, std::string name, Vec2 anchor, Vec2 offset, Vec2 size, std::string text,
               float fontSize = look::kBodyText, ui::TextAnchor alignment = ui::TextAnchor::MiddleCenter,
               Colour colour = look::kText) {
    auto& label = build::Label(build::Place(parent, std::move(name), anchor, offset, size), std::move(text),
                               fontSize, alignment, colour);
    label.bestFit = true;
    // The floor for shrinking: three quarters of the small size, whatever fontSize the caller asks
    // for.
    label.minSize = look::kSmallText * 0.75f;
    return label;
}

// A small label hung from the parent's bottom right corner, so the x of the offset is negative.
// Unlike Text it takes a key and resolves it itself.
SceneObject& Pill(SceneObject& parent, std::string name, Vec2 offset, const std::string& key, Colour colour) {
    SceneObject& pill = build::Place(parent, std::move(name), {1, 0}, offset, kPill);
    // A radius of half the height, 28 of 56, makes the ends half circles. The pill lets touches
    // through so that the tile beneath still gets the click.
    build::RoundedPanel(pill, colour, kPill.y / 2).raycastTarget = false;
    auto& label = build::Label(build::Fill(pill, "Label"), ResolveText(key), look::kSmallText * 0.8f);
    label.bestFit = true;
    label.minSize = look::kSmallText * 0.6f;
    return pill;
}

// A panel over the list, below the header: it takes the touches that would reach the list.
SceneObject& PanelFrame(SceneObject& root, std::string name) {
    // Body size and body centre leave the header uncovered, so its back button can be reached
    // while a panel is open.
    SceneObject& panel = build::Place(root, std::move(name), {0.5f, 0.5f}, kBodyCentre, kBody);
    build::RoundedPanel(panel, look::kNight, 0);
    // Panels start hidden. The builders can still add children and take references, but the panel
    // has to be switched on before it shows.
    panel.SetActive(false);
    return panel;
}

// A hidden waiting sign. Callers pass the offset of the preview it stands for and build it after
// that preview, so that it is drawn on top; move both together.
foundation::LoadingAnimation& Spinner(SceneObject& parent, Vec2 offset) {
    SceneObject& spinner = build::Place(parent, "Spinner", {0.5f, 0.5f}, offset, {120, 120});
    // The dot sits 40 above the centre of its parent, and a radius of 15 on a 30 square makes it
    // round.
    SceneObject& arc = build::Place(spinner, "Arc", {0.5f, 0.5f}, {0, 40}, {30, 30});
    build::RoundedPanel(arc, look::kAccent, 15).raycastTarget = false;
    auto& animation = spinner.AddComponent<foundation::LoadingAnimation>();
    // The animation gets the whole spinner, not the dot: turning the parent carries the dot round
    // a circle of radius 40.
    animation.redTrans = Ref<ui::RectTransform>(&ui::RectOf(spinner));
    spinner.SetActive(false);
    return animation;
}

// Builds a masked view that scrolls vertically and returns its content, to which rows are added,
// not the view itself. The content's height is only a starting value here: BuildMonthly adds a
// fitter to it, while BuildBase hands the rect and the layout group to the manager. Pass null for
// group when the layout is not needed afterwards.
ui::RectTransform& ScrollList(SceneObject& parent, std::string name, Vec2 offset, Vec2 size,
                              ui::VerticalLayoutGroup** group) {
    SceneObject& view = build::Place(parent, std::move(name), {0.5f, 0.5f}, offset, size);
    build::RoundedPanel(view, look::kNight, 0);
    view.AddComponent<ui::Mask>().showGraphic = false;
    SceneObject& content = view.AddChild("Content");
    ui::RectTransform& rect = ui::RectOf(content);
    // Anchors and pivot at the top edge make the content grow downwards, so the first row stays in
    // place when rows are added. Across, it follows the width of the view.
    rect.anchorMin = {0, 1};
    rect.anchorMax = {1, 1};
    rect.pivot = {0.5f, 1};
    // With stretched anchors the x is a difference from the view's width, so 0 means equally wide;
    // the y is a real height, as both anchors lie on one edge.
    rect.sizeDelta = {0, size.y};
    auto& layout = content.AddComponent<ui::VerticalLayoutGroup>();
    layout.spacing = kListGap;
    layout.padding.top = kListGap;
    layout.padding.bottom = kListGap;
    layout.childAlignment = ui::TextAnchor::UpperCenter;
    if (group) {
        *group = &layout;
    }
    auto& scroll = view.AddComponent<ui::ScrollRect>();
    scroll.content = Ref<ui::RectTransform>(&rect);
    scroll.horizontal = false;
    return rect;
}

// Template of one list entry. The function runs for the root it is given and uses nothing but
// constants, so it holds no reference to the screen. Name, description, picture and the labels to
// show are left to Selection, which gets references to them.
Template TileTemplate() {
    return {"Tile", [](SceneObject& root) {
                ui::RectOf(root).sizeDelta = kTileSize;
                auto& back = build::RoundedPanel(root, kTileColour, look::kCorner);
                // Left margin 30 plus half the icon's width puts the centre at 125, so the icon
                // spans 30 to 220.
                SceneObject& iconBack =
                    build::Place(root, "IconBackground", {0, 0.5f}, {30 + kIconSize.x / 2, 0}, kIconSize);
                auto& iconImage = build::RoundedPanel(iconBack, kIconBack, look::kCorner / 2);
                iconImage.raycastTarget = false;
                SceneObject& icon =
                    build::Place(iconBack, "Icon", {0.5f, 0.5f}, {}, kIconSize - Vec2{20, 20});
                auto& raw = icon.AddComponent<ui::RawImage>();
                raw.raycastTarget = false;
                // Text starts at 30 + 190 + 30 = 250 and is 1000 - 250 - 30 = 720 wide. Placed by
                // its centre at 610, it ends at 970, 30 short of the tile's right edge.
                const float textLeft = 30 + kIconSize.x + 30;
                const float textWidth = kTileSize.x - textLeft - 30;
                auto& name = Text(root, "Name", {0, 0.5f}, {textLeft + textWidth / 2, 68}, {textWidth, 70},
                                  "", look::kBodyText, ui::TextAnchor::MiddleLeft);
                name.bold = true;
                // Two lines between the name and the labels: on one line most descriptions were cut.
                SceneObject& scroller = build::Place(root, "Description", {0, 0.5f},
                                                     {textLeft + textWidth / 2, -2}, {textWidth, 80});
                scroller.AddComponent<ui::Mask>().showGraphic = false;
                auto& description = build::Label(build::Fill(scroller, "Text"), "", look::kSmallText * 0.8f,
                                                 ui::TextAnchor::UpperLeft, look::kQuietText);
                // The centre at -115 gives a span of -200 to -30 from the right edge. The top of
                // the pills lies 42 below the tile's middle, just where the description box ends,
                // so raising either makes them overlap.
                SceneObject& owned =
                    Pill(root, "Owned", {-30 - kPill.x / 2, 50}, "closet.label.owned", look::kQuietButton);
                // One pill and a gap of 30 further left: the centre at -315 spans -400 to -230,
                // and Owned begins at -200.
                SceneObject& worn =
                    Pill(root, "Worn", {-60 - kPill.x * 1.5f, 50}, "closet.label.worn", look::kAccent);
                // Takes the same place as Worn, so the two would cover each other if both were
                // shown.
                SceneObject& inUse =
                    Pill(root, "InUse", {-60 - kPill.x * 1.5f, 50}, "closet.label.inuse", look::kAccent);
                SceneObject& mark = build::Place(root, "NewMark", {0, 1}, {50, -30}, {100, 50});
                build::RoundedPanel(mark, kMark, 25).raycastTarget = false;
                build::Label(build::Fill(mark, "Label"), ResolveText("closet.label.new"),
                             look::kSmallText * 0.7f);
                auto& button = root.AddComponent<foundation::LarkButton>();
                // The back panel is the graphic that the button acts on, so it keeps its touches
                // while the icon, pills and mark give theirs up.
                button.targetGraphic = Ref<ui::Graphic>(&back);
                auto& tile = root.AddComponent<Selection>();
                tile.IconBackground = Ref<ui::Image>(&iconImage);
                tile.IconSprite = Ref<ui::RawImage>(&raw);
                tile.ItemName = Ref<ui::Text>(&name);
                tile.ItemDescription = Ref<ui::Text>(&description);
                tile.MessageOwned = Ref<SceneObject>(&owned);
                tile.MessageOnSuit = Ref<SceneObject>(&worn);
                tile.MessageHaikeiSetting = Ref<SceneObject>(&inUse);
                tile.NewMark = Ref<SceneObject>(&mark);
                // Both colours are for IconBackground. The default is the same one the panel was
                // built with, so a tile looks right before Selection sets a colour.
                tile.defaultColor = kIconBack;
                tile.costumeColor = kCostumeBack;
                Wire(button, tile, [](Selection& s) { s.OnClick(); });
            }};
}

// Template of one character tab. From the top of its 200 the icon takes 10 to 120 and the name 130
// to 190, so a taller icon would run into the name.
Template TabTemplate() {
    return {"Tab", [](SceneObject& root) {
                ui::RectOf(root).sizeDelta = kTabSize;
                auto& back = build::RoundedPanel(root, look::kPanel, look::kCorner / 2);
                SceneObject& icon = build::Place(root, "Icon", {0.5f, 1}, {0, -65}, {110, 110});
                auto& raw = icon.AddComponent<ui::RawImage>();
                raw.raycastTarget = false;
                SceneObject& nameBox =
                    build::Place(root, "NameImage", {0.5f, 0}, {0, 40}, {kTabSize.x - 10, 60});
                // The label is put on nameBox itself, so hiding the object in tabNameImage hides
                // the text with it.
                auto& name = build::Label(nameBox, "", look::kSmallText * 0.7f);
                name.bestFit = true;
                name.minSize = look::kSmallText * 0.5f;
                // A dot 28 wide, its centre 18 in from both edges, which leaves 4 between it and
                // the corner's sides.
                SceneObject& mark = build::Place(root, "Mark", {1, 1}, {-18, -18}, {28, 28});
                build::RoundedPanel(mark, kMark, 14).raycastTarget = false;
                auto& button = root.AddComponent<foundation::LarkButton>();
                button.targetGraphic = Ref<ui::Graphic>(&back);
                auto& tab = root.AddComponent<Closet_ItemListTab>();
                tab.tabRawImage = Ref<ui::RawImage>(&raw);
                tab.tabNameText = Ref<ui::Text>(&name);
                tab.tabNameImage = Ref<SceneObject>(&nameBox);
                tab.tabExclamationMark = Ref<SceneObject>(&mark);
                Wire(button, tab, [](Closet_ItemListTab& t) { t.OnClick(); });
            }};
}

Template SerifuTemplate() {
    return {"Serifu", [](SceneObject& root) {
                ui::RectTransform& rect = ui::RectOf(root);
                // BuildVoiceSet gives its content no layout group, so rows are not stacked for it.
                // Anchoring at the top centre lets a row's position count down from the content's
                // top.
                rect.anchorMin = rect.anchorMax = {0.5f, 1};
                rect.sizeDelta = kRowSize;
                build::RoundedPanel(root, look::kPanel, look::kCorner / 2);
                auto& index = Text(root, "Index", {0, 0.5f}, {110, 0}, {180, 80}, "", look::kSmallText * 0.8f,
                                   ui::TextAnchor::MiddleCenter, look::kQuietText);
                auto& line = Text(root, "Line", {0, 0.5f}, {220 + 380, 0}, {760, kRowSize.y - 20}, "",
                                  look::kSmallText * 0.8f, ui::TextAnchor::MiddleLeft);
                auto& serifu = root.AddComponent<stage::Serifu>();
                serifu.index = Ref<ui::Text>(&index);
                serifu.serifu = Ref<ui::Text>(&line);
                serifu.rectTransform = Ref<ui::RectTransform>(&rect);
            }};
}

// Template of one line under a monthly header. It is 960 wide against the header's 1000, which
// sets it in by 20 on each side when both are centred.
Template ContentValueTemplate() {
    return {
        "Row", [](SceneObject& root) {
            ui::RectOf(root).sizeDelta = {kHeaderRow.x - 40,
                                          Closet_GetsugakuInformation_ContentValue::kMinHeight};
            build::RoundedPanel(root, kIconBack, look::kCorner / 3).raycastTarget = false;
            SceneObject& textObject = build::Place(root, "Text", {0.5f, 0.5f}, {}, {kHeaderRow.x - 100, 60});
            auto& text = build::Label(textObject, "", look::kSmallText * 0.85f, ui::TextAnchor::MiddleLeft);
            auto& value = root.AddComponent<Closet_GetsugakuInformation_ContentValue>();
            value.text = Ref<ui::Text>(&text);
            // The row starts hidden, so whoever makes one must switch it on after filling it.
            root.SetActive(false);
        }};
}

// Template of a heading that folds its rows in and out. The title takes 40 to 840 of the width and
// the arrow 900 to 960.
Template ContentHeaderTemplate() {
    return {"Header", [](SceneObject& root) {
                ui::RectOf(root).sizeDelta = kHeaderRow;
                auto& back = build::RoundedPanel(root, look::kPanel, look::kCorner / 2);
                auto& title = Text(root, "Title", {0, 0.5f}, {40 + 400, 0}, {800, 80}, "", look::kBodyText,
                                   ui::TextAnchor::MiddleLeft);
                SceneObject& arrow = build::Place(root, "Arrow", {1, 0.5f}, {-70, 0}, {60, 60});
                // The arrow starts in the closed position, which has to agree with the state that
                // the header component starts in.
                ui::RectOf(arrow).rotation = Closet_GetsugakuInformation_ContentHeader::kClosedArrow;
                build::Label(arrow, "◀", look::kBodyText);
                auto& button = root.AddComponent<foundation::LarkButton>();
                button.targetGraphic = Ref<ui::Graphic>(&back);
                auto& header = root.AddComponent<Closet_GetsugakuInformation_ContentHeader>();
                header.text = Ref<ui::Text>(&title);
                header.arrow = Ref<ui::RectTransform>(&ui::RectOf(arrow));
                // The heading carries the template of its own rows, so the rows need no help from
                // the panel. This nests one template inside another: the inner one is made anew
                // for each heading.
                header.contentValueTemplate = ContentValueTemplate();
                Wire(button, header, [](Closet_GetsugakuInformation_ContentHeader& h) { h.OnClick(); });
                root.SetActive(false);
            }};
}

// Fixes the anchor of a text button at the middle of its parent, so offsets count from there. It
// attaches no handler; each caller does that with Wire.
foundation::LarkButton& Button(SceneObject& parent, std::string name, const std::string& key, Vec2 offset,
                               bool primary) {
    return build::TextButton(parent, std::move(name), key, {0.5f, 0.5f}, offset, primary);
}

// The back button reports to the manager, not to the panel that is open, so the manager has to
// work out what going back means at that moment.
void BuildHeader(SceneObject& root, ClosetManager& manager) {
    Wire(build::Header(root, "Header", "closet.title").back, manager,
         [](ClosetManager& m) { m.OnClick_HeaderBack(); });
}

// Builds the part that lies beneath the panels: the tab strip on top and the list of tiles below
// it. It fills in the manager's list fields, and the Closet_ItemList on the strip gets its own
// parts first.
void BuildBase(SceneObject& root, ClosetManager& manager) {
    SceneObject& base = build::Place(root, "Base", {0.5f, 0.5f}, kBodyCentre, kBody);
    // The centre lies 140 below the body's top, so the strip covers 20 to 260.
    SceneObject& strip = build::Place(base, "Tabs", {0.5f, 1}, {0, -kTabStrip.y / 2 - 20}, kTabStrip);
    auto& list = strip.AddComponent<Closet_ItemList>();
    SceneObject& shown = build::Place(strip, "Showing", {0, 0.5f}, {kShownTab.x / 2, 0}, kShownTab);
    build::RoundedPanel(shown, look::kAccent, look::kCorner);
    SceneObject& icon = build::Place(shown, "Icon", {0, 0.5f}, {20 + 80, 0}, {160, 160});
    auto& raw = icon.AddComponent<ui::RawImage>();
    raw.raycastTarget = false;
    // There is no picture yet, so the component is switched off rather than the object; it must be
    // enabled once a texture is set.
    raw.SetEnabled(false);
    auto& name = Text(shown, "Name", {1, 0.5f}, {-75, 0}, {140, 160}, "", look::kSmallText * 0.8f);
    SceneObject& mark = build::Place(shown, "Mark", {1, 1}, {-20, -20}, {30, 30});
    build::RoundedPanel(mark, look::kText, 15).raycastTarget = false;
    // The row takes what the shown tab leaves: 1040 - 330 - 20 = 690. Hung from the right edge by
    // half of that, it begins at 350, 20 past the shown tab.
    SceneObject& buttons =
        build::Place(strip, "Buttons", {1, 0.5f}, {-(kTabStrip.x - kShownTab.x - 20) / 2, 0},
                     {kTabStrip.x - kShownTab.x - 20, kTabSize.y});
    auto& row = buttons.AddComponent<ui::HorizontalLayoutGroup>();
    row.spacing = 16;
    row.childAlignment = ui::TextAnchor::MiddleLeft;
    list.showingCharacterImage = Ref<ui::RawImage>(&raw);
    list.showingCharacterTabNameText = Ref<ui::Text>(&name);
    list.showingTabExclamationMark = Ref<SceneObject>(&mark);
    // Refers to the row object that holds the layout group, not to a set of handlers.
    list.OnClickEvents = Ref<SceneObject>(&buttons);
    list.characterTabButtonTemplate = TabTemplate();
    list.otherTabRawImage = assets::Resources::Of(manager.OwnerRuntime()).LoadPicture(kCommonTabPicture);
    // The height is the body less 320 and the centre is 160 below the middle, so the list starts
    // 320 under the body's top and ends at its bottom edge.
    const float listHeight = kBody.y - kListTop - 20;
    ui::VerticalLayoutGroup* group = nullptr;
    // Passing the address of group means ScrollList sets it, so it is not null when it is stored
    // in the manager below.
    ui::RectTransform& content =
        ScrollList(base, "List", {0, -kListTop / 2 - 10}, {kBody.x - 40, listHeight}, &group);
    manager.closetBase = Ref<SceneObject>(&base);
    manager.itemList = Ref<Closet_ItemList>(&list);
    manager.content = Ref<ui::RectTransform>(&content);
    manager.verticalLayoutGroup = Ref<ui::VerticalLayoutGroup>(group);
    manager.selectionTemplate = TileTemplate();
    // Must equal the height that TileTemplate gives its root, as it stands for one tile in sums on
    // the content's height. Five tiles need 20 + 5 * 240 + 4 * 20 + 20 = 1320 with the padding and
    // gaps of ScrollList.
    manager.selectionTemplateHeight = kTileSize.y;
}

// Asks whether to change into a costume. The panel carries the ChangeCostume component, and the
// manager gets two references to the same object: one to call the component, one to the object
// itself.
void BuildChangeCostume(SceneObject& root, ClosetManager& manager) {
    SceneObject& panel = PanelFrame(root, "ChangeCostume");
    auto& change = panel.AddComponent<ChangeCostume>();
    auto& name = Text(panel, "Name", {0.5f, 1}, {0, -80}, {900, 100}, "", look::kTitleText);
    // With its centre at 90 the preview covers -500 to 680, which leaves room for the question at
    // -600 and the buttons at -760.
    SceneObject& preview = build::Place(panel, "Preview", {0.5f, 0.5f}, {0, 90}, {900, 1180});
    auto& raw = preview.AddComponent<ui::RawImage>();
    raw.raycastTarget = false;
    Text(panel, "Question", {0.5f, 0.5f}, {0, -600}, {900, 90}, ResolveText("closet.costume.question"));
    auto& yes = Button(panel, "Yes", "closet.yes", {kButtonApart, kButtonRow}, true);
    auto& no = Button(panel, "No", "closet.no", {-kButtonApart, kButtonRow}, false);
    change.model = Ref<ui::RawImage>(&raw);
    change.costumeNameText = Ref<ui::Text>(&name);
    change.loadingAnimation = Ref<foundation::LoadingAnimation>(&Spinner(panel, {0, 90}));
    Wire(yes, change, [](ChangeCostume& c) { c.OnClick_Yes(); });
    Wire(no, change, [](ChangeCostume& c) { c.OnClick_No(); });
    manager.changeCostume = Ref<ChangeCostume>(&change);
    manager.closetChangeCostume = Ref<SceneObject>(&panel);
}

// Asks before a costume is downloaded and shows its size and expected time. Name, size and time
// are empty slots, filled by the component through its references.
void BuildCostumeDownload(SceneObject& root, ClosetManager& manager) {
    SceneObject& panel = PanelFrame(root, "CostumeDownload");
    auto& download = panel.AddComponent<CostumeDownloadConfirmation>();
    SceneObject& title = build::Place(panel, "ItemTitle", {0.5f, 1}, {0, -60}, {900, 70});
    build::Label(title, ResolveText("closet.download.title"), look::kSmallText, ui::TextAnchor::MiddleCenter,
                 look::kQuietText);
    auto& name = Text(panel, "Name", {0.5f, 1}, {0, -140}, {900, 90}, "", look::kTitleText);
    SceneObject& preview = build::Place(panel, "Preview", {0.5f, 0.5f}, {0, 200}, {900, 900});
    auto& raw = preview.AddComponent<ui::RawImage>();
    raw.raycastTarget = false;
    // Shown once its picture has arrived: an empty picture draws as a white square.
    preview.SetActive(false);
    SceneObject& sizeFrame = build::Place(panel, "SizeFrame", {0.5f, 0.5f}, {0, -380}, {900, 190});
    build::RoundedPanel(sizeFrame, look::kPanel, look::kCorner);
    // The two lines stand 42 above and below the frame's middle. At 70 high they leave a gap of 14
    // and stay inside the 190 of the frame.
    auto& size = Text(sizeFrame, "Size", {0.5f, 0.5f}, {0, 42}, {840, 70}, "");
    auto& time = Text(sizeFrame, "Time", {0.5f, 0.5f}, {0, -42}, {840, 70}, "");
    SceneObject& question = build::Place(panel, "Question", {0.5f, 0.5f}, {0, -580}, {900, 90});
    build::Label(question, ResolveText("closet.download.question"), look::kBodyText);
    auto& yes = Button(panel, "Yes", "closet.yes", {kButtonApart, kButtonRow}, true);
    auto& no = Button(panel, "No", "closet.no", {-kButtonApart, kButtonRow}, false);
    download.modelCostume = Ref<ui::RawImage>(&raw);
    download.nameTag = Ref<ui::Text>(&name);
    download.downloadFileSize = Ref<ui::Text>(&size);
    download.downloadEstimateTime = Ref<ui::Text>(&time);
    // These fields take whole objects, so one switch covers all that is in them: hiding the size
    // frame hides both of its lines.
    download.ItemTitle = Ref<SceneObject>(&title);
    download.Message_DataSizeConfirmation = Ref<SceneObject>(&sizeFrame);
    download.Message_DataDownloadConfirmation = Ref<SceneObject>(&question);
    download.ButtonYes_DataDownloadConfirmation = Ref<SceneObject>(&yes.Object());
    download.ButtonNo_DataDownloadConfirmation = Ref<SceneObject>(&no.Object());
    download.LoadingAnimation = Ref<foundation::LoadingAnimation>(&Spinner(panel, {0, 200}));
    Wire(yes, download,
         [](CostumeDownloadConfirmation& d) { d.OnClick_ButtonYes_DataDownloadConfirmation(); });
    Wire(no, download, [](CostumeDownloadConfirmation& d) { d.OnClick_ButtonNo_DataDownloadConfirmation(); });
    manager.costumeDownloadConfirmation = Ref<CostumeDownloadConfirmation>(&download);
    manager.closetCostumeDownloadConfirmation = Ref<SceneObject>(&panel);
}

// Asks whether to change the background and shows the picture in a frame. The manager gets the
// component alone, with no separate field for the panel, so the panel is reached through the
// component's object.
void BuildHaikeiChange(SceneObject& root, ClosetManager& manager) {
    SceneObject& panel = PanelFrame(root, "HaikeiChange");
    auto& haikei = panel.AddComponent<HaikeiChangeConfirmation>();
    SceneObject& title = build::Place(panel, "ItemTitle", {0.5f, 1}, {0, -60}, {900, 70});
    build::Label(title, ResolveText("closet.haikei.title"), look::kSmallText, ui::TextAnchor::MiddleCenter,
                 look::kQuietText);
    auto& name = Text(panel, "Name", {0.5f, 1}, {0, -140}, {900, 90}, "", look::kTitleText);
    SceneObject& frame = build::Place(panel, "Frame", {0.5f, 0.5f}, {0, 40}, {700, 1120});
    build::RoundedPanel(frame, look::kPanel, look::kCorner);
    // Clips the picture to the frame while the frame's own panel stays visible as a border.
    frame.AddComponent<ui::Mask>();
    SceneObject& preview = build::Place(frame, "Preview", {0.5f, 0.5f}, {}, {680, 1100});
    auto& raw = preview.AddComponent<ui::RawImage>();
    raw.raycastTarget = false;
    auto& fitter = preview.AddComponent<ui::AspectRatioFitter>();
    // The fitter works from the frame, so the 680 by 1100 above is only a starting size. Its ratio
    // has to be set for each picture: one of 9:16 fitted into 700 by 1120 becomes 630 by 1120.
    fitter.mode = ui::AspectMode::FitInParent;
    preview.SetActive(false);
    SceneObject& question = build::Place(panel, "Question", {0.5f, 0.5f}, {0, -600}, {900, 90});
    build::Label(question, ResolveText("closet.haikei.question"), look::kBodyText);
    // Both buttons sit in one holder that can be hidden as a unit. The holder carries the row's
    // height, so the buttons themselves have a y of 0.
    SceneObject& buttons = build::Place(panel, "Buttons", {0.5f, 0.5f}, {0, kButtonRow}, {1000, 160});
    auto& yes = Button(buttons, "Yes", "closet.yes", {kButtonApart, 0}, true);
    auto& no = Button(buttons, "No", "closet.no", {-kButtonApart, 0}, false);
    haikei.nameTag = Ref<ui::Text>(&name);
    haikei.headerTitle_item = Ref<SceneObject>(&title);
    haikei.changeConfirmationMessage = Ref<SceneObject>(&question);
    haikei.haikeiImage = Ref<ui::RawImage>(&raw);
    haikei.haikeiAspectRatioFitter = Ref<ui::AspectRatioFitter>(&fitter);
    haikei.buttons = Ref<SceneObject>(&buttons);
    haikei.LoadingAnimation = Ref<foundation::LoadingAnimation>(&Spinner(panel, {0, 40}));
    Wire(yes, haikei, [](HaikeiChangeConfirmation& h) { h.OnClick_ButtonYes_Confirmation(); });
    Wire(no, haikei, [](HaikeiChangeConfirmation& h) { h.OnClick_ButtonNo_Confirmation(); });
    manager.haikeiChangeConfirmation = Ref<HaikeiChangeConfirmation>(&haikei);
}

// Shows what a voice set contains: its description and its lines. Two components share the panel,
// VoiceSetInformation for the lines and ItemDescription for the text box.
void BuildVoiceSet(SceneObject& root, ClosetManager& manager) {
    SceneObject& panel = PanelFrame(root, "VoiceSetInformation");
    auto& info = panel.AddComponent<VoiceSetInformation>();
    SceneObject& title = build::Place(panel, "Title", {0.5f, 1}, {0, -60}, {900, 70});
    build::Label(title, ResolveText("closet.voiceset.title"), look::kSmallText, ui::TextAnchor::MiddleCenter,
                 look::kQuietText);
    auto& name = Text(panel, "Name", {0.5f, 1}, {0, -140}, {900, 90}, "", look::kTitleText);
    SceneObject& box =
        build::Place(panel, "Description", {0.5f, 1}, {0, -270}, {1000, ItemDescription::kTextMinHeight});
    build::RoundedPanel(box, look::kPanel, look::kCorner);
    SceneObject& boxText = box.AddChild("Text");
    ui::RectTransform& boxRect = ui::RectOf(boxText);
    // The text is stretched over the box with insets of 30 and 20, so it follows when the box
    // changes height.
    boxRect.Stretch();
    boxRect.SetOffsetMin({30, 20});
    boxRect.SetOffsetMax({-30, -20});
    auto& description = build::Label(boxText, "", look::kSmallText * 0.85f, ui::TextAnchor::MiddleLeft);
    // The list starts below the description box and ends above the close button.
    const float listHeight = kBody.y - 380 - 300;
    // Together with the offset of -20, the height puts the top of the view 360 below the panel's
    // top and its bottom 320 above the panel's bottom.
    SceneObject& view = build::Place(panel, "Lines", {0.5f, 0.5f}, {0, -20}, {1040, listHeight});
    view.AddComponent<ui::Mask>().showGraphic = false;
    SceneObject& content = view.AddChild("Content");
    ui::RectTransform& contentRect = ui::RectOf(content);
    contentRect.anchorMin = {0, 1};
    contentRect.anchorMax = {1, 1};
    contentRect.pivot = {0.5f, 1};
    // A starting height equal to the view's. Nothing here resizes the content, so it must be given
    // the height of its rows before they can be scrolled.
    contentRect.sizeDelta = {0, listHeight};
    auto& scroll = view.AddComponent<ui::ScrollRect>();
    scroll.content = Ref<ui::RectTransform>(&contentRect);
    scroll.horizontal = false;
    auto& close = Button(panel, "Close", "closet.close", {0, kButtonRow}, false);
    auto& box2 = panel.AddComponent<ItemDescription>();
    box2.frame = Ref<ui::RectTransform>(&ui::RectOf(box));
    box2.descriptionText = Ref<ui::Text>(&description);
    // ItemDescription and VoiceSetInformation hold the same view rect, so a change that one makes
    // to its size or position holds for the other too.
    box2.scrollViewRT = Ref<ui::RectTransform>(&ui::RectOf(view));
    info.Title = Ref<SceneObject>(&title);
    info.itemName = Ref<ui::Text>(&name);
    info.ScrollView = Ref<ui::RectTransform>(&ui::RectOf(view));
    info.Content = Ref<ui::RectTransform>(&contentRect);
    info.serifuTemplate = SerifuTemplate();
    Wire(close, info, [](VoiceSetInformation& v) { v.OnClick_ButtonNo(); });
    manager.voiceSetInformation = Ref<VoiceSetInformation>(&info);
    manager.closetVoiceSetInformation = Ref<SceneObject>(&panel);
}

// Shows the contents of a monthly set under headings that fold. The component sits on a holder
// that stays active, and the ViewPort child is what gets shown and hidden, so hiding the panel
// does not switch the component off.
void BuildMonthly(SceneObject& root, ClosetManager& manager) {
    SceneObject& holder = build::Place(root, "GetsugakuInformation", {0.5f, 0.5f}, kBodyCentre, kBody);
    auto& monthly = holder.AddComponent<Closet_GetsugakuInformation>();
    SceneObject& panel = build::Fill(holder, "ViewPort");
    build::RoundedPanel(panel, look::kNight, 0);
    SceneObject& title = build::Place(panel, "Title", {0.5f, 1}, {0, -60}, {900, 70});
    build::Label(title, ResolveText("closet.monthly.title"), look::kSmallText, ui::TextAnchor::MiddleCenter,
                 look::kQuietText);
    auto& name = Text(panel, "Name", {0.5f, 1}, {0, -140}, {900, 90}, "", look::kTitleText);
    SceneObject& box = build::Place(panel, "Description", {0.5f, 1}, {0, -290}, {1000, 170});
    build::RoundedPanel(box, look::kPanel, look::kCorner);
    auto& description = Text(box, "Text", {0.5f, 0.5f}, {}, {940, 150}, "", look::kSmallText * 0.85f,
                             ui::TextAnchor::MiddleLeft);
    const float listHeight = kBody.y - 740;
    // The list begins 380 below the panel's top, just under the description box, which ends at
    // 375. No layout pointer is needed, as the fitter sets the height.
    ui::RectTransform& content = ScrollList(panel, "Headers", {0, -10}, {1040, listHeight}, nullptr);
    // Folding headings change the total height, so the content takes its size from the layout
    // group that ScrollList put on it. Without that group the fitter would have no rows to
    // measure.
    content.Object().AddComponent<ui::ContentSizeFitter>().verticalFit = ui::FitMode::PreferredSize;
    auto& close = Button(panel, "Close", "closet.close", {0, kButtonRow}, false);
    monthly.itemName = Ref<ui::Text>(&name);
    monthly.itemDescription = Ref<ui::Text>(&description);
    monthly.viewPort = Ref<SceneObject>(&panel);
    monthly.scrollContent = Ref<ui::RectTransform>(&content);
    monthly.contentHeaderTemplate = ContentHeaderTemplate();
    Wire(close, monthly, [](Closet_GetsugakuInformation& g) { g.OnClickClose(); });
    // Hides the ViewPort and leaves the holder on, unlike PanelFrame, which hides the object that
    // carries the component.
    panel.SetActive(false);
    manager.getsugakuInformation = Ref<Closet_GetsugakuInformation>(&monthly);
}

// Builds a panel telling that an item is complete. BuildCloset makes one for English and one for
// the alarm slot, which differ in name and in the fixed line from messageKey; item name and
// description are filled in later.
CompletePanel& BuildComplete(SceneObject& root, const std::string& name, const std::string& messageKey) {
    SceneObject& panel = PanelFrame(root, name);
    auto& complete = panel.AddComponent<CompletePanel>();
    SceneObject& card = build::Place(panel, "Card", {0.5f, 0.5f}, {0, 100}, {940, 900});
    build::RoundedPanel(card, look::kPanel, look::kCorner);
    auto& item = Text(card, "Item", {0.5f, 1}, {0, -100}, {860, 100}, "", look::kTitleText);
    auto& description = Text(card, "Description", {0.5f, 0.5f}, {0, 40}, {860, 360}, "", look::kBodyText);
    // Descriptions may need several lines, so the text wraps within 860 before it has to shrink.
    description.wrap = true;
    Text(card, "Ready", {0.5f, 0}, {0, 150}, {860, 180}, ResolveText(messageKey), look::kSmallText,
         ui::TextAnchor::MiddleCenter, look::kQuietText);
    auto& ok = Button(panel, "Ok", "closet.ok", {0, kButtonRow}, true);
    complete.itemText = Ref<ui::Text>(&item);
    complete.descriptionText = Ref<ui::Text>(&description);
    Wire(ok, complete, [](CompletePanel& c) { c.OnClickOk(); });
    return complete;
}

// Builds the shared part of a notice: a root with its own canvas, a shade, a panel and a message.
// The root is not a child of the closet's canvas, and the dialog sorting order decides what it
// covers. Callers add their own buttons and find the panel by the path Shade/Panel, so the two
// names below must match that path.
template <class T>
T& BuildNotice(const char* objectName, const std::string& messageKey) {
    SceneObject& root = Runtime::Current().CreateObject(objectName);
    content::widgets::OverlayCanvas(root, content::widgets::kDialogSortingOrder);
    SceneObject& shade = content::widgets::Shade(root, "Shade");
    SceneObject& panel = content::widgets::Panel(shade, "Panel", content::widgets::kNoticeSize);
    content::widgets::Label(panel, "Message", content::widgets::kNoticeBodySize,
                            content::widgets::kNoticeBodyPosition)
        .text = ResolveText(messageKey);
    T& dialog = root.AddComponent<T>();
    // The notice is already hidden when it is returned, so callers add their buttons to an
    // inactive object and it must be switched on to be seen.
    root.SetActive(false);
    return dialog;
}

}  // namespace

// A notice with a single button. The object takes its name from TEMPLATE_NAME, so renaming it is
// done in that class.
Closet_ErrorNoNetwork& BuildNoNetworkNotice() {
    auto& dialog =
        BuildNotice<Closet_ErrorNoNetwork>(Closet_ErrorNoNetwork::TEMPLATE_NAME, "closet.nonetwork");
    Ref<Closet_ErrorNoNetwork> self(&dialog);
    // The result is used at once without a test, so the path must match the names given in
    // BuildNotice.
    SceneObject& panel = *dialog.Object().Find("Shade/Panel");
    // LabelledButton takes the handler directly, so Wire is not used, but the handler tests its
    // Ref in the same way.
    content::widgets::LabelledButton(panel, "Close", ResolveText("closet.close"),
                                     content::widgets::kNoticeButtonPosition, true, [self] {
                                         if (self) {
                                             self->OnClick_Close();
                                         }
                                     });
    return dialog;
}

// A notice with a choice. The call does not wait for an answer: it returns the hidden dialog, and
// the answer arrives later through OnClickNo or OnClickYes.
Closet_ErrorDownloadableContentAvailable& BuildContentAvailableNotice() {
    auto& dialog = BuildNotice<Closet_ErrorDownloadableContentAvailable>("ErrorDownloadableContentAvailable",
                                                                         "closet.content.available");
    Ref<Closet_ErrorDownloadableContentAvailable> self(&dialog);
    SceneObject& panel = *dialog.Object().Find("Shade/Panel");
    // The x comes from the pair of button places and the y from the notice's own row, so both
    // buttons stand at the height of a notice's single button.
    content::widgets::LabelledButton(
        panel, "No", ResolveText("closet.no"),
        {content::widgets::kLeftButtonPosition.x, content::widgets::kNoticeButtonPosition.y}, false, [self] {
            if (self) {
                self->OnClickNo();
            }
        });
    content::widgets::LabelledButton(
        panel, "Yes", ResolveText("closet.yes"),
        {content::widgets::kRightButtonPosition.x, content::widgets::kNoticeButtonPosition.y}, true, [self] {
            if (self) {
                self->OnClickYes();
            }
        });
    return dialog;
}

// Builds the whole screen on the given canvas and returns its manager. Later children are drawn
// over earlier ones, so the order counts: background, list, panels, header, loading cover, touch
// block.
ClosetManager& BuildCloset(SceneObject& canvas) {
    build::RoundedPanel(build::Fill(canvas, "Background"), look::kNight, 0);
    // Added before the parts, because each builder writes its references into it. Its fields are
    // not all set until this function returns.
    auto& manager = canvas.AddComponent<ClosetManager>();
    BuildBase(canvas, manager);
    BuildChangeCostume(canvas, manager);
    BuildCostumeDownload(canvas, manager);
    BuildHaikeiChange(canvas, manager);
    BuildVoiceSet(canvas, manager);
    BuildMonthly(canvas, manager);
    manager.completeEnglish =
        Ref<CompletePanel>(&BuildComplete(canvas, "CompleteEnglish", "closet.complete.english"));
    manager.completeAlarmSlot =
        Ref<CompletePanel>(&BuildComplete(canvas, "CompleteAlarmSlot", "closet.complete.alarm"));
    BuildHeader(canvas, manager);
    // Covers the body and not the header, so the back button stays in view while the closet loads.
    SceneObject& loading = build::Place(canvas, "Loading", {0.5f, 0.5f}, kBodyCentre, kBody);
    build::RoundedPanel(loading, look::kNight, 0);
    Text(loading, "Label", {0.5f, 0.5f}, {}, {800, 100}, ResolveText("closet.loading"));
    loading.SetActive(false);
    manager.loadingPanel = Ref<SceneObject>(&loading);
    // Comes last and fills the canvas, header included. It is invisible and starts by letting
    // touches through; setting raycastTarget on it makes it catch touches meant for anything on
    // this canvas.
    SceneObject& blocker = build::Fill(canvas, "RaycastBlock");
    auto& block = build::RoundedPanel(blocker, Colour{0, 0, 0, 0}, 0);
    block.raycastTarget = false;
    manager.raycastBlockimage = Ref<ui::Image>(&block);
    return manager;
}

// Entry for building the scene: it makes a canvas with no parent and fills it. The scene argument
// is not used, and the returned manager can be dropped because the component stays on the canvas.
void BuildClosetScene(Scene&) {
    SceneObject& canvas = ui::Screen("Canvas").Build(nullptr);
    BuildCloset(canvas);
}

}  // namespace lark::closet::wardrobe
