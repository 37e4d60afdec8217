#pragma once
// Saying a random line of a line group on the ringing screen, in sleep mode, on the timer and on
// the stopwatch. A flow that waits on a line must also go on when the line cannot be said, so
// the caller hears about a group without lines the same way as about a line that failed.
#include <functional>
#include <string>
#include <string_view>

#include "voice/playback/line_ticket.h"

namespace lark::alarms {

// True for the ends after which nothing was said and nothing took the line's place: a flow
// waiting on the line has to move on by itself. A replaced or stopped line was wanted gone.
bool WasNotSaid(voice::LineEnd end);

// Says a random line of the group `key`; `onEnded` is told however the line ends, and with
// `LineEnd::Missing` at once when the group has no line. `who` names the caller in the log.
// Answers whether a line was started.
bool SayGroupLine(std::string_view who, const std::string& key, std::function<void()> onCompleted,
                  voice::LineTicket::OnEnded onEnded = {});

// An end listener that runs `onNotSaid` when the line was not said; nothing without one.
voice::LineTicket::OnEnded WhenNotSaid(std::function<void()> onNotSaid);

}  // namespace lark::alarms
