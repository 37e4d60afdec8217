/*
 * Checks how the shared media player hands clips to a WAV player that plays from file paths. A
 * fixture puts a fake player into the device before the application starts, so each play leaves
 * its path, volume and completion target in the fake's list, and the tests compare that list with
 * the files under the private folder. A second fixture starts with no player set and looks at what
 * the calls give then.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "support/fake_wav_player.h"
#include "voice/wav/android_media_player.h"
#include "voice/wav/wav_utility.h"
#include "voice_fixture.h"

namespace lark::voice::testing {
namespace {

namespace fs = std::filesystem;

class WavPlayerBridge : public VoiceTest {
protected:
    WavPlayerBridge() : player(device.messages, (folder / "private").string()) {}
    // The application is dropped here because this class's own members are destroyed before
    // inherited ones: otherwise it would still be running while the player that device.wavPlayer
    // points to is already gone.
    ~WavPlayerBridge() override { app.reset(); }
    void SetUp() override {
        device.wavPlayer = &player;
        Start();
    }
    std::size_t FilesInFolder() {
        std::size_t count = 0;
        // Given an error code, the iterator of a missing folder is simply the end iterator, so a
        // folder that was never made counts as 0 files instead of throwing.
        std::error_code error;
        for ([[maybe_unused]] const auto& entry :
             fs::directory_iterator(folder / "private" / "TEMPWAV", error)) {
            ++count;
        }
        return count;
    }
    lark::testing::FakeWavPlayer player;
};

TEST_F(WavPlayerBridge, ASameClipIsWrittenOnceAndAnotherClipOfThatNameGetsItsOwnFile) {
    auto& media = AndroidMediaPlayer::Instance();
    auto first = Silence(0.5, "alarm_line");
    media.Play(first, nullptr, 1.0f);
    media.Play(first, nullptr, 1.0f);
    ASSERT_EQ(player.plays.size(), 2u);
    EXPECT_EQ(player.plays[0].path, player.plays[1].path);
    EXPECT_EQ(player.plays[0].object, "AndroidMediaPlayer");
    EXPECT_EQ(player.plays[0].method, "OnCompleted");

    // Same name but another length, so the name alone cannot decide which file is played.
    auto other = Silence(0.7, "alarm_line");
    media.Play(other, nullptr, 1.0f);
    EXPECT_NE(player.plays[2].path, player.plays[0].path);
    EXPECT_EQ(FilesInFolder(), 2u);
}

TEST_F(WavPlayerBridge, NoClipNameLeadsOutOfItsFolder) {
    auto& media = AndroidMediaPlayer::Instance();
    for (const std::string name : {"../../escape", "/etc/passwd", "a/b", "..", ""}) {
        media.Play(Silence(0.1, name), nullptr, 1.0f);
        const fs::path written = fs::path(player.plays.back().path);
        // The parent must be TEMPWAV itself: a name such as "a/b" that made a subfolder would fail
        // as surely as one that climbed out.
        EXPECT_EQ(written.parent_path(), folder / "private" / "TEMPWAV") << name;
    }
}

TEST_F(WavPlayerBridge, APlayWithoutACompletionKeepsThePreviousOneAndTheAsyncFormWritesOnAWorker) {
    auto& media = AndroidMediaPlayer::Instance();
    int ends = 0;
    media.Play(Silence(0.1, "a"), [&] { ++ends; }, 1.0f);
    // The null completion does not clear the one given with "a", so the single FinishPlay below
    // still raises ends to 1.
    media.Play(Silence(0.1, "b"), nullptr, 1.0f);
    player.FinishPlay();
    app->Frames(2);
    EXPECT_EQ(ends, 1);

    Task<void> started = media.PlayAsync(Silence(0.1, "c"), nullptr, 0.5f);
    ASSERT_TRUE(app->RunUntil([&] { return started.IsDone(); }));
    EXPECT_EQ(player.plays.back().volume, 0.5f);
    EXPECT_TRUE(fs::exists(player.plays.back().path));
}

TEST_F(WavPlayerBridge, PlaysOfOneClipWrittenAtOnceAllPlayOneWholeFile) {
    auto& media = AndroidMediaPlayer::Instance();
    auto clip = Silence(30, "repeated");
    constexpr int kPlays = 8;
    std::vector<Task<void>> started;
    for (int i = 0; i < kPlays; ++i) {
        started.push_back(media.PlayAsync(clip, nullptr, 1.0f));
    }
    ASSERT_TRUE(app->RunUntil([&] {
        return std::all_of(started.begin(), started.end(), [](const Task<void>& t) { return t.IsDone(); });
    }));
    ASSERT_EQ(player.plays.size(), static_cast<std::size_t>(kPlays));
    EXPECT_EQ(FilesInFolder(), 1u);  // no scratch file is left behind
    std::ifstream in(player.plays.back().path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file torn by overlapping writes would fail to parse or give another frame count.
    EXPECT_EQ(WavUtility::ToAudioClip(bytes, 0, "back").Frames(), clip->Frames());
}

TEST_F(WavPlayerBridge, DestroyingThePlayerEmptiesItsFolder) {
    auto& media = AndroidMediaPlayer::Instance();
    media.Play(Silence(0.1, "a"), nullptr, 1.0f);
    media.PlayBGM(Silence(0.2, "music"), nullptr, 1.0f);
    EXPECT_TRUE(player.bgmPlaying || !player.bgmPath.empty());
    EXPECT_EQ(FilesInFolder(), 2u);
    AndroidMediaPlayer::DestroyInstance();
    // The folder may be emptied a little later than DestroyInstance returns, so the test runs
    // frames until it is.
    ASSERT_TRUE(app->RunUntil([&] { return FilesInFolder() == 0; }));
    EXPECT_NE(&AndroidMediaPlayer::Instance(), nullptr);  // a new one is made on demand
}

class WithoutWavPlayer : public VoiceTest {
protected:
    void SetUp() override { Start(); }
};

TEST_F(WithoutWavPlayer, EveryCallIsLoggedAndGivesItsDefault) {
    auto& media = AndroidMediaPlayer::Instance();
    EXPECT_FALSE(media.IsPlayingBGM());
    EXPECT_EQ(media.AndroidPrivatePath(), "");
    media.Play(Silence(0.1), nullptr, 1.0f);
    EXPECT_TRUE(app->Logged("isWavPlayerNull -> WavPlayer is null"));
}

}  // namespace
}  // namespace lark::voice::testing
