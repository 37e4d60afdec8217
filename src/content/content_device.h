#pragma once
// The device services this folder uses, reached through the running runtime.
#include <string>

#include "platform/device/device.h"

namespace lark::device {
class Preferences;
class Web;
class System;
}  // namespace lark::device

namespace lark::content {

const device::Device& Dev();
device::Preferences& Prefs();
device::Web& WebClient();
// "2026/12/01 7:05:00": the local date and time as records write it.
std::string LocalDateTimeText();

}  // namespace lark::content
