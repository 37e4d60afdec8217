#pragma once
// The device services this folder uses, reached through the running runtime.
#include <memory>
#include <string>

#include "platform/device/web.h"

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
// A GET with this run's time-outs; null when the request cannot start.
std::shared_ptr<device::WebRequest> ContentGet(std::string url);
// "2026/12/01 7:05:00": the local date and time as records write it.
std::string LocalDateTimeText();

}  // namespace lark::content
