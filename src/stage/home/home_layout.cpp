/*
 * Assembles the home scene from its background, character stage, clock, speech bubble, controls,
 * menu and tutorials, and ties the pieces together with Refs. MenuManager is the centre: buttons
 * forward their clicks to it, and it is given the objects it shows and hides, such as the menu
 * panel, the mute button and the two tutorials. Home_ExclamationMark receives the badges in the
 * same way. BuildHomeScene sets the order, since later steps need the canvas, bubble and menu that
 * earlier ones return.
 */
#include "stage/home/home_layout.h"

#include "closet/selection/character_selection.h"
#include "foundation/localization/localization_main.h"
#include "foundation/widgets/builders.h"
#include "platform/scene/runtime.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/theme.h"
#include "platform/ui/widgets.h"
#include "settings/settings_entry.h"
#include "stage/background/background_image.h"
#include "stage/help/tutorial_layout.h"
#include "stage/home/home_clock.h"
#include "stage/home/home_widgets.h"
#include "stage/live2d/character_stage_layout.h"
#include "stage/live2d/zoom_drag.h"
#include "stage/menu/home_exclamation_mark.h"
#include "stage/serifu/home_serifu_box_layout.h"
#include "stage/talk/talk_entry.h"
#include "stage/tap/home_speak_part.h"
#include "voice/greeting/voice_on_boot.h"
#include "voice/playback/voice_speak.h"

namespace lark::stage::home {
namespace {

namespace build = foundation::build;
namespace theme = ui::theme;

// Distance of a corner button's middle from both screen edges: 40 + 70 = 110, which leaves a
// margin of 40 around the button.
constexpr float kCorner = look::kEdgeMargin + look::kIconButton / 2;
constexpr Vec2 kClockSize{560, 170};
constexpr Vec2 kDateSize{560, 60};
constexpr Vec2 kBackingSize{600, 250};
// The backing's middle is at -165, so it covers -40 to -290. The clock takes -50 to -220 and the
// date -220 to -280, both inside it; moving one of them means checking all three.
constexpr float kBackingTop = -40 - kBackingSize.y / 2;
constexpr float kMenuHeaderHeight = 180;
constexpr float kMenuFirstRow = -kMenuHeaderHeight;
// 128 + 12 = 140 from the top of one row to the top of the next.
constexpr float kMenuRowStep = look::kMenuRowHeight + look::kMenuRowGap;
// Sets the panel's height only. It must equal the number of row() calls in BuildMenuPanel, or the
// last rows run out of the panel or empty space is left below them.
constexpr int kMenuRows = 10;

// The method is a template argument, so each button gets a handler of its own that needs to store
// just the Ref. A click with an empty Ref is ignored.
template <void (MenuManager::*Action)()>
void Bind(foundation::LarkButton& button, MenuManager& menu) {
    button.onClick.Subscribe([ref = Ref<MenuManager>(&menu)] {
        if (ref) {
            ((*ref).*Action)();
        }
    });
}

void BuildBackground() {
    SceneObject& back = ui::Screen("BackgroundCanvas", HomeLayout::kBackgroundOrder).Build(nullptr);
    SceneObject& picture = build::Fill(back, "Background");
    auto& raw = picture.AddComponent<ui::RawImage>();
    // The picture fills the screen, so it must not take touches meant for the character.
    raw.raycastTarget = false;
    back.AddComponent<BackgroundImage>().effect = Ref<ui::RawImage>(&raw);
}

void BuildClock(SceneObject& canvas) {
    // A soft backing keeps the digits readable over any hair, costume or background.
    SceneObject& backing = build::Place(canvas, "ClockBacking", {0.5f, 1}, {0, kBackingTop}, kBackingSize);
    // A radius of half the height rounds the short sides into half circles. Like the texts on it,
    // the backing lets touches through.
    build::RoundedPanel(backing, theme::kNight.WithAlpha(0.45f), kBackingSize.y / 2).raycastTarget = false;
    SceneObject& clock = build::Place(canvas, "Clock", {0.5f, 1}, {0, HomeLayout::kClockTop}, kClockSize);
    auto& time = build::Label(clock, "", HomeLayout::kClockText);
    time.bold = true;
    time.raycastTarget = false;
    auto& date = build::Label(build::Place(canvas, "Date", {0.5f, 1}, {0, HomeLayout::kDateTop}, kDateSize),
                              "", theme::kBodyText, ui::TextAnchor::MiddleCenter, theme::kText);
    date.raycastTarget = false;
    auto& component = clock.AddComponent<HomeClock>();
    // The texts start empty; HomeClock fills them through these Refs when it starts.
    component.time = Ref<ui::Text>(&time);
    component.date = Ref<ui::Text>(&date);
}

// The menu: a shade that closes it and a tall panel at the right with a row per screen.
void BuildMenuPanel(SceneObject& root, MenuManager& menu, Home_ExclamationMark& badges) {
    SceneObject& overlay = root.AddChild("Menu");
    // Its own sorting, so that the controls built after it (the microphone) lie beneath it.
    build::OverlayCanvas(overlay, HomeLayout::kMenuOrder).GetComponent<ui::Canvas>()->overrideSorting = true;
    // Keeps a touch on the open menu from zooming or panning the character behind it.
    overlay.AddComponent<RaycastBlockerLive2D>();
    // The whole shade is a button, so a tap beside the panel closes the menu just as the close
    // button does.
    auto& shade = build::Fill(overlay, "Shade").AddComponent<foundation::LarkButton>();
    build::RoundedPanel(shade.Object(), theme::kShade, 0);
    Bind<&MenuManager::OnClickClose>(shade, menu);

    // 180 + 10 * 140 = 1580, plus the padding at the bottom.
    const float height = kMenuHeaderHeight + kMenuRows * kMenuRowStep + theme::kPadding;
    // Anchored to the top-right corner. The offsets go to the panel's middle, so half its size is
    // added to the margin to keep its right and top edges 40 from the screen's.
    SceneObject& panel =
        build::Place(overlay, "Panel", {1, 1},
                     {-look::kEdgeMargin - look::kMenuWidth / 2, -look::kEdgeMargin - height / 2},
                     {look::kMenuWidth, height});
    build::RoundedPanel(panel, theme::kPanel, theme::kCorner);
    build::Label(
        build::Place(panel, "Title", {0, 1}, {theme::kPadding + 200, -kMenuHeaderHeight / 2}, {400, 100}),
        ui::ResolveText("home.menu.title"), theme::kTitleText, ui::TextAnchor::MiddleLeft);
    auto& close = RoundIconButton(panel, "Close", "close", {1, 1},
                                  {-theme::kPadding - look::kIconButton / 2 + 20, -kMenuHeaderHeight / 2},
                                  theme::kNight.WithAlpha(0.6f));
    Bind<&MenuManager::OnClickClose>(close, menu);
    menu.closeButton = Ref<SceneObject>(&close.Object());

    // Shared with the row lambda by reference: each call places a row and moves top down by 140,
    // from -180 to -320 and so on. The order of the calls below is therefore the order on screen.
    float top = kMenuFirstRow;
    auto row = [&](const char* name, const char* icon, const char* key) -> foundation::LarkButton& {
        auto& button = MenuRow(panel, name, icon, key, top);
        top -= kMenuRowStep;
        return button;
    };
    Bind<&MenuManager::OnClickAlarm>(row("Alarm", "alarm", "home.menu.alarm"), menu);
    Bind<&MenuManager::OnClickTimer>(row("Timer", "timer", "home.menu.timer"), menu);
    Bind<&MenuManager::OnClickStopwatch>(row("Stopwatch", "stopwatch", "home.menu.stopwatch"), menu);
    Bind<&MenuManager::OnClickSleep>(row("Sleep", "sleep", "home.menu.sleep"), menu);
    auto& closet = row("Closet", "closet", "home.menu.closet");
    Bind<&MenuManager::OnClickCloset>(closet, menu);
    // The badge hangs on the row's own object, so it moves with the row; Home_ExclamationMark only
    // gets the Ref.
    badges.item = Ref<SceneObject>(&Badge(closet.Object()));
    auto& character = row("CharacterSelect", "character", "home.menu.character");
    Bind<&MenuManager::OnClickCharaSelect>(character, menu);
    badges.charaSelect = Ref<SceneObject>(&Badge(character.Object()));
    Bind<&MenuManager::OnClickUserConfig>(row("UserConfig", "settings", "home.menu.profile"), menu);
    Bind<&MenuManager::OnClickLanguageSelect>(row("Language", "language", "home.menu.language"), menu);
    Bind<&MenuManager::OnClickNotificationPanel>(row("News", "news", "home.menu.news"), menu);
    Bind<&MenuManager::OnClickHelp>(row("Help", "help", "home.menu.help"), menu);
    menu.menuPanel = Ref<SceneObject>(&overlay);
    // Hidden last, once the Refs to it and its parts are handed over.
    overlay.SetActive(false);
}

}  // namespace

// Both components sit on the Controls child that fills the canvas; the canvas itself is passed on
// as menu.parent. They are added first because the buttons below bind to the menu and fill the
// fields of both.
MenuManager& BuildHomeControls(SceneObject& canvas) {
    SceneObject& controls = build::Fill(canvas, "Controls");
    auto& menu = controls.AddComponent<MenuManager>();
    auto& badges = controls.AddComponent<Home_ExclamationMark>();

    auto& news = RoundIconButton(controls, "News", "news", {0, 1}, {kCorner, -kCorner});
    Bind<&MenuManager::OnClickNotificationPanel>(news, menu);
    menu.newsButton = Ref<SceneObject>(&news.Object());
    badges.news = Ref<SceneObject>(&Badge(news.Object()));

    auto& speaker = RoundIconButton(controls, "Speaker", "speaker_on", {1, 1}, {-kCorner, -kCorner});
    Bind<&MenuManager::OnClickVolume>(speaker, menu);
    menu.speakerButton = Ref<SceneObject>(&speaker.Object());
    // Lies exactly on the speaker button and calls the same method. Only one of the pair should be
    // active, so this one starts hidden.
    auto& mute = RoundIconButton(controls, "MuteSpeaker", "speaker_off", {1, 1}, {-kCorner, -kCorner});
    Bind<&MenuManager::OnClickVolume>(mute, menu);
    menu.MuteSpeaker = Ref<SceneObject>(&mute.Object());
    mute.Object().SetActive(false);

    auto& sleep = RoundIconButton(controls, "Sleep", "sleep", {0, 0}, {kCorner, kCorner});
    Bind<&MenuManager::OnClickSleep>(sleep, menu);
    menu.sleepButton = Ref<SceneObject>(&sleep.Object());

    auto& open = RoundIconButton(controls, "MenuButton", "menu", {1, 0}, {-kCorner, kCorner}, theme::kAccent);
    Bind<&MenuManager::OnClickMenu>(open, menu);
    menu.menuButton = Ref<SceneObject>(&open.Object());
    badges.menu = Ref<SceneObject>(&Badge(open.Object()));

    // Touches that begin on a control neither zoom nor pan the character.
    for (SceneObject* control :
         {&news.Object(), &speaker.Object(), &mute.Object(), &sleep.Object(), &open.Object()}) {
        control->AddComponent<RaycastBlockerLive2D>();
    }
    // Comes after the blocker loop because the overlay adds its own blocker, which covers the
    // whole menu.
    BuildMenuPanel(controls, menu, badges);
    menu.parent = Ref<SceneObject>(&canvas);
    return menu;
}

void BuildHomeScene(Scene&) {
    // Must come before any text is built: the menu and tutorial labels are resolved while they are
    // made and are not looked up again here.
    foundation::LocalizationMain::UseShippedTables();
    BuildBackground();
    SceneObject& canvas = ui::Screen("Canvas").Build(nullptr);
    BuildCharacterStage(canvas);
    BuildClock(canvas);
    Home_SerifuBox& bubble = BuildSpeechBubble(canvas, {0, HomeLayout::kBubbleTop});
    MenuManager& menu = BuildHomeControls(canvas);
    auto& speak = canvas.AddComponent<Home_SpeakPart>();
    // Lets the part that speaks on a tap write into the bubble built above.
    speak.serifuBox = Ref<Home_SerifuBox>(&bubble);

    talk::BuildTalkEngine(canvas);
    settings::entry::BuildHomePanels(canvas);
    closet::CharacterSelection::Ensure();

    // The tutorials hang on an object outside the main canvas and bring canvases of order 20,
    // above the menu's 10.
    SceneObject& overlays = Runtime::Current().CreateObject("Tutorials");
    // Both overlays are built every time and start hidden; the menu needs these Refs to show one.
    menu.TutorialObj = Ref<SceneObject>(&BuildTutorial(overlays).Object());
    menu.EnglishTutorialObj = Ref<SceneObject>(&BuildEnglishTutorial(overlays).Object());

    // The character speaks through the one voice player of the run; the first home screen makes it.
    if (voice::VoiceSpeak::Instance() == nullptr) {
        SceneObject& voice = Runtime::Current().CreateObject("VoiceSpeak");
        // The voice player outlives the scene, so the next home screen finds an instance and does
        // not make a second one.
        Runtime::Current().KeepAcrossLoads(voice);
        voice.AddComponent<voice::VoiceSpeak>();
    }
    Runtime::Current()
        .CreateObject(voice::VoiceOnBoot::VOICE_ON_BOOT_DESCRIPTION)
        .AddComponent<voice::VoiceOnBoot>();
    // Unlike the voice player, this belongs to the scene, so the alarms are scheduled again
    // whenever the home scene is built and started.
    Runtime::Current().CreateObject("HomeSceneStart").AddComponent<HomeSceneStart>();
}

}  // namespace lark::stage::home
