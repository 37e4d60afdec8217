// The pure rules of the selection: the size panel's text and telling a flick from a drag.
#include <gtest/gtest.h>

#include <optional>

#include "closet/selection/character_portrait.h"
#include "closet/selection/selection_panels.h"

namespace lark::closet {
namespace {

TEST(DownloadSize, TextGivesMegabytesAndTheRoundedUpTime) {
    struct Case {
        std::int64_t bytes;
        bool english;
        const char* text;
    };
    const Case cases[] = {
        {10 * 1048576, false, "ダウンロードサイズ：10.00 MB\nダウンロード時間：約 27 秒"},
        {30'000'000, false, "ダウンロードサイズ：28.61 MB\nダウンロード時間：約 2 分"},
        // Exactly a minute is still counted in seconds; a little more is two minutes.
        {60 * 395264, false, "ダウンロードサイズ：22.62 MB\nダウンロード時間：約 60 秒"},
        {60 * 395264 + 39527, true, "File Size：22.65 MB\nDownload Time：About 2 minutes"},
        {0, true, "File Size：0.00 MB\nDownload Time：About 0 seconds"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DownloadSizeAndTimeText(c.bytes, c.english), c.text) << c.bytes;
    }
}

TEST(DecideQuestion, UsesTheMenuLanguagesWording) {
    EXPECT_EQ(DecideQuestionText("Ember", true), "Would you like to select Ember?");
    EXPECT_EQ(DecideQuestionText("ひのこ", false), "「ひのこ」で\nよろしいでしょうか？");
}

// A gesture: this far in total, over this long, reported in this many equal moves, then let go.
std::optional<FlickDirection> Gesture(float distance, double seconds, int moves,
                                      double pauseBeforeRelease = 0) {
    FlickRecogniser recogniser(1080);
    recogniser.Begin(0);
    for (int k = 1; k <= moves; ++k) {
        recogniser.Move(seconds * k / moves, distance / static_cast<float>(moves));
    }
    return recogniser.End(seconds + pauseBeforeRelease);
}

TEST(Flick, IsTheSameGestureWhateverTheEventRate) {
    struct Case {
        float distance;
        double seconds;
        std::optional<FlickDirection> expected;
    };
    const Case cases[] = {
        {-400, 0.2, FlickDirection::Left},
        {300, 0.15, FlickDirection::Right},
        // Slow drags, short twitches and no movement at all are not flicks.
        {-300, 3.0, std::nullopt},
        {30, 0.05, std::nullopt},
        {0, 0.2, std::nullopt},
    };
    for (const Case& c : cases) {
        for (int moves : {2, 6, 60, 240}) {
            EXPECT_EQ(Gesture(c.distance, c.seconds, moves), c.expected)
                << c.distance << " in " << c.seconds << " s, " << moves << " moves";
        }
    }
}

TEST(Flick, AHoldBeforeLettingGoOrATurnBackIsNoFlick) {
    EXPECT_EQ(Gesture(-400, 0.2, 20, 0.5), std::nullopt);
    FlickRecogniser recogniser(1080);
    recogniser.Begin(0);
    recogniser.Move(0.05, -300);
    recogniser.Move(0.30, 60);
    recogniser.Move(0.33, 60);
    EXPECT_EQ(recogniser.End(0.34), std::nullopt);
    EXPECT_EQ(FlickRecogniser(1080).End(0), std::nullopt) << "a drag without moves";
}

}  // namespace
}  // namespace lark::closet
