#pragma once
// Regular expressions in the phone's dialect (Perl-like). Offsets are byte offsets into the UTF-8
// text. A malformed pattern throws NativeError.
#include <memory>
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

// A pattern compiled once and matched many times, from any thread. Matching gives up after a bounded
// amount of work and then reports no match, so a hostile pattern cannot stall its caller.
class CompiledRegex {
public:
    virtual ~CompiledRegex() = default;
    virtual std::optional<RegexMatch> Match(std::string_view text, std::size_t from = 0) const = 0;
};

class Regex {
public:
    virtual ~Regex() = default;
    // Throws NativeError for a malformed pattern. The default compiles nothing and matches through
    // Match(pattern, ...), without the bound on work, so its patterns must not outlive the service.
    virtual std::shared_ptr<const CompiledRegex> Compile(std::string_view pattern) const {
        Match(pattern, {});
        return std::make_shared<Uncompiled>(*this, std::string(pattern));
    }
    virtual std::optional<RegexMatch> Match(std::string_view pattern, std::string_view text,
                                            std::size_t from = 0) const = 0;
    virtual std::vector<RegexMatch> MatchAll(std::string_view pattern, std::string_view text) const = 0;
    // Replaces every match; "$1" in the replacement stands for a group.
    virtual std::string Replace(std::string_view pattern, std::string_view text,
                                std::string_view replacement) const = 0;

private:
    class Uncompiled final : public CompiledRegex {
    public:
        Uncompiled(const Regex& regex, std::string pattern) : regex_(regex), pattern_(std::move(pattern)) {}
        std::optional<RegexMatch> Match(std::string_view text, std::size_t from) const override {
            return regex_.Match(pattern_, text, from);
        }

    private:
        const Regex& regex_;
        std::string pattern_;
    };
};

}  // namespace lark::device
