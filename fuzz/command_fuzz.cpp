// In-app command texts, as voice lines and news links carry them ("[Timer:]", "[Item:[a, b]]"):
// each is run through the router with every screen it may reach standing in, and a frame runs
// after it so that what it started goes on.
#include <cstdint>

#include "foundation/commands/app_interface.h"
#include "support/harness.h"

namespace {

using namespace lark;
using lark::foundation::AppInterface;

void InstallScreens() {
    AppInterface::Screens screens;
    screens.hasHomeMenu = [] { return true; };
    screens.openFromMenu = [](foundation::AppTag) {};
    screens.checkToCloset = [](std::function<void(bool)> ready) { ready(true); };
    screens.stopRecognition = [] {};
    screens.liftSpeechInputBlocker = [] {};
    screens.newsPanelShown = [] { return true; };
    screens.newsPanelBlocksInput = [] { return false; };
    screens.closeNewsPanel = [] {};
    screens.closeNewsDialog = [] { return true; };
    screens.showNewsFromCache = [] {};
    screens.newsFillingFromCache = [] { return false; };
    screens.homeNewsClose = [] {};
    screens.addClosetBackOverride = [](std::function<void()> back) { back(); };
    screens.openClosetOnItem = [](const std::string&, std::function<void()> back) { back(); };
    screens.allItemIds = [] { return std::vector<std::string>{"c001_a", "c001_b", "c002_a"}; };
    AppInterface::SetScreens(screens);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool installed = (InstallScreens(), true);
    (void)installed;
    fuzz::Harness& harness = fuzz::Runtime();
    const std::string text = fuzz::Text(data, size);
    foundation::AppInterface_Item::GetItemID(text);
    AppInterface& router = AppInterface::Instance();
    router.isFromNews = size % 2 == 1;
    router.Execute(text);
    harness.app.Frame();
    harness.device.browser.opened.clear();
    return 0;
}
