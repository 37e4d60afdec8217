#pragma once
// The first minute of a new user: once the chosen character is on the device it introduces
// itself on the first-run scene, asks whether the user wants to enter a profile, and either opens
// the profile or fills it with defaults; after a closing line that uses the user's name it opens
// the home screen for the first time. The character's speech shows as subtitles in a box.
//
// A situation without any line, or a line that cannot be said, moves the sequence on, so that the
// user is never left waiting on this screen.
#include <functional>
#include <string>
#include <vector>

#include "content/characters/character_asset.h"
#include "platform/core/geometry.h"
#include "platform/core/per_run.h"
#include "platform/core/ref.h"
#include "platform/scene/component.h"

namespace lark::ui {
class Text;
}

namespace lark::settings {
class LetUserDecideWhetherToInsertUserInformationOrNotMessage;
}

namespace lark::closet {

class CharacterSelection_Introduction : public Component {
public:
    static constexpr const char* setteiAto = "設定後";
    static constexpr const char* userSettei = "ユーザー設定";
    static constexpr const char* kHomeScene = "HomeScene";
    static constexpr const char* kNamePlaceholder = "CODENAME";
    static constexpr const char* kBirthdayPlaceholder = "BIRTHDAY";

    static CharacterSelection_Introduction* instance() { return instance_.Get(); }

    Ref<SceneObject> panel;
    Ref<SceneObject> dialogueBox;
    Ref<ui::Text> outputTextField;
    Ref<ui::Text> introductionText;
    Ref<ui::Text> callUserNameTxt;
    Ref<settings::LetUserDecideWhetherToInsertUserInformationOrNotMessage> question;
    std::vector<std::function<void()>> clickEvent;
    bool isIntroduction = true;

    // The entry after the first-run download; the flag is not used.
    static void FromDownloadToIntroduction(bool downloadComplete);

    void Activate();
    void Deactivate();
    // Puts the character on the scene once its costume is loaded, behind the introduction.
    void ShowCharacter();
    // Called by the profile's OK in the first run, in this order.
    void ActivateCallUserName();
    void SetUserName(const std::string& name);
    void SetUserBirthday(const std::string& year, const std::string& month, const std::string& day);

    void OnClick(bool insideLive2dModel);
    void ActivateTextQuestion();
    void GotoHomeScreen();

    static void PlayUserSettei(std::function<void()> onFinished);
    static void PlaySetteiAto(std::function<void()> onFinished);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnGenerated(const std::string& text);
    Routine PlaceCharacter();
    void OpenProfile();
    void UseDefaultProfile();
    void DeclineProfile();
    std::uint64_t generatedListener_ = 0;
    bool goingHome_ = false;
    static inline PerRun<CharacterSelection_Introduction*> instance_{nullptr};
};

// Says the lines of the download situations.
class CharacterSelection_SpeakPart {
public:
    static constexpr const char* dlmae = "キャラDL前";
    static constexpr const char* dlato = "キャラDL後";

    static void PlayDownloadAto(std::function<void()> onFinished);
    static void PlayDownloadMae(std::function<void()> onCompleted);
};

// How far the introduction zooms out from the character's home framing: the character then fills
// the upper part of the screen, above the line box.
inline constexpr float kIntroductionZoomOut = 1.6f;
// Where the introduction puts the character camera, and at what size.
struct IntroductionFraming {
    Vec2 position;
    float orthographicSize = 1;
};
IntroductionFraming FrameForIntroduction(const content::CharacterAsset& character);

// Says a random line of a situation; onFinished runs once however the line ends, and at once when
// the situation has no line.
void SayLineOf(const std::string& situation, std::function<void()> onFinished);

// Builds the introduction on the first-run scene's canvas, with the profile's question and panel.
CharacterSelection_Introduction& BuildIntroduction(SceneObject& canvas);
// The profile's first-run OK hands the profile to the introduction of the run.
void HandProfileToIntroduction();

}  // namespace lark::closet
