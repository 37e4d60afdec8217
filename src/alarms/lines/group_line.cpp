/*
 * Picks a random line of a group and hands it to the player, or reports `Missing` on the spot when
 * there is none, and turns a plain callback into an end listener that reacts to the not-said ends
 * alone.
 */
#include "alarms/lines/group_line.h"

#include <fmt/format.h>

#include "foundation/debug/debug.h"
#include "voice/lines/use_description_set.h"
#include "voice/playback/speak_part_player.h"

namespace lark::alarms {

bool WasNotSaid(voice::LineEnd end) {
    return end == voice::LineEnd::Missing || end == voice::LineEnd::Failed || end == voice::LineEnd::Dropped;
}

bool SayGroupLine(std::string_view who, const std::string& key, std::function<void()> onCompleted,
                  voice::LineTicket::OnEnded onEnded) {
    auto set = voice::UseDescriptionSet::GetUseDesc(key);
    voice::SpeakPartPtr line = set ? set->GetRandomScript() : nullptr;
    // Covers a key without a set as well as a set that yields no line. `onCompleted` is not run on
    // this path.
    if (!line) {
        foundation::Debug::LogWarning(fmt::format("{} - no line to say | key : {}", who, key));
        if (onEnded) {
            onEnded(voice::LineEnd::Missing);
        }
        return false;
    }
    voice::SpeakPartPlayer::Play(std::move(line), std::move(onCompleted), std::move(onEnded));
    return true;
}

voice::LineTicket::OnEnded WhenNotSaid(std::function<void()> onNotSaid) {
    if (!onNotSaid) {
        return {};
    }
    return [onNotSaid = std::move(onNotSaid)](voice::LineEnd end) {
        if (WasNotSaid(end)) {
            onNotSaid();
        }
    };
}

}  // namespace lark::alarms
