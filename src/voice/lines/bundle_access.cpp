/*
 * Keeps one pointer per run, set through SetBundles and handed out by Bundles without taking
 * ownership.
 */
#include "voice/lines/bundle_access.h"

#include "platform/core/per_run.h"

namespace lark::voice {

namespace {
PerRun<BundleAccess*> installed{nullptr};
}

BundleAccess* Bundles() {
    return installed.Get();
}

void SetBundles(BundleAccess* access) {
    installed = access;
}

}  // namespace lark::voice
