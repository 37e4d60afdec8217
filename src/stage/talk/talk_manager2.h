#pragma once
// The home screen's talk engine. Here only what the alarms read: whether the talk button can be
// used, which is also the sign that the home screen has settled.
#include "platform/scene/component.h"

namespace lark::stage {

class TalkManager2 : public Component {
public:
    bool isTalkButtonAvailable = false;
};

}  // namespace lark::stage
