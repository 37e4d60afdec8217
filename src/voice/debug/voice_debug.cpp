/*
 * Gives a build hand-driven checks of voice playback and of the user dictionary. Playback goes
 * through the shared player, through a builder that chains several lines, or straight to the
 * speaker with ready clips. For the dictionary, adding an entry writes it, reads the store back
 * and passes the parsed result to the listeners in the scene, while the list builds its rows from
 * such parsed entries.
 */
#include "voice/debug/voice_debug.h"

#include "platform/core/log.h"
#include "platform/scene/runtime.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "stage/live2d/live2d_main.h"
#include "voice/playback/play_speak_part.h"
#include "voice/playback/speak_part_player.h"
#include "voice/playback/voice_speak.h"
#include "voice/speech/text_to_speech.h"
#include "voice/tags/information.h"

namespace lark::voice {

void Home_DebugTTS2WAV::Play(int idx) {
    log::Info("Home_DebugTTS2WAV - INDEX : {}", idx);
    if (idx < 0 || static_cast<std::size_t>(idx) >= speakParts.size()) {
        return;
    }
    SpeakPartPlayer::Play(speakParts[static_cast<std::size_t>(idx)]);
}

void PlayLive2DMixedVoiceBuildTest::OnCreate() {
    if (auto* button = GetComponent<ui::Button>()) {
        Ref<PlayLive2DMixedVoiceBuildTest> self(this);
        button->onClick.Subscribe([self] {
            if (self) {
                self->Play();
            }
        });
    }
}

// One line goes to the shared player; two or more are chained in list order with a builder and
// started by its Play. On that path the character's mouth is first tied to the speaker's audio
// source, if both exist.
void PlayLive2DMixedVoiceBuildTest::Play() {
    if (SpeakPartList.size() == 1) {
        SpeakPartPlayer::Play(SpeakPartList.front());
        return;
    }
    if (SpeakPartList.empty()) {
        return;
    }
    if (stage::Live2DMain* presenter = stage::Live2DMain::instance.Get().Get()) {
        if (VoiceSpeak* speaker = VoiceSpeak::Instance()) {
            presenter->SetMouthAudioSource(speaker->Speaker());
        }
    }
    auto builder = PlaySpeakPart::Builder::Create();
    for (const auto& line : SpeakPartList) {
        builder->Append(line, 0);
    }
    builder->SetOnGenerate(
        [](const std::string& x) { log::Info("PlayLive2DMixedVoiceBuildTest - Genrated {}", x); });
    builder->SetOnComplete([] { log::Info("PlayLive2DMixedVoiceBuildTest - 完了"); });
    builder->Play();
}

void ContinuousPlayDebug::OnCreate() {
    if (playButton != nullptr) {
        Ref<ContinuousPlayDebug> self(this);
        playButton->onClick.Subscribe([self] {
            if (self) {
                self->OnClick();
            }
        });
    }
}

// An empty list only logs a warning; the caller still gets the list.
const std::vector<PhrasePtr>& ContinuousPlayDebug::ClipList() const {
    if (clipList.empty()) {
        log::Warning("ContinuousPlayDebug - ClipListが空です。");
    }
    return clipList;
}

const SpeakPartPtr& ContinuousPlayDebug::PlayPart() const {
    if (!playPart) {
        log::Error("ContinuousPlayDebug - PlayPart is null.");
    }
    return playPart;
}

void ContinuousPlayDebug::OnClick() {
    // Played only while a playback is already wanted, as the player alone never asks for one.
    player = PlaySpeakPart::Create(PlayPart());
    player->SetOnCompleted([] { log::Info("ContinuousPlayDebug - 再生は完了"); });
    player->PlayPart();
}

void ContinuousPlayDebug::OnGenerated(std::vector<PhrasePtr> clips) {
    // Copied before the clips are moved into the speaker, so the member still holds them
    // afterwards.
    clipList = clips;
    if (VoiceSpeak* speaker = VoiceSpeak::Instance()) {
        speaker->Play(std::move(clips), nullptr, 0);
    }
}

void InitTTSTest::OnCreate() {
    if (auto* button = GetComponent<ui::Button>()) {
        button->onClick.Subscribe([] {
            log::Info("InitTTSTest - TTS Instace {}", static_cast<const void*>(&TextToSpeech::Instance()));
        });
    }
}

void UserLexDebug::OnCreate() {
    const auto entries = UserLexEdit::FromJson(UserLex::FindAll());
    if (!entries) {
        log::Error("UserLexDebug - UserLexEdit is null.");
        return;
    }
    List(*entries);
}

void UserLexDebug::List(const UserLexEdit& entries) {
    SceneObject& holder = rowHolder ? *rowHolder : Object();
    for (std::size_t i = 0; i < holder.ChildCount(); ++i) {
        Engine().Destroy(holder.Child(i));
    }
    // This first row is left with the component's own Title and Value; the entries start at the
    // second.
    holder.AddChild("Row").AddComponent<UserLexContentView>();
    std::string listed;
    for (const auto& entry : entries.data) {
        listed += fmt::format("[見出し:{}, 読み:{}] ", entry.midashi, entry.yomi);
        auto& row = holder.AddChild("Row").AddComponent<UserLexContentView>();
        row.Title = entry.midashi;
        row.Value = entry.yomi;
    }
    if (text != nullptr) {
        // Appended to what the text already shows, so listing again lengthens it.
        text->text += listed;
    }
}

// Shows "--" until the write has reported, then "True" or "False". The store is read back even
// after a failed write, and the listeners get what it holds rather than the typed entry; if it
// cannot be parsed, they are not called. A missing input field counts as an empty string.
void UserLexAddDebug::DebugAdd() {
    log::Info("UserLexAddDebug - DebugAdd");
    if (result != nullptr) {
        result->text = "--";
    }
    const bool written = UserLex::OverWrite(title ? title->text : "", value ? value->text : "");
    if (result != nullptr) {
        result->text = written ? "True" : "False";
    }
    const auto entries = UserLexEdit::FromJson(UserLex::FindAll());
    if (!entries) {
        return;
    }
    for (IOnUserLexListener* listener :
         SceneObjectExtensions::FindObjectOfInterfaceAll<IOnUserLexListener>()) {
        listener->OnUpdate(*entries);
    }
}

}  // namespace lark::voice
