#pragma once
// How a line said through the player ended. A line's completion action keeps its meaning (the
// line and its chain were said); a ticket tells a caller that waits about every other end too, so
// that nobody waits for ever on a line that was missing, dropped, replaced or stopped.
#include <functional>
#include <memory>
#include <vector>

namespace lark::voice {

enum class LineEnd {
    Completed,  // said to the end
    Missing,    // no line, or a line without phrases
    Failed,     // preparing it threw
    Dropped,    // playback was no longer wanted when its clips were ready
    Replaced,   // another line started in its place
    Stopped,    // stopped without its completion
};

const char* LineEndName(LineEnd end);

class LineTicket {
public:
    using OnEnded = std::function<void(LineEnd)>;

    static std::shared_ptr<LineTicket> Make(OnEnded onEnded);

    // Keeps the playback's objects alive until the ticket ends.
    void Hold(std::shared_ptr<void> object) { held.push_back(std::move(object)); }
    // The first end counts; later ones are ignored.
    void End(LineEnd end);
    bool Ended() const { return ended; }

private:
    friend class LiveTickets;

    OnEnded onEnded;
    bool ended = false;
    std::vector<std::shared_ptr<void>> held;
};

using TicketPtr = std::shared_ptr<LineTicket>;

}  // namespace lark::voice
