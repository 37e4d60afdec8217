/*
 * Runs the user profile panel: it loads the stored profile into a text field and temporary
 * members, lets the user change them, and writes them back when OK is pressed. Typing passes
 * through OnNameChanged and then OnEditNameEnd, which shorten the text and drop an accent chosen
 * for another name. The OK, accent and test buttons put the name through CheckIfUserNameIsValid
 * first, which sets the isUserNameHas flags and reports a refusal. OnClick_OK reads those flags
 * after the check to decide whether the name enters the speech dictionary. An inactive panel
 * object means closed, and UserConfigManager leaves its scene on that sign.
 */
#include "settings/profile/user_setting.h"

#include <exception>

#include "content/update/home_bundle_updater.h"
#include "foundation/debug/debug.h"
#include "foundation/localization/localization_main.h"
#include "foundation/navigation/back_button.h"
#include "foundation/navigation/stack_scene_manager.h"
#include "foundation/save_data/date_time_json.h"
#include "foundation/save_data/language_setting.h"
#include "foundation/save_data/user_settings.h"
#include "foundation/sound/sound_controller.h"
#include "platform/assets/resources.h"
#include "platform/core/text.h"
#include "platform/scene/runtime.h"
#include "settings/lock/keygurad_message.h"
#include "settings/profile/date_input.h"
#include "settings/profile/name_reading.h"
#include "settings/settings_common.h"
#include "stage/live2d/live2d_main.h"
#include "stage/serifu/home_serifu_box.h"
#include "stage/talk/talk_manager2.h"
#include "voice/playback/play_speak_part.h"
#include "voice/playback/voice_speak.h"
#include "voice/speech/user_lex.h"

namespace lark::settings {

namespace Profile = foundation::SaveData::UserSettings;
namespace Language = foundation::SaveData::UserSettings::LanguageSetting;
using foundation::SE;

namespace {

constexpr const char* kRingingScene = "AlarmJikan";
constexpr const char* kTestTag = "{ttsscript}";

// The dictionary is the speech engine's; a failure there must not keep the panel from closing.
void Guarded(const char* where, const std::function<void()>& work) {
    // Catches and logs what derives from std::exception; other thrown types still reach the
    // caller. The steps of `work` after the throwing one are skipped, while the caller carries on.
    try {
        work();
    } catch (const std::exception& error) {
        foundation::Debug::LogWarning(std::string("UserSetting.") + where + " - " + error.what());
    }
}

// Open and Close ask this before switching the model, so the panel also works where no Live2DMain
// instance exists.
bool HasPresenter() {
    return static_cast<bool>(stage::Live2DMain::instance.Get());
}

}  // namespace

void ErrorNameIsEmpty::OnClickScreen() {
    foundation::PlaySoundEffect(SE::BUTTON_BACK);
    Close();
}

void ErrorHiraganaKatakana::OnClickScreen() {
    foundation::PlaySoundEffect(SE::BUTTON_BACK);
    Close();
}

void ErrorNumberIsNotAllowed::OnClickClose() {
    foundation::PlaySoundEffect(SE::BUTTON_BACK);
    Close();
}

void ErrorNGWord::OnClickClose() {
    foundation::PlaySoundEffect(SE::BUTTON_BACK);
    Close();
}

void UserSettingsHelpDialog::OnClickClose() {
    foundation::PlaySoundEffect(SE::BUTTON_BACK);
    Close();
}

void LetUserDecideWhetherToInsertUserInformationOrNotMessage::OnClickYes() {
    if (onClickYes) {
        onClickYes();
    }
    foundation::PlaySoundEffect(SE::BUTTON_OK);
}

void LetUserDecideWhetherToInsertUserInformationOrNotMessage::OnClickNo() {
    if (onClickNo) {
        onClickNo();
    }
    foundation::PlaySoundEffect(SE::BUTTON_BACK);
}

void UserConfigManager::OnClick_Back() {
    // Set before leaving, because OnUpdate may run again while the panel is inactive and would
    // otherwise ask for BackScene a second time.
    left_ = true;
    foundation::StackSceneManager::BackScene();
}

void UserConfigManager::OnStart() {
    if (panel) {
        // Open expects its opener to have pushed this handler. OnClick_OK and OnClick_BackButton
        // pass the same one to PoppinParty when they finish.
        foundation::BackButton::Instance().Push(LARK_METHOD(panel.Get(), UserSetting, OnClick_BackButton));
        panel->Open();
    }
}

void UserConfigManager::OnUpdate() {
    // The panel sends no close event, so its active state is polled. This relies on OnStart having
    // opened it first; after that an inactive object means it was closed, whether by OK, by back
    // or by the ringing scene.
    if (!left_ && panel && !panel->Object().ActiveSelf()) {
        OnClick_Back();
    }
}

// ---- The panel.

UserSetting* UserSetting::singleton() {
    return singleton_.Get().Get();
}

void UserSetting::OnCreate() {
    singleton_ = Ref<UserSetting>(this);
    // Without the resource ngWords stays empty and the panel still works: names are then judged by
    // their characters and by the spaces-only rule.
    if (const auto list = assets::Resources::Of(OwnerRuntime()).LoadText(kNGWordResource)) {
        ngWords = names::ParseNGWords(*list);
    } else {
        foundation::Debug::LogWarning(
            "UserSetting.OnCreate - the list of words a name may not hold is missing");
    }
    if (changeUserName) {
        // The handlers hold a Ref and test it at each call, so an event arriving after the panel
        // is gone does nothing.
        Ref<UserSetting> self(this);
        changeUserName->onClickEvent.Subscribe([self] {
            if (self) {
                self->OnClick_InputFilde();
            }
        });
        changeUserName->onValueChanged.Subscribe([self](const std::string& name) {
            if (self) {
                self->OnNameChanged(name);
            }
        });
        changeUserName->onEndEdit.Subscribe([self](const std::string& name) {
            // An edit end reported while the panel is hidden is ignored. Handling it could reset
            // the accent, rewrite the field or open the empty-name dialog over a closed panel.
            if (self && self->Object().ActiveInHierarchy()) {
                self->OnEditNameEnd(name);
            }
        });
    }
    // The event belongs to the runtime, which can outlive the panel, so the id is kept for
    // OnDestroy to unsubscribe.
    sceneLoaded_ = OwnerRuntime().sceneLoaded.Subscribe([self = Ref<UserSetting>(this)](Scene& scene) {
        if (self && scene.Name() == kRingingScene) {
            // Close stores nothing, so unconfirmed edits are dropped here. The whole back stack is
            // emptied, not just the panel's own handler.
            self->Close();
            foundation::BackButton::Instance().ClearStack();
        }
    });
    Object().SetActive(false);
}

void UserSetting::OnEnable() {
    // Chosen again each time the panel is enabled, so a language change shows at the next opening.
    // Languages other than English get the Japanese label.
    if (nonText) {
        nonText->text = foundation::LocalizationMain::CurrentLanguage() == foundation::LanguageType::English
                            ? "Username"
                            : "ユーザー名";
    }
}

void UserSetting::OnUpdate() {
    // The condition asks whether there is a reading, not what it says: a reading of false is
    // stored too, and no reading leaves `ret` as it was.
    if (const auto locked = KeyguradMessage::CheckEachFrame(canvas ? canvas->Size().y : 0)) {
        ret = *locked;
    }
}

void UserSetting::OnDestroy() {
    if (sceneLoaded_ != 0) {
        OwnerRuntime().sceneLoaded.Unsubscribe(sceneLoaded_);
    }
    // Cleared only if it still points here, so that a newer panel which has registered itself in
    // OnCreate stays reachable.
    if (singleton_.Get().Get() == this) {
        singleton_ = Ref<UserSetting>();
    }
}

std::string UserSetting::FieldText() const {
    return changeUserName ? changeUserName->Value() : std::string();
}

void UserSetting::SetFieldText(const std::string& text) {
    if (changeUserName) {
        changeUserName->SetValue(text);
    }
}

void UserSetting::UpdateUserDic(const std::string& original, const std::string& accented, bool addUserName) {
    voice::UpdateUserDic(original, accented, addUserName);
}

void UserSetting::SetValueToDefault() {
    // The accent index has to fit the name stored beside it. For "あなた", index 1 is the character
    // な, so the reading becomes "あな＾た"; "you" takes -1, which means no mark.
    if (Language::menuHyouji() == static_cast<int>(foundation::MenuHyouji::Eigo)) {
        Profile::SetUserName("you");
        Profile::SetAccentIndex(-1);
    } else {
        Profile::SetUserName("あなた");
        Profile::SetAccentIndex(1);
    }
    // Today stands in for the birthday the user did not give; it is never greeted as one.
    Profile::InitDefaultBirthday();
    Profile::InitializeElapsedDay();
}

void UserSetting::Open() {
    if (HasPresenter()) {
        stage::Live2DMain::SetLive2DModelEnabled(false);
    }
    Object().SetActive(true);
    if (buttonBack) {
        buttonBack->SetActive(true);
    }
    // Must come before SetSuffix, which takes the key from changeYobikata and not from the
    // profile. OnClick_BackButton empties that key, so it has to be loaded again at each opening.
    if (changeYobikata) {
        changeYobikata->suffix = Profile::SuffixKey();
    }
    SetName();
    SetBirthday();
    SetSuffix();
    // This accent belongs to the name SetName has just recorded in the picker as characterName.
    // OnEditNameEnd therefore keeps it as long as the field is left with that same name.
    AccentIndex = Profile::AccentIndex();
}

void UserSetting::OpenFromFirstInitializationScreen() {
    // Comes first, because the suffix and the fields below are read from the profile it resets.
    Profile::InitDefault();
    if (changeYobikata) {
        changeYobikata->suffix = Profile::SuffixKey();
    }
    SetDefault();
    AccentIndex = -1;
    Object().SetActive(true);
    // Sends the next OnClick_OK down the first-run path, which reports the profile through
    // firstRunConfirmed_ and clears the flag.
    isFirstTimeInitialization = true;
    if (buttonBack) {
        buttonBack->SetActive(false);
    }
}

// Hides the panel and restores the screen behind it. It neither saves nor touches the back stack;
// both are left to the callers.
void UserSetting::Close() {
    if (HasPresenter()) {
        stage::Live2DMain::SetLive2DModelEnabled(true);
    }
    Object().SetActive(false);
    // Runs on cancelling as well as on confirming, but is skipped while the login count is 1 or
    // lower.
    if (Profile::LoginCount() > 1) {
        content::Home_BundleUpdater::Instance().CheckForUpdate();
    }
    if (stage::TalkManager2* talk = stage::TalkManager2::Find(); talk && talk->UserSpeechParent) {
        talk->UserSpeechParent->SetActive(false);
    }
}

void UserSetting::SetDefault() {
    SetName();
    SetSuffix();
    SetBirthday();
}

void UserSetting::SetName() {
    SetFieldText(Profile::UserName());
    if (changeAccentMenu) {
        // Taken from the field and not from the profile: setting the field can shorten the text,
        // and OnEditNameEnd compares with what the field holds.
        changeAccentMenu->characterName = FieldText();
    }
}

void UserSetting::SetBirthday() {
    // The date is edited in these temporaries, and SaveOverwrite is what copies them to the
    // profile.
    temporaryYear = Profile::Birthday_Year();
    temporaryMonth = Profile::Birthday_Month();
    temporaryDay = Profile::Birthday_Day();
    if (birthday_txt) {
        // Month and day are padded to two digits: 2001, 3, 9 gives "2001/03/09".
        birthday_txt->text = fmt::format("{0}/{1:02}/{2:02}", temporaryYear, temporaryMonth, temporaryDay);
    }
}

void UserSetting::SetSuffix() {
    const bool english = Language::menuHyouji() != static_cast<int>(foundation::MenuHyouji::Nihongo);
    const std::string key = changeYobikata ? changeYobikata->suffix : std::string();
    // An empty or unknown key ends as Nashi, which is why the loop need not look for it.
    Yobikata::YobikataText kind = Yobikata::YobikataText::Nashi;
    for (auto candidate : {Yobikata::YobikataText::San, Yobikata::YobikataText::Kun,
                           Yobikata::YobikataText::Sama, Yobikata::YobikataText::Chan}) {
        if (Yobikata::KeyOf(candidate) == key) {
            kind = candidate;
        }
    }
    SetYobikataText(Yobikata::Label(kind, english));
}

void UserSetting::SetYobikataText(const std::string& text) {
    if (yobikata_txt) {
        yobikata_txt->text = text;
    }
}

void UserSetting::SetBirthdayOnValueChanged() {
    if (!dateInput) {
        return;
    }
    temporaryDay = dateInput->Day();
    temporaryMonth = dateInput->Month();
    temporaryYear = dateInput->Year();
    if (birthday_txt) {
        birthday_txt->text = fmt::format("{0}/{1:02}/{2:02}", temporaryYear, temporaryMonth, temporaryDay);
    }
}

void UserSetting::ShowErrorWhenNameInputIsEmpty() {
    if (errorNameIsEmpty) {
        errorNameIsEmpty->Open();
    }
}

// Copies the result to members that outlive the call. After a refused character the flags may
// describe just the part of the name before it, so rely on them only when isNameOkay is true.
// OnNameChanged also writes the spaces-only flag.
void UserSetting::ApplyFlags(const names::NameCheck& check) {
    isUserNameHasHiragana = check.hasHiragana;
    isUserNameHasKatakana = check.hasKatakana;
    isUserNameHasKanji = check.hasKanji;
    isUserNameHasAlphabet = check.hasAlphabet;
    isUserNameContainOnlySpaceCharacter = check.onlySpaces;
    isNameOkay = check.Ok();
}

bool UserSetting::CheckIfUserNameIsValid(const std::string& userName) {
    const names::NameCheck check = names::CheckName(userName, ngWords);
    ApplyFlags(check);
    switch (check.problem) {
        case names::NameProblem::None:
            return true;
        case names::NameProblem::Empty:
            ShowErrorWhenNameInputIsEmpty();
            return false;
        case names::NameProblem::Number:
            if (auto* dialog = ErrorNumberIsNotAllowed::instance()) {
                dialog->Open();
            }
            return false;
        case names::NameProblem::WrongCharacter:
            if (errorHiraganaKatakana) {
                errorHiraganaKatakana->Open();
            }
            return false;
        case names::NameProblem::NGWord:
            // Searches the list once more for the sake of the dialog, which that method opens on a
            // hit.
            CheckIfUserNameIsNGword(userName);
            return false;
    }
    return false;
}

// True means the name is refused, the opposite sense of CheckIfUserNameIsValid. It looks at the
// word list alone and leaves the flags untouched.
bool UserSetting::CheckIfUserNameIsNGword(const std::string& userName) {
    if (names::FindNGWord(userName, ngWords).empty()) {
        return false;
    }
    if (auto* dialog = ErrorNGWord::instance()) {
        dialog->Open();
    }
    return true;
}

// ---- Typing.

void UserSetting::OnNameChanged(const std::string& name) {
    // A text of 14 units is cut to at most 13, and the nested call then finds it within the limit,
    // so the recursion ends there. That call does the work below on the short text, hence the
    // return.
    if (text::Utf16Length(name) > kTypingLimit) {
        // Setting the field comes back here with the shortened name.
        SetFieldText(names::CutToUnits(name, kTypingLimit));
        return;
    }
    spaceQueueDuringEditing.clear();
    for (bool zenkaku : names::SpacesOf(name)) {
        spaceQueueDuringEditing.push_back(zenkaku ? SpaceType::Zenkaku : SpaceType::Hankaku);
    }
    isUserNameContainOnlySpaceCharacter = names::IsAllSpaces(name);
    // spaceQueue keeps the spaces of the last text that had some; a later text without spaces does
    // not erase them.
    if (!spaceQueueDuringEditing.empty()) {
        spaceQueue = spaceQueueDuringEditing;
    }
}

void UserSetting::OnEditNameEnd(const std::string& name) {
    if (text::Utf16Length(name) > kNameLimit) {
        SetFieldText(names::CutToUnits(name, kNameLimit));
    }
    // The accent belongs to the name it was chosen for: leaving the field with that name keeps it.
    if (!changeAccentMenu || FieldText() != changeAccentMenu->characterName) {
        AccentIndex = -1;
    }
    // Reads the field again, since `name` may be the text from before the cut to 10 units. It runs
    // with an accent of -1 too, so a dropped accent is also passed on.
    Guarded("OnEditNameEnd", [this] {
        ChangeAccentMenu::ApplyAccent2(FieldText(), yobikata_txt ? yobikata_txt->text : std::string(),
                                       AccentIndex);
    });
    // The spaces are written back in their recorded widths: a queue of Zenkaku, Hankaku becomes
    // U+3000 followed by U+0020.
    if (isUserNameContainOnlySpaceCharacter) {
        std::string spaces;
        for (SpaceType space : spaceQueue) {
            text::AppendUtf8(spaces,
                             space == SpaceType::Zenkaku ? names::kZenkakuSpace : names::kHankakuSpace);
        }
        SetFieldText(spaces);
        ShowErrorWhenNameInputIsEmpty();
        // Cleared last, because setting the field can run OnNameChanged, which fills the queue
        // again.
        spaceQueue.clear();
    }
}

void UserSetting::OnClick_InputFilde() {
    KeyguradMessage::CheckOnTap(canvas ? canvas->Size().y : 0);
}

// ---- Buttons.

void UserSetting::OnClick_ChangeYobikata() {
    if (changeYobikata) {
        changeYobikata->OpenYobikataMenu(FieldText());
    }
}

void UserSetting::OnClick_ChangeAccent() {
    foundation::PlaySoundEffect(SE::BUTTON_OK);
    const std::string name = FieldText();
    if (!CheckIfUserNameIsValid(name)) {
        return;
    }
    // A valid name may still hold katakana, kanji or Latin letters, and an accent can be chosen
    // for hiragana alone. This second check goes straight to the rules, so it opens no dialog of
    // its own and leaves the flags alone.
    if (!names::CheckName(name, ngWords).HiraganaOnly()) {
        if (errorHiraganaKatakana) {
            errorHiraganaKatakana->Open();
        }
        return;
    }
    if (changeAccentMenu) {
        // Handed over before opening, as the picker may still hold an index from a cancelled
        // choice or an earlier name.
        changeAccentMenu->AccentIndex = AccentIndex;
        changeAccentMenu->OpenChangeAccentMenu(name);
    }
}

void UserSetting::OnClick_ChangeBirthday() {
    if (dateInput) {
        dateInput->Activate(temporaryYear, temporaryMonth, temporaryDay);
    }
}

void UserSetting::OnClick_Kakunin() {
    std::string name = FieldText();
    if (!CheckIfUserNameIsValid(name)) {
        return;
    }
    // The test speaks the name with its honorific; an empty key or "Nashi" leaves it bare. Since
    // the honorific goes at the end, AccentIndex, counted from the start, still points at the same
    // character.
    const std::string key = changeYobikata ? changeYobikata->suffix : std::string();
    if (!key.empty() && key != kNoneSuffix) {
        name += ChangeAccentMenu::GetJapaneseSuffixFromEnglishSuffix(key);
    }
    PlayTestName(name);
}

void UserSetting::PlayTestName(const std::string& name) {
    // The accent the panel will store: the picker's own index also holds a choice that was
    // cancelled, or one made for a name since edited, and nothing before the picker first opens.
    const int accent = AccentIndex;
    Guarded("PlayTestName", [&] {
        // If a step throws, Commit is skipped and the failure logged, yet the test line below is
        // still played. With an accent of -1 the name is added as its own reading.
        voice::TTSUserLex::NewUserLexEdit();
        voice::TTSUserLex::Add(name, names::InsertAccent(name, accent));
        voice::TTSUserLex::Commit();
    });
    auto line = std::make_shared<voice::SpeakPart>();
    // The id is derived from the object's address. An address can be reused once the part is
    // freed, so the id should not be kept to tell one test from another.
    line->id = std::to_string(std::hash<const void*>{}(line.get()));
    auto phrase = std::make_shared<voice::Phrase>();
    phrase->type = voice::PhraseType::TTS;
    phrase->tag = kTestTag;
    phrase->text = name;
    line->phrazeList.push_back(phrase);
    // The panel may open where no screen speaks (the first run, its own scene): it brings a voice.
    if (voice::VoiceSpeak::Instance() == nullptr) {
        Object().AddChild("Voice").AddComponent<voice::VoiceSpeak>();
    }
    auto builder = voice::PlaySpeakPart::Builder::Create();
    // Neither callback captures anything, so both can run after the panel has closed.
    builder->Append(line, 0).SetOnComplete([] { foundation::Debug::Log("完了"); });
    builder->SetOnGenerate(
        [](const std::string& text) { foundation::Debug::Log(fmt::format("Genrated {0}", text)); });
    builder->Play();
}

void UserSetting::OnClick_HelpButton() {
    foundation::PlaySoundEffect(SE::BUTTON_OK);
    if (auto* help = UserSettingsHelpDialog::instance()) {
        help->Open();
    }
}

// Performs no checks itself; OnClick_OK validates the name before calling it.
void UserSetting::SaveOverwrite() {
    Profile::SetUserName(FieldText());
    Profile::SetSuffixKey(changeYobikata ? changeYobikata->suffix : std::string());
    Profile::SetBirthday_Day(temporaryDay);
    Profile::SetBirthday_Month(temporaryMonth);
    Profile::SetBirthday_Year(temporaryYear);
    // Confirming counts as giving the birthday, even when the date shown was left unchanged.
    Profile::SetBirthdayGiven(true);
    Profile::SetAccentIndex(AccentIndex);
}

void UserSetting::OnClick_OK() {
    const std::string name = FieldText();
    if (name.empty()) {
        ShowErrorWhenNameInputIsEmpty();
        return;
    }
    if (!CheckIfUserNameIsValid(name)) {
        return;
    }
    foundation::PlaySoundEffect(SE::BUTTON_OK);
    // Saving comes before the steps below because the first-run action and the dictionary update
    // read the name, honorific and birthday from the profile, not from the fields.
    SaveOverwrite();
    if (isFirstTimeInitialization) {
        // The dereference reaches the per-run slot, and the test is whether a function has been
        // set in it.
        if (*firstRunConfirmed_) {
            (*firstRunConfirmed_)(
                Profile::UserName() + Profile::Suffix(), std::to_string(Profile::Birthday_Year()),
                std::to_string(Profile::Birthday_Month()), std::to_string(Profile::Birthday_Day()));
        }
        isFirstTimeInitialization = false;
        Profile::InitializeElapsedDay();
    } else if (auto* bubble = stage::Home_SerifuBox::Instance()) {
        bubble->CharaSelectFromSerifBox();
    }
    // The flags are those set by CheckIfUserNameIsValid above, and the condition matches
    // NameCheck::HiraganaOnly. When it is false the dictionary is still rewritten, just without
    // the user's name.
    const bool addName =
        isUserNameHasHiragana && !isUserNameHasAlphabet && !isUserNameHasKanji && !isUserNameHasKatakana;
    Guarded("OnClick_OK",
            [addName] { UpdateUserDic(Profile::UserName(), Profile::AccentedUserName(), addName); });
    Close();
    foundation::BackButton::Instance().PoppinParty(LARK_METHOD(this, UserSetting, OnClick_BackButton));
}

void UserSetting::OnClick_BackButton() {
    if (auto* bubble = stage::Home_SerifuBox::Instance()) {
        bubble->CharaSelectFromSerifBox();
    }
    foundation::PlaySoundEffect(SE::BUTTON_BACK);
    if (changeYobikata) {
        // Drops an unconfirmed choice of honorific; Open loads the stored key again. The name,
        // date and accent need no undoing here, as Open also reloads them from the profile.
        changeYobikata->suffix.clear();
    }
    Close();
    foundation::BackButton::Instance().PoppinParty(LARK_METHOD(this, UserSetting, OnClick_BackButton));
}

}  // namespace lark::settings
