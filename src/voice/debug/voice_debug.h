#pragma once
// Developer aids of voice output, for development builds: say a listed line, play several lines
// as one sequence, play a line through a player of its own, show the speech bridge, and list and
// edit the speech engine's user dictionary.
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "voice/lines/speak_part.h"
#include "voice/speech/user_lex.h"

namespace lark::ui {
class Button;
class Text;
}  // namespace lark::ui

namespace lark::voice {

class PlaySpeakPart;

// A list of lines, each said on request.
class Home_DebugTTS2WAV final : public Component {
public:
    std::vector<SpeakPartPtr> speakParts;
    void Play(int idx);
};

// Its object's button plays the listed lines: several as one sequence, one through the player.
class PlayLive2DMixedVoiceBuildTest final : public Component {
public:
    std::vector<SpeakPartPtr> SpeakPartList;
    void Play();

protected:
    void OnCreate() override;
};

// Its button plays one line through a line player of its own.
class ContinuousPlayDebug final : public Component {
public:
    ui::Button* playButton = nullptr;
    SpeakPartPtr playPart;
    std::vector<PhrasePtr> clipList;

    const std::vector<PhrasePtr>& ClipList() const;
    const SpeakPartPtr& PlayPart() const;
    void OnClick();
    void OnGenerated(std::vector<PhrasePtr> clips);

protected:
    void OnCreate() override;

private:
    std::shared_ptr<PlaySpeakPart> player;
};

// Its object's button shows the speech bridge in the log.
class InitTTSTest final : public Component {
protected:
    void OnCreate() override;
};

// One row of the dictionary list.
class UserLexContentView final : public Component {
public:
    std::string Title;
    std::string Value;
};

// Lists every entry of the user dictionary, and again whenever it changes.
class UserLexDebug final : public Component, public IOnUserLexListener {
public:
    ui::Text* text = nullptr;
    SceneObject* rowHolder = nullptr;

    void List(const UserLexEdit& entries);
    using Component::OnUpdate;
    void OnUpdate(const UserLexEdit& userLexEdit) override { List(userLexEdit); }

protected:
    void OnCreate() override;
};

// Writes one entry from its two text fields and tells the lists.
class UserLexAddDebug final : public Component {
public:
    ui::Text* title = nullptr;
    ui::Text* value = nullptr;
    ui::Text* result = nullptr;
    void DebugAdd();
};

}  // namespace lark::voice
