// A ticket keeps the playback of its line alive until the line ends; a run that ends first must
// let go of that playback all the same, though the playback holds its ticket in turn.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/per_run.h"
#include "voice/playback/line_ticket.h"

namespace lark::voice {
namespace {

// What a player is to its ticket: held by it, and holding it.
struct Player {
    TicketPtr ticket;
};

TEST(LineTicket, ARunThatEndsWhileALineIsSaidLetsGoOfItsPlayer) {
    std::weak_ptr<Player> watched;
    {
        auto player = std::make_shared<Player>();
        player->ticket = LineTicket::Make({});
        player->ticket->Hold(player);
        watched = player;
    }
    EXPECT_FALSE(watched.expired()) << "the ticket keeps the player while its line goes on";
    per_run::ResetAll();
    EXPECT_TRUE(watched.expired());
}

}  // namespace
}  // namespace lark::voice
