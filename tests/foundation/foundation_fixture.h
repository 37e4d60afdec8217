#pragma once
// A running application on the fake device with the objects that live for the whole run.
#include <gtest/gtest.h>

#include <memory>

#include "content/content_settings.h"
#include "foundation/threading/main_thread_helper.h"
#include "support/driver.h"

namespace lark::foundation::testing {

class FoundationTest : public ::testing::Test {
protected:
    static constexpr const char* kServerRoot = "http://127.0.0.1:8470";

    // Starts an empty scene with the dispatcher on a persistent object.
    void StartApp(std::map<std::string, SceneBuilder> scenes = {}) {
        // The fake web answers at this root; the packed tree beside the program stays out of it.
        content::Settings().serverRoot = kServerRoot;
        scenes.emplace("Empty", [](Scene&) {});
        app = std::make_unique<lark::testing::Driver>(device, std::move(scenes));
        app->Start("Empty");
        SceneObject& services = app->Engine().CreateObject("MainThreadHelper");
        services.AddComponent<MainThreadHelper>();
        app->Engine().KeepAcrossLoads(services);
        app->Frame();
    }
    void TearDown() override { app.reset(); }

    lark::testing::FakeDevice device;
    std::unique_ptr<lark::testing::Driver> app;
};

}  // namespace lark::foundation::testing
