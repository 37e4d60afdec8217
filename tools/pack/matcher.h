#pragma once
// The application's intent matcher, as the packer uses it to prove that every sample utterance
// reaches its own intent, and the sample form that carries a reading for the recogniser.
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "platform/device/regex.h"
#include "stage/talk/dfc.h"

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
    std::unique_ptr<device::Regex> regex_;
    stage::talk::DFC dfc_;
};

}  // namespace lark::pack
