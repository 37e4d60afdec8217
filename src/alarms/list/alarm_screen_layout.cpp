/*
 * Builds the whole alarm screen in code: the list, the editor with its repeat, snooze and voice
 * panels, the two error panels and the limit message. BuildAlarmScene first loads the texts, then
 * adds each component and lets a Build function make its objects and fill in its references, and
 * at the end links the components to each other. Rows are not built here but described by
 * templates, which the list and the voice selection receive. Buttons reach their components
 * through Bind. Apart from the list, the panels start hidden.
 */
#include "alarms/list/alarm_screen_layout.h"

#include <fmt/format.h>

#include "alarms/editor/alarm_pickers.h"
#include "alarms/editor/alarm_settings.h"
#include "alarms/editor/alarm_voice_selection.h"
#include "alarms/editor/alarm_volume.h"
#include "alarms/list/alarm_list.h"
#include "closet/selection/character_selection.h"
#include "foundation/debug/debug.h"
#include "foundation/localization/localization_main.h"
#include "foundation/widgets/builders.h"
#include "foundation/widgets/lark_button.h"
#include "foundation/widgets/look.h"
#include "foundation/widgets/number_scroller.h"
#include "platform/core/text.h"
#include "platform/scene/runtime.h"
#include "platform/ui/canvas.h"
#include "platform/ui/controls.h"
#include "platform/ui/layout.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/widgets.h"

namespace lark::alarms {

namespace {

namespace build = foundation::build;
namespace look = foundation::look;
namespace theme = ui::theme;
using foundation::LarkButton;

// Positions are worked out for a canvas 1080 wide and 1920 high; the height appears as a plain
// 1920 wherever an area fills what the bars leave.
constexpr float kWidth = 1080;
constexpr float kHeaderHeight = look::kHeaderSize.y;
constexpr float kBottomBarHeight = 220;
constexpr float kRowWidth = 960;
constexpr float kRowHeight = 220;
constexpr float kRowDigit = 130;
constexpr float kDigitWidth = 70;
constexpr float kEditorRowHeight = 130;
constexpr float kWheelHeight = 380;
constexpr float kBarButtonWidth = 320;
// Serves as the mark's size and as its distance from the row's left edge: centred at 16 and 16
// wide, it covers 8 to 24, clear of the caption, which starts at 42.
constexpr float kSlotMark = 16;
constexpr float kWheelWidth = 260;
// Wide enough for two buttons side by side with a spacing around each.
constexpr Vec2 kSmallPanelSize{2 * look::kButtonSize.x + 3 * look::kSpacing, 760};
constexpr Vec2 kDaySize{112, 150};
constexpr Vec2 kSwitchSize{200, 104};
constexpr float kLeverSize = 88;
// Keeps the knob inside the switch with an even margin: 48 of travel plus half the knob, 44,
// reaches 92 of the 100 to the end, which leaves 8, the same as above and below, (104 - 88) / 2.
// Change the three sizes together.
constexpr float kLeverTravel = 48;
constexpr float kSliderWidth = 760;
constexpr float kSliderHeight = 90;
constexpr float kKnobSize = 72;
// The highest number on the snooze wheel, which starts at 0.
constexpr int kSnoozeMax = 30;
constexpr int kSnoozeDefault = 5;
constexpr Colour kLeverOff = Colour::Rgba8(0x56, 0x55, 0x82);
constexpr Colour kFrameOff = Colour::Rgba8(0x56, 0x55, 0x82);

// Gives a finished string in the language of the moment. A label made from it does not keep the
// key, so the language and the tables have to be in place before this is called.
std::string T(const char* key) {
    return ui::ResolveText(key);
}

// Runs the action on a component that may be gone by the time the button is pressed.
template <class C, class F>
void Bind(LarkButton& button, C& owner, F action) {
    // The action receives the component as its argument, so the lambdas at the call sites need not
    // capture a pointer or reference that could outlive its target.
    Ref<C> ref(&owner);
    button.onClick.Subscribe([ref, action] {
        if (ref) {
            action(*ref);
        }
    });
}

// Makes a label that shrinks to fit its box. The anchor is a point of the parent from 0 to 1, and
// the offset leads from there to the middle of the box.
ui::Text& Text(SceneObject& parent, std::string name, Vec2 anchor, Vec2 offset, Vec2 size, std::string text,
               float fontSize, ui::TextAnchor alignment = ui::TextAnchor::MiddleCenter,
               Colour colour = look::kText) {
    auto& label = build::Label(build::Place(parent, std::move(name), anchor, offset, size), std::move(text),
                               fontSize, alignment, colour);
    label.bestFit = true;
    // The smallest size sits a little below the small text, so a label already in small text still
    // has room to shrink.
    label.minSize = look::kSmallText * 0.8f;
    // Reads label.text because the parameter was moved away above. Wrapping needs a line break or
    // a box taller than three times the font size: a row digit of 130 in a box 130 high stays on
    // one line, since 130 is not above 390. The choice is made once, so text set later does not
    // change it.
    label.wrap = lark::text::Contains(label.text, "\n") || size.y > fontSize * 3;
    return label;
}

// A tappable panel row: a caption on the left and a value on the right.
LarkButton& EditorRow(SceneObject& parent, std::string name, const std::string& caption,
                      Ref<ui::Text>& value) {
    // The row keeps a zero offset because the list's layout group places it; the LayoutElement
    // below repeats the size for that group.
    SceneObject& row = build::Place(parent, std::move(name), {0.5f, 1}, {}, {kRowWidth, kEditorRowHeight});
    auto& image = build::RoundedPanel(row, look::kPanel, look::kCorner);
    auto& button = row.AddComponent<LarkButton>();
    button.targetGraphic = Ref<ui::Graphic>(&image);
    auto& element = row.AddComponent<ui::LayoutElement>();
    element.preferredHeight = kEditorRowHeight;
    element.preferredWidth = kRowWidth;
    Text(row, "Caption", {0, 0.5f}, {222, 0}, {360, kEditorRowHeight}, caption, look::kBodyText,
         ui::TextAnchor::MiddleLeft);
    // Writes the reference straight into the caller's field. The value is empty until the editor
    // fills it in.
    value = Ref<ui::Text>(&Text(row, "Value", {1, 0.5f}, {-300, 0}, {540, kEditorRowHeight}, "",
                                look::kBodyText, ui::TextAnchor::MiddleRight, look::kQuietText));
    return button;
}

// A vertical scroll view filling `area`; returns its content, which grows with its children.
SceneObject& ScrollList(SceneObject& area, float spacing, Ref<ui::ScrollRect>* scrollOut = nullptr) {
    area.AddComponent<ui::Mask>().showGraphic = false;
    // The image is clear and the mask does not show it, so the area cuts off its rows without
    // drawing a background.
    area.AddComponent<ui::Image>().colour = kClear;
    SceneObject& content = area.AddChild("Content");
    auto& rect = ui::RectOf(content);
    // Both anchors lie on the top edge and span it, so with a zero sizeDelta the content is
    // exactly as wide as the area. The pivot at the top makes it grow downwards, which keeps the
    // first row in place as rows are added.
    rect.anchorMin = {0, 1};
    rect.anchorMax = {1, 1};
    rect.pivot = {0.5f, 1};
    rect.sizeDelta = {0, 0};
    auto& group = content.AddComponent<ui::VerticalLayoutGroup>();
    group.spacing = spacing;
    group.childAlignment = ui::TextAnchor::UpperCenter;
    group.padding.top = spacing;
    group.padding.bottom = spacing;
    // Takes the height from the group's rows, spacing and padding. Without it the content would
    // keep its height of 0 and there would be nothing to scroll.
    content.AddComponent<ui::ContentSizeFitter>().verticalFit = ui::FitMode::PreferredSize;
    auto& scroll = area.AddComponent<ui::ScrollRect>();
    scroll.content = Ref<ui::RectTransform>(&rect);
    scroll.horizontal = false;
    // The reference to the scroll view is optional; BuildEditor asks for it to pass it to the
    // resizer.
    if (scrollOut) {
        *scrollOut = Ref<ui::ScrollRect>(&scroll);
    }
    return content;
}

// A filled slider with a knob, 0 to 1.
ui::Slider& VolumeSlider(SceneObject& parent, std::string name, Vec2 anchor, Vec2 offset) {
    SceneObject& slider =
        build::Place(parent, std::move(name), anchor, offset, {kSliderWidth, kSliderHeight});
    // This clear image covers the full 90 of height, so a finger need not hit the track, which is
    // only 16 high. The fill and the knob ignore touches and leave them to the slider.
    slider.AddComponent<ui::Image>().colour = kClear;
    build::RoundedPanel(build::Place(slider, "Track", {0.5f, 0.5f}, {}, {kSliderWidth, 16}),
                        look::kQuietButton, 8);
    SceneObject& fillArea = build::Place(slider, "FillArea", {0.5f, 0.5f}, {}, {kSliderWidth, 16});
    SceneObject& fill = build::Fill(fillArea, "Fill");
    build::RoundedPanel(fill, look::kAccent, 8).raycastTarget = false;
    // Narrower than the track by one knob, because the knob's centre moves along this area. It is
    // 760 - 72 = 688 wide, so at either end the centre stands 344 from the middle and the knob's
    // edge at 380, level with the end of the track.
    SceneObject& handleArea =
        build::Place(slider, "HandleArea", {0.5f, 0.5f}, {}, {kSliderWidth - kKnobSize, 0});
    SceneObject& knob = build::Place(handleArea, "Knob", {0.5f, 0.5f}, {}, {kKnobSize, kKnobSize});
    build::RoundedPanel(knob, kWhite, kKnobSize / 2).raycastTarget = false;
    auto& s = slider.AddComponent<ui::Slider>();
    s.fillRect = Ref<ui::RectTransform>(&ui::RectOf(fill));
    s.handleRect = Ref<ui::RectTransform>(&ui::RectOf(knob));
    return s;
}

// Makes a number wheel in a rounded frame. The numbers run from 0 to max with max included, so
// callers pass 23 for hours and 59 for minutes.
foundation::NumberScroller& Wheel(SceneObject& parent, std::string name, Vec2 offset, int max, float height) {
    // The frame's name has to be put together first, because the name is moved into the wheel
    // below.
    SceneObject& frame = build::Place(parent, name + "Frame", {0.5f, 0.5f}, offset, {kWheelWidth, height});
    build::RoundedPanel(frame, look::kPanel, look::kCorner);
    auto& wheel = build::Place(frame, std::move(name), {0.5f, 0.5f}, {}, {kWheelWidth, height})
                      .AddComponent<foundation::NumberScroller>();
    wheel.minValue = 0;
    wheel.maxValue = max;
    wheel.inactiveColor = look::kQuietText.WithAlpha(0.5f);
    return wheel;
}

// ---- Templates

Template RowTemplate() {
    // This function builds a single row each time the template is used, so texts resolved inside
    // it follow the language at that moment, not the one when the template was made.
    return {"AlarmRow", [](SceneObject& root) {
                auto& rect = ui::RectOf(root);
                rect.sizeDelta = {kRowWidth, kRowHeight};
                auto& element = root.AddComponent<ui::LayoutElement>();
                element.preferredHeight = kRowHeight;
                element.preferredWidth = kRowWidth;
                // The row's face takes the taps that miss the lever; the lever sits above it, apart.
                SceneObject& face = build::Fill(root, "Face");
                auto& image = build::RoundedPanel(face, look::kPanel, look::kCorner);
                auto& button = face.AddComponent<LarkButton>();
                button.targetGraphic = Ref<ui::Graphic>(&image);
                // The row component sits on the root, while the button sits on the face below the
                // lever, so a tap on the lever does not also open the row.
                auto& row = root.AddComponent<Alarm_Instance>();
                // Centre of the first digit, which puts its left edge exactly at the padding.
                const float left = theme::kPadding + kDigitWidth / 2;
                constexpr float kDigitsY = 24;
                // Every digit has its own label, so the time does not shift when a narrow digit
                // replaces a wide one. From left, the hours stand at 0 and 70 and the minutes at
                // 175 and 245, as 2.5 digit widths lie between the first of each pair.
                for (int k = 0; k < 2; ++k) {
                    row.hour[k] = Ref<ui::Text>(&Text(root, fmt::format("Hour{}", k), {0, 0.5f},
                                                      {left + kDigitWidth * k, kDigitsY},
                                                      {kDigitWidth, kRowDigit}, "", kRowDigit));
                    row.minute[k] = Ref<ui::Text>(&Text(root, fmt::format("Minute{}", k), {0, 0.5f},
                                                        {left + kDigitWidth * (k + 2.5f), kDigitsY},
                                                        {kDigitWidth, kRowDigit}, "", kRowDigit));
                }
                // 1.75 digit widths give 122.5, halfway between the second hour digit at 70 and
                // the first minute digit at 175.
                Text(root, "Colon", {0, 0.5f}, {left + kDigitWidth * 1.75f, kDigitsY + 6}, {40, kRowDigit},
                     ":", kRowDigit);
                row._repeat =
                    Ref<ui::Text>(&Text(root, "Repeat", {0, 0.5f}, {theme::kPadding + 250, -68}, {500, 56},
                                        "", look::kSmallText, ui::TextAnchor::MiddleLeft, look::kQuietText));
                Text(root, "SnoozeCaption", {1, 0.5f}, {-theme::kPadding - 330, 58}, {200, 56},
                     T("alarm.editor.snooze"), look::kSmallText, ui::TextAnchor::MiddleRight,
                     look::kQuietText);
                row.smooze =
                    Ref<ui::Text>(&Text(root, "Snooze", {1, 0.5f}, {-theme::kPadding - 110, 58}, {220, 56},
                                        "", look::kSmallText, ui::TextAnchor::MiddleRight, look::kQuietText));
                SceneObject& lever = build::Place(root, "Switch", {1, 0.5f},
                                                  {-theme::kPadding - kSwitchSize.x / 2, -40}, kSwitchSize);
                auto& body = build::RoundedPanel(lever, look::kSwitchOn, kSwitchSize.y / 2);
                // The knob starts on the right and the body in its on colour, so a fresh row looks
                // switched on until its component sets the lever.
                SceneObject& knob =
                    build::Place(lever, "Lever", {0.5f, 0.5f}, {kLeverTravel, 0}, {kLeverSize, kLeverSize});
                auto& knobImage = build::RoundedPanel(knob, kWhite, kLeverSize / 2);
                // The knob lets touches through to the body, whose object carries both the switch
                // and the component that hears the press.
                knobImage.raycastTarget = false;
                auto& toggle = lever.AddComponent<foundation::Switch>();
                lever.AddComponent<Alarm_LeverPress>().lever = Ref<foundation::Switch>(&toggle);
                toggle.body = Ref<ui::Image>(&body);
                toggle.lever = Ref<ui::Image>(&knobImage);
                // Both states use the same round sprite; they differ in the knob's position and in
                // the two colours given to the row below.
                toggle.active = toggle.inactive = ui::Sprite::Rounded(kLeverSize / 2);
                toggle.positionActive = {kLeverTravel, 0};
                toggle.positionInActive = {-kLeverTravel, 0};
                row.Switch = Ref<foundation::Switch>(&toggle);
                // Judge these two fields by their use, not by their names: blue takes the accent
                // colour and transparent takes kLeverOff.
                row.blue = look::kAccent;
                row.transparent = kLeverOff;
                Bind(button, row, [](Alarm_Instance& r) { r.OnClick(); });
            }};
}

Template VoiceSetRowTemplate() {
    return {"VoiceSetRow", [](SceneObject& root) {
                ui::RectOf(root).sizeDelta = {kRowWidth, kEditorRowHeight};
                auto& element = root.AddComponent<ui::LayoutElement>();
                element.preferredHeight = kEditorRowHeight;
                element.preferredWidth = kRowWidth;
                auto& image = build::RoundedPanel(root, look::kPanel, look::kCorner);
                auto& button = root.AddComponent<LarkButton>();
                button.targetGraphic = Ref<ui::Graphic>(&image);
                auto& row = root.AddComponent<Alarm_Selection>();
                // Nothing is bound here. The row gets the button itself and has to subscribe its
                // own action.
                row._button = Ref<ui::Button>(&button);
                row._voiceSetName = Ref<ui::Text>(&Text(root, "Name", {0.5f, 0.5f}, {},
                                                        {kRowWidth - 2 * theme::kPadding, kEditorRowHeight},
                                                        "", look::kBodyText, ui::TextAnchor::MiddleLeft));
            }};
}

Template LineRowTemplate() {
    return {
        "LineRow", [](SceneObject& root) {
            constexpr float kHeight = 200;
            ui::RectOf(root).sizeDelta = {kRowWidth, kHeight};
            auto& element = root.AddComponent<ui::LayoutElement>();
            element.preferredHeight = kHeight;
            element.preferredWidth = kRowWidth;
            auto& image = build::RoundedPanel(root, look::kPanel, look::kCorner);
            auto& choose = root.AddComponent<LarkButton>();
            choose.targetGraphic = Ref<ui::Graphic>(&image);
            auto& row = root.AddComponent<Alarm_SerifuInstance>();
            // The row's background doubles as its selection mark, so the component can recolour
            // the whole row.
            row.selectionImage = Ref<ui::Image>(&image);
            // The number and the line below share a left edge at the padding, since each offset is
            // the padding plus half the width: 130 for 260 and 340 for 680.
            row.index = Ref<ui::Text>(&Text(root, "Number", {0, 1}, {theme::kPadding + 130, -40}, {260, 60},
                                            "", look::kSmallText, ui::TextAnchor::MiddleLeft, look::kAccent));
            row.serifu = Ref<ui::Text>(&Text(root, "Line", {0, 0.5f}, {theme::kPadding + 340, -20},
                                             {680, 120}, "", look::kSmallText, ui::TextAnchor::MiddleLeft));
            // A button of its own on top of the row, which is a button too: a tap here plays the
            // line, and a tap elsewhere on the row selects it. A corner of 60 on a side of 120
            // makes it a circle.
            SceneObject& play = build::Place(root, "Play", {1, 0.5f}, {-theme::kPadding - 60, 0}, {120, 120});
            auto& playImage = build::RoundedPanel(play, look::kAccent, 60);
            auto& playButton = play.AddComponent<LarkButton>();
            playButton.targetGraphic = Ref<ui::Graphic>(&playImage);
            Text(play, "Icon", {0.5f, 0.5f}, {4, 0}, {120, 120}, "▶", look::kBodyText);
            Bind(playButton, row, [](Alarm_SerifuInstance& r) { r.OnClick_PlayButton(); });
            // Listeners of onClick are told before the row selects itself; keep this order if a
            // listener relies on the earlier selection.
            Bind(choose, row, [](Alarm_SerifuInstance& r) {
                r.onClick.Raise();
                r.OnClick_SelectThis();
            });
        }};
}

// ---- Panels

void BuildList(SceneObject& canvas, Alarm_List& list) {
    SceneObject& panel = build::Fill(canvas, "ListPanel");
    list.panel = Ref<SceneObject>(&panel);
    const build::HeaderBar header = build::Header(panel, "Header", "alarm.title");
    Bind(header.back, list, [](Alarm_List& l) { l.OnClick_BackButton(); });
    Bind(build::HeaderButton(header, "Character", "alarm.character"), list, [](Alarm_List& l) {
        // The list's own handler runs before the character selection opens.
        l.OnClickCharacterSelection();
        closet::CharacterSelection::Ensure().Open();
    });

    // Two labelled sliders with room between them and the panel's edges.
    constexpr float kVolumeArea = 360;
    // Fills the space between the header and the volume panel. The bottom bar and the volumes take
    // 220 + 360 = 580 from below and the header takes its height from above, so the middle moves
    // up by half of 580 less the header's height.
    SceneObject& area =
        build::Place(panel, "Rows", {0.5f, 0.5f}, {0, (kBottomBarHeight + kVolumeArea - kHeaderHeight) / 2},
                     {kWidth, 1920 - kHeaderHeight - kBottomBarHeight - kVolumeArea});
    SceneObject& content = ScrollList(area, look::kSpacing);
    list.content = Ref<SceneObject>(&content);
    list.alarmInstanceTemplate = RowTemplate();

    // Sits beside the scrolling area and not inside its content, so it neither scrolls nor takes
    // part in the layout of the rows.
    SceneObject& empty = build::Place(panel, "NoAlarm", {0.5f, 0.5f}, {0, 200}, {kRowWidth, 300});
    Text(empty, "Text", {0.5f, 0.5f}, {}, {kRowWidth, 300}, T("alarm.empty"), look::kBodyText,
         ui::TextAnchor::MiddleCenter, look::kQuietText);
    list.noAlarmImage = Ref<SceneObject>(&empty);

    // The panel is centred in its band, from 220 to 580 above the bottom edge, and is one spacing
    // lower than the band, which leaves half a spacing free above and below.
    SceneObject& volumes = build::Place(panel, "Volumes", {0.5f, 0}, {0, kBottomBarHeight + kVolumeArea / 2},
                                        {kRowWidth, kVolumeArea - look::kSpacing});
    build::RoundedPanel(volumes, look::kPanel, look::kCorner);
    Text(volumes, "StreamLabel", {0.5f, 1}, {0, -45}, {kSliderWidth, 60}, T("alarm.volume.stream"),
         look::kSmallText, ui::TextAnchor::MiddleLeft, look::kQuietText);
    auto& stream = VolumeSlider(volumes, "StreamVolume", {0.5f, 1}, {0, -110});
    Text(volumes, "SoundLabel", {0.5f, 0}, {0, 130}, {kSliderWidth, 60}, T("alarm.volume.sound"),
         look::kSmallText, ui::TextAnchor::MiddleLeft, look::kQuietText);
    auto& sound = VolumeSlider(volumes, "SoundVolume", {0.5f, 0}, {0, 55});
    // Each slider drives a different volume through its own component. The components sit on the
    // slider's object and still need the reference set.
    stream.Object().AddComponent<AlarmVolumeBar>().volumeSlider = Ref<ui::Slider>(&stream);
    sound.Object().AddComponent<Alarm_AudioVolumeSlider>().slider = Ref<ui::Slider>(&sound);

    auto& add = build::TextButton(panel, "Add", "alarm.add", {0.5f, 0}, {0, kBottomBarHeight / 2}, true);
    // The button comes in the standard size and is widened afterwards to line up with the rows.
    ui::RectOf(add.Object()).sizeDelta = {kRowWidth, look::kButtonSize.y};
    Bind(add, list, [](Alarm_List& l) { l.OnClick_AddNewAlarm(); });
}

void BuildRepeatPanel(SceneObject& canvas, Alarm_Repeater& repeater) {
    SceneObject& root = build::Fill(canvas, "RepeatPanel");
    SceneObject& frame = build::DialogFrame(root, "alarm.editor.repeat", kSmallPanelSize);
    // The component lives on the editor's holder and only refers to the panel, so hiding the panel
    // does not switch the component off.
    repeater.panel = Ref<ui::RectTransform>(&ui::RectOf(root));
    // Seven toggles of 112 with gaps of 10 are centred on day 3. A step is 122, so day 0 stands at
    // -366 and day 6 at 366, and the row is 844 wide.
    const float step = kDaySize.x + 10;
    for (int day = 0; day < 7; ++day) {
        SceneObject& toggle = build::Place(frame, Alarm_WeekConfigSelection::kDayNames[day], {0.5f, 0.5f},
                                           {(day - 3) * step, 40}, kDaySize);
        auto& frameImage = build::RoundedPanel(toggle, kFrameOff, 28);
        auto& name = Text(toggle, "Day", {0.5f, 0.5f}, {0, 20}, {kDaySize.x, 70}, Localizator::RepeatDay(day),
                          look::kBodyText);
        SceneObject& check = build::Place(toggle, "Check", {0.5f, 0}, {0, 30}, {36, 12});
        build::RoundedPanel(check, kWhite, 6).raycastTarget = false;
        auto& selection = toggle.AddComponent<Alarm_WeekConfigSelection>();
        // The same index, 0 to 6, picks the object's name, the short text, the stored day and the
        // place in the repeater's array, so all of these have to keep one order of days.
        selection.dayOfWeek = day;
        selection.dayOfWeekImg = Ref<ui::Text>(&name);
        selection.dayOfWeekImg_colorOff = look::kQuietText;
        selection.frame = Ref<ui::Image>(&frameImage);
        selection.frameOn = look::kAccent;
        selection.frameOff = kFrameOff;
        selection.checkMark = Ref<SceneObject>(&check);
        repeater.days[day] = Ref<Alarm_WeekConfigSelection>(&selection);
    }
    auto& close = build::TextButton(frame, "Close", "common.ok", {0.5f, 0}, {0, look::kSpacing + 70}, true);
    Bind(close, repeater, [](Alarm_Repeater& r) { r.ClosePanel(); });
    root.SetActive(false);
}

void BuildSnoozePanel(SceneObject& canvas, Alarm_SnoozeInput& input) {
    SceneObject& root = build::Fill(canvas, "SnoozePanel");
    SceneObject& frame = build::DialogFrame(root, "alarm.editor.snooze", kSmallPanelSize);
    auto& wheel = Wheel(frame, "Minutes", {-60, 30}, kSnoozeMax, 360);
    // The wheel starts at 5 unless the component sets another number.
    wheel.defaultValue = kSnoozeDefault;
    Text(frame, "Unit", {0.5f, 0.5f}, {160, 30}, {160, 100}, T("alarmInstanceSnoozeMinute"), look::kBodyText);
    input.panel = Ref<SceneObject>(&root);
    input.snoozeScroller = Ref<foundation::NumberScroller>(&wheel);
    // Half a button plus half a spacing to each side leaves one spacing between the two buttons.
    // As kSmallPanelSize is two buttons and three spacings wide, one spacing also remains at each
    // edge.
    const float across = (look::kButtonSize.x + look::kSpacing) / 2;
    auto& ok = build::TextButton(frame, "OK", "common.ok", {0.5f, 0}, {across, look::kSpacing + 70}, true);
    auto& cancel =
        build::TextButton(frame, "Cancel", "common.cancel", {0.5f, 0}, {-across, look::kSpacing + 70}, false);
    Bind(ok, input, [](Alarm_SnoozeInput& s) { s.OnClick_OK(); });
    Bind(cancel, input, [](Alarm_SnoozeInput& s) { s.OnClick_Cancel(); });
    root.SetActive(false);
}

void BuildVoiceSelection(SceneObject& canvas, Alarm_VoiceSetSelection& selection) {
    SceneObject& root = build::Fill(canvas, "VoicePanel");
    build::RoundedPanel(root, look::kNight, 0);
    selection.panel = Ref<SceneObject>(&root);
    // Two headers lie in the same place, one for choosing a voice set and one for choosing a line.
    // Each has its own back action, so only one should be active at a time; the line header is
    // switched off below.
    const build::HeaderBar setHeader = build::Header(root, "HeaderVoiceSet", "");
    selection.alarmSlotTxt = Ref<ui::Text>(&setHeader.title);
    Bind(setHeader.back, selection, [](Alarm_VoiceSetSelection& s) { s.OnClick_BackButton_FromVoiceSet(); });
    const build::HeaderBar lineHeader = build::Header(root, "HeaderAlarmVoice", "alarm.voice.lines");
    Bind(lineHeader.back, selection,
         [](Alarm_VoiceSetSelection& s) { s.OnClick_BackButton_FromAlarmVoice(); });
    selection.header_voiceSet = Ref<SceneObject>(&setHeader.bar);
    selection.header_alarmVoice = Ref<SceneObject>(&lineHeader.bar);
    constexpr float kNameBar = 110;
    // Directly under the header: its centre is half its own height, 55, below the header's lower
    // edge.
    SceneObject& bar =
        build::Place(root, "NameBar", {0.5f, 1}, {0, -kHeaderHeight - kNameBar / 2}, {kWidth, kNameBar});
    build::RoundedPanel(bar, look::kPanel, 0);
    selection.voiceSetNameBar = Ref<SceneObject>(&bar);
    selection.voiceSetNameTxt =
        Ref<ui::Text>(&Text(bar, "Name", {0.5f, 0.5f}, {}, {kRowWidth, kNameBar}, "", look::kBodyText));
    SceneObject& area = build::Place(root, "Lines", {0.5f, 0}, {0, (1920 - kHeaderHeight - kNameBar) / 2},
                                     {kWidth, 1920 - kHeaderHeight - kNameBar});
    // Both kinds of row, voice sets and lines, go into this one content, so it has to be emptied
    // when the selection changes from one to the other.
    selection.content = Ref<SceneObject>(&ScrollList(area, look::kSpacing / 2));
    selection.alarmSelection_template = VoiceSetRowTemplate();
    selection.serifuTemplate = LineRowTemplate();
    lineHeader.bar.SetActive(false);
    root.SetActive(false);
}

template <class Panel>
Panel& ErrorPanel(SceneObject& canvas, std::string name, const char* messageKey) {
    // Panel can be any component that has messageObject, header and OnClick_BackButton. The
    // component sits on the very object that it shows and hides.
    SceneObject& root = build::Fill(canvas, std::move(name));
    // The frame gets no title of its own, because the title below is a label that the component
    // can change through header.
    SceneObject& frame = build::DialogFrame(root, "", kSmallPanelSize);
    auto& panel = root.AddComponent<Panel>();
    panel.messageObject = Ref<SceneObject>(&root);
    panel.header = Ref<ui::Text>(&Text(frame, "Title", {0.5f, 1}, {0, -look::kSpacing - look::kTitleText / 2},
                                       {kSmallPanelSize.x - 2 * look::kSpacing, look::kTitleText * 1.4f}, "",
                                       look::kTitleText));
    Text(frame, "Message", {0.5f, 0.5f}, {0, 40}, {kSmallPanelSize.x - 2 * theme::kPadding, 300},
         T(messageKey), look::kBodyText);
    auto& close = build::TextButton(frame, "Close", "alarm.close", {0.5f, 0}, {0, look::kSpacing + 70}, true);
    Bind(close, panel, [](Panel& p) { p.OnClick_BackButton(); });
    root.SetActive(false);
    return panel;
}

void BuildEditor(SceneObject& canvas, Alarm_Settings& editor) {
    SceneObject& panel = build::Fill(canvas, "EditorPanel");
    build::RoundedPanel(panel, look::kNight, 0);
    editor.panel = Ref<SceneObject>(&panel);
    // The title stays empty here; the editor sets it through headerTitle.
    const build::HeaderBar header = build::Header(panel, "Header", "");
    editor.headerTitle = Ref<ui::Text>(&header.title);
    Bind(header.back, editor, [](Alarm_Settings& e) { e.OnClick_Cancel(); });

    SceneObject& bottom =
        build::Place(panel, "BottomBar", {0.5f, 0}, {0, kBottomBarHeight / 2}, {kWidth, kBottomBarHeight});
    // Three buttons of 320 stand side by side with half a spacing between them, Delete in the
    // middle. Their places are fixed, so hiding Delete does not move Save or Cancel.
    const float across = kBarButtonWidth + look::kSpacing / 2;
    auto& save = build::TextButton(bottom, "Save", "alarm.editor.save", {0.5f, 0.5f}, {across, 0}, true);
    auto& cancel = build::TextButton(bottom, "Cancel", "common.cancel", {0.5f, 0.5f}, {-across, 0}, false);
    auto& remove = build::TextButton(bottom, "Delete", "alarm.editor.delete", {0.5f, 0.5f}, {}, false);
    for (LarkButton* button : {&save, &cancel, &remove}) {
        ui::RectOf(button->Object()).sizeDelta = {kBarButtonWidth, look::kButtonSize.y};
    }
    Bind(save, editor, [](Alarm_Settings& e) { e.OnClick_Save(); });
    Bind(cancel, editor, [](Alarm_Settings& e) { e.OnClick_Cancel(); });
    Bind(remove, editor, [](Alarm_Settings& e) { e.OnClick_DeleteSelectedAlarmInstance(); });
    editor.deleteButton = Ref<SceneObject>(&remove.Object());

    SceneObject& area = build::Place(panel, "Area", {0.5f, 0.5f}, {0, (kBottomBarHeight - kHeaderHeight) / 2},
                                     {kWidth, 1920 - kHeaderHeight - kBottomBarHeight});
    Ref<ui::ScrollRect> scroll;
    SceneObject& content = ScrollList(area, look::kSpacing / 2, &scroll);

    // The wheels are the first entry of the scrolling content and move with the rows below them.
    // The LayoutElement gives the group their height, with half a spacing left above and below the
    // frames.
    SceneObject& wheels =
        build::Place(content, "Time", {0.5f, 1}, {}, {kRowWidth, kWheelHeight + look::kSpacing});
    auto& wheelsElement = wheels.AddComponent<ui::LayoutElement>();
    wheelsElement.preferredHeight = kWheelHeight + look::kSpacing;
    wheelsElement.preferredWidth = kRowWidth;
    // The wheels are 260 wide and centred at -170 and 170, so they end 40 short of the middle on
    // either side. The colon, 60 wide, fits into that gap of 80.
    auto& hours = Wheel(wheels, "Hours", {-kWheelWidth / 2 - 40, 0}, 23, kWheelHeight);
    auto& minutes = Wheel(wheels, "Minutes", {kWheelWidth / 2 + 40, 0}, 59, kWheelHeight);
    Text(wheels, "Colon", {0.5f, 0.5f}, {0, 8}, {60, 140}, ":", 110);
    editor.scrollerHours = Ref<foundation::NumberScroller>(&hours);
    editor.scrollerMinutes = Ref<foundation::NumberScroller>(&minutes);

    auto& repeat = EditorRow(content, "RepeatRow", T("alarm.editor.repeat"), editor.repeatTxt);
    auto& snooze = EditorRow(content, "SnoozeRow", T("alarm.editor.snooze"), editor.snoozeTxt);
    Bind(snooze, editor, [](Alarm_Settings& e) { e.OnClick_Smooze(); });
    for (int slot = 1; slot <= AlarmInstance::kSlotCount; ++slot) {
        // The pattern comes from the text tables, so it is checked only when it runs: a malformed
        // one throws here. A text without a placeholder, such as the bare key when no tables are
        // loaded, is shown unchanged and the slot number is dropped.
        const std::string caption = fmt::format(fmt::runtime(T("alarm.editor.slot")), slot);
        // Slots count from 1 and the editor's arrays from 0.
        auto& row = EditorRow(content, fmt::format("Slot{}", slot), caption, editor.alarmTxt[slot - 1]);
        if (slot >= 3) {
            // The extra slots carry a small mark of their own.
            SceneObject& mark =
                build::Place(row.Object(), "Mark", {0, 0.5f}, {kSlotMark, 0}, {kSlotMark, kSlotMark});
            auto& markImage = build::RoundedPanel(mark, look::kAccent, kSlotMark / 2);
            markImage.raycastTarget = false;
            // The arrays for the extra slots start at slot 3, so slot 3 has index 0 and slot 5
            // index 2. Both fields refer to the same image, so a change through one shows in the
            // other.
            editor.alarmImg[slot - 3] = Ref<ui::Image>(&markImage);
            editor.alarmCheckImg[slot - 3] = Ref<ui::Image>(&markImage);
        }
        // The slot is captured by value, because the loop variable is gone when the row is tapped.
        Bind(row, editor, [slot](Alarm_Settings& e) {
            switch (slot) {
                case 1:
                    e.OnClick_Alarm1();
                    break;
                case 2:
                    e.OnClick_Alarm2();
                    break;
                case 3:
                    e.OnClick_Alarm3();
                    break;
                case 4:
                    e.OnClick_Alarm4();
                    break;
                // Takes every slot above 4, so a larger kSlotCount needs cases of its own here.
                default:
                    e.OnClick_Alarm5();
                    break;
            }
        });
    }

    // Sits on the scrolling area and refers to the two bars around it as well as to the area's
    // scroll view and content.
    auto& resizer = area.AddComponent<Alarm_SettingResizer>();
    resizer.top = Ref<ui::RectTransform>(&ui::RectOf(header.bar));
    resizer.bot = Ref<ui::RectTransform>(&ui::RectOf(bottom));
    resizer.myRectTransform = Ref<ui::RectTransform>(&ui::RectOf(area));
    resizer.scrollRect = scroll;
    resizer.content = Ref<ui::RectTransform>(&ui::RectOf(content));
    resizer.canvas = Ref<ui::Canvas>(canvas.GetComponent<ui::Canvas>());

    // The repeat row opens its panel; it is bound once the panel exists.
    (void)repeat;
    panel.SetActive(false);
}

}  // namespace

void BuildAlarmScene(Scene& scene) {
    // The texts of the labels below, in the current language; without shipped texts the keys show.
    try {
        // Has to come before anything is built, because T resolves its keys on the spot. A failure
        // is only logged and the screen is built all the same.
        foundation::LocalizationMain::UseShippedTables();
    } catch (const std::exception& error) {
        foundation::Debug::LogWarning(std::string("BuildAlarmScene - no shipped texts | reason : ") +
                                      error.what());
    }
    SceneObject& canvas = build::OverlayCanvas(scene.CreateObject("Canvas"), 0);
    build::RoundedPanel(build::Fill(canvas, "Sky"), look::kNight, 0);
    SceneObject& screen = canvas.AddChild("AlarmScreen");
    ui::RectOf(screen).Stretch();
    // The parts find each other before any of them is created.
    auto& localizator = screen.AddComponent<Localizator>();
    (void)localizator;

    SceneObject& listHolder = screen.AddChild("List");
    ui::RectOf(listHolder).Stretch();
    SceneObject& editorHolder = screen.AddChild("Editor");
    ui::RectOf(editorHolder).Stretch();

    // The component is added first, because BuildEditor fills in its references and binds the
    // buttons to it. The other parts follow the same pattern.
    auto& editor = editorHolder.AddComponent<Alarm_Settings>();
    BuildEditor(editorHolder, editor);
    // The panels below become later children of the same holder than the editor's own panel, so
    // they draw over it when they open.
    auto& repeater = editorHolder.AddComponent<Alarm_Repeater>();
    BuildRepeatPanel(editorHolder, repeater);
    auto& snooze = editorHolder.AddComponent<Alarm_SnoozeInput>();
    BuildSnoozePanel(editorHolder, snooze);
    auto& voices = editorHolder.AddComponent<Alarm_VoiceSetSelection>();
    BuildVoiceSelection(editorHolder, voices);
    auto& same = ErrorPanel<Alarm_ErrorSameAlarmExist>(editorHolder, "SameTimeError", "alarm.same");
    auto& over = ErrorPanel<Alarm_ErrorOverAlarmExist>(editorHolder, "TooManyError", "alarm.limit");

    // Finds the row by the name that BuildEditor gave it, so the two names have to match. If the
    // row is not found, nothing is bound and tapping it does nothing. EditorRow puts a LarkButton
    // on each row, so the component is there to be used.
    if (auto* repeatRow = editorHolder.FindDescendant("RepeatRow")) {
        Bind(*repeatRow->GetComponent<LarkButton>(), repeater, [](Alarm_Repeater& r) { r.OpenPanel(); });
    }

    // The list is built before the editor's panels in the tree, so that they draw over it.
    auto& list = listHolder.AddComponent<Alarm_List>();
    BuildList(listHolder, list);
    listHolder.SetSiblingIndex(0);

    SceneObject& limitRoot = screen.AddChild("LimitMessage");
    // The message has a canvas of its own on the dialog layer, above the screen's canvas on layer
    // 0, so it covers the list and the editor alike.
    build::OverlayCanvas(limitRoot, look::kDialogLayer);
    SceneObject& limitFrame = build::DialogFrame(limitRoot, "alarm.title", kSmallPanelSize);
    Text(limitFrame, "Message", {0.5f, 0.5f}, {0, 40}, {kSmallPanelSize.x - 2 * theme::kPadding, 300},
         T("alarm.limit"), look::kBodyText);
    auto& limitClose =
        build::TextButton(limitFrame, "Close", "alarm.close", {0.5f, 0}, {0, look::kSpacing + 70}, true);
    auto& limit = limitRoot.AddComponent<Alarm_AlarmLimitMessage>();
    auto& animator = limitRoot.AddComponent<foundation::DialogAnimator>();
    // The animator and the message refer to each other, so both have to exist before either link
    // is set.
    animator.dialog = Ref<foundation::ErrorMessage>(&limit);
    limit.animator = Ref<foundation::DialogAnimator>(&animator);
    Bind(limitClose, limit, [](Alarm_AlarmLimitMessage& m) { m.OnClickClose(); });
    limitRoot.SetActive(false);

    // The links come last, when every part exists. The repeater and the voice selection also get a
    // way back to the editor; the snooze input gets none and is reached from the editor's side.
    editor.alarmList = Ref<Alarm_List>(&list);
    editor.snoozeInput = Ref<Alarm_SnoozeInput>(&snooze);
    editor.alarmRepeater = Ref<Alarm_Repeater>(&repeater);
    editor.alarm_VoiceSetSelection = Ref<Alarm_VoiceSetSelection>(&voices);
    editor.sameAlarmExistError = Ref<Alarm_ErrorSameAlarmExist>(&same);
    editor.overAlarmExistError = Ref<Alarm_ErrorOverAlarmExist>(&over);
    repeater.alarmSettings = Ref<Alarm_Settings>(&editor);
    voices.alarmSettings = Ref<Alarm_Settings>(&editor);
    list.alarmSettings = Ref<Alarm_Settings>(&editor);
    list.alarmLimitMessage = Ref<Alarm_AlarmLimitMessage>(&limit);
}

}  // namespace lark::alarms
