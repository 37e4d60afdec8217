#pragma once
// JSON for the stored and downloaded records. Field order is kept as written. Reading a record, a
// missing key (or null) leaves the field's default and an unknown key is ignored; malformed text
// or a value of the wrong type is a JsonError for the caller to handle.
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace lark {

using Json = nlohmann::ordered_json;

class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses text, throwing JsonError with the parser's reason when it is malformed.
Json ParseJson(std::string_view text);

template <class T>
T FromJsonText(std::string_view text) {
    try {
        return ParseJson(text).get<T>();
    } catch (const nlohmann::json::exception& error) {
        throw JsonError(error.what());
    }
}

template <class T>
std::string ToJsonText(const T& value) {
    Json json = value;
    return json.dump();
}

}  // namespace lark

namespace lark::json_detail {

// A number is read into a numeric field only when the field can hold it; the library would convert
// 1e99 into an int or a float regardless, which is undefined. Anything else is read as the library
// reads it.
template <class JsonType, class T>
void ReadField(const JsonType& value, T& field, const char* name) {
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
        if (value.is_number()) {
            bool fits = true;
            if (value.is_number_float()) {
                const double number = value.template get<double>();
                if constexpr (std::is_integral_v<T>) {
                    // Both bounds are exact as doubles: the lower one is 0 or a power of two, and
                    // the exclusive upper one, max + 1, rounds to the power of two it is.
                    fits = number >= static_cast<double>(std::numeric_limits<T>::min()) &&
                           number < static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
                } else {
                    fits = !std::isfinite(number) || std::abs(number) <= std::numeric_limits<T>::max();
                }
            } else if constexpr (std::is_integral_v<T>) {
                fits = value.is_number_unsigned() ? std::in_range<T>(value.template get<std::uint64_t>())
                                                  : std::in_range<T>(value.template get<std::int64_t>());
            }
            if (!fits) {
                throw ::lark::JsonError(std::string("the number of ") + name +
                                        " is out of range: " + value.dump());
            }
        }
    }
    value.get_to(field);
}

}  // namespace lark::json_detail

#define LARK_JSON_WRITE_FIELD_(field) json[#field] = record.field;
#define LARK_JSON_READ_FIELD_(field)                                       \
    if (auto it = json.find(#field); it != json.end() && !it->is_null()) { \
        ::lark::json_detail::ReadField(*it, record.field, #field);         \
    }

// Declares the JSON form of a plain record, with the field names as keys in the order given:
//   struct AlarmTime { int hour = 7; int minute = 0; };
//   LARK_JSON_RECORD(AlarmTime, hour, minute)
#define LARK_JSON_RECORD(Type, ...)                                                                          \
    template <class JsonType, std::enable_if_t<::nlohmann::detail::is_basic_json<JsonType>::value, int> = 0> \
    void to_json(JsonType& json, const Type& record) {                                                       \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(LARK_JSON_WRITE_FIELD_, __VA_ARGS__))                       \
    }                                                                                                        \
    template <class JsonType, std::enable_if_t<::nlohmann::detail::is_basic_json<JsonType>::value, int> = 0> \
    void from_json(const JsonType& json, Type& record) {                                                     \
        if (!json.is_object()) {                                                                             \
            throw ::lark::JsonError(std::string("expected an object for " #Type ", got ") +                  \
                                    json.type_name());                                                       \
        }                                                                                                    \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(LARK_JSON_READ_FIELD_, __VA_ARGS__))                        \
    }
