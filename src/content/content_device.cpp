/*
 * Looks up the device services through the running runtime on each call and keeps no reference of
 * its own. A missing preferences store or web client is reported with NativeError, while a missing
 * clock or time zone only gives an empty text.
 */
#include "content/content_device.h"

#include <fmt/format.h>

#include "content/content_settings.h"
#include "platform/core/error.h"
#include "platform/device/clock.h"
#include "platform/device/time_zone.h"
#include "platform/scene/runtime.h"

namespace lark::content {

const device::Device& Dev() {
    return Runtime::Current().Device();
}

device::Preferences& Prefs() {
    if (!Dev().preferences) {
        throw NativeError("the device has no preferences store");
    }
    return *Dev().preferences;
}

device::Web& WebClient() {
    if (!Dev().web) {
        throw NativeError("the device has no web client");
    }
    return *Dev().web;
}

std::shared_ptr<device::WebRequest> ContentGet(std::string url) {
    device::WebRequestOptions options;
    options.url = std::move(url);
    options.stallTimeout = Settings().stallTimeout;
    // A std::exception from WebClient or from Start ends here, so the caller has one null to test.
    try {
        return WebClient().Start(std::move(options));
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::string LocalDateTimeText() {
    const auto& device = Dev();
    if (!device.clock || !device.timeZone) {
        return {};
    }
    const DateTime local = device.timeZone->ToLocal(device.clock->Now());
    // The hour is not padded, so as plain strings "10:00:00" sorts before "7:05:00".
    return fmt::format("{}/{:02}/{:02} {}:{:02}:{:02}", local.year, local.month, local.day, local.hour,
                       local.minute, local.second);
}

}  // namespace lark::content
