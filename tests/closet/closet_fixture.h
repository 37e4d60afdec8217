#pragma once
// The program's own boot on the fake device against the packed content tree, for a returning
// user, up to a plain home screen with the character; from there the closet is opened and driven
// by taps. A run can be ended and started again on the same store and folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "closet/closet/closet_manager.h"
#include "platform/desktop/web_curl.h"
#include "support/driver.h"
#include "support/fake_alarm_scheduler.h"
#include "support/fake_speech_engine.h"

namespace lark::closet::testing {

namespace fs = std::filesystem;

inline const fs::path kPacked = LARK_PACKED_DIR;

class ClosetTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Boots to the home screen; the server root may be another tree than the packed one.
    void Boot(const fs::path& server = kPacked / "server");
    // A server tree of links to the packed one, less the files given (paths under the root).
    fs::path LinkedServer(const std::vector<std::string>& without = {});
    // Ends the run and boots again on the same store and folders.
    void Restart();
    // Opens the closet and waits until its tiles are built.
    void OpenCloset();
    wardrobe::ClosetManager& Closet();
    // Taps, then lets the tap's one-second guard and the answers pass.
    void TapAndSettle(const std::string& path, double seconds = 1.5);
    bool Shown(const std::string& path);
    // The item ids of the tiles the list shows, in order.
    std::vector<std::string> ShownTiles();
    std::string CurrentCharacter();
    // The run's log, for failure messages.
    std::string Log() const;

    fs::path root;
    fs::path server;
    ::lark::testing::FakeDevice device;
    ::lark::testing::FakeAlarmScheduler alarms{device.clock, device.messages};
    desktop::CurlWeb web;
    std::unique_ptr<::lark::testing::FakeSpeechEngine> speech;
    std::unique_ptr<::lark::testing::Driver> app;
};

}  // namespace lark::closet::testing
