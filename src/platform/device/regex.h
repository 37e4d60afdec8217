#pragma once
// Regular expressions in the phone's dialect (Perl-like). Offsets are byte offsets into the UTF-8
// text. A malformed pattern throws NativeError.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lark::device {

struct RegexMatch {
    std::size_t offset = 0;
    std::size_t length = 0;
    std::vector<std::string> groups;  // groups[0] is the whole match
};

class Regex {
public:
    virtual ~Regex() = default;
    virtual std::optional<RegexMatch> Match(std::string_view pattern, std::string_view text,
                                            std::size_t from = 0) const = 0;
    virtual std::vector<RegexMatch> MatchAll(std::string_view pattern, std::string_view text) const = 0;
    // Replaces every match; "$1" in the replacement stands for a group.
    virtual std::string Replace(std::string_view pattern, std::string_view text,
                                std::string_view replacement) const = 0;
};

}  // namespace lark::device
