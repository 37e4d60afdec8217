/*
 * Checks that a thrown NativeError caught as std::exception still gives its text.
 */
#include "platform/core/error.h"

#include <gtest/gtest.h>

TEST(NativeError, CarriesItsMessage) {
    try {
        throw lark::NativeError("the speaker is gone");
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "the speaker is gone");
    }
}
