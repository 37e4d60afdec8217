/*
 * Builds the gallery's pages as a list of names paired with scene builders; nothing is created
 * until a builder is called with a scene. A page either lays its widgets straight onto the
 * night-sky canvas, or adds an OpenOnStart object whose action opens a dialog once the scene has
 * started. Each listed builder is wrapped so that the string tables and the language are set
 * before it runs. Pages are meant as still pictures, so opening animations and startup logic are
 * switched off where they would change what is seen.
 */
#include "foundation/gallery/gallery_scenes.h"

#include "foundation/dialogs/common_dialogs.h"
#include "foundation/dialogs/common_dialogs_layout.h"
#include "foundation/dialogs/messenger.h"
#include "foundation/gallery/open_on_start.h"
#include "foundation/navigation/scene_loader.h"
#include "foundation/startup/startup.h"
#include "foundation/widgets/builders.h"
#include "foundation/widgets/digits.h"
#include "foundation/widgets/lark_button.h"
#include "foundation/widgets/lark_input_field.h"
#include "foundation/widgets/look.h"
#include "foundation/widgets/number_scroller.h"
#include "platform/scene/runtime.h"
#include "platform/ui/widgets.h"

namespace lark::foundation {
namespace {

// The screen behind a dialog: the night sky.
SceneObject& Backdrop(Scene& scene) {
    // The canvas is returned because the widget pages use it as the parent of everything they
    // place; the dialog pages ignore it.
    SceneObject& canvas = build::OverlayCanvas(scene.CreateObject("Backdrop"), 0);
    build::RoundedPanel(build::Fill(canvas, "Sky"), look::kNight, 0);
    return canvas;
}

// The picture shows the dialog opened: its opening is not played.
void WithDialog(Scene& scene, const Template& what, std::function<void(SceneObject&)> open) {
    Backdrop(scene);
    SceneObject& holder = scene.CreateObject("Dialog");
    // The template and the action are captured by value, since this runs after WithDialog has
    // returned.
    holder.AddComponent<OpenOnStart>().open = [what, open](SceneObject& self) {
        Ref<SceneObject> made = self.OwnerRuntime().Instantiate(what);
        if (!made) {
            return;
        }
        // Only dialogs with an ErrorMessage component have an animator to drop. It must be cleared
        // before the action below opens the dialog, or the opening would play.
        if (auto* dialog = made->GetComponent<ErrorMessage>()) {
            dialog->animator = Ref<DialogAnimator>();
        }
        // The action may be empty; the dialog is then left as it was instantiated.
        if (open) {
            open(*made);
        }
    };
}

void Widgets(Scene& scene) {
    SceneObject& canvas = Backdrop(scene);
    build::TextButton(canvas, "Primary", "common.ok", {0.5f, 0.8f}, {-240, 0}, true);
    build::TextButton(canvas, "Quiet", "common.cancel", {0.5f, 0.8f}, {240, 0}, false);

    SceneObject& check = build::Place(canvas, "Check", {0.5f, 0.68f}, {-240, 0}, {120, 120});
    auto& checkImage = build::RoundedPanel(check, look::kQuietButton, 24);
    SceneObject& mark = build::Place(check, "Mark", {0.5f, 0.5f}, {}, {64, 64});
    auto& markImage = build::RoundedPanel(mark, look::kAccent, 16);
    auto& checkButton = check.AddComponent<CheckButton>();
    checkButton.image = Ref<ui::Image>(&checkImage);
    checkButton.checkmark = Ref<ui::Image>(&markImage);
    // Both states share one background sprite, so the picture for checked and unchecked can differ
    // only through the mark.
    checkButton.spriteTrue = checkButton.spriteFalse = ui::Sprite::Rounded(24);
    // Shown checked, so that the mark and the value agree.
    check.AddComponent<OpenOnStart>().open = [](SceneObject& self) {
        self.GetComponent<CheckButton>()->SetValue(true);
    };

    // The lever travels 55 either side of the centre: half the width, 110, less the end radius,
    // 55. With a radius of 48 it reaches 55 + 48 = 103, which leaves a margin of 7 at the end, the
    // same as above and below it.
    SceneObject& toggle = build::Place(canvas, "Switch", {0.5f, 0.68f}, {240, 0}, {220, 110});
    auto& body = build::RoundedPanel(toggle, look::kSwitchOn, 55);
    SceneObject& lever = build::Place(toggle, "Lever", {0.5f, 0.5f}, {55, 0}, {96, 96});
    auto& leverImage = build::RoundedPanel(lever, kWhite, 48);
    // The body colour and the lever's place above are already those of the switched-on state, so
    // they agree with the value set here. Change them together.
    auto& lark = toggle.AddComponent<Switch>();
    lark.body = Ref<ui::Image>(&body);
    lark.lever = Ref<ui::Image>(&leverImage);
    lark.active = lark.inactive = ui::Sprite::Rounded(48);
    lark.positionActive = {55, 0};
    lark.positionInActive = {-55, 0};
    lark.value = true;

    // Each tuple holds the object name, the horizontal offset and the highest value. Frames 300
    // wide at -170 and 170 end at -20 and 20, which leaves a gap of 40 for the colon.
    for (auto [name, x, max] : {std::tuple{"Hours", -170.0f, 23}, std::tuple{"Minutes", 170.0f, 59}}) {
        SceneObject& frame =
            build::Place(canvas, std::string(name) + "Frame", {0.5f, 0.42f}, {x, 0}, {300, 420});
        build::RoundedPanel(frame, look::kPanel, look::kCorner);
        auto& picker = build::Place(frame, name, {0.5f, 0.5f}, {}, {300, 420}).AddComponent<NumberScroller>();
        picker.maxValue = max;
        picker.defaultValue = 7;
        picker.inactiveColor = look::kQuietText.WithAlpha(0.5f);
    }
    build::Label(build::Place(canvas, "Colon", {0.5f, 0.42f}, {}, {60, 120}), ":", 96);

    SceneObject& slider = build::Place(canvas, "Slider", {0.5f, 0.2f}, {}, {760, 80});
    build::RoundedPanel(build::Place(slider, "Line", {0.5f, 0.5f}, {}, {760, 12}), look::kQuietButton, 6);
    auto& s = slider.AddComponent<Slider>();
    // The end markers are anchored to the left and right edges of the slider, so they coincide
    // with the ends of the 760 wide line and follow the slider's width if it changes.
    s.left = Ref<ui::RectTransform>(&ui::RectOf(build::Place(slider, "Left", {0, 0.5f}, {}, {4, 4})));
    s.right = Ref<ui::RectTransform>(&ui::RectOf(build::Place(slider, "Right", {1, 0.5f}, {}, {4, 4})));
    SceneObject& knob = build::Place(slider, "Knob", {0.5f, 0.5f}, {}, {80, 80});
    build::RoundedPanel(knob, look::kAccent, 40);
    s._value = Ref<ui::RectTransform>(&ui::RectOf(knob));

    auto& clock = canvas.AddComponent<TimeManager>();
    clock.realTime = Ref<ui::Text>(&build::Label(build::Place(canvas, "Clock", {0.5f, 0.08f}, {}, {600, 120}),
                                                 "", ui::theme::kClockDigits / 2));
}

void Controls(Scene& scene) {
    SceneObject& canvas = Backdrop(scene);
    SceneObject& field = build::Place(canvas, "Name", {0.5f, 0.8f}, {}, {760, 140});
    build::RoundedPanel(field, look::kPanel, look::kCorner);
    auto& typed = build::Label(build::Fill(field, "Text"), "", look::kBodyText);
    auto& hint = build::Label(build::Fill(field, "Placeholder"), ui::ResolveText("settings.name"),
                              look::kBodyText, ui::TextAnchor::MiddleCenter, look::kQuietText);
    auto& input = field.AddComponent<LarkInputField>();
    input.textComponent = Ref<ui::Text>(&typed);
    input.placeholder = Ref<ui::Text>(&hint);

    // A clock of digit places: hours and minutes with the day of the week.
    SceneObject& clockRow = build::Place(canvas, "DigitClock", {0.5f, 0.6f}, {}, {800, 240});
    // Digit places are 110 wide and 110 apart, so the two digits of a pair touch: the hours cover
    // -355 to -135 and the minutes -65 to 155. The colon, 60 wide at -100, covers -130 to -70 and
    // fits between them.
    auto& clock = clockRow.AddComponent<DateUI>();
    auto place = [&](const char* name, float x) {
        return Ref<ui::Text>(&build::Label(build::Place(clockRow, name, {0.5f, 0.5f}, {x, 0}, {110, 200}), "",
                                           ui::theme::kClockDigits));
    };
    clock.hour_0 = place("H0", -300);
    clock.hour_1 = place("H1", -190);
    clock.minute_0 = place("M0", -10);
    clock.minute_1 = place("M1", 100);
    build::Label(build::Place(clockRow, "Colon", {0.5f, 0.5f}, {-100, 0}, {60, 200}), ":",
                 ui::theme::kClockDigits);
    clock.dayOfWeek =
        Ref<ui::Text>(&build::Label(build::Place(clockRow, "Day", {0.5f, 0.5f}, {280, -40}, {160, 80}), "",
                                    look::kBodyText, ui::TextAnchor::MiddleCenter, look::kAccent));

    SceneObject& spinner = build::Place(canvas, "Spinner", {0.5f, 0.4f}, {}, {160, 160});
    // Only the red square is wired up, which is why the start action runs RunAnimationRed and not
    // the RunAnimation used for the loading panel.
    auto& indicator = spinner.AddComponent<LoadingAnimation>();
    SceneObject& red = build::Place(spinner, "Red", {0.5f, 0.5f}, {}, {120, 120});
    build::RoundedPanel(red, look::kAccent, 20);
    indicator.redTrans = Ref<ui::RectTransform>(&ui::RectOf(red));
    spinner.AddComponent<OpenOnStart>().open = [](SceneObject& self) {
        self.GetComponent<LoadingAnimation>()->RunAnimationRed();
    };
}

void StartupPicture(Scene& scene) {
    // Must come first: the lookups below go by the names of objects this call creates. A name that
    // is not found is skipped silently, so a renamed object would leave the picture unadjusted.
    BuildStartupScene(scene);
    // The picture shows the first logo at full strength.
    if (SceneObject* logo = scene.Find("Canvas/LogoFarland")) {
        logo->GetComponent<ui::Text>()->colour = kWhite;
    }
    // These objects are made inactive while the scene is still being built, so that their
    // components do not go on to change the picture.
    for (const char* still : {"Startup", "StartUpDeviceSetting"}) {
        if (SceneObject* object = scene.Find(still)) {
            object->SetActive(false);
        }
    }
}

}  // namespace

std::vector<std::pair<std::string, SceneBuilder>> GalleryScenes(LanguageType language) {
    // The language is copied into each builder, so the list stays usable after this function
    // returns. Tables and language come before the builder because some pages resolve text while
    // building. Pages that resolve text in a start action use whichever language is current at
    // that later moment.
    auto localised = [language](SceneBuilder builder) {
        return [language, builder](Scene& scene) {
            LocalizationMain::UseShippedTables();
            LocalizationMain::SetCurrentLanguage(language);
            builder(scene);
        };
    };
    return {
        {"Foundation-Startup", localised(StartupPicture)},
        {"Foundation-Widgets", localised(Widgets)},
        {"Foundation-Controls", localised(Controls)},
        {"Foundation-ConnectionError", localised([](Scene& scene) {
             WithDialog(scene, ConnectionErrorTemplate(),
                        [](SceneObject& made) { made.GetComponent<ConnectionError>()->Open(); });
         })},
        {"Foundation-LoadingPanel", localised([](Scene& scene) {
             // The panel sits on the template's root and the animation somewhere below it. Neither
             // lookup is checked, so the template has to keep both components.
             WithDialog(scene, LoadingPanelTemplate(), [](SceneObject& made) {
                 made.GetComponent<LoadingPanel>()->OpenDialog();
                 made.GetComponentInChildren<LoadingAnimation>()->RunAnimation();
             });
         })},
        {"Foundation-License", localised([](Scene& scene) {
             WithDialog(scene, LicensePanelTemplate(),
                        [](SceneObject& made) { made.GetComponent<LicensePanel>()->Show(); });
         })},
        {"Foundation-Messenger", localised([](Scene& scene) {
             Backdrop(scene);
             // The messenger is built directly into the scene and then reached through its static
             // instance, so this page does not go through WithDialog.
             BuildMessenger(scene.CreateObject("Messenger"));
             scene.CreateObject("Open").AddComponent<OpenOnStart>().open = [](SceneObject&) {
                 if (Messenger* messenger = Messenger::instance()) {
                     messenger->SetActive(true);
                     // The buttons get null callbacks because nothing is pressed in a picture. The
                     // spawn point is {0, 0}, but it does not show in the result, as the opening
                     // is skipped.
                     messenger->ShowDialog({0, 0}, "", ui::ResolveText("common.error.network"),
                                           {ButtonConstructor(ui::ResolveText("common.retry"), nullptr,
                                                              kWhite, ButtonConstructor::ButtonSprite::Yes),
                                            ButtonConstructor(ui::ResolveText("messageButtonClose"), nullptr,
                                                              kWhite, ButtonConstructor::ButtonSprite::No)});
                     // Has to follow ShowDialog, which supplies the buttons and the opening that
                     // this call brings to its end.
                     messenger->SkipToShown();
                 }
             };
         })},
        {"Foundation-Loading", localised([](Scene& scene) {
             Backdrop(scene);
             auto& persistent = scene.CreateObject("Persistent").AddComponent<PersistentInstantiator>();
             // Set while the scene is being built, so the template is in place before the start
             // action below looks for the loader.
             persistent.loadingTemplate = LoadingWindowTemplate();
             scene.CreateObject("Open").AddComponent<OpenOnStart>().open = [](SceneObject&) {
                 if (SceneLoader* loader = SceneLoader::instance()) {
                     // The loader's object is activated before any progress is given to it. Of the
                     // two values, 0.42 is the last one set.
                     loader->Object().SetActive(true);
                     loader->SetPercentage(0.4f);
                     loader->SetPercentage(0.42f);
                 }
             };
         })},
    };
}

}  // namespace lark::foundation
