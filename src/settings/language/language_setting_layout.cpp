/*
 * Assembles the language screen as one inactive canvas and switches it on at the end. A running
 * cursor lays five titled groups of options from the top down. The resulting buttons are handed to
 * the screen component by their place in each list, and their taps are bound to its handlers,
 * which do the storing. The help dialog is built last on the same canvas, registered as the
 * current instance and left hidden. The order of the option lists therefore carries meaning:
 * fields, and for the recognition languages also the enum values, are taken from it.
 */
#include "settings/language/language_setting_layout.h"

#include <string>
#include <vector>

#include "foundation/widgets/builders.h"
#include "foundation/widgets/lark_button.h"
#include "foundation/widgets/look.h"
#include "platform/ui/theme.h"
#include "platform/ui/widgets.h"
#include "settings/language/language_setting.h"

namespace lark::settings {

namespace {

namespace build = foundation::build;
namespace look = foundation::look;
using foundation::CheckButton;
using foundation::LarkButton;

// Offsets placed against this anchor count from the top centre of the parent, so positions further
// down are negative.
constexpr Vec2 kTop{0.5f, 1};
constexpr Vec2 kCentre{0.5f, 0.5f};
// Three columns and two gaps make 3 * 300 + 2 * 30 = 960, the width given to the group titles, so
// a title starts at the left edge of the first column.
constexpr float kColumnWidth = 300;
constexpr float kColumnGap = 30;
constexpr float kRowHeight = 124;
constexpr float kRowGap = 14;
constexpr float kGroupTitle = 64;
constexpr float kGroupGap = 46;
constexpr Vec2 kHelpButton{124, 124};
// The x offset in Group counts from the middle one of three columns, so another number here needs
// that formula changed too.
constexpr int kColumns = 3;

// One option: the name of its scene object and the key of its label. The key is resolved while the
// screen is built, so another menu language shows only after a rebuild.
struct Choice {
    const char* name;
    const char* key;
};

// Lays the groups out from the top down.
class Cursor {
public:
    explicit Cursor(float y) : y_(y) {}
    // Returns the centre of the item, not its top edge, and moves on by its height. From -220,
    // Take(64) returns -252 and leaves the cursor at -284.
    float Take(float height) {
        const float centre = y_ - height / 2;
        y_ -= height;
        return centre;
    }
    void Gap(float height) { y_ -= height; }

private:
    // The top edge of the next item, falling as items are laid out.
    float y_;
};

// Builds one option as a panel with a coloured mark and a label filling it. Mark and label ignore
// raycasts so that a tap reaches the panel's button.
CheckButton& Option(SceneObject& parent, const Choice& choice, Vec2 offset) {
    SceneObject& object = build::Place(parent, choice.name, kTop, offset, {kColumnWidth, kRowHeight});
    auto& image = build::RoundedPanel(object, look::kPanel, look::kButtonCorner);
    SceneObject& mark = build::Fill(object, "Check");
    auto& fill = build::RoundedPanel(mark, look::kAccent, look::kButtonCorner);
    fill.raycastTarget = false;
    auto& label = build::Label(build::Fill(object, "Label"), ui::ResolveText(choice.key), look::kBodyText);
    label.bestFit = true;
    label.minSize = look::kSmallText;
    label.raycastTarget = false;
    auto& button = object.AddComponent<CheckButton>();
    // Both states share the panel's sprite, so the checkmark is what tells a chosen option from
    // the others.
    button.spriteTrue = image.sprite;
    button.spriteFalse = image.sprite;
    button.image = Ref<ui::Image>(&image);
    button.checkmark = Ref<ui::Image>(&fill);
    mark.SetActive(false);
    return button;
}

// A titled group of options, three to a row; returns the buttons in order.
std::vector<Ref<CheckButton>> Group(SceneObject& parent, const char* name, const char* titleKey,
                                    const std::vector<Choice>& choices, Cursor& cursor) {
    // Each group fills the whole parent instead of its own strip. Offsets of all groups thus share
    // one origin, and a single cursor can run through them.
    SceneObject& group = build::Fill(parent, name);
    build::Label(build::Place(group, "Title", kTop, {0, cursor.Take(kGroupTitle)}, {960, kGroupTitle}),
                 ui::ResolveText(titleKey), look::kBodyText, ui::TextAnchor::MiddleLeft, look::kQuietText)
        .raycastTarget = false;
    cursor.Gap(kRowGap);
    std::vector<Ref<CheckButton>> buttons;
    // Kept across the columns of a row: the cursor moves only at column 0. Ten choices give rows
    // of 3, 3, 3 and 1.
    float y = 0;
    for (std::size_t k = 0; k < choices.size(); ++k) {
        const std::size_t column = k % kColumns;
        if (column == 0) {
            if (k > 0) {
                cursor.Gap(kRowGap);
            }
            y = cursor.Take(kRowHeight);
        }
        // Columns 0, 1 and 2 land at -330, 0 and 330. The cast comes before the subtraction
        // because an unsigned 0 - 1 would wrap to a huge number.
        const float x = (static_cast<float>(column) - 1) * (kColumnWidth + kColumnGap);
        buttons.emplace_back(&Option(group, choices[k], {x, y}));
    }
    cursor.Gap(kGroupGap);
    return buttons;
}

// The screen is held by a Ref that is tested at each tap, so the action runs only while the screen
// is still there.
template <class F>
void Bind(CheckButton& button, LanguageSetting& screen, F action) {
    button.onClick.Subscribe([owner = Ref<LanguageSetting>(&screen), action] {
        if (owner) {
            action(*owner);
        }
    });
}

}  // namespace

LanguageSetting& BuildLanguageScreen(Scene&) {
    SceneObject& canvas = ui::Screen("Canvas").Build(nullptr);
    ui::RectOf(canvas).Stretch();
    // Built whole before the screen reads the stored choices.
    canvas.SetActive(false);
    build::RoundedPanel(build::Fill(canvas, "Background"), look::kNight, 0);
    LarkButton& back = build::Header(canvas, "Header", "language.title").back;

    SceneObject& body = build::Fill(canvas, "Groups");
    // From here the menu title centres at -252 and its row at -360, and the next group starts at
    // -468. A group of one row uses 64 + 14 + 124 + 46 = 248.
    Cursor cursor(-220);
    const auto menu = Group(body, "Menu", "language.menu",
                            {{"MenuNihongo", "language.japanese"}, {"MenuEigo", "language.english"}}, cursor);
    const auto jimaku = Group(body, "Jimaku", "language.subtitles",
                              {{"JimakuNihongo", "language.japanese"},
                               {"JimakuEigo", "language.english"},
                               {"JimakuNashi", "language.none"}},
                              cursor);
    const auto display = Group(body, "OnseiNinshiki", "language.display",
                               {{"OnseiNinshikiNihongo", "language.japanese"},
                                {"OnseiNinshikiEigo", "language.english"},
                                {"OnseiNinshikiNashi", "language.none"}},
                               cursor);
    // This order must match the values of VoiceRecognitionLanguageType: the binding loop below
    // turns the list index straight into the type, so an entry out of place would make a tap
    // choose another language.
    const auto recognition = Group(body, "Recognition", "language.recognition",
                                   {{"RecognitionJapanese", "language.japanese"},
                                    {"RecognitionEnglish_US", "language.en.us"},
                                    {"RecognitionEnglish_IE", "language.en.ie"},
                                    {"RecognitionEnglish_CA", "language.en.ca"},
                                    {"RecognitionEnglish_SG", "language.en.sg"},
                                    {"RecognitionEnglish_NZ", "language.en.nz"},
                                    {"RecognitionEnglish_ZA", "language.en.za"},
                                    {"RecognitionEnglish_AU", "language.en.au"},
                                    {"RecognitionEnglish_ID", "language.en.id"},
                                    {"RecognitionEnglish_GB", "language.en.gb"}},
                                   cursor);
    const auto analytics = Group(
        body, "Analytics", "language.analytics",
        {{"DataTransmissionON", "language.analytics.on"}, {"DataTransmissionOFF", "language.analytics.off"}},
        cursor);
    SceneObject& analyticsGroup = *body.Find("Analytics");
    // Two options leave the third column of this row free. Reading the height back from the first
    // one keeps the help button in line with them when groups above grow or shrink.
    const float helpY = ui::RectOf(analytics.front()->Object()).anchoredPosition.y;
    LarkButton& help = build::TextButton(analyticsGroup, "AnalyticsHelp", "language.analytics.help", kTop,
                                         {kColumnWidth + kColumnGap, helpY}, false);
    // Replaces the size TextButton gave it with a square as high as a row; its centre stays at x
    // 330.
    ui::RectOf(help.Object()).sizeDelta = kHelpButton;

    auto& screen = canvas.AddComponent<LanguageSetting>();
    canvas.AddComponent<LanguageConfigManager>();
    // The indexes below follow the choice lists above; reordering a list means changing them here
    // and in the bindings.
    screen.menuNihongo = menu[0];
    screen.menuEigo = menu[1];
    screen.jimakuNihongo = jimaku[0];
    screen.jimakuEigo = jimaku[1];
    screen.jimakuNashi = jimaku[2];
    screen.onseiNinshikiNihongo = display[0];
    screen.onseiNinshikiEigo = display[1];
    screen.onseiNinshikiNashi = display[2];
    screen.recognitionLanguages = recognition;
    screen.firebaseDataTransmission = Ref<SceneObject>(&analyticsGroup);
    screen.DataTransmissionON = analytics[0];
    screen.DataTransmissionOFF = analytics[1];

    Bind(*menu[0], screen, [](LanguageSetting& s) { s.OnClick_MenuNihongo(); });
    Bind(*menu[1], screen, [](LanguageSetting& s) { s.OnClick_MenuEigo(); });
    Bind(*jimaku[0], screen, [](LanguageSetting& s) { s.OnClick_JimakuNihongo(); });
    Bind(*jimaku[1], screen, [](LanguageSetting& s) { s.OnClick_JimakuEigo(); });
    Bind(*jimaku[2], screen, [](LanguageSetting& s) { s.OnClick_JimakuNashi(); });
    Bind(*display[0], screen, [](LanguageSetting& s) { s.OnClick_OnseiNinshikiNihongo(); });
    Bind(*display[1], screen, [](LanguageSetting& s) { s.OnClick_OnseiNinshikiEigo(); });
    Bind(*display[2], screen, [](LanguageSetting& s) { s.OnClick_OnseiNinshikiNashi(); });
    for (std::size_t k = 0; k < recognition.size(); ++k) {
        // Captured by value, so each handler keeps its own language after the loop has moved on.
        const auto type = static_cast<VoiceRecognitionLanguageType>(k);
        Bind(*recognition[k], screen,
             [type](LanguageSetting& s) { s.OnClick_VoiceRecognitionLanguage(type); });
    }
    Bind(*analytics[0], screen, [](LanguageSetting& s) { s.OnClick_DataTransmissionON(); });
    Bind(*analytics[1], screen, [](LanguageSetting& s) { s.OnClick_DataTransmissionOFF(); });
    // Bind takes a CheckButton, so the help and back buttons subscribe directly, with the same
    // test of the owner.
    help.onClick.Subscribe([owner = Ref<LanguageSetting>(&screen)] {
        if (owner) {
            owner->OnClick_AnalyticsAndSupportButton();
        }
    });
    back.onClick.Subscribe([owner = Ref<LanguageSetting>(&screen)] {
        if (owner) {
            owner->OnClick_Back();
        }
    });

    SceneObject& root = build::Fill(canvas, "AnalyticsAndSupportHelp");
    SceneObject& panel = build::DialogFrame(root, "language.analytics.title", {900, 900});
    auto& message = build::Label(build::Place(panel, "Message", kCentre, {0, -40}, {800, 640}),
                                 ui::ResolveText("language.analytics.message"), look::kBodyText);
    message.bestFit = true;
    message.minSize = look::kSmallText;
    // Lets taps on the frame and text pass through to the shade, whose button closes the dialog.
    // It has to follow the creation of the message, or that label would still catch them.
    for (ui::Graphic* graphic : panel.GetComponentsInChildren<ui::Graphic>(true)) {
        graphic->raycastTarget = false;
    }
    auto& dialog = root.AddComponent<AnalyticsAndSupportHelp>();
    auto& animator = root.AddComponent<foundation::DialogAnimator>();
    animator.dialog = Ref<foundation::ErrorMessage>(&dialog);
    dialog.animator = Ref<foundation::DialogAnimator>(&animator);
    root.Find("Shade")->AddComponent<LarkButton>().onClick.Subscribe(
        [owner = Ref<AnalyticsAndSupportHelp>(&dialog)] {
            if (owner) {
                owner->OnClickScreen();
            }
        });
    // Registered here because the dialog starts hidden and is reached through instance(). A
    // rebuilt screen replaces the earlier entry.
    AnalyticsAndSupportHelp::SetInstance(&dialog);
    root.SetActive(false);
    // Comes after the dialog root is switched off, so that the help does not appear together with
    // the screen.
    canvas.SetActive(true);
    return screen;
}

}  // namespace lark::settings
