#pragma once
// Switches the running application to another character in place: speech engine, current
// character, line catalogue, bundles, model, background and alarms follow. From the closet the
// switch asks first, and validates and downloads the other character's content when needed.
#include <functional>
#include <memory>
#include <string>

#include "content/characters/character_asset.h"
#include "content/characters/character_validation.h"
#include "content/dialogs/download_dialogs.h"
#include "platform/core/event.h"

namespace lark::content {

class CharacterSelection_ChangeCharacterHandler
    : public std::enable_shared_from_this<CharacterSelection_ChangeCharacterHandler> {
public:
    static constexpr int kTasks = 8;

    CharacterSelection_ChangeCharacterHandler(CharacterAsset newCharacter, CharacterAsset oldCharacter);

    // Callers add their listeners before Execute.
    Event<> OnCompletedEvent;
    void Execute();
    int remainingTasks() const { return remainingTasks_; }

private:
    void CountDown();
    void ScriptSwap(const std::string& newName, const std::string& oldName);
    void VoiceSwap(const std::string& newName, const std::string& oldName);
    void Background();

    CharacterAsset newCharacterAsset_;
    CharacterAsset oldCharacterAsset_;
    int remainingTasks_ = kTasks;
    bool completed_ = false;
};

// The question before a character change from the closet.
class CharacterChangeMessage : public ContentDialog {
public:
    static CharacterChangeMessage& Instance();
    static CharacterChangeMessage* instance();

    void Open(std::function<void()> onClickYES_Action, std::function<void()> onClickNO_Action);
    void OnClickYesBotton();
    void OnClickClose();
    void OnBackKey() override { OnClickClose(); }

protected:
    void OnDestroy() override;

private:
    using ContentDialog::Open;
    std::function<void()> onClickYes_;
    std::function<void()> onClickNo_;
};

namespace ClosetCharacterChanger {

// Asks for and performs a switch to the character, or runs onCharacterChanged at once when no
// switch is needed (the current character, or an item for every character).
void TryChangeCharacter(const std::string& characterID, std::function<void()> onCharacterChanged,
                        std::function<void()> onCanceled);
const std::string& NewCharaID();

}  // namespace ClosetCharacterChanger

CharacterChangeMessage& BuildCharacterChangeMessage(SceneObject& root);

}  // namespace lark::content
