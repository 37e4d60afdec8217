/*
 * Lower-cases text by fixed code point ranges and fetches talk data over the web. One download
 * blocks and parses the filtered words, the other runs in the background and is polled through its
 * text. The word list uses the lower-casing on Android only.
 */
#include "stage/talk/talk_data.h"

#include "platform/core/text.h"
#include "platform/device/system.h"
#include "platform/scene/runtime.h"

namespace lark::stage::talk {
namespace {

constexpr const char* kLowerCasingPlatform = "Android";

char32_t LowerCodePoint(char32_t c) {
    const auto between = [c](char32_t first, char32_t last) { return c >= first && c <= last; };
    // These ranges keep capitals 0x20 below their small letters, so U+0041 gives U+0061. U+00D7 is
    // the multiplication sign and U+03A2 is unassigned, so both are left out.
    if (between(U'A', U'Z') || (between(0xC0, 0xDE) && c != 0xD7) || (between(0x391, 0x3AB) && c != 0x3A2) ||
        between(0x410, 0x42F) || between(0xFF21, 0xFF3A)) {
        return c + 0x20;
    }
    if (between(0x400, 0x40F)) {
        return c + 0x50;
    }
    if (c == 0x178) {
        return 0xFF;
    }
    // Latin Extended-A pairs each capital with the small letter after it; the run from U+0139 to
    // U+0148 and from U+0179 starts on an odd code point.
    const bool oddRun = between(0x139, 0x148) || between(0x179, 0x17E);
    // Parity tells capitals from small letters: U+0100 is even and gives U+0101, while U+0139 lies
    // in an odd run and gives U+013A. U+0130 and U+0138 are even too and would be shifted without
    // their exclusions.
    if (between(0x100, 0x17E) && c != 0x130 && c != 0x138 && c != 0x149 && (c % 2 == 1) == oddRun) {
        return c + 1;
    }
    return c;
}

}  // namespace

// The member is copied from the parameter first and the parameter is moved from last; the members'
// declaration order guarantees this.
Entity::Entity(std::string keyword) : keyword(keyword), words{std::move(keyword)} {}

Intent::Intent(std::string keyword, std::vector<Phrase> phrases)
    : keyword(std::move(keyword)), phrases(std::move(phrases)) {}

std::string LowerCase(std::string_view text) {
    std::string out;
    // Every mapping keeps its letter's UTF-8 length, so for well-formed text the input size is
    // exactly enough.
    out.reserve(text.size());
    for (char32_t c : text::ToCodePoints(text)) {
        text::AppendUtf8(out, LowerCodePoint(c));
    }
    return out;
}

void NGWords::SetNGWordsToLowerCase() {
    if (Engine().Device().system->Platform() != kLowerCasingPlatform) {
        return;
    }
    for (auto& word : words) {
        word = LowerCase(word);
    }
}

std::optional<NGWords> NGWords::DownloadNGWords(const std::string& url) {
    device::WebRequestOptions options;
    options.url = url;
    auto request = Engine().Device().web->Start(options);
    request->Wait();
    if (request->Failed()) {
        return std::nullopt;
    }
    return FromJsonText<NGWords>(request->Body());
}

DFCUpdater::DFCUpdater(std::string url) {
    device::WebRequestOptions options;
    options.url = std::move(url);
    request_ = Engine().Device().web->Start(options);
}

std::string DFCUpdater::json() const {
    if (!request_->IsDone()) {
        return {};
    }
    return request_->Failed() ? DOWNLOAD_FAILED : request_->Body();
}

}  // namespace lark::stage::talk
