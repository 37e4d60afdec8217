#pragma once
// The lines spoken on lark.sock, the running Lark's socket in its data folder. Each request is one
// line, answered "ok" (see single_instance.h).
#include <string>
#include <string_view>

namespace lark::desktop::protocol {

// lark-alarmd starts Lark for a due ring with the ring's record in this variable, so that Lark's
// command line stays as the user would type it. --alarm-ring RECORD does the same by hand.
inline constexpr char kAlarmRingVariable[] = "LARK_ALARM_RING";
inline constexpr char kAlarmRingArgument[] = "--alarm-ring";

inline constexpr std::string_view kRaise = "raise";
inline constexpr std::string_view kWatch = "watch";
inline constexpr std::string_view kOk = "ok";
inline constexpr std::string_view kRingPrefix = "ring ";

inline std::string Ring(std::string_view record) {
    return std::string(kRingPrefix) + std::string(record);
}

}  // namespace lark::desktop::protocol
