#pragma once
// The clock of the home screen: the local time in large digits and the date below it, in the
// menu language, written again only when the minute changes.
#include <string>

#include "platform/core/date_time.h"
#include "platform/core/ref.h"
#include "platform/scene/component.h"
#include "platform/ui/text.h"

namespace lark::stage::home {

class HomeClock : public Component {
public:
    Ref<ui::Text> time;
    Ref<ui::Text> date;

    static std::string TimeText(const DateTime& now);
    static std::string DateText(const DateTime& now, bool english);

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void Write(const DateTime& now);
    int shownMinute = -1;
};

// Runs what every entry to the home screen must: the alarms are registered with the system again.
class HomeSceneStart : public Component {
protected:
    void OnStart() override;
};

}  // namespace lark::stage::home
