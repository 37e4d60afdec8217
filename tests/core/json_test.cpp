/*
 * Checks how a record declared with LARK_JSON_RECORD is written and read, and when reading fails.
 */
#include "platform/core/json.h"

#include <gtest/gtest.h>

namespace lark {
namespace {

struct Record {
    int year = 2000;
    std::string name = "none";
    bool on = false;
};
LARK_JSON_RECORD(Record, year, name, on)

TEST(Json, WritesFieldsInDeclaredOrder) {
    EXPECT_EQ(ToJsonText(Record{2026, "c001", true}), R"({"year":2026,"name":"c001","on":true})");
}

TEST(Json, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
    // The year is absent and "on" is null, and both leave the member's initial value standing.
    const auto record = FromJsonText<Record>(R"({"name":"c002","extra":[1,2],"on":null})");
    EXPECT_EQ(record.year, 2000);
    EXPECT_EQ(record.name, "c002");
    EXPECT_FALSE(record.on);
}

TEST(Json, BadTextOrWrongTypesAreErrors) {
    EXPECT_THROW(FromJsonText<Record>("{\"year\":"), JsonError);
    EXPECT_THROW(FromJsonText<Record>(R"({"year":"soon"})"), JsonError);
    // Valid JSON, but an array cannot fill a record.
    EXPECT_THROW(FromJsonText<Record>("[]"), JsonError);
}

TEST(Json, ParsedObjectsKeepTheirOrder) {
    EXPECT_EQ(ParseJson(R"({"b":1,"a":2})").dump(), R"({"b":1,"a":2})");
}

}  // namespace
}  // namespace lark
