/*
 * Builds the object tree of the profile panel and of the first-run question, and wires every
 * control in it to the component that handles it. BuildUserSettingPanel makes the root and the
 * UserSetting component, then passes that component to the menu builders, which add their own
 * panels under the same root and leave a Ref to themselves in it. Presses travel from a button
 * through Bind to a method of the owning component. The order of the builders matters, because the
 * accent menu copies Refs which the earlier steps have put into the profile. Panels and dialogs
 * are switched off once wired, and the profile root is switched on at the very end.
 */
#include "settings/profile/user_setting_layout.h"

#include <string>

#include "foundation/widgets/builders.h"
#include "foundation/widgets/lark_button.h"
#include "foundation/widgets/look.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout.h"
#include "platform/ui/theme.h"
#include "platform/ui/widgets.h"
#include "settings/lock/keygurad_message.h"
#include "settings/profile/date_input.h"
#include "settings/profile/name_reading.h"
#include "settings/profile/user_setting.h"

namespace lark::settings {

namespace {

namespace build = foundation::build;
namespace look = foundation::look;
using foundation::LarkButton;

// Anchors are fractions of the parent with y growing upwards, so offsets from kTop go down with
// negative values and offsets from kBottom go up with positive ones.
constexpr Vec2 kTop{0.5f, 1};
constexpr Vec2 kBottom{0.5f, 0};
constexpr Vec2 kCentre{0.5f, 0.5f};
// Distance of both columns from the middle. A label at -230 and a button at 230, each 440 wide,
// cover -450 to -10 and 10 to 450, which lines up with the 900 wide name field.
constexpr float kColumn = 230;
constexpr Vec2 kHalfButton{440, 130};
constexpr Vec2 kFieldSize{900, 150};
constexpr Vec2 kRowLabel{440, 80};
constexpr Vec2 kSubPanel{960, 1180};
constexpr Vec2 kDialogPanel{900, 640};
constexpr Vec2 kWideDialogPanel{960, 640};
constexpr Vec2 kDialogMessage{800, 300};
constexpr Vec2 kTileSize{150, 150};
constexpr float kTileGap = 24;
constexpr Vec2 kWheelSize{220, 420};
constexpr Vec2 kYearWheelSize{300, 420};
constexpr float kWheelY = 40;

// Subscribes an action to the button's click. The handler keeps its own Ref to the owner and tests
// it at each press, so a press does nothing once that Ref is empty. The action is copied into the
// handler and runs long after the builder has returned, so it must not capture the builder's
// locals by reference.
template <class T, class F>
void Bind(LarkButton& button, T& owner, F action) {
    button.onClick.Subscribe([owner = Ref<T>(&owner), action] {
        if (owner) {
            action(*owner);
        }
    });
}

// Works only on a button that has a child called "Label" with a Text on it: both lookups are
// dereferenced without a test.
ui::Text& LabelOf(LarkButton& button) {
    return *button.Object().Find("Label")->GetComponent<ui::Text>();
}

// Sets the size after the builder has made the button, so the given size replaces the one the
// builder chose. Buttons that keep the common size call build::TextButton directly.
LarkButton& Button(SceneObject& parent, const char* name, const char* key, Vec2 anchor, Vec2 offset,
                   Vec2 size, bool primary = false) {
    LarkButton& button = build::TextButton(parent, name, key, anchor, offset, primary);
    ui::RectOf(button.Object()).sizeDelta = size;
    return button;
}

// Puts the label in the left column. Pass the same y as for the control in the right column, since
// nothing else ties the two halves of a row together.
ui::Text& RowLabel(SceneObject& parent, const char* name, const char* key, float y) {
    auto& label =
        build::Label(build::Place(parent, name, kTop, {-kColumn, y}, kRowLabel), ui::ResolveText(key),
                     look::kBodyText, ui::TextAnchor::MiddleLeft, look::kQuietText);
    label.raycastTarget = false;
    return label;
}

// A dialog over the panel: a shade, a panel with a title and a message, and either a close
// button or (with no close key) a tap anywhere to close.
template <class D>
D& Dialog(SceneObject& parent, const char* name, const char* titleKey, const char* messageKey,
          const char* closeKey, void (D::*close)()) {
    // D has to derive from foundation::ErrorMessage and have an animator field, because the dialog
    // and its animator are linked to each other below.
    SceneObject& root = build::Fill(parent, name);
    SceneObject& panel = build::DialogFrame(root, titleKey, kDialogPanel);
    auto& message = build::Label(build::Place(panel, "Message", kCentre, {0, 20}, kDialogMessage),
                                 ui::ResolveText(messageKey), look::kBodyText);
    // Translations differ in length, so the message may shrink from body size down to small text
    // to stay inside its box.
    message.bestFit = true;
    message.minSize = look::kSmallText;
    auto& dialog = root.AddComponent<D>();
    auto& animator = root.AddComponent<foundation::DialogAnimator>();
    // The link goes both ways: the animator needs the dialog it moves, and the dialog needs the
    // animator it plays. Clearing the dialog's Ref alone leaves a dialog without an animator to
    // call on.
    animator.dialog = Ref<foundation::ErrorMessage>(&dialog);
    dialog.animator = Ref<foundation::DialogAnimator>(&animator);
    if (closeKey != nullptr) {
        LarkButton& button = build::TextButton(panel, "Close", closeKey, kBottom,
                                               {0, look::kSpacing + look::kButtonSize.y / 2}, true);
        // The member pointer is captured by value, because the parameter is gone by the time the
        // button is pressed.
        Bind(button, dialog, [close](D& d) { (d.*close)(); });
    } else {
        // Touches fall through the panel to the shade, which closes the dialog.
        for (ui::Graphic* graphic : panel.GetComponentsInChildren<ui::Graphic>(true)) {
            graphic->raycastTarget = false;
        }
        // Relies on DialogFrame having made a child called "Shade" under the root. Renaming it
        // there breaks this lookup, whose result is dereferenced at once.
        SceneObject& shade = *root.Find("Shade");
        Bind(shade.AddComponent<LarkButton>(), dialog, [close](D& d) { (d.*close)(); });
    }
    root.SetActive(false);
    return dialog;
}

// A sub-panel over the profile: the component stays on an active holder, its panel shows.
SceneObject& SubPanel(SceneObject& holder, const char* titleKey) {
    // Two nested objects are called "Panel": the outer one made here, which fills the holder, and
    // the inner one made by DialogFrame, which is returned for the controls. Callers reach the
    // outer one through Parent() and hide that, so the shade disappears together with the frame.
    SceneObject& root = build::Fill(holder, "Panel");
    build::DialogFrame(root, titleKey, kSubPanel);
    return *root.Find("Panel");
}

// Creates one button per honorific and links both ways: each Yobikata gets a Ref to the menu, and
// the menu gets a Ref to each Yobikata in the field for its kind.
void BuildYobikataMenu(SceneObject& parent, UserSetting& profile) {
    SceneObject& holder = build::Fill(parent, "YobikataMenu");
    auto& menu = holder.AddComponent<UserSetting_ChangeYobikata>();
    SceneObject& panel = SubPanel(holder, "profile.honorific.title");
    menu.panel = Ref<SceneObject>(panel.Parent());
    const std::pair<const char*, Yobikata::YobikataText> kinds[] = {{"San", Yobikata::YobikataText::San},
                                                                    {"Kun", Yobikata::YobikataText::Kun},
                                                                    {"Chan", Yobikata::YobikataText::Chan},
                                                                    {"Sama", Yobikata::YobikataText::Sama},
                                                                    {"Nashi", Yobikata::YobikataText::Nashi}};
    constexpr float kFirstY = -250;
    constexpr float kStep = 150;
    // The five rows lie at -250, -400, -550, -700 and -850. The last button ends 915 below the top
    // of the 1180 high panel, which leaves 265 for the two buttons at the bottom.
    float y = kFirstY;
    for (const auto& [name, kind] : kinds) {
        LarkButton& button = Button(panel, name, "", kTop, {0, y}, {600, 130});
        auto& yobikata = button.Object().AddComponent<Yobikata>();
        yobikata.text = Ref<ui::Text>(&LabelOf(button));
        yobikata.image = Ref<ui::Image>(button.Object().GetComponent<ui::Image>());
        yobikata.userSetting_ChangeYobikata = Ref<UserSetting_ChangeYobikata>(&menu);
        // Called after the text, image and menu Refs are set, so the component is fully linked
        // when it receives its kind.
        yobikata.SetTextValue(kind);
        Bind(button, yobikata, [](Yobikata& b) { b.OnClick(); });
        Ref<Yobikata> ref(&yobikata);
        // There is no default case. A kind added to the table above also needs a case and a field
        // here, otherwise its button appears but the menu holds no Ref to it.
        switch (kind) {
            case Yobikata::YobikataText::San:
                menu.san = ref;
                break;
            case Yobikata::YobikataText::Kun:
                menu.kun = ref;
                break;
            case Yobikata::YobikataText::Chan:
                menu.chan = ref;
                break;
            case Yobikata::YobikataText::Sama:
                menu.sama = ref;
                break;
            case Yobikata::YobikataText::Nashi:
                menu.nashi = ref;
                break;
        }
        y -= kStep;
    }
    // Offsets reach the centre of a button, so adding half its height leaves exactly one spacing
    // between its lower edge and the panel's edge.
    const float row = look::kSpacing + look::kButtonSize.y / 2;
    // Leaves one spacing between the two buttons, centred on the panel. With buttons 400 wide and
    // a spacing of 40, for example, the centres would be at -220 and 220 and the inner edges at
    // -20 and 20.
    const float across = (look::kButtonSize.x + look::kSpacing) / 2;
    Bind(build::TextButton(panel, "Decide", "common.ok", kBottom, {across, row}, true), menu,
         [](UserSetting_ChangeYobikata& m) { m.OnClick_Suffix(); });
    Bind(build::TextButton(panel, "Cancel", "common.cancel", kBottom, {-across, row}, false), menu,
         [](UserSetting_ChangeYobikata& m) { m.OnClick_Back(); });
    menu.panel->SetActive(false);
    // BuildAccentMenu reads this Ref, so it has to be set before that builder runs.
    profile.changeYobikata = Ref<UserSetting_ChangeYobikata>(&menu);
}

// Needs profile.changeYobikata and profile.yobikata_txt to be set already. Both are copied by
// value near the end, so a later change in the profile would not reach this menu.
void BuildAccentMenu(SceneObject& parent, UserSetting& profile) {
    SceneObject& holder = build::Fill(parent, "AccentMenu");
    auto& menu = holder.AddComponent<ChangeAccentMenu>();
    SceneObject& panel = SubPanel(holder, "profile.accent.title");
    menu.panel = Ref<SceneObject>(panel.Parent());
    auto& hint = build::Label(build::Place(panel, "Hint", kTop, {0, -250}, {840, 160}),
                              ui::ResolveText("profile.accent.hint"), look::kSmallText);
    hint.bestFit = true;
    hint.minSize = look::kSmallText;
    // Makes an empty, centred row; the tiles come from BuildAccentTile. The width of 880 has room
    // for five tiles, 5 * 150 + 4 * 24 = 846, while a sixth would need 1020.
    auto row = [&](const char* name, float y) {
        SceneObject& object = build::Place(panel, name, kTop, {0, y}, {880, kTileSize.y});
        auto& group = object.AddComponent<ui::HorizontalLayoutGroup>();
        group.spacing = kTileGap;
        group.childAlignment = ui::TextAnchor::MiddleCenter;
        return Ref<SceneObject>(&object);
    };
    // The rows are 180 apart and the tiles 150 high, so 30 stays free between them.
    menu.accentBoxParent1 = row("Row1", -460);
    menu.accentBoxParent2 = row("Row2", -640);
    Bind(Button(panel, "NoAccent", "profile.accent.none", kBottom, {0, 330}, {600, 130}), menu,
         [](ChangeAccentMenu& m) { m.OnClick_ShiteiNashi(); });
    const float buttonRow = look::kSpacing + look::kButtonSize.y / 2;
    const float across = (look::kButtonSize.x + look::kSpacing) / 2;
    Bind(build::TextButton(panel, "Decide", "common.ok", kBottom, {across, buttonRow}, true), menu,
         [](ChangeAccentMenu& m) { m.OnClick_Kakutei(); });
    Bind(build::TextButton(panel, "Cancel", "common.cancel", kBottom, {-across, buttonRow}, false), menu,
         [](ChangeAccentMenu& m) { m.OnClick_Cancel(); });
    menu.panel->SetActive(false);
    // The confirmed accent is registered with the honorific shown on the profile.
    menu.changeYobikata = profile.changeYobikata;
    menu.yobikata_txt = profile.yobikata_txt;
    profile.changeAccentMenu = Ref<ChangeAccentMenu>(&menu);
}

// Places the scroller inside a rounded frame of the same size and returns it, so that the caller
// can set the limits that differ from wheel to wheel.
foundation::NumberScroller& Wheel(SceneObject& panel, const char* name, float x, Vec2 size, int digits) {
    SceneObject& frame = build::Place(panel, std::string(name) + "Frame", kCentre, {x, kWheelY}, size);
    build::RoundedPanel(frame, look::kNight, look::kCorner);
    auto& wheel = build::Place(frame, name, kCentre, {}, size).AddComponent<foundation::NumberScroller>();
    wheel.totalDigit = digits;
    // One is the lowest month and the lowest day. The year wheel replaces this value after the
    // call.
    wheel.minValue = 1;
    wheel.inactiveColor = look::kQuietText.WithAlpha(0.5f);
    return wheel;
}

// Builds three wheels with fixed limits and gives the picker a Ref to each. The picker is stored
// in the profile last, when its panel is complete and hidden.
void BuildDateInput(SceneObject& parent, UserSetting& profile) {
    SceneObject& holder = build::Fill(parent, "DateInput");
    auto& picker = holder.AddComponent<DateInput>();
    SceneObject& panel = SubPanel(holder, "profile.birthday.title");
    picker.panel = Ref<SceneObject>(panel.Parent());
    constexpr int kYearDigits = 4;
    constexpr int kDigits = 2;
    // The year wheel is wider for its four digits. The wheels cover -440 to -140, -70 to 150 and
    // 190 to 410, all inside the 960 wide panel.
    auto& year = Wheel(panel, "Year", -290, kYearWheelSize, kYearDigits);
    year.minValue = DateInput::kEarliestYear;
    year.maxValue = 9999;
    year.defaultValue = 2000;
    auto& month = Wheel(panel, "Month", 40, kWheelSize, kDigits);
    month.maxValue = 12;
    auto& day = Wheel(panel, "Day", 300, kWheelSize, kDigits);
    // The upper end fits the longest months; it is set once here and does not depend on the month
    // wheel.
    day.maxValue = 31;
    picker.year = Ref<foundation::NumberScroller>(&year);
    picker.month = Ref<foundation::NumberScroller>(&month);
    picker.day = Ref<foundation::NumberScroller>(&day);
    // The x values repeat those of the wheels above and must be moved together with them. The
    // labels are centred at 40 + 270 = 310 and reach down to 275, just above the wheels' upper
    // edge at 40 + 210 = 250.
    for (const auto& [name, key, x] :
         {std::tuple{"YearLabel", "profile.year", -290.0f}, std::tuple{"MonthLabel", "profile.month", 40.0f},
          std::tuple{"DayLabel", "profile.day", 300.0f}}) {
        build::Label(build::Place(panel, name, kCentre, {x, kWheelY + 270}, {280, 70}), ui::ResolveText(key),
                     look::kSmallText, ui::TextAnchor::MiddleCenter, look::kQuietText);
    }
    const float row = look::kSpacing + look::kButtonSize.y / 2;
    const float across = (look::kButtonSize.x + look::kSpacing) / 2;
    Bind(build::TextButton(panel, "Decide", "common.ok", kBottom, {across, row}, true), picker,
         [](DateInput& d) { d.OnClick_OK(); });
    Bind(build::TextButton(panel, "Cancel", "common.cancel", kBottom, {-across, row}, false), picker,
         [](DateInput& d) { d.OnClick_Cancel(); });
    picker.panel->SetActive(false);
    profile.dateInput = Ref<DateInput>(&picker);
}

}  // namespace

// Makes one tile of the accent picker inside a row of the menu. The tile sets only its size, as
// the row's layout group decides its position. The letter starts blank and is reachable through
// accentCharacter for the caller to fill in.
ChangeAccentChar& BuildAccentTile(SceneObject& row, ChangeAccentMenu& menu) {
    SceneObject& object = row.AddChild("Tile");
    ui::RectOf(object).sizeDelta = kTileSize;
    auto& image = build::RoundedPanel(object, look::kPanel, look::kCorner);
    auto& button = object.AddComponent<LarkButton>();
    button.targetGraphic = Ref<ui::Graphic>(&image);
    auto& letter = build::Label(build::Fill(object, "Label"), "", look::kTitleText);
    // The letter covers the whole tile, so it must not take touches itself; they are meant for the
    // image, which is the button's target graphic.
    letter.raycastTarget = false;
    auto& tile = object.AddComponent<ChangeAccentChar>();
    tile.accentCharacter = Ref<ui::Text>(&letter);
    tile.image = Ref<ui::Image>(&image);
    tile.activeColor = look::kText;
    // The menu is handed over before the click is bound, so a press never finds a tile without its
    // menu.
    tile.SetChangeAccentMenu(menu);
    Bind(button, tile, [](ChangeAccentChar& t) { t.OnClick(); });
    return tile;
}

// Returns a reference to a component that belongs to the scene object, so callers that keep it for
// later should hold it as a Ref. The panel sits directly under the given parent and fills it.
UserSetting& BuildUserSettingPanel(SceneObject& parent) {
    SceneObject& root = build::Fill(parent, "UserSetting");
    // Built whole before the panel wakes: it wires its field and then hides itself.
    root.SetActive(false);
    auto& canvas = root.AddComponent<ui::Canvas>();
    canvas.overrideSorting = true;
    canvas.sortingOrder = kProfileLayer;
    auto& background = build::RoundedPanel(root, look::kNight, 0);
    // The background takes touches across the whole panel, so they do not reach the controls of
    // the screen underneath.
    background.raycastTarget = true;
    auto& profile = root.AddComponent<UserSetting>();
    // Despite its name, this field gets the rectangle of the root and not the Canvas component.
    profile.canvas = Ref<ui::RectTransform>(&ui::RectOf(root));

    const build::HeaderBar header = build::Header(root, "Header", "profile.title");
    Bind(header.back, profile, [](UserSetting& p) { p.OnClick_BackButton(); });
    profile.buttonBack = Ref<SceneObject>(&header.back.Object());
    Bind(build::HeaderButton(header, "Help", "profile.help"), profile,
         [](UserSetting& p) { p.OnClick_HelpButton(); });

    auto& nameLabel = build::Label(build::Place(root, "NameLabel", kTop, {0, -300}, {900, 80}),
                                   ui::ResolveText("profile.name"), look::kBodyText,
                                   ui::TextAnchor::MiddleLeft, look::kQuietText);
    nameLabel.raycastTarget = false;
    SceneObject& field = build::Place(root, "Name", kTop, {0, -410}, kFieldSize);
    build::RoundedPanel(field, look::kPanel, look::kCorner);
    auto& typed = build::Label(build::Fill(field, "Text"), "", look::kTitleText);
    // The field listens to presses only while its text takes touches.
    typed.raycastTarget = true;
    auto& hint = build::Label(build::Fill(field, "Placeholder"), "", look::kBodyText,
                              ui::TextAnchor::MiddleCenter, look::kQuietText);
    hint.raycastTarget = false;
    auto& input = field.AddComponent<foundation::LarkInputField>();
    input.textComponent = Ref<ui::Text>(&typed);
    input.placeholder = Ref<ui::Text>(&hint);
    // Sits on the same object as the input field and is added after it, so the field and its two
    // texts are in place when this component is made.
    field.AddComponent<UserSetting_NameInput>();
    profile.changeUserName = Ref<foundation::LarkInputField>(&input);
    // The same text object serves as the field's placeholder and as the profile's nonText, so a
    // change made through one shows in the other.
    profile.nonText = Ref<ui::Text>(&hint);
    auto& limit = build::Label(build::Place(root, "NameHint", kTop, {0, -525}, {900, 60}),
                               ui::ResolveText("profile.name.hint"), look::kSmallText,
                               ui::TextAnchor::MiddleCenter, look::kQuietText);
    limit.raycastTarget = false;

    // The rows from here on are 160 apart (-660, -820, -980, -1140). With buttons 130 high this
    // leaves 30 between them.
    RowLabel(root, "HonorificLabel", "profile.honorific", -660);
    LarkButton& yobikata = Button(root, "Yobikata", "", kTop, {kColumn, -660}, kHalfButton);
    Bind(yobikata, profile, [](UserSetting& p) { p.OnClick_ChangeYobikata(); });
    // Gives the profile the button's own label, so the chosen honorific can be written on the
    // button. The accent menu later copies this Ref.
    profile.yobikata_txt = Ref<ui::Text>(&LabelOf(yobikata));

    RowLabel(root, "ReadingLabel", "profile.reading", -820);
    LarkButton& accent = Button(root, "Accent", "profile.accent", kTop, {kColumn, -820}, kHalfButton);
    Bind(accent, profile, [](UserSetting& p) { p.OnClick_ChangeAccent(); });
    profile.changeAccent = Ref<SceneObject>(&accent.Object());
    Bind(Button(root, "Test", "profile.test", kTop, {kColumn, -980}, kHalfButton), profile,
         [](UserSetting& p) { p.OnClick_Kakunin(); });

    RowLabel(root, "BirthdayLabel", "profile.birthday", -1140);
    LarkButton& birthday = Button(root, "Birthday", "", kTop, {kColumn, -1140}, kHalfButton);
    Bind(birthday, profile, [](UserSetting& p) { p.OnClick_ChangeBirthday(); });
    profile.birthday_txt = Ref<ui::Text>(&LabelOf(birthday));

    Bind(Button(root, "OK", "profile.ok", kBottom, {0, 260}, {600, 150}, true), profile,
         [](UserSetting& p) { p.OnClick_OK(); });

    // Keep this order: the accent menu takes over the Ref that the honorific menu stores in the
    // profile.
    BuildYobikataMenu(root, profile);
    BuildAccentMenu(root, profile);
    BuildDateInput(root, profile);

    // A null close key selects the variant of Dialog that closes on a tap anywhere. The two
    // dialogs built this way here are held by the profile itself.
    profile.errorNameIsEmpty = Ref<ErrorNameIsEmpty>(
        &Dialog<ErrorNameIsEmpty>(root, "ErrorNameIsEmpty", "profile.error.title", "profile.error.empty",
                                  nullptr, &ErrorNameIsEmpty::OnClickScreen));
    profile.errorHiraganaKatakana = Ref<ErrorHiraganaKatakana>(&Dialog<ErrorHiraganaKatakana>(
        root, "ErrorHiraganaKatakana", "profile.error.title", "profile.error.characters", nullptr,
        &ErrorHiraganaKatakana::OnClickScreen));
    // This dialog and the following ones have no field in the profile; they are registered as the
    // instance of their type, and other code reaches them through that.
    ErrorNumberIsNotAllowed::SetInstance(&Dialog<ErrorNumberIsNotAllowed>(
        root, "ErrorNumberIsNotAllowed", "profile.error.title", "profile.error.number", "messageButtonClose",
        &ErrorNumberIsNotAllowed::OnClickClose));
    ErrorNGWord::SetInstance(&Dialog<ErrorNGWord>(root, "ErrorNGWord", "profile.error.title",
                                                  "profile.error.ngword", "messageButtonClose",
                                                  &ErrorNGWord::OnClickClose));
    UserSettingsHelpDialog::SetInstance(&Dialog<UserSettingsHelpDialog>(
        root, "UserSettingsHelpDialog", "profile.help.title", "profile.help.message", "messageButtonClose",
        &UserSettingsHelpDialog::OnClickClose));
    KeyguradMessage::SetInstance(&Dialog<KeyguradMessage>(root, "KeyguradMessage", "profile.lock.title",
                                                          "profile.lock.message", nullptr,
                                                          &KeyguradMessage::OnClickScreen));
    // Wakes the components only now, when all their Refs are set. The menus and dialogs stay
    // hidden, because each switched off its own object.
    root.SetActive(true);
    return profile;
}

// Built by hand because Dialog wires a single way to close, while this question needs a handler
// for each of its two answers. It brings its own canvas on the dialog layer, as it is not part of
// the profile panel.
LetUserDecideWhetherToInsertUserInformationOrNotMessage& BuildFirstRunQuestion(SceneObject& parent) {
    SceneObject& root = build::Fill(parent, "LetUserDecideWhetherToInsertUserInformationOrNotMessage");
    auto& canvas = root.AddComponent<ui::Canvas>();
    canvas.overrideSorting = true;
    canvas.sortingOrder = look::kDialogLayer;
    SceneObject& panel = build::DialogFrame(root, "profile.firstrun.title", kWideDialogPanel);
    auto& message = build::Label(build::Place(panel, "Message", kCentre, {0, 20}, kDialogMessage),
                                 ui::ResolveText("profile.firstrun.message"), look::kBodyText);
    message.bestFit = true;
    message.minSize = look::kSmallText;
    auto& dialog = root.AddComponent<LetUserDecideWhetherToInsertUserInformationOrNotMessage>();
    auto& animator = root.AddComponent<foundation::DialogAnimator>();
    animator.dialog = Ref<foundation::ErrorMessage>(&dialog);
    dialog.animator = Ref<foundation::DialogAnimator>(&animator);
    const float row = look::kSpacing + look::kButtonSize.y / 2;
    const float across = (look::kButtonSize.x + look::kSpacing) / 2;
    Bind(build::TextButton(panel, "Yes", "messageButtonYes", kBottom, {across, row}, true), dialog,
         [](LetUserDecideWhetherToInsertUserInformationOrNotMessage& d) { d.OnClickYes(); });
    Bind(build::TextButton(panel, "No", "profile.firstrun.later", kBottom, {-across, row}, false), dialog,
         [](LetUserDecideWhetherToInsertUserInformationOrNotMessage& d) { d.OnClickNo(); });
    // Registered before the root is switched off, so the question can be found and opened while it
    // is still hidden.
    LetUserDecideWhetherToInsertUserInformationOrNotMessage::SetInstance(&dialog);
    root.SetActive(false);
    return dialog;
}

}  // namespace lark::settings
