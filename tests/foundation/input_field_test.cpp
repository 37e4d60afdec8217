/*
 * Tests when LarkInputField raises its click event after a tap, depending on the keyboard height
 * it is told. The fixture supplies that height from a member, so a test plays the keyboard by
 * assigning a number and letting time run.
 */
#include <gtest/gtest.h>

#include "foundation/widgets/builders.h"
#include "foundation/widgets/lark_input_field.h"
#include "foundation_fixture.h"

namespace lark::foundation {
namespace {

using testing::FoundationTest;

class NameField : public FoundationTest {
protected:
    void SetUp() override {
        // The source reads the member at the time of the call, so a later assignment to keyboard
        // is seen without installing it again.
        LarkInputField::SetKeyboardHeightSource([this] { return keyboard; });
        StartApp({{"Profile", [](Scene& scene) {
                       SceneObject& canvas = build::OverlayCanvas(scene.CreateObject("Canvas"), 0);
                       SceneObject& object = build::Place(canvas, "Name", {0.5f, 0.5f}, {}, {700, 140});
                       auto& label = build::Label(build::Fill(object, "Text"), "", 44);
                       label.raycastTarget = true;
                       object.AddComponent<LarkInputField>().textComponent = Ref<ui::Text>(&label);
                   }}});
        app->Engine().LoadScene("Profile");
        app->Frame();
        field = app->Engine().FindObjectOfType<LarkInputField>();
        field->onClickEvent.Subscribe([this] { ++raised; });
    }
    void TearDown() override {
        // The source is static and captures this fixture, so it has to be dropped before the
        // fixture ends.
        LarkInputField::SetKeyboardHeightSource({});
        FoundationTest::TearDown();
    }
    int keyboard = 0;
    int raised = 0;
    LarkInputField* field = nullptr;
};

TEST_F(NameField, TheScreenHearsOnceTheKeyboardHasSettled) {
    app->Tap("Canvas/Name");
    app->RunFor(0.3);
    keyboard = 600;
    app->RunFor(0.3);
    // The height moves from 600 to 800, so it has not settled and nothing may be raised yet.
    keyboard = 800;
    EXPECT_EQ(raised, 0);
    app->RunFor(1.5);
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(field->textComponent->raycastTarget) << "presses wait until the keyboard goes";
    keyboard = 0;
    app->RunFor(0.6);
    EXPECT_TRUE(field->textComponent->raycastTarget);
}

TEST_F(NameField, WithoutASoftKeyboardTheWatchGivesUpAndStillTellsTheScreen) {
    app->Tap("Canvas/Name");
    // The height stays 0 throughout: nothing is raised after 1 s, and the event has come by 2 s.
    app->RunFor(1.0);
    EXPECT_EQ(raised, 0);
    app->RunFor(1.0);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(field->textComponent->raycastTarget);
}

}  // namespace
}  // namespace lark::foundation
