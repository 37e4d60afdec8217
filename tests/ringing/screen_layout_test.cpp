// Where the character's screens put their controls: the title on a bar of its own, and the line
// between that bar and the digits, so that neither hides the other or the character's face.
#include "ringing_fixture.h"

namespace lark::ringing::testing {
namespace {

class ScreenLayout : public RingingTest {
protected:
    Rect RectAt(const std::string& path) {
        SceneObject* object = app->Find("Canvas/" + path);
        EXPECT_NE(object, nullptr) << path;
        return object != nullptr ? ui::RectOf(*object).ScreenRect() : Rect{};
    }
    static bool Within(const Rect& inner, const Rect& outer) {
        return inner.Left() >= outer.Left() && inner.Right() <= outer.Right() &&
               inner.Bottom() >= outer.Bottom() && inner.Top() <= outer.Top();
    }
};

TEST_F(ScreenLayout, TitlesSitOnTheHeaderAndTheLineBetweenItAndTheDigits) {
    struct Case {
        const char* scene;
        std::vector<std::string> onHeader;
        std::string line;    // the bubble or caption, at its full size
        std::string digits;  // empty where the screen has none
    };
    const Case cases[] = {
        {"Timer", {"Header/Title", "Header/Back"}, "SerifuBox", "Main/Digits"},
        {"Stopwatch", {"Header/Title", "Header/Back"}, "SerifuBox", "Digits"},
        {"OyasumiMode", {"Title"}, "OkirundesukaPanel", ""},
    };
    for (const Case& c : cases) {
        StartApp();
        OpenFromHome(c.scene);
        const Rect header = RectAt("Header");
        for (const std::string& part : c.onHeader) {
            EXPECT_TRUE(Within(RectAt(part), header)) << c.scene << ": " << part;
        }
        const Rect line = RectAt(c.line);
        EXPECT_LE(line.Top(), header.Bottom()) << c.scene << ": the line starts under the bar";
        if (!c.digits.empty()) {
            EXPECT_GE(line.Bottom(), RectAt(c.digits).Top()) << c.scene << ": the line ends above the digits";
        }
        app->End();
        app.reset();
    }
}

}  // namespace
}  // namespace lark::ringing::testing
