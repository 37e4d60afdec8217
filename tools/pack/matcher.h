#pragma once
// The talk data's intent matcher, as the application scores a recognised text, so that the packer
// can prove that every sample utterance reaches its own intent.
#include <nlohmann/json.hpp>

#include <string>

namespace lark::pack {

bool PatternCompiles(const std::string& pattern, std::string& error);

class Matcher {
public:
    explicit Matcher(const nlohmann::ordered_json& talk);
    // The key of the best intent for the text, or empty.
    std::string LookUp(const std::string& text) const;

    // A sample may end in its reading for the recogniser: "七時に起こして《しちじにおこして》".
    static std::string Spoken(const std::string& sample);
    static std::string Reading(const std::string& sample);

private:
    const nlohmann::ordered_json& talk_;
};

}  // namespace lark::pack
