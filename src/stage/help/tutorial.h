#pragma once
// The first-run tutorials over the home screen, shown once: three pages for a Japanese menu, four
// for an English one, the last English page with a way to the closet. Closing either stores that a
// tutorial was seen. While one is shown the character cannot be moved.
#include <vector>

#include "platform/core/ref.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace lark::stage {

class TutorialPages : public Component {
public:
    static constexpr float kReferenceHeight = 1920;

    // Tutorial1, Tutorial2, ... and their dots PageDot1, PageDot2, ...
    std::vector<Ref<SceneObject>> pages;
    std::vector<Ref<ui::Image>> dots;
    int PageNum = 0;

    // Either tutorial is shown.
    static bool AnyShown();

    void MoveOn();
    void Ok();

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
};

class Tutorial : public TutorialPages {
public:
    static bool AnyShown() { return TutorialPages::AnyShown(); }
};

class EnglishTutorial : public TutorialPages {
public:
    // The content of the fourth page, scaled down on screens less than the reference high.
    Ref<ui::RectTransform> p4TutorialContent;

    void OnClickCloset();

protected:
    void OnStart() override;

private:
    Routine ClosetEntryWait();
};

}  // namespace lark::stage
