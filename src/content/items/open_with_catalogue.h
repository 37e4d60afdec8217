#pragma once
// For gallery pages that need the item catalogue, as the program has it by the time the user gets
// there: the page's action runs once the catalogue has come, or after a bounded wait (the first
// page of a run may come before it).
#include <functional>

#include "content/items/item_catalog.h"
#include "platform/scene/component.h"

namespace lark::content {

class OpenWithCatalogue final : public Component {
public:
    static constexpr int kCatalogueFrames = 30;
    std::function<void()> open;

protected:
    void OnStart() override { StartRoutine(Open()); }

private:
    Routine Open() {
        co_await NextFrame();
        for (int frame = 0; frame < kCatalogueFrames && !ItemCatalog::singleton().IsCatalogReady(); ++frame) {
            co_await NextFrame();
        }
        if (open) {
            open();
        }
    }
};

}  // namespace lark::content
