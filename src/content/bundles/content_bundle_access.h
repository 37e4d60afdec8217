#pragma once
// What voice output reads of the loaded bundles: recorded clips by name and the line lists, each
// decoded once per loaded bundle and dropped when the bundle is unloaded.
#include <string_view>

namespace lark::content {

// Installs the access for this run; loading the first bundle does so too.
void InstallBundleAccess();
// Forgets what was decoded from a bundle that has been unloaded or replaced.
void ForgetDecodedAssets(std::string_view bundleName);

}  // namespace lark::content
