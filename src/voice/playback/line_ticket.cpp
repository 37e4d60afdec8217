#include "voice/playback/line_ticket.h"

#include <set>

#include "platform/core/log.h"
#include "platform/core/per_run.h"

namespace lark::voice {

namespace {
// Tickets of lines in progress; a run's end lets go of them all.
PerRun<std::set<std::shared_ptr<LineTicket>>> live;
}  // namespace

const char* LineEndName(LineEnd end) {
    switch (end) {
        case LineEnd::Completed:
            return "completed";
        case LineEnd::Missing:
            return "missing";
        case LineEnd::Failed:
            return "failed";
        case LineEnd::Dropped:
            return "dropped";
        case LineEnd::Replaced:
            return "replaced";
        case LineEnd::Stopped:
            return "stopped";
    }
    return "?";
}

std::shared_ptr<LineTicket> LineTicket::Make(OnEnded onEnded) {
    auto ticket = std::make_shared<LineTicket>();
    ticket->onEnded = std::move(onEnded);
    live->insert(ticket);
    return ticket;
}

void LineTicket::End(LineEnd end) {
    if (ended) {
        return;
    }
    ended = true;
    // Keep this ticket alive until the end of the call: the set may hold the last reference.
    std::shared_ptr<LineTicket> self;
    for (const auto& ticket : live.Get()) {
        if (ticket.get() == this) {
            self = ticket;
            break;
        }
    }
    live->erase(self);
    auto callback = std::move(onEnded);
    auto keep = std::move(held);
    if (callback) {
        try {
            callback(end);
        } catch (const std::exception& error) {
            log::Caught("a line's end", error.what());
        }
    }
}

}  // namespace lark::voice
