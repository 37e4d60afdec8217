#pragma once
// The sound effects of the alarm screens; silent while no sound controller exists.
#include "foundation/sound/sound_controller.h"

namespace lark::alarms {

inline void PlayAlarmSE(foundation::SE se) {
    if (auto* sound = foundation::SoundController::instance()) {
        sound->PlaySE(se);
    }
}

}  // namespace lark::alarms
