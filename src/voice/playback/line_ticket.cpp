#include "voice/playback/line_ticket.h"

#include <set>

#include "platform/core/log.h"
#include "platform/core/per_run.h"

namespace lark::voice {

// Tickets of lines in progress. A run's end lets go of them all and of what they hold: a held
// player holds its ticket in turn, so letting go of the tickets alone would keep both for ever.
class LiveTickets {
public:
    LiveTickets() = default;
    LiveTickets(const LiveTickets& other) : tickets(other.tickets) {}
    LiveTickets& operator=(const LiveTickets& other) {
        // What the tickets held goes only once the set is whole again, since its end may reach it.
        const std::vector<std::shared_ptr<void>> released = Release();
        tickets = other.tickets;
        return *this;
    }
    ~LiveTickets() { Release(); }

    std::set<std::shared_ptr<LineTicket>> tickets;

private:
    std::vector<std::shared_ptr<void>> Release() {
        std::vector<std::shared_ptr<void>> released;
        for (const auto& ticket : tickets) {
            for (auto& object : ticket->held) {
                released.push_back(std::move(object));
            }
            ticket->held.clear();
        }
        return released;
    }
};

namespace {
PerRun<LiveTickets> live;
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
    live->tickets.insert(ticket);
    return ticket;
}

void LineTicket::End(LineEnd end) {
    if (ended) {
        return;
    }
    ended = true;
    // Keep this ticket alive until the end of the call: the set may hold the last reference.
    std::shared_ptr<LineTicket> self;
    for (const auto& ticket : live.Get().tickets) {
        if (ticket.get() == this) {
            self = ticket;
            break;
        }
    }
    live->tickets.erase(self);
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
