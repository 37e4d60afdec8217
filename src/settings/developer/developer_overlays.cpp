/*
 * Implements the components behind the developer overlays and controls. Read-outs poll the running
 * objects, each frame or at an interval, and rebuild their whole text, writing a placeholder or
 * skipping the output when the source is absent. Overlays limited to one instance claim a shared
 * Ref through TakeSingleInstance in OnCreate and release it in OnDestroy if they held it. The
 * controls work the other way round: a button or slider calls them, and they pass the request on
 * to the voice or audio code. The volume control must first learn its audio sources, so it may
 * finish its setup some frames after creation.
 */
#include "settings/developer/developer_overlays.h"

#include <fmt/format.h>

#include "content/bundles/asset_bundle_manager.h"
#include "foundation/debug/debug.h"
#include "foundation/sound/sound_controller.h"
#include "foundation/widgets/lark_button.h"
#include "platform/device/system.h"
#include "platform/scene/runtime.h"
#include "platform/ui/camera.h"
#include "platform/ui/canvas.h"
#include "settings/news/news_yomiage.h"
#include "stage/live2d/live2d_main.h"
#include "stage/serifu/home_serifu_box.h"
#include "voice/playback/speak_part_player.h"
#include "voice/playback/voice_speak.h"
#include "voice/speech/user_lex.h"

namespace lark::settings::developer {

namespace {

// Two decimals in every case, so {1.5, 2} gives "(1.50, 2.00)".
std::string Show(Vec2 v) {
    return fmt::format("({:.2f}, {:.2f})", v.x, v.y);
}

// Adds a third number to a two-dimensional position; the callers here pass 0 for it.
std::string Show(Vec2 v, float z) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, z);
}

// Makes the component the one instance of the run, or destroys its object when one exists.
template <class T>
bool TakeSingleInstance(T& component, PerRun<Ref<T>>& instance) {
    // The component that came first stays and a later one's object is destroyed. Callers must keep
    // the result: a rejected component still gets its OnDestroy, and without the flag it would
    // clear the Ref that belongs to the first. Claiming again with the same component succeeds.
    if (instance.Get() && instance.Get().Get() != &component) {
        component.OwnerRuntime().Destroy(component.Object());
        return false;
    }
    instance = Ref<T>(&component);
    component.OwnerRuntime().KeepAcrossLoads(component.Object());
    return true;
}

}  // namespace

// ---- The model's placement

void Live2DPositionDebugger::OnCreate() {
    primary_ = TakeSingleInstance(*this, instance);
}

void Live2DPositionDebugger::OnDestroy() {
    if (primary_) {
        instance = Ref<Live2DPositionDebugger>();
    }
}

void Live2DPositionDebugger::OnStart() {
    // A label assigned by the layout is kept; the search among the children covers an object made
    // without one.
    if (!text) {
        text = Ref<ui::Text>(Object().GetComponentInChildren<ui::Text>(true));
    }
}

void Live2DPositionDebugger::OnUpdate() {
    PrintLog();
}

std::string Live2DPositionDebugger::Report() {
    std::string lines;
    // Every step depends on the one before: without a presenter there is no model, and without a
    // model no place, so a single test of place covers all three.
    stage::Live2DMain* presenter = stage::Live2DMain::instance.Get().Get();
    SceneObject* model = presenter != nullptr ? stage::Live2DMain::live2dSceneObject() : nullptr;
    auto* place = model != nullptr ? model->GetComponent<ui::Transform2D>() : nullptr;
    if (place != nullptr) {
        lines += "Live2D Instance World Position : " + Show(place->WorldPosition(), 0) + "\n";
        lines += "Live2D Instance Local Position : " + Show(place->position, 0) + "\n";
    } else {
        // The message is written twice on purpose of layout: each branch of a block adds two
        // lines, so the blocks below keep their position when an object comes or goes.
        lines += "Live2D Instance is null\nLive2D Instance is null\n";
    }
    lines += "\n";
    ui::Camera* camera = presenter != nullptr ? presenter->camera() : nullptr;
    if (camera != nullptr) {
        auto* cameraPlace = camera->Object().GetComponent<ui::Transform2D>();
        // A camera without a Transform2D is reported with a default position, and its orthographic
        // size is still shown.
        lines += "Live2D Camera World Position : " +
                 Show(cameraPlace != nullptr ? cameraPlace->WorldPosition() : Vec2{}, 0) + "\n";
        lines += fmt::format("Live2D Ortho Size : {:.3f}\n", camera->orthographicSize);
    } else {
        lines += "Live2D Camera is null\nLive2D Camera is null\n";
    }
    lines += "\n";
    ui::RawImage* image = presenter != nullptr ? presenter->displayImage.Get() : nullptr;
    if (image != nullptr) {
        lines += "RawImage Local Position : " + Show(image->Rect().LocalPosition(), 0) + "\n";
        lines += "RawImage Delta Size : " + Show(image->Rect().sizeDelta) + "\n";
    } else {
        lines += "RawImage is null\nRawImage is null\n";
    }
    lines += "\n";
    const Vec2 screen = ui::ScreenSize();
    ui::Canvas* canvas = Engine().FindObjectOfType<ui::Canvas>();
    if (canvas != nullptr) {
        const Vec2 scaled = ui::RectOf(canvas->Object()).Size();
        lines += "Canvas Orignial Size : " + Show(screen) + "\n";
        lines += "Canvas Scaled Size : " + Show(scaled) + "\n";
    } else {
        lines += "Canvas is null\nCanvas is null\n";
    }
    const device::System* system = Engine().Device().system;
    // Without a system device the safe area is a default Rect; only width and height are printed,
    // not its position.
    const Rect safe = system != nullptr ? system->SafeArea() : Rect{};
    lines += "Safe Area : " + Show({safe.width, safe.height}) + "\n";
    lines += fmt::format("Screen Size : {}", Show(screen));
    return lines;
}

void Live2DPositionDebugger::PrintLog() {
    if (text) {
        text->text = Report();
    }
}

// ---- The speech bubble

SceneObject* SerifuBoxDebugger::GetContentRecursive(SceneObject& object) {
    SceneObject* found = nullptr;
    // Searches depth first for an object named "Reply". A direct child of that name ends the loop
    // at once. A match deeper down is remembered while the loop goes on, so a later sibling can
    // replace it. The result is null when nothing matches.
    for (std::size_t k = 0; k < object.ChildCount(); ++k) {
        SceneObject& child = object.Child(k);
        if (child.Name() == "Reply") {
            found = &child;
            break;
        }
        if (SceneObject* deeper = GetContentRecursive(child)) {
            found = deeper;
        }
    }
    return found;
}

void SerifuBoxDebugger::OnStart() {
    // The bubble and its content are looked up once, here; OnUpdate works with these Refs and does
    // not search again.
    serifuBox = Ref<stage::Home_SerifuBox>(Engine().FindObjectOfType<stage::Home_SerifuBox>());
    if (!text) {
        text = Ref<ui::Text>(Object().GetComponentInChildren<ui::Text>(true));
    }
    if (serifuBox) {
        if (SceneObject* reply = GetContentRecursive(serifuBox->Object())) {
            content = Ref<ui::RectTransform>(&ui::RectOf(*reply));
        }
    }
}

namespace {

// The read-out names the bubble's state, as the news reader's does.
const char* StateName(stage::Home_SerifuBox::SerifuBoxState state) {
    using S = stage::Home_SerifuBox::SerifuBoxState;
    // Without a default case the compiler can point out a state that was added but not named here;
    // a value outside the enumeration falls through to "Unknown".
    switch (state) {
        case S::Idle:
            return "Idle";
        case S::Showed:
            return "Showed";
        case S::Show_LineIsLessOrEqualThan2:
            return "Show_LineIsLessOrEqualThan2";
        case S::Show_IsScrolling:
            return "Show_IsScrolling";
        case S::Show_Stopped:
            return "Show_Stopped";
        case S::Hide:
            return "Hide";
    }
    return "Unknown";
}

}  // namespace

void SerifuBoxDebugger::OnUpdate() {
    if (!text) {
        return;
    }
    // The Ref is tested each frame, because the bubble may be missing from the start or go away
    // while the overlay stays.
    if (!serifuBox) {
        text->text = "Home_SerifuBox is null";
        return;
    }
    const ui::RectTransform* textRect = serifuBox->TextRT();
    // Missing rectangles are shown as a default Vec2, so the read-out has the same lines whether
    // or not the content was found.
    text->text = fmt::format("State : {}\n", StateName(serifuBox->State())) + "Text : " + serifuBox->text() +
                 "\n" + "DeltaSize : " + Show(textRect != nullptr ? textRect->sizeDelta : Vec2{}) + "\n" +
                 "ContentPos : " + Show(content ? content->LocalPosition() : Vec2{}) + "\n" +
                 "TextEndPos : " + Show(serifuBox->endPos) + "\n" +
                 "TextStartPos : " + Show(serifuBox->startPos) + "\n";
}

// ---- The loaded bundles

void AssetBundlesDebugger::OnCreate() {
    primary_ = TakeSingleInstance(*this, Instance);
}

void AssetBundlesDebugger::OnDestroy() {
    if (primary_) {
        Instance = Ref<AssetBundlesDebugger>();
    }
}

void AssetBundlesDebugger::OnEnable() {
    // The label is looked up before the routine starts, so that its first pass already has
    // somewhere to write.
    if (!loadedAssetBundles) {
        loadedAssetBundles = Ref<ui::Text>(Object().GetComponentInChildren<ui::Text>(true));
    }
    StartRoutine(PrintLoadedAssetBundles());
}

Routine AssetBundlesDebugger::PrintLoadedAssetBundles() {
    while (true) {
        if (loadedAssetBundles) {
            // The list is built anew on each pass, one name per line; with no bundle loaded the
            // text becomes empty and no old names remain.
            std::string names;
            for (const std::string& name : content::AssetBundleManager::LoadedBundleNames()) {
                names += name + "\n";
            }
            loadedAssetBundles->text = names;
        }
        // Stands outside the test for the label: the loop has no end, and without a wait on every
        // pass a missing label would keep it from ever giving control back.
        co_await Seconds(kInterval);
    }
}

// ---- The news reader

void NewsYomiageDebugger::OnUpdate() {
    // The search is repeated each frame until a label is found, and after that the Ref is used.
    if (!text) {
        text = Ref<ui::Text>(Object().GetComponentInChildren<ui::Text>(true));
    }
    if (text) {
        text->text = fmt::format("NewsYomiage.State : {}", NewsYomiage::StateName(NewsYomiage::State));
    }
}

void NewsRedisplayDebugger::OnCreate() {
    primary_ = TakeSingleInstance(*this, Instance);
    // Only the instance that stays subscribes; a rejected duplicate, already handed to Destroy,
    // must not react to the button.
    if (primary_ && redisplayButton) {
        redisplayButton->onClick.Subscribe([self = Ref<NewsRedisplayDebugger>(this)] {
            if (self) {
                self->OnClick();
            }
        });
    }
}

void NewsRedisplayDebugger::OnDestroy() {
    if (primary_) {
        Instance = Ref<NewsRedisplayDebugger>();
    }
}

// ---- The line player

void Home_DebugSpeakPartPlayer::InsertNumber(const std::string& number) {
    // The length is tested before appending. With the single digits the keys send, the text stops
    // exactly at kMaximumDigits, and further digits are ignored until Clear.
    if (text && text->text.size() < kMaximumDigits) {
        text->text += number;
    }
}

void Home_DebugSpeakPartPlayer::Clear() {
    if (text) {
        text->text.clear();
    }
}

void Home_DebugSpeakPartPlayer::Play() {
    // An empty number is not sent to the player.
    if (text && !text->text.empty()) {
        voice::SpeakPartPlayer::Play(text->text);
    }
}

// ---- The dictionary test

void Home_DebugEmberToMoushimasu::register_() {
    // The order matters: an edit is opened, both entries are added to it, and Commit closes it.
    voice::TTSUserLex::NewUserLexEdit();
    voice::TTSUserLex::Add("ひのこ", "ひ＾のこ");
    voice::TTSUserLex::Add("クロガネ", "く＾ろがね");
    voice::TTSUserLex::Commit();
}

void Home_DebugEmberToMoushimasu::speak() {
    if (emberToMoushimasu) {
        voice::SpeakPartPlayer::Play(emberToMoushimasu);
    }
}

// ---- The volumes

void Home_DebugVolumeControl::OnCreate() {
    // Zero marks a source that is not known yet. With either one missing, SetUp is left to the
    // routine, which runs it once both are found.
    if (se == 0 || speaker == 0) {
        StartRoutine(GetAudioSource());
        return;
    }
    SetUp();
}

void Home_DebugVolumeControl::SetUp() {
    if (device::Audio* audio = Engine().Device().audio) {
        // The sound effect volume is set to its default here, whereas voice and TTS keep the
        // volumes VoiceSpeak already has and only their sliders follow.
        audio->SetVolume(se, DEFAULT_SE_VOLUME);
    }
    // The label reads the effect volume from this member, so it has to change together with the
    // audio device's volume.
    seVolume_ = DEFAULT_SE_VOLUME;
    voice::VoiceSpeak* voice = voice::VoiceSpeak::Instance();
    if (SE) {
        // Set without notification, so that showing the starting value does not run the change
        // handler as if the slider had been moved.
        SE->SetValueWithoutNotify(DEFAULT_SE_VOLUME);
    }
    if (Voice && voice != nullptr) {
        Voice->SetValueWithoutNotify(voice->VolumeVoice());
    }
    if (TTS && voice != nullptr) {
        TTS->SetValueWithoutNotify(voice->VolumeTTS());
    }
    InitVolumeText();
}

void Home_DebugVolumeControl::InitVolumeText() {
    voice::VoiceSpeak* voice = voice::VoiceSpeak::Instance();
    if (txtSE) {
        txtSE->text = fmt::format("{:.2f}", seVolume_);
    }
    if (txtVoice && voice != nullptr) {
        txtVoice->text = fmt::format("{:.2f}", voice->VolumeVoice());
    }
    if (txtTTS && voice != nullptr) {
        txtTTS->text = fmt::format("{:.2f}", voice->VolumeTTS());
    }
}

Routine Home_DebugVolumeControl::GetAudioSource() {
    const double started = FrameTime().unscaledTime;
    while (se == 0 || speaker == 0) {
        // The two sources may turn up in different frames; one that was found is kept while the
        // wait for the other goes on.
        if (auto* sound = foundation::SoundController::instance(); sound && sound->seAudioSource1() != 0) {
            se = sound->seAudioSource1();
        }
        if (auto* voice = voice::VoiceSpeak::Instance(); voice && voice->Speaker() != 0) {
            speaker = voice->Speaker();
        }
        // Tested before the time limit, so a source found in the last permitted frame still counts
        // as success.
        if (se != 0 && speaker != 0) {
            break;
        }
        // The clock is in seconds and the limit in milliseconds: from 10.0 to 12.5 gives 2500.
        // Unscaled time keeps the limit independent of a slowed or paused game time. Giving up
        // ends the routine without SetUp, so sliders and texts stay as they were built.
        if ((FrameTime().unscaledTime - started) * 1000 > kGiveUpMilliseconds) {
            foundation::Debug::Log("SOMETHING WRONG !!");
            co_return;
        }
        co_await NextFrame();
    }
    SetUp();
    foundation::Debug::Log("SUCCESS !!");
}

void Home_DebugVolumeControl::OnValueChange_SE(float value) {
    if (device::Audio* audio = Engine().Device().audio; audio && se != 0) {
        audio->SetVolume(se, value);
    }
    // Remembered even when there is no audio device or source, so the text follows the slider in
    // that case too.
    seVolume_ = value;
    InitVolumeText();
}

void Home_DebugVolumeControl::OnValueChange_Voice(float value) {
    if (voice::VoiceSpeak* voice = voice::VoiceSpeak::Instance()) {
        voice->SetVolumeVoice(value);
    }
    // The text is read back from VoiceSpeak, so it shows the volume in effect there and not simply
    // the slider's value; without a VoiceSpeak it stays unchanged.
    InitVolumeText();
}

void Home_DebugVolumeControl::OnValueChange_TTS(float value) {
    if (voice::VoiceSpeak* voice = voice::VoiceSpeak::Instance()) {
        // Voice and TTS have separate volumes in VoiceSpeak, so moving this slider leaves the
        // voice slider alone.
        voice->SetVolumeTTS(value);
    }
    InitVolumeText();
}

}  // namespace lark::settings::developer
