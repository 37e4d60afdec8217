/*
 * Builds the object tree of the first scene and the template of the loading window.
 * BuildStartupScene hands the whole-run templates (the loading window with its scene loader, the
 * foundation's services, the permission dialog) to PersistentInstantiator, then creates the alarm
 * receivers, the canvas with its logos and the boot component. The parts are wired by Ref fields
 * set straight after each AddComponent, so whatever a field points to has to be built earlier.
 * Nothing here fades a logo or opens a screen; that is left to the components attached.
 */
#include "alarms/permission/overlays_permission_dialog.h"
#include "alarms/ringing/alarm_receiver.h"
#include "content/content_settings.h"
#include "foundation/analytics/firebace_data_send.h"
#include "foundation/localization/localization_main.h"
#include "foundation/localization/localized_components.h"
#include "foundation/navigation/scene_loader.h"
#include "foundation/sound/sound_controller.h"
#include "foundation/startup/startup.h"
#include "foundation/threading/main_thread_helper.h"
#include "foundation/widgets/builders.h"
#include "foundation/widgets/look.h"
#include "platform/ui/widgets.h"

namespace lark::foundation {
namespace {

// Wide enough for either logo, and 200 high to leave room for the larger text of 150.
constexpr Vec2 kLogoSize{760, 200};
constexpr Vec2 kBarSize{640, 28};
constexpr float kLogoText = 150;
constexpr float kKitText = 60;
constexpr const char* kLoadingTitleKey = "loading.title";

// Takes the path without its extension. A resource that yields no value becomes an empty text, so
// a missing table does not stop the template that asked for it.
std::string Shipped(const char* path) {
    return content::ReadShippedResource(path, ".csv").value_or("");
}

}  // namespace

// The loading window that carries the scene loader: a shade, a panel, a bar and two labels.
Template LoadingWindowTemplate() {
    // The function only returns a recipe: the lambda builds the window on the root it is given, so
    // it must not rely on anything local to this function.
    return {"LoadingWindow", [](SceneObject& root) {
                build::OverlayCanvas(root, look::kLoadingLayer);
                build::RoundedPanel(build::Fill(root, "Shade"), look::kDim, 0);
                SceneObject& panel = build::Place(root, "Panel", {0.5f, 0.5f}, {}, {760, 360});
                build::RoundedPanel(panel, look::kPanel, look::kCorner);
                // The window lives for the whole run, so its title follows the language itself.
                auto& title = build::Label(build::Place(panel, "Title", {0.5f, 1}, {0, -70}, {680, 70}),
                                           ui::ResolveText(kLoadingTitleKey), look::kBodyText);
                auto& titleText = title.Object().AddComponent<LanguageTypeToLabel>();
                titleText.key = kLoadingTitleKey;
                titleText.label = Ref<ui::Text>(&title);
                SceneObject& frame = build::Place(panel, "BarFrame", {0.5f, 0.5f}, {0, 0}, kBarSize);
                // The third argument is the corner radius. Half the bar's height, 28 / 2 = 14,
                // turns the short ends of the frame into half circles, and the bar inside uses the
                // same value so that both outlines agree.
                auto& frameImage = build::RoundedPanel(frame, look::kNight, kBarSize.y / 2);
                SceneObject& bar = build::Fill(frame, "Bar");
                auto& barImage = build::RoundedPanel(bar, look::kAccent, kBarSize.y / 2);
                // The bar covers its whole frame, and progress shows through fillAmount instead of
                // through a change of size. It starts at 0, matching the "0％" label below.
                barImage.type = ui::ImageType::Filled;
                barImage.fillAmount = 0;
                auto& percentage =
                    build::Label(build::Place(panel, "Percentage", {0.5f, 0}, {-150, 80}, {300, 60}), "0％",
                                 look::kSmallText);
                auto& estimate =
                    build::Label(build::Place(panel, "Estimate", {0.5f, 0}, {130, 80}, {380, 60}), "",
                                 look::kSmallText, ui::TextAnchor::MiddleCenter, look::kQuietText);
                // Added last, because its four references need the images and labels built above.
                auto& loader = root.AddComponent<SceneLoader>();
                loader.fillBar_frame = Ref<ui::Image>(&frameImage);
                loader.fillBar = Ref<ui::Image>(&barImage);
                loader.percentage = Ref<ui::Text>(&percentage);
                loader.estimateTime = Ref<ui::Text>(&estimate);
            }};
}

namespace {

// The services of the whole run that the foundation owns.
Template Services() {
    // The four components share one root object. MainThreadHelper destroys its own object when a
    // dispatcher already exists, so a second instance of this template would take its text and
    // sound components down with it.
    return {"FoundationServices", [](SceneObject& root) {
                root.AddComponent<MainThreadHelper>();
                auto& texts = root.AddComponent<LocalizationMain>();
                texts.main = Shipped("Localization/main");
                texts.itemData = Shipped("Localization/itemData");
                texts.serifu = Shipped("Localization/serifu");
                // Set through the class and not through a component, so this source is not tied to
                // the object being built.
                FormatDictionary::SetSource(Shipped("LanguageSelect/Format"));
                root.AddComponent<SoundController>();
                root.AddComponent<BGMManager>();
            }};
}

}  // namespace

void BuildStartupScene(Scene& scene) {
    auto& persistent = scene.CreateObject("PersistentInstantiator").AddComponent<PersistentInstantiator>();
    persistent.loadingTemplate = LoadingWindowTemplate();
    persistent.otherPersistentTemplates = {Services(), alarms::OverlaysPermissionDialogTemplate()};
    // Here before the first frame, so that the ring that started Lark finds its receiver.
    SceneObject& receiver = scene.CreateObject(alarms::AlarmReceiver::CLASS_NAME);
    receiver.AddComponent<alarms::AlarmReceiver>();
    receiver.AddComponent<alarms::LarkAlarmReceiver>();

    SceneObject& canvas = build::OverlayCanvas(scene.CreateObject("Canvas"), 0);
    build::RoundedPanel(build::Fill(canvas, "Sky"), look::kNight, 0);
    auto& farland = build::Label(build::Place(canvas, "LogoFarland", {0.5f, 0.5f}, {0, 40}, kLogoSize),
                                 "Lark", kLogoText);
    farland.bold = true;
    // Place positions the centre of a rectangle, with y pointing up. This one spans y from -40 to
    // 160 and the warning below spans -120 to -40, so the two meet edge to edge without
    // overlapping and can be shown together.
    auto& kit = build::Label(build::Place(canvas, "LogoLive2D", {0.5f, 0.5f}, {0, 60}, kLogoSize),
                             "puppet kit", kKitText);
    auto& warning = build::Label(build::Place(canvas, "LogoWarning", {0.5f, 0.5f}, {0, -80}, {900, 80}),
                                 "characters drawn in layers", look::kSmallText, ui::TextAnchor::MiddleCenter,
                                 look::kQuietText);
    // All three start transparent because they are to be faded in; left in their own colours they
    // would stand on the screen together from the first frame.
    for (ui::Graphic* logo : std::initializer_list<ui::Graphic*>{&farland, &kit, &warning}) {
        logo->colour = kClear;
    }

    // The boot sees its logos only as ui::Graphic, so text labels serve here as well as images
    // would.
    SceneObject& boot = scene.CreateObject("Startup");
    auto& startup = boot.AddComponent<Startup>();
    startup.logoFarland = Ref<ui::Graphic>(&farland);
    startup.logoLive2D = Ref<ui::Graphic>(&kit);
    startup.logoWarningImg = Ref<ui::Graphic>(&warning);
    scene.CreateObject("StartUpDeviceSetting").AddComponent<Startup_GetDeviceSettiong>();
}

}  // namespace lark::foundation
