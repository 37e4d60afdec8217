// The news as the content server publishes them: the index of item files and one item. The text is
// read as both; an index is kept for use without a connection and its read marks are looked up,
// and an item is prepared for its row, its picture and its reading aloud.
#include <cstdint>
#include <cstdlib>

#include "settings/news/news_contents_list.h"
#include "settings/news/news_yomiage.h"
#include "support/harness.h"

namespace {

using namespace lark::settings;

void Index(const std::string& text) {
    const auto index = NewsContentsList::Parse(text);
    if (!index) {
        return;
    }
    NewsContentsList::SaveNewsContentListJson(text);
    const auto kept = NewsContentsList::LoadNewsContentListJson();
    if (!kept || !NewsContentsList::Parse(*kept)) {
        std::abort();  // an index that was kept no longer reads
    }
    index->GetUnReadList();
    for (const std::string& name : index->fileNames) {
        NewsContentsList::IsUnRead(name);
        NotificationList::GetPath(name);
    }
    if (!index->fileNames.empty()) {
        NewsContentsList::MarkRead(index->fileNames.front());
    }
}

void Item(const std::string& text) {
    const auto item = NewsContents::Create(text);
    if (!item) {
        return;
    }
    item->DateString();
    item->Type();
    if (!item->imageName.empty()) {
        NotificationList::GetPath(item->imageName);
    }
    const auto readings = item->phoneticText();
    NewsYomiage::Create(item->message, readings.empty() ? std::string() : readings.front(), item->wavName,
                        item->Type() == NewsContents::NewsType::Voice ? lark::voice::PhraseType::Voice
                                                                      : lark::voice::PhraseType::TTS);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lark::fuzz::Runtime();
    const std::string text = lark::fuzz::Text(data, size);
    Index(text);
    Item(text);
    return 0;
}
