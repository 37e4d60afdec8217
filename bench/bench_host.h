#pragma once
// The one Qt application of the benchmark process, shared by every bench that paints: Qt allows
// a single application object at a time. The benchmark's main ends it before the process exits,
// since ending it among the static destructors would touch Qt's own statics after they are gone.
#include <memory>

#include "platform/desktop/host.h"

namespace lark::bench {

inline std::unique_ptr<desktop::Host>& HostSlot() {
    static std::unique_ptr<desktop::Host> host;
    return host;
}

inline desktop::Host& TheHost() {
    static int argc = 1;
    static char name[] = "lark_bench";
    static char* argv[] = {name, nullptr};
    std::unique_ptr<desktop::Host>& host = HostSlot();
    if (!host) {
        host = std::make_unique<desktop::Host>(
            argc, argv, desktop::SystemFacts{"/tmp/lark-bench", "/tmp/lark-bench/cache", "bench", false});
    }
    return *host;
}

inline void EndHost() {
    HostSlot().reset();
}

}  // namespace lark::bench
