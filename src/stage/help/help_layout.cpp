/*
 * Builds the help screen from two canvases, one for the dimmed background picture and one for the
 * header, link rows and footer texts. The HelpManager on the second canvas receives the clicks
 * through Bind and the header's back event. The footer labels are created empty and handed to it
 * through its Ref fields, to be filled in its OnStart.
 */
#include "stage/help/help_layout.h"

#include "foundation/dialogs/common_dialogs_layout.h"
#include "foundation/localization/localization_main.h"
#include "foundation/widgets/builders.h"
#include "platform/scene/runtime.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/theme.h"
#include "platform/ui/widgets.h"
#include "stage/background/background_image.h"
#include "stage/help/help_manager.h"
#include "stage/home/home_widgets.h"
#include "stage/menu/ui_header.h"

namespace lark::stage {
namespace {

namespace build = foundation::build;
namespace theme = ui::theme;

constexpr float kListTop = -300;
constexpr float kRowWidth = 900;
// The distance between the tops of two rows: one row height plus the gap counted twice.
constexpr float kRowStep = home::look::kMenuRowHeight + 2 * home::look::kMenuRowGap;
constexpr Vec2 kFootSize{1040, 80};
constexpr int kBackgroundOrder = -10;

// The method is a template argument, so one helper serves each row. The button holds a Ref, not a
// plain pointer, so a click after the manager is destroyed does nothing.
template <void (HelpManager::*Action)()>
void Bind(foundation::LarkButton& button, HelpManager& help) {
    button.onClick.Subscribe([ref = Ref<HelpManager>(&help)] {
        if (ref) {
            ((*ref).*Action)();
        }
    });
}

}  // namespace

void BuildHelpScene(Scene&) {
    // Comes first, ahead of the header and rows, which are built from text keys.
    foundation::LocalizationMain::UseShippedTables();
    SceneObject& back = ui::Screen("BackgroundCanvas", kBackgroundOrder).Build(nullptr);
    SceneObject& picture = build::Fill(back, "Background");
    auto& raw = picture.AddComponent<ui::RawImage>();
    // The picture and the dim panel above it are decoration and must not take touches.
    raw.raycastTarget = false;
    back.AddComponent<BackgroundImage>().effect = Ref<ui::RawImage>(&raw);
    build::RoundedPanel(build::Fill(back, "Dim"), theme::kNight.WithAlpha(0.55f), 0).raycastTarget = false;

    SceneObject& canvas = ui::Screen("Canvas").Build(nullptr);
    auto& help = canvas.AddComponent<HelpManager>();
    UIHeader& header = BuildHeader(canvas, "help.title", "help");
    header.backEvent.Subscribe([ref = Ref<HelpManager>(&help)] {
        if (ref) {
            ref->OnClickBack();
        }
    });

    SceneObject& list = build::Place(canvas, "Links", {0.5f, 1}, {0, kListTop}, {kRowWidth, 0});
    // Offset of the next row inside the list. Each call to row lowers it by kRowStep, so the rows
    // sit at 0, -kRowStep, -2 * kRowStep and so on, and the order of the calls below is the order
    // on screen.
    float top = 0;
    auto row = [&](const char* name, const char* icon, const char* key) -> foundation::LarkButton& {
        auto& button = home::MenuRow(list, name, icon, key, top, kRowWidth, theme::kPanel.WithAlpha(0.9f));
        top -= kRowStep;
        return button;
    };
    Bind<&HelpManager::OnClickHowToUse>(row("HowToUse", "help", "home.help.howto"), help);
    Bind<&HelpManager::OnClickTermsOfService>(row("Terms", "edit", "home.help.terms"), help);
    Bind<&HelpManager::OnClickPrivacy>(row("Privacy", "check", "home.help.privacy"), help);
    Bind<&HelpManager::OnClickOfficialHP>(row("OfficialSite", "link", "home.help.site"), help);
    Bind<&HelpManager::OnClickLicense>(row("License", "settings", "home.help.licence"), help);

    SceneObject& version =
        build::Place(canvas, "Version", {0.5f, 0.5f}, HelpManager::kVersionPosition, kFootSize);
    build::Label(version, "", theme::kSmallText, ui::TextAnchor::MiddleCenter, theme::kQuietText);
    // Stores the object, while appUserIDText stores the text component itself. HelpManager looks
    // for the text among this object's children.
    help.versionText = Ref<SceneObject>(&version);
    SceneObject& user = build::Place(canvas, "UserId", {0.5f, 0.5f}, HelpManager::kUserIdPosition, kFootSize);
    auto& userText =
        build::Label(user, "", theme::kSmallText, ui::TextAnchor::MiddleCenter, theme::kQuietText);
    userText.bestFit = true;
    userText.minSize = theme::kSmallText;
    help.appUserIDText = Ref<ui::Text>(&userText);

    // OnClickLicense finds the panel through LicensePanel::instance() and just logs a warning when
    // there is none, so the panel is created along with the screen.
    Runtime::Current().Instantiate(foundation::LicensePanelTemplate());
}

}  // namespace lark::stage
