/*
 * Fills the voice set panel and runs the download of its voices. SetValue comes first: it writes
 * the texts, looks up the character and turns the lines into groups, one header for each group.
 * Open then shows the panel and, if the character's voice bundle is not cached, starts a handler
 * that asks for the size, offers the download and fetches it. Header clicks add and remove rows in
 * the same scroll content. Close undoes all of this, so SetValue has to run again before the next
 * Open. The range tab at the end works on the rows of another panel.
 */
#include "closet/closet/getsugaku_information.h"

#include <algorithm>

#include "closet/closet/closet_manager.h"
#include "closet/closet/selection.h"
#include "content/bundles/asset_bundle_manager.h"
#include "content/characters/character_validation.h"
#include "content/dialogs/download_dialogs.h"
#include "content/download/download_manager.h"
#include "content/items/item_catalog.h"
#include "foundation/analytics/firebace_data_send.h"
#include "foundation/localization/localization_main.h"
#include "foundation/navigation/back_button.h"
#include "foundation/save_data/language_setting.h"
#include "foundation/sound/sound_controller.h"
#include "platform/scene/runtime.h"
#include "platform/ui/button.h"
#include "voice/tags/tag_replace.h"

namespace lark::closet::wardrobe {

namespace {

using foundation::BackButton;

constexpr const char* kDownloadConfirm = "アイテムDL確認画面";
constexpr const char* kPurchaseEnd = "購入フロー終了";
// Localisation keys of the category names: this prefix and the stored name.
constexpr const char* kCategoryKeyPrefix = "closet.category.";

}  // namespace

// ---- Rows and headers.

void Closet_GetsugakuInformation_ContentValue::SetText(const std::string& value) {
    if (!text) {
        return;
    }
    text->text = value;
    // The height is measured after the new text is set, since it depends on it. The row gets the
    // inset on top but stays at least kMinHeight: a text of 60 gives max(85, 100) = 100, and one
    // of 120 gives 145. The text box itself takes the bare preferred height.
    const float preferred = text->PreferredHeight();
    ui::RectOf(Object()).SetSize(ui::Axis::Vertical, std::max(preferred + kTextInset, kMinHeight));
    ui::RectOf(text->Object()).SetSize(ui::Axis::Vertical, preferred);
    Object().SetActive(true);
    OwnerRuntime().MarkChanged();
}

void Closet_GetsugakuInformation_ContentHeader::SetValue(std::vector<voice::SpeakPartPtr> lines,
                                                         const std::string& title) {
    // A header is filled once. Later calls are ignored, title included, so that rows already
    // opened keep matching speakParts_; new content needs a new header.
    if (filled_) {
        return;
    }
    filled_ = true;
    speakParts_ = std::move(lines);
    if (text) {
        text->text = title;
    }
    Object().SetActive(true);
}

// Toggles between open and closed. Rows are built on opening and destroyed on closing, so a closed
// header costs no row objects. The state flips even if the template or the scroll content is
// missing, in which case the header opens with no rows.
void Closet_GetsugakuInformation_ContentHeader::OnClick() {
    if (!isOpened) {
        const int at = Object().SiblingIndex();
        for (std::size_t i = 0; i < speakParts_.size() && contentValueTemplate && scrollContent; ++i) {
            Ref<lark::SceneObject> row =
                OwnerRuntime().Instantiate(*contentValueTemplate, &scrollContent->Object());
            if (auto* value = row->GetComponent<Closet_GetsugakuInformation_ContentValue>()) {
                // The line is dereferenced without a test because GroupLines puts no null lines
                // into a group. Lines given to SetValue from elsewhere must keep to that.
                value->SetText(voice::LarkTagReplace::ConvertToPlainText(*speakParts_[i]));
            }
            // Rows share a parent with the headers, so each one is moved to sit right after its
            // own header. With the header at 3, the rows land at 4, 5, 6 and so on, and the
            // headers below are pushed down.
            row->SetSiblingIndex(at + static_cast<int>(i) + 1);
            contentValueList.push_back(row);
        }
        if (arrow) {
            arrow->rotation = kOpenedArrow;
        }
    } else {
        DestroyRows();
        if (arrow) {
            arrow->rotation = kClosedArrow;
        }
    }
    isOpened = !isOpened;
    OwnerRuntime().MarkChanged();
}

// The rows are children of the scroll content and not of the header, so they would stay behind if
// just the header went. References to rows that are already gone are skipped.
void Closet_GetsugakuInformation_ContentHeader::DestroyRows() {
    for (auto& row : contentValueList) {
        if (row) {
            OwnerRuntime().Destroy(*row);
        }
    }
    contentValueList.clear();
}

void Closet_GetsugakuInformation_ContentHeader::OnDestroy() {
    DestroyRows();
}

// ---- The panel.

Closet_GetsugakuInformation* Closet_GetsugakuInformation::Instance() {
    // Searches the scene when no panel has registered itself and remembers what it finds. The
    // result can still be null, with no runtime or no such panel, and the download handler tests
    // for that.
    if (!instance_.Get() && Runtime::Exists()) {
        instance_ = Ref<Closet_GetsugakuInformation>(
            Runtime::Current().FindObjectOfType<Closet_GetsugakuInformation>(true));
    }
    return instance_.Get().Get();
}

void Closet_GetsugakuInformation::OnCreate() {
    instance_ = Ref<Closet_GetsugakuInformation>(this);
}

void Closet_GetsugakuInformation::OnDestroy() {
    // Clears the reference just when it still points here, so that a panel that registered later
    // is not forgotten when an older one is destroyed.
    if (instance_.Get().Get() == this) {
        instance_ = nullptr;
    }
}

void Closet_GetsugakuInformation::SetValue(const std::shared_ptr<content::VoiceSet>& voiceSet,
                                           std::shared_ptr<voice::GetsugakuCategoryInformation> categories) {
    if (!voiceSet) {
        return;
    }
    if (itemName) {
        itemName->text = voiceSet->ItemName();
    }
    // Has to be stored before InstantiateAllHeaders runs below, which reads the categories from
    // this member. It may be null, and then the lines go straight into numbered groups.
    getsugakuCategoryInformation = std::move(categories);
    std::string description;
    if (const auto shelf = content::ItemCatalog::itemMasterListFromShelf()) {
        if (const auto entries = shelf->GetAdditionalDescription(voiceSet->itemID)) {
            const auto index =
                static_cast<std::size_t>(foundation::SaveData::UserSettings::LanguageSetting::menuHyouji());
            // The menu language is the index into the descriptions. A negative value would become
            // a huge one in the cast to size_t, so this one comparison covers both ends, and a
            // language without an entry leaves the description empty.
            if (index < entries->size()) {
                description = (*entries)[index];
            }
        }
    }
    if (itemDescription) {
        // Written even when empty, so that the description of the set shown before does not
        // remain.
        itemDescription->text = description;
    }
    characterAsset = content::CharacterAssetList::Find(voiceSet->characterID);
    // Adds to the headers that are already listed; Close is what empties the list between two
    // sets.
    InstantiateAllHeaders(voiceSet->serifuList);
}

std::vector<Closet_GetsugakuInformation::Group> Closet_GetsugakuInformation::GroupLines(
    const std::vector<voice::SpeakPartPtr>& lines, const voice::GetsugakuCategoryInformation* categories) {
    std::vector<Group> groups;
    // Works on a copy, from which claimed lines are removed. The caller's list stays as it is, and
    // a line placed in a category does not turn up again in the numbered groups.
    std::vector<voice::SpeakPartPtr> rest = lines;
    if (categories) {
        for (const auto& category : categories->Categories()) {
            // A category's name is stored once, in Japanese; the menu language may have its own.
            const std::string key = std::string(kCategoryKeyPrefix) + category.Name();
            Group group{foundation::LocalizationMain::ContainsKey(key)
                            ? foundation::LocalizationMain::GetValue(key)
                            : category.Name(),
                        {}};
            for (const std::string& id : category.ScriptIDs()) {
                auto it = std::find_if(rest.begin(), rest.end(), [&id](const voice::SpeakPartPtr& line) {
                    return line && line->id == id;
                });
                // A line is taken by the first category that names its id, so a later category
                // naming the same id finds it gone. A line without a description stays in the
                // rest, where the filter below drops it too.
                if (it != rest.end() && !(*it)->UseDescription().empty()) {
                    group.lines.push_back(*it);
                    rest.erase(it);
                }
            }
            // The category is kept even if none of its ids matched, so a header without rows is
            // possible.
            groups.push_back(std::move(group));
        }
    }
    std::vector<voice::SpeakPartPtr> listable;
    for (const auto& line : rest) {
        // The null test has to come first, as the other two dereference the line. Lines whose
        // plain text is empty are dropped because they would make blank rows.
        if (line && !line->UseDescription().empty() &&
            !voice::LarkTagReplace::ConvertToPlainText(*line).empty()) {
            listable.push_back(line);
        }
    }
    // Numbers count the lines that passed the filter, from 1. With 120 of them the titles are "1 ~
    // 50", "51 ~ 100" and "101 ~ 120"; with none, no group is added.
    for (std::size_t first = 0; first < listable.size(); first += kGroupSize) {
        const std::size_t last = std::min(listable.size(), first + kGroupSize);
        groups.push_back(
            {fmt::format("{0} ~ {1}", first + 1, last),
             std::vector<voice::SpeakPartPtr>(listable.begin() + static_cast<std::ptrdiff_t>(first),
                                              listable.begin() + static_cast<std::ptrdiff_t>(last))});
    }
    return groups;
}

void Closet_GetsugakuInformation::InstantiateAllHeaders(const std::vector<voice::SpeakPartPtr>& lines) {
    if (!contentHeaderTemplate || !scrollContent) {
        return;
    }
    for (auto& group : GroupLines(lines, getsugakuCategoryInformation.get())) {
        Ref<lark::SceneObject> object =
            OwnerRuntime().Instantiate(*contentHeaderTemplate, &scrollContent->Object());
        auto* header = object->GetComponent<Closet_GetsugakuInformation_ContentHeader>();
        if (!header) {
            OwnerRuntime().Destroy(*object);
            continue;
        }
        object->SetName("Header_" + std::to_string(contentHeaderList.size()));
        // The header needs this before its first click, because OnClick adds no rows without a
        // scroll content to put them in.
        header->scrollContent = scrollContent;
        header->SetValue(std::move(group.lines), group.title);
        contentHeaderList.emplace_back(header);
    }
    OwnerRuntime().MarkChanged();
}

void Closet_GetsugakuInformation::DestroyAllHeaders() {
    for (auto& header : contentHeaderList) {
        if (header) {
            // Destroying the header's object also removes its open rows, through the header's
            // OnDestroy.
            OwnerRuntime().Destroy(header->Object());
        }
    }
    contentHeaderList.clear();
}

void Closet_GetsugakuInformation::Open() {
    // Close removes this same entry from the back stack, so the two calls must name the same
    // method.
    BackButton::Instance().Push(LARK_METHOD(this, Closet_GetsugakuInformation, OnClickClose));
    if (viewPort) {
        viewPort->SetActive(true);
    }
    if (scrollContent) {
        scrollContent->anchoredPosition = {};
    }
    if (characterAsset) {
        const std::string voices = characterAsset->PaidScenarioVoiceName();
        if (!voices.empty() && !content::AssetBundleManager::IsBundleCached(voices)) {
            // The handler has to be owned by a shared_ptr, since it calls shared_from_this. Its
            // callbacks hold their own copies, so a download that has started goes on after Close
            // drops this one.
            downloadHandler_ =
                std::make_shared<Closet_GetsugakuInformation_DownloadVoiceHandler>(*characterAsset);
            downloadHandler_->GetGetsugakuVoiceDownloadSize();
        }
    }
    OwnerRuntime().MarkChanged();
}

void Closet_GetsugakuInformation::Close() {
    DestroyAllHeaders();
    characterAsset.reset();
    downloadHandler_.reset();
    if (viewPort) {
        viewPort->SetActive(false);
    }
    BackButton::Instance().PoppinParty(LARK_METHOD(this, Closet_GetsugakuInformation, OnClickClose));
    if (auto action = VoiceSetInformation::overrideBackButtonAction.Get()) {
        // Opened by command: leaving the panel returns to where the command came from.
        VoiceSetInformation::overrideBackButtonAction = nullptr;
        Selection::SetWhereAmI(Selection::ItemClosetWhereAmI::Home);
        action();
        return;
    }
    ClosetManager::SetPanel(ClosetManager::PanelSwitch::Base);
}

void Closet_GetsugakuInformation::OnClickClose() {
    if (auto* sound = foundation::SoundController::instance()) {
        sound->PlaySE(foundation::SE::BUTTON_BACK);
    }
    Close();
}

std::string Closet_GetsugakuInformation::GetWithoutNewLine(const std::string& text) {
    std::string result;
    for (char c : text) {
        // Both characters are removed and nothing takes their place: "a\r\nb" becomes "ab".
        if (c != '\n' && c != '\r') {
            result += c;
        }
    }
    return result;
}

// ---- The voices' download.

void Closet_GetsugakuInformation_DownloadVoiceHandler::GetGetsugakuVoiceDownloadSize() {
    auto self = shared_from_this();
    const std::vector<content::CharacterAsset::AssetDataInfo> entries = {
        {characterAsset.PaidScenarioVoiceURL(), content::S3::Address::VoiceData}};
    // The operation's requests keep its state; the object itself need not outlive this call.
    content::CharacterAssetDownloadSizeAsyncOperation(
        entries, [self](content::CharacterAssetDownloadSizeAsyncOperation::Result size) {
            // The panel that asked may have closed meanwhile: then nothing is offered.
            auto* panel = Closet_GetsugakuInformation::Instance();
            if (!panel || !panel->viewPort || !panel->viewPort->ActiveSelf()) {
                return;
            }
            if (!size.isSuccessful || size.downloadSize < 0) {
                // A size that could not be learnt is not offered as a download of nothing.
                content::DownloadFailed::Instance().Open([self] { self->GetGetsugakuVoiceDownloadSize(); },
                                                         {});
                return;
            }
            foundation::FirebaseData_ItemPageTransitionData::Instance().progress = kDownloadConfirm;
            content::DownloadDialog& dialog = content::DownloadDialog::Instance();
            // The size goes in before the dialog opens, so the question appears with its figures.
            // The download starts from the dialog's yes.
            dialog.SetSizeAndTime(size.downloadSize);
            dialog.Open([self] { self->DownloadVoice(); });
        });
}

void Closet_GetsugakuInformation_DownloadVoiceHandler::DownloadVoice() {
    auto self = shared_from_this();
    // Two steps: the bundle's record is fetched first, then the bundle it describes. A retry after
    // a failure begins again at the record and not with the one already received.
    content::DownloadManager::Instance().DownloadAssetBundleInfo(
        characterAsset.PaidScenarioVoiceURL(), [self](content::AssetBundleInfo record) {
            content::DownloadManager& downloads = content::DownloadManager::Instance();
            downloads.SetPercentage(0, true);
            downloads.ShowWindow(false);
            downloads.DownloadAssetBundle(
                record,
                [self](content::DownloadAssetBundleCallback result) {
                    if (result.isSuccessful) {
                        foundation::FirebaseData_ItemPageTransitionData::Instance().progress = kPurchaseEnd;
                        // Taken as a pointer and tested, because the dialog may be gone by the
                        // time the download ends. It is closed here on success; a failure opens
                        // the retry notice instead.
                        if (auto* dialog = content::DownloadDialog::instance()) {
                            dialog->Close();
                        }
                    } else {
                        content::DownloadFailed::Instance().Open([self] { self->DownloadVoice(); }, {});
                    }
                },
                true, false);
        });
}

// ---- The range tab.

void GetugakuTab::SetInterval(int min, int max) {
    beginIndex = min;
    // An empty or reversed range becomes one step long: (7, 7) ends at 8. The label is made before
    // the correction below, so (0, 50) reads "0-50" while endIndex becomes 49, which is 50 rows
    // counted from 0. A range such as (51, 100) keeps its end and also covers 50 rows.
    endIndex = min < max ? max : min + 1;
    if (tabText) {
        tabText->text = fmt::format("{0}-{1}", beginIndex, endIndex);
    }
    if (beginIndex == 0) {
        endIndex -= 1;
    }
    if (auto* button = Object().GetComponent<ui::Button>()) {
        // The button's handler holds a Ref and tests it, since the subscription may outlast the
        // tab.
        Ref<GetugakuTab> self(this);
        button->onClick.Subscribe([self] {
            if (self) {
                self->ChangeDisplayContents();
            }
        });
    }
}

void GetugakuTab::ChangeDisplayContents() {
    std::vector<lark::SceneObject*> rows;
    for (auto& row : VoiceSetInformation::instantiatedSerifus.Get()) {
        // Empty references are passed on as null rather than skipped, so that the rows after them
        // keep their indexes.
        rows.push_back(row.Get());
    }
    // Both ends belong to the range, hence the added one: 0 to 49 gives a count of 50.
    foundation::SceneObjectsActivator::ActivateContents(beginIndex, endIndex - beginIndex + 1, rows);
}

}  // namespace lark::closet::wardrobe
