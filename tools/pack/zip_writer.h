#pragma once
// A minimal ZIP writer for the password-protected speech archives: stored (uncompressed) entries
// under traditional PKWARE encryption, with fixed dates and a header derived from the content, so
// that the same input always gives the same archive.
#include <string>
#include <utility>
#include <vector>

namespace lark::pack {

// entries: (name, content). An empty password writes the entries unencrypted.
std::string WriteZip(const std::vector<std::pair<std::string, std::string>>& entries,
                     const std::string& password);

}  // namespace lark::pack
