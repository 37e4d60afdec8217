/*
 * Describes the developer menu, its control panel and its overlays as Templates: an object name
 * and a function that fills the root object. DeveloperMenuTemplate ties them together by building
 * the open tab, the menu and the controls, then handing the controller the overlay templates, the
 * toggle template and Refs to the parts it drives. Components learn about the children built for
 * them through Refs, and the handlers that act on a component or panel hold Refs too and test them
 * on use. Places are given as an anchor, a share of the parent's size, plus an offset in which y
 * grows upwards.
 */
#include "settings/developer/developer_layout.h"

#include <string>

#include "alarms/ios/ios_alarm_manager.h"
#include "foundation/navigation/back_button.h"
#include "foundation/widgets/builders.h"
#include "foundation/widgets/lark_button.h"
#include "foundation/widgets/look.h"
#include "platform/scene/runtime.h"
#include "platform/ui/canvas.h"
#include "platform/ui/controls.h"
#include "platform/ui/layout.h"
#include "platform/ui/widgets.h"
#include "settings/developer/developer_overlays.h"
#include "settings/developer/developer_tools.h"
#include "stage/speech/onnin_debugger.h"
#include "stage/speech/waveform.h"
#include "stage/talk/talk_engine_layout.h"

namespace lark::settings::developer {

namespace {

namespace build = foundation::build;
namespace look = foundation::look;
namespace theme = ui::theme;

// The menu's layer is the higher of the two, which keeps an open overlay from covering the menu.
constexpr int kOverlayLayer = 95;
constexpr int kMenuLayer = 97;
constexpr float kSmall = 32;
// The last byte is the opacity: 0xC8 is 200 of 255, about 78 percent, so the screen behind an
// overlay stays visible.
constexpr Colour kOverlayBack = Colour::Rgba8(0x0B, 0x0B, 0x24, 0xC8);
// Tall enough for every overlay's toggle above the menu's two buttons.
constexpr Vec2 kMenuSize{900, 1800};
// A tab at the top centre, in the margin above the headers' titles: every screen keeps its
// controls away from there (the home screen's buttons sit in the corners, a header's back and icon
// at its ends, the menu's close button at its right).
constexpr Vec2 kOpenSize{160, 56};
constexpr Vec2 kToggleSize{780, 96};
constexpr Vec2 kCheckSize{72, 72};
constexpr float kToggleGap = 8;
constexpr Vec2 kControlsSize{1000, 1300};
constexpr Vec2 kDigitSize{110, 100};
constexpr float kDigitLeft = 330;
// Distance between the middles of neighbouring digit keys. With keys 110 wide, 126 leaves a gap of
// 16; a wider key needs a wider step.
constexpr float kDigitStep = 126;
constexpr Vec2 kSmallButton{300, 110};
constexpr Vec2 kSliderSize{520, 60};
constexpr int kWaveBars = 16;
constexpr Vec2 kWaveSize{900, 420};
constexpr Vec2 kBarSize{40, 4};

// Subscribes an action on a component to a button. The handler keeps a Ref and tests it at each
// click, so a click after the target is gone does nothing. The target is passed to the action as a
// reference, which spares the callers from capturing it themselves.
template <class Target, class F>
void OnClick(foundation::LarkButton& button, Target& target, F action) {
    button.onClick.Subscribe([ref = Ref<Target>(&target), action] {
        if (ref) {
            action(*ref);
        }
    });
}

foundation::LarkButton& SmallButton(SceneObject& parent, std::string name, const std::string& key,
                                    Vec2 anchor, Vec2 offset, Vec2 size, bool primary = false) {
    auto& button = build::TextButton(parent, std::move(name), key, anchor, offset, primary);
    // Set after the builder has run, so this size replaces the one the button was built with.
    ui::RectOf(button.Object()).sizeDelta = size;
    return button;
}

// An overlay: its own canvas, a dark panel at a place on the screen, and a read-out text.
SceneObject& OverlayFrame(SceneObject& root, Vec2 anchor, Vec2 offset, Vec2 size, ui::Text*& text) {
    // The read-out comes back through the text parameter, which is a reference to the caller's
    // pointer: callers start with nullptr and may use the pointer once this has returned. The root
    // itself becomes the canvas, so overlay components added to the root sit beside it.
    build::OverlayCanvas(root, kOverlayLayer);
    // A plain read-out must not block the screen beneath it: the canvas takes no input, and the
    // panel is no raycast target either.
    root.GetComponent<ui::Canvas>()->receivesInput = false;
    SceneObject& panel = build::Place(root, "Panel", anchor, offset, size);
    build::RoundedPanel(panel, kOverlayBack, 16).raycastTarget = false;
    SceneObject& label = build::Fill(panel, "Text");
    // Insets the text by 16 on each side of the panel; the maximum corner needs negative values to
    // move inwards.
    ui::RectOf(label).SetOffsetMin({16, 16});
    ui::RectOf(label).SetOffsetMax({-16, -16});
    text = &build::Label(label, "", kSmall, ui::TextAnchor::UpperLeft, look::kText);
    return panel;
}

// An overlay with buttons: the same frame on a canvas that takes touches.
SceneObject& TouchOverlayFrame(SceneObject& root, Vec2 anchor, Vec2 offset, Vec2 size, ui::Text*& text) {
    SceneObject& panel = OverlayFrame(root, anchor, offset, size, text);
    // Has to follow OverlayFrame, which switches input off. The panel itself stays no raycast
    // target, so touches are meant for the buttons the caller places on it.
    root.GetComponent<ui::Canvas>()->receivesInput = true;
    return panel;
}

// Builds the frame and adds the component T to the root. It suits components whose read-out member
// is called text; those with another member name or with extra children have their own builder
// below.
template <class T>
Template TextOverlay(const char* name, Vec2 anchor, Vec2 offset, Vec2 size) {
    return {name, [anchor, offset, size](SceneObject& root) {
                ui::Text* text = nullptr;
                OverlayFrame(root, anchor, offset, size, text);
                auto& overlay = root.AddComponent<T>();
                // Decided at compile time: a T without a member named text still compiles and is
                // simply not given the label.
                if constexpr (requires { overlay.text; }) {
                    overlay.text = Ref<ui::Text>(text);
                }
            }};
}

Template FpsOverlay() {
    return {"FPSDebugger", [](SceneObject& root) {
                ui::Text* text = nullptr;
                // Anchored to the top right corner. The offset leads to the panel's middle, so
                // with a width of 640 the right edge is 330 - 320 = 10 from the screen's edge.
                OverlayFrame(root, {1, 1}, {-330, -760}, {640, 720}, text);
                // The assignment runs from right to left and gives both fields 26, so the limit
                // does not stay at the size the label was built with.
                text->fontSize = text->maxSize = 26;
                root.AddComponent<FPSDebugger>().fpsui = Ref<ui::Text>(text);
            }};
}

Template BundlesOverlay() {
    return {"AssetBundlesDebugger", [](SceneObject& root) {
                ui::Text* text = nullptr;
                OverlayFrame(root, {0, 0}, {260, 300}, {500, 520}, text);
                root.AddComponent<AssetBundlesDebugger>().loadedAssetBundles = Ref<ui::Text>(text);
            }};
}

Template BackStackOverlay() {
    return {"BackButtonDebugger", [](SceneObject& root) {
                ui::Text* text = nullptr;
                // Bottom right corner: the panel's middle is 260 from the side and its half width
                // 250, which leaves 10; its lower edge is 300 - 260 = 40 above the bottom.
                OverlayFrame(root, {1, 0}, {-260, 300}, {500, 520}, text);
                // The stack's read-out writes the first text on its own object.
                root.Find("Panel/Text")->AddComponent<foundation::BackButtonDebugger>();
            }};
}

Template RedisplayOverlay() {
    return {
        "NewsRedisplayDebugger", [](SceneObject& root) {
            // Built without OverlayFrame, because that switches the canvas's input off and this
            // overlay consists of one button.
            build::OverlayCanvas(root, kOverlayLayer);
            auto& button = SmallButton(root, "Redisplay", "news.title", {0, 1}, {180, -300}, kSmallButton);
            root.AddComponent<NewsRedisplayDebugger>().redisplayButton = Ref<foundation::LarkButton>(&button);
        }};
}

Template FirebaseOverlay() {
    return {"FirebaseDebugger", [](SceneObject& root) {
                ui::Text* text = nullptr;
                SceneObject& panel = OverlayFrame(root, {0.5f, 0.5f}, {0, -150}, {900, 900}, text);
                text->text = "Analytics";
                SceneObject& list = build::Place(panel, "List", {0.5f, 1}, {0, -70}, {860, 0});
                // With the pivot at the top edge, the list starts at height 0 and grows downwards
                // as lines are added, while its top stays 70 below the panel's top.
                ui::RectOf(list).pivot = {0.5f, 1};
                list.AddComponent<ui::VerticalLayoutGroup>().spacing = 8;
                list.AddComponent<ui::ContentSizeFitter>().verticalFit = ui::FitMode::PreferredSize;
                auto& overlay = root.AddComponent<FirebaseDebugger>();
                overlay.parent = Ref<SceneObject>(&list);
                // A template inside the template: it describes one event line, and
                // FirebaseDebugger gets it together with the list as the parent. A line starts 40
                // high, and its fitter then sets the height from the text.
                overlay.sourceText = Template{
                    "Event", [](SceneObject& line) {
                        ui::RectOf(line).sizeDelta = {860, 40};
                        build::Label(line, "", 26, ui::TextAnchor::UpperLeft, look::kText);
                        line.AddComponent<ui::ContentSizeFitter>().verticalFit = ui::FitMode::PreferredSize;
                    }};
            }};
}

// The microphone level meter: a row of bars, the mean level, and start and stop.
Template WaveformOverlay() {
    return {"Waveform", [](SceneObject& root) {
                ui::Text* level = nullptr;
                SceneObject& panel = TouchOverlayFrame(root, {0.5f, 0}, {0, 420}, kWaveSize, level);
                SceneObject& bars =
                    build::Place(panel, "Bars", {0.5f, 0.5f}, {0, 10}, {kWaveSize.x - 60, 200});
                // The row is 900 - 60 = 840 wide, so 16 bars get 52.5 each, and bars 40 wide leave
                // gaps of 12.5. Changing the number of bars moves them closer or further apart
                // without leaving the row.
                constexpr float kStep = (kWaveSize.x - 60) / kWaveBars;
                for (int bar = 0; bar < kWaveBars; ++bar) {
                    // Half a step is added so that bars sit in the middle of their share: bar 0 at
                    // 26.25 and bar 15 at 813.75, equally far from both ends of the 840.
                    SceneObject& line = build::Place(bars, "Bar" + std::to_string(bar), {0, 0.5f},
                                                     {kStep * (static_cast<float>(bar) + 0.5f), 0}, kBarSize);
                    build::RoundedPanel(line, look::kAccent, 2).raycastTarget = false;
                }
                auto& meter = root.AddComponent<stage::talk::Waveform>();
                // The meter gets the row, not the single bars, so the row should hold nothing but
                // bars.
                meter.panel = Ref<SceneObject>(&bars);
                meter.waveLevel = Ref<ui::Text>(level);
                auto& start =
                    SmallButton(panel, "Start", "dev.mic.start", {0.25f, 0}, {0, 70}, kSmallButton, true);
                OnClick(start, meter, [](stage::talk::Waveform& w) { w.TestMicrophone(); });
                auto& stop = SmallButton(panel, "Stop", "dev.mic.stop", {0.75f, 0}, {0, 70}, kSmallButton);
                OnClick(stop, meter, [](stage::talk::Waveform& w) { w.EndMicrophone(); });
            }};
}

// The recognition error dialog, opened on demand so that its look can be checked.
Template RecognitionErrorOverlay() {
    return {"ErrorOnnin", [](SceneObject& root) {
                build::OverlayCanvas(root, kOverlayLayer);
                auto& open = SmallButton(root, "Open", "dev.error.open", {0, 1}, {180, -430}, kSmallButton);
                // The dialog is made once, as a child of this overlay, and the button later opens
                // that same object instead of making a new one.
                Ref<SceneObject> made = root.OwnerRuntime().Instantiate(stage::ErrorOnninTemplate(), &root);
                auto* dialog = made ? made->GetComponent<stage::talk::ErrorOnnin>() : nullptr;
                // When the dialog or its component could not be had, the button stays visible but
                // has no handler.
                if (dialog != nullptr) {
                    OnClick(open, *dialog,
                            [](stage::talk::ErrorOnnin& d) { d.Open(std::function<void()>()); });
                }
            }};
}

// The alarm log panel: the stored registration log on demand, and its clearing.
Template AlarmLogOverlay() {
    return {"iOSDEBUGMENU", [](SceneObject& root) {
                ui::Text* text = nullptr;
                SceneObject& panel = TouchOverlayFrame(root, {0.5f, 0.5f}, {0, 100}, {900, 1000}, text);
                text->fontSize = text->maxSize = 26;
                auto& log = root.AddComponent<alarms::iOSDEBUGMENU>();
                log.txt = Ref<ui::Text>(text);
                // The log component gets the panel as well as the text; the panel is also the
                // parent of both buttons.
                log.go = Ref<SceneObject>(&panel);
                auto& print =
                    SmallButton(panel, "Print", "dev.log.print", {0.25f, 0}, {0, 70}, kSmallButton, true);
                OnClick(print, log, [](alarms::iOSDEBUGMENU& l) { l.Print(); });
                auto& clear = SmallButton(panel, "Clear", "dev.clear", {0.75f, 0}, {0, 70}, kSmallButton);
                OnClick(clear, log, [](alarms::iOSDEBUGMENU& l) { l.ClearLog(); });
            }};
}

// Places a row of the controls panel; y is the distance from the panel's top down to the row's
// middle. A row at 300 with height 360 reaches from 120 to 480, and the next one, at 560 with
// height 120, from 500 to 620. When a row grows, the rows below it must be moved by hand.
SceneObject& Line(SceneObject& parent, std::string name, float y, float height) {
    return build::Place(parent, std::move(name), {0.5f, 1}, {0, -y},
                        {kControlsSize.x - 2 * theme::kPadding, height});
}

// Builds name, track and value text in one row and returns the slider. The value text comes back
// through the reference parameter. Nothing listens to the slider yet; BuildControls binds it.
ui::Slider& VolumeSlider(SceneObject& row, const std::string& key, ui::Text*& value) {
    build::Label(build::Place(row, "Name", {0, 0.5f}, {110, 0}, {220, 60}), ui::ResolveText(key),
                 look::kSmallText, ui::TextAnchor::MiddleLeft);
    SceneObject& track = build::Place(row, "Slider", {0.5f, 0.5f}, {40, 0}, kSliderSize);
    // The track remains a raycast target while fill and handle are taken out, so a touch on one of
    // those still reaches the track, which carries the Slider.
    build::RoundedPanel(track, look::kQuietButton, kSliderSize.y / 2);
    SceneObject& fill = build::Fill(track, "Fill");
    build::RoundedPanel(fill, look::kAccent, kSliderSize.y / 2).raycastTarget = false;
    SceneObject& handle = build::Place(track, "Handle", {0, 0.5f}, {}, {kSliderSize.y, 0});
    build::RoundedPanel(handle, kWhite, kSliderSize.y / 2).raycastTarget = false;
    auto& slider = track.AddComponent<ui::Slider>();
    slider.fillRect = Ref<ui::RectTransform>(&ui::RectOf(fill));
    slider.handleRect = Ref<ui::RectTransform>(&ui::RectOf(handle));
    // The text is a placeholder in the same two-decimal form that Home_DebugVolumeControl writes
    // later.
    value =
        &build::Label(build::Place(row, "Value", {1, 0.5f}, {-70, 0}, {140, 60}), "0.00", look::kSmallText);
    return slider;
}

// The developer controls: the line player, the dictionary test, the volumes and the resets.
SceneObject& BuildControls(SceneObject& root) {
    // Hangs directly under the menu's root and not inside the menu panel, so the controls can be
    // shown while the menu is hidden. The developer gallery page finds this object by its name
    // "Controls", so a rename has to be made there too.
    SceneObject& panel = build::Place(root, "Controls", {0.5f, 0.5f}, {}, kControlsSize);
    build::RoundedPanel(panel, look::kPanel, look::kCorner);
    build::Label(Line(panel, "Title", 70, 80), ui::ResolveText("dev.controls"), look::kTitleText);

    SceneObject& player = Line(panel, "LinePlayer", 300, 360);
    auto& lines = player.AddComponent<Home_DebugSpeakPartPlayer>();
    // This label is both the display and the store of the typed number: the digit keys append to
    // it, Clear empties it and Play reads it.
    lines.text =
        Ref<ui::Text>(&build::Label(build::Place(player, "Number", {0, 1}, {130, -120}, {240, 100}), "",
                                    look::kTitleText, ui::TextAnchor::MiddleLeft, look::kAccent));
    constexpr int kPerRow = 5;
    for (int digit = 0; digit <= 9; ++digit) {
        // Digits fill two rows of five. Digit 7 has column 7 % 5 = 2, so x is 330 + 2 * 126 = 582,
        // and it belongs to the lower row at -180. The rows are 120 apart, which leaves 20 between
        // keys 100 high.
        const float x = kDigitLeft + static_cast<float>(digit % kPerRow) * kDigitStep;
        const float y = digit < kPerRow ? -60.0f : -180.0f;
        auto& key = SmallButton(player, "Digit" + std::to_string(digit), std::to_string(digit), {0, 1},
                                {x, y}, kDigitSize);
        // The digit is captured by value, so each key keeps its own number after the loop has
        // moved on.
        OnClick(key, lines, [digit](Home_DebugSpeakPartPlayer& p) { p.InsertNumber(std::to_string(digit)); });
    }
    auto& clear = SmallButton(player, "Clear", "dev.clear", {0.25f, 0}, {0, 55}, {300, kDigitSize.y});
    OnClick(clear, lines, [](Home_DebugSpeakPartPlayer& p) { p.Clear(); });
    auto& play = SmallButton(player, "Play", "dev.play", {0.75f, 0}, {0, 55}, {300, kDigitSize.y}, true);
    OnClick(play, lines, [](Home_DebugSpeakPartPlayer& p) { p.Play(); });

    SceneObject& dictionary = Line(panel, "Dictionary", 560, 120);
    auto& readings = dictionary.AddComponent<Home_DebugEmberToMoushimasu>();
    auto& add = SmallButton(dictionary, "Register", "dev.register", {0.25f, 0.5f}, {}, {400, kDigitSize.y});
    OnClick(add, readings, [](Home_DebugEmberToMoushimasu& d) { d.register_(); });
    auto& say = SmallButton(dictionary, "Speak", "dev.speak", {0.75f, 0.5f}, {}, {400, kDigitSize.y});
    OnClick(say, readings, [](Home_DebugEmberToMoushimasu& d) { d.speak(); });

    SceneObject& volumes = Line(panel, "Volumes", 790, 300);
    // VolumeSlider fills these three pointers; they must not be turned into Refs before its calls
    // have returned.
    ui::Text* seText = nullptr;
    ui::Text* voiceText = nullptr;
    ui::Text* ttsText = nullptr;
    auto& se =
        VolumeSlider(build::Place(volumes, "SE", {0.5f, 1}, {0, -50}, {900, 90}), "dev.volume.se", seText);
    auto& voice = VolumeSlider(build::Place(volumes, "Voice", {0.5f, 0.5f}, {}, {900, 90}),
                               "dev.volume.voice", voiceText);
    auto& tts =
        VolumeSlider(build::Place(volumes, "TTS", {0.5f, 0}, {0, 50}, {900, 90}), "dev.volume.tts", ttsText);
    auto& control = volumes.AddComponent<Home_DebugVolumeControl>();
    control.SE = Ref<ui::Slider>(&se);
    control.Voice = Ref<ui::Slider>(&voice);
    control.TTS = Ref<ui::Slider>(&tts);
    control.txtSE = Ref<ui::Text>(seText);
    control.txtVoice = Ref<ui::Text>(voiceText);
    control.txtTTS = Ref<ui::Text>(ttsText);
    // Connects a slider to one member function of the volume control. The reference to control is
    // used only while bind runs; the subscription itself keeps a Ref and the member pointer, so it
    // does not hold on to a local of this function.
    auto bind = [&control](ui::Slider& slider, void (Home_DebugVolumeControl::*handler)(float)) {
        slider.onValueChanged.Subscribe([ref = Ref<Home_DebugVolumeControl>(&control), handler](float value) {
            if (ref) {
                ((*ref).*handler)(value);
            }
        });
    };
    // Each slider needs its own handler, since a handler receives the new value but not the slider
    // it came from.
    bind(se, &Home_DebugVolumeControl::OnValueChange_SE);
    bind(voice, &Home_DebugVolumeControl::OnValueChange_Voice);
    bind(tts, &Home_DebugVolumeControl::OnValueChange_TTS);

    SceneObject& resets = Line(panel, "Resets", 1020, 120);
    auto& wipe = SmallButton(resets, "DeleteSavedData", "dev.reset", {0.27f, 0.5f}, {}, {440, kDigitSize.y});
    // Calls a static function, so unlike the buttons above it needs no target component and no
    // Ref.
    wipe.onClick.Subscribe([] { DebugDeleteSavedData::DeleteSavedData(); });
    auto& clearNew =
        SmallButton(resets, "ResetIsNew", "dev.resetNew", {0.75f, 0.5f}, {}, {400, kDigitSize.y});
    clearNew.onClick.Subscribe([] { TES::OnClickResetIsNew(); });
    auto& close =
        SmallButton(panel, "Close", "dev.menu.close", {0.5f, 0}, {0, 110}, {300, kDigitSize.y}, true);
    // Hides the panel without destroying it, so the same controls, with the number typed so far,
    // can be shown again. The menu panel is not touched.
    close.onClick.Subscribe([ref = Ref<SceneObject>(&panel)] {
        if (ref) {
            ref->SetActive(false);
        }
    });
    // The controls start hidden; they appear when the menu's controls button or the gallery page
    // opens them.
    panel.SetActive(false);
    return panel;
}

Template ToggleTemplate() {
    return {"Toggle", [](SceneObject& root) {
                ui::RectOf(root).sizeDelta = kToggleSize;
                // The background is the one part that stays a raycast target, and it covers the
                // whole row, so a tap beside the check box counts as well.
                auto& back = build::RoundedPanel(root, look::kQuietButton, 24);
                SceneObject& box = build::Place(root, "Box", {1, 0.5f}, {-70, 0}, kCheckSize);
                build::RoundedPanel(box, look::kNight, 16).raycastTarget = false;
                // The mark takes 60 percent of the box: 72 * 0.6 = 43.2, which leaves a border of
                // 14.4 on each side.
                SceneObject& mark = build::Place(box, "Mark", {0.5f, 0.5f}, {}, kCheckSize * 0.6f);
                auto& check = build::RoundedPanel(mark, look::kAccent, 10);
                check.raycastTarget = false;
                // The label is left empty here, because one template serves all overlays; its text
                // has to be set on the object made from it.
                build::Label(build::Place(root, "Label", {0, 0.5f}, {330, 0}, {600, 80}), "", look::kBodyText,
                             ui::TextAnchor::MiddleLeft);
                auto& toggle = root.AddComponent<ui::Toggle>();
                toggle.targetGraphic = Ref<ui::Graphic>(&back);
                toggle.checkmark = Ref<ui::Graphic>(&check);
            }};
}

}  // namespace

std::vector<Template> OverlayTemplates() {
    // The order is that of the toggles in the menu. A new overlay is added here, and kMenuSize
    // then has to leave room for one more toggle.
    return {
        TextOverlay<Live2DPositionDebugger>("Live2DPositionDebugger", {0, 1}, {300, -560}, {580, 820}),
        TextOverlay<SerifuBoxDebugger>("SerifuBoxDebugger", {0.5f, 0.5f}, {0, 200}, {900, 380}),
        BundlesOverlay(),
        TextOverlay<NewsYomiageDebugger>("NewsYomiageDebugger", {0.5f, 0}, {0, 120}, {620, 90}),
        RedisplayOverlay(),
        FpsOverlay(),
        FirebaseOverlay(),
        BackStackOverlay(),
        WaveformOverlay(),
        TextOverlay<stage::talk::OnninDebugger>("OnninDebugger", {1, 0.5f}, {-330, 0}, {620, 700}),
        RecognitionErrorOverlay(),
        AlarmLogOverlay(),
    };
}

Template DeveloperMenuTemplate() {
    return {"DebuggerController", [](SceneObject& root) {
                build::OverlayCanvas(root, kMenuLayer);
                auto& open =
                    SmallButton(root, "Open", "dev.menu.open", {0.5f, 1}, {0, -kOpenSize.y / 2}, kOpenSize);
                SceneObject& menu = build::Place(root, "Menu", {0.5f, 0.5f}, {}, kMenuSize);
                build::RoundedPanel(menu, look::kPanel, look::kCorner);
                build::Label(build::Place(menu, "Title", {0.5f, 1}, {0, -70}, {800, 80}),
                             ui::ResolveText("dev.menu.title"), look::kTitleText);
                SceneObject& toggles =
                    build::Place(menu, "Toggles", {0.5f, 1}, {0, -130}, {kToggleSize.x, 0});
                auto& rect = ui::RectOf(toggles);
                rect.pivot = {0.5f, 1};
                auto& column = toggles.AddComponent<ui::VerticalLayoutGroup>();
                column.spacing = kToggleGap;
                column.childAlignment = ui::TextAnchor::UpperCenter;
                toggles.AddComponent<ui::ContentSizeFitter>().verticalFit = ui::FitMode::PreferredSize;
                auto& controlsButton = SmallButton(menu, "DebugButton", "dev.controls", {0.5f, 0},
                                                   {-210, 110}, {440, kSmallButton.y});
                auto& close = SmallButton(menu, "Close", "dev.menu.close", {0.5f, 0}, {220, 110},
                                          {300, kSmallButton.y}, true);
                // Must come before the debug button is wired, because that button keeps a Ref to
                // the panel returned here.
                SceneObject& controls = BuildControls(root);
                // Placed on the button's own object, so the component lives and goes with the
                // button it serves.
                auto& debugButton = controlsButton.Object().AddComponent<DebugButton>();
                debugButton.debugContents = Ref<SceneObject>(&controls);
                OnClick(controlsButton, debugButton, [](DebugButton& b) { b.DebugButtonClicked(); });

                auto& controller = root.AddComponent<DebuggerController>();
                // The controller receives templates here, not finished overlays; building the menu
                // does not build the overlays.
                controller.debuggers = OverlayTemplates();
                controller.toggleParent = Ref<SceneObject>(&toggles);
                controller.toggleObject = ToggleTemplate();
                controller.openButton = Ref<foundation::LarkButton>(&open);
                controller.closeButton = Ref<foundation::LarkButton>(&close);
                controller.menuPanel = Ref<SceneObject>(&menu);
                // Menu and controls both start hidden, so at first the open tab is the one visible
                // part of all this.
                menu.SetActive(false);
            }};
}

}  // namespace lark::settings::developer
