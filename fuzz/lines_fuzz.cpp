// Line lists of a content bundle, and a monthly set's category list: read as the bundle access
// reads them, the lines put into the line catalogue, and each line made ready to be said (its
// speech pieces and its subtitle, in Japanese or English by the input's length) and turned into its
// stored form, which must read back as the same line.
#include <cstdint>
#include <cstdlib>

#include "foundation/save_data/language_setting.h"
#include "platform/core/json.h"
#include "support/harness.h"
#include "voice/lines/speak_part.h"
#include "voice/lines/use_description_set.h"
#include "voice/playback/audio_clip_create.h"
#include "voice/tags/tag_replace.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lark;
    using namespace lark::voice;
    fuzz::Runtime();
    std::shared_ptr<KakinFlag> list;
    try {
        const Json json = ParseJson(fuzz::Text(data, size));
        // A monthly set's bundle carries its category list beside its lines.
        GetsugakuCategoryInformation::FromJson(json);
        list = KakinFlag::FromJson(json);
    } catch (const std::exception&) {
        // The bundle access logs a list that does not read and goes on without it.
        return 0;
    }
    if (!list) {
        return 0;
    }
    foundation::SaveData::UserSettings::LanguageSetting::SetJimakuHyouji(
        static_cast<int>(size % 2 == 0 ? foundation::JimakuHyouji::Nihongo : foundation::JimakuHyouji::Eigo));
    LarkTagReplace::InitializeMe();
    UseDescriptionSet::CreateUseDescriptionSet({list});
    for (const SpeakPartPtr& line : list->speakParts) {
        if (!line) {
            continue;
        }
        if (const auto set = UseDescriptionSet::GetUseDesc(line->UseDescription())) {
            set->GetRandomScript();
        }
        UseDescriptionSet::GetSpeakPart(line->id);
        LarkTagReplace::ConvertToPlainText(*line);
        try {
            AudioClipCreate(line, std::make_shared<LarkTagReplace>()).GenerateScripts();
        } catch (const std::exception&) {
            // A timer or stopwatch tag with nothing to read, or a duration without its units: the
            // player ends such a line as failed and goes on.
        }
        line->BundleName();
        const SpeakPartPtr again = SpeakPart::FromJson(line->ToJson());
        if (!SpeakPart::Compare(line.get(), again.get())) {
            std::abort();  // the stored form of a line reads back as another line
        }
    }
    UseDescriptionSet::ResetUseDescDic();
    return 0;
}
