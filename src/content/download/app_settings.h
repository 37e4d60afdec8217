#pragma once
// The remote application settings the content server publishes beside the catalogues. The
// download service can fetch them; nothing else reads them.
#include <string>
#include <vector>

#include "platform/core/json.h"

namespace lark::content {

struct AppSettings {
    static constexpr const char* APP_SETTINGS_KEY = "APP_SETTINGS";

    std::string SPVoiceOnBootDescription;
    std::vector<std::string> VoiceOnBootList;
    std::vector<std::string> OrderOnCharacterSelection;
    std::vector<std::string> TabOrderOnCloset;
};

LARK_JSON_RECORD(AppSettings, SPVoiceOnBootDescription, VoiceOnBootList, OrderOnCharacterSelection,
                 TabOrderOnCloset)

}  // namespace lark::content
