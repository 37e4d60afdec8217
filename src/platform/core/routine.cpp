#include "platform/core/routine.h"

namespace lark {

RoutineClock& RoutineClock::Current() {
    thread_local RoutineClock clock;
    return clock;
}

namespace routine_detail {

void Begin(Routine::Handle awaiting, RoutineWait wait) {
    const RoutineClock& clock = RoutineClock::Current();
    wait.frame = clock.frame;
    if (wait.kind == RoutineWait::Kind::Scaled) {
        wait.deadline += clock.scaledTime;
    } else if (wait.kind == RoutineWait::Kind::Real) {
        wait.deadline += clock.realTime;
    }
    awaiting.promise().wait = std::move(wait);
}

}  // namespace routine_detail

void Routine::await_suspend(Handle awaiting) {
    RoutineWait wait{RoutineWait::Kind::Nested};
    // Borrowed: the awaited Routine object lives in the awaiting frame until the wait is over.
    wait.nested = handle_;
    routine_detail::Begin(awaiting, std::move(wait));
}

namespace {

bool Ready(RoutineWait& wait, const RoutineClock& clock) {
    switch (wait.kind) {
        case RoutineWait::Kind::None:
            return true;
        case RoutineWait::Kind::NextFrame:
            return !clock.endOfFrame && clock.frame > wait.frame;
        case RoutineWait::Kind::EndOfFrame:
            return clock.endOfFrame;
        case RoutineWait::Kind::Scaled:
            return !clock.endOfFrame && clock.scaledTime >= wait.deadline;
        case RoutineWait::Kind::Real:
            return !clock.endOfFrame && clock.realTime >= wait.deadline;
        case RoutineWait::Kind::Condition:
            return !clock.endOfFrame && !wait.keepWaiting();
        case RoutineWait::Kind::Nested:
            return Routine::StepHandle(Routine::Handle::from_address(wait.nested.address()));
        case RoutineWait::Kind::Task:
            return !clock.endOfFrame && wait.task->IsDone();
    }
    return true;
}

}  // namespace

bool Routine::StepHandle(Handle handle) {
    if (!handle || handle.promise().done) {
        return true;
    }
    auto& promise = handle.promise();
    if (!Ready(promise.wait, RoutineClock::Current())) {
        return false;
    }
    promise.wait = {};
    handle.resume();
    return handle.promise().done;
}

bool Routine::Step() {
    return StepHandle(handle_);
}

}  // namespace lark
