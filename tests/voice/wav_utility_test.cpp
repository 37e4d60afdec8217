/*
 * Checks the WAV writer and reader against bytes worked out by hand, against each other, and
 * against sox where it is installed. Clip makes input for the writer, whose bytes are inspected at
 * fixed offsets through U32 and S16. File builds inputs that the writer does not produce, such as
 * other depths, float data and extra chunks, and passes them to the reader. The sox tests go both
 * ways through a temporary folder.
 */
#include "voice/wav/wav_utility.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

namespace lark::voice {
namespace {

namespace fs = std::filesystem;

// Frames are counted per channel, while samples holds the values of all channels: Clip(2, 1000)
// has 2000 samples.
device::AudioClip Clip(int channels, int frames, float value = 0.25f) {
    device::AudioClip clip;
    clip.name = "clip";
    clip.rate = 22050;
    clip.channels = channels;
    clip.samples.assign(static_cast<std::size_t>(channels) * static_cast<std::size_t>(frames), value);
    return clip;
}

// Reads four bytes, lowest first: F4 07 00 00 gives 0x07F4, which is 2036. The casts to uint8_t
// stop a negative char from filling the upper bits with ones, and the last byte is widened to
// unsigned before its shift so that it cannot run into an int's sign bit.
std::uint32_t U32(const std::string& b, std::size_t at) {
    return static_cast<std::uint8_t>(b[at]) | (static_cast<std::uint8_t>(b[at + 1]) << 8) |
           (static_cast<std::uint8_t>(b[at + 2]) << 16) |
           (static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24);
}
// The final cast brings the sign back: the bytes 01 80 make 0x8001, which becomes -32767.
std::int16_t S16(const std::string& b, std::size_t at) {
    return static_cast<std::int16_t>(static_cast<std::uint8_t>(b[at]) |
                                     (static_cast<std::uint8_t>(b[at + 1]) << 8));
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A hand-made file: the given format chunk fields, an optional chunk in between, then the data.
std::string File(std::uint16_t code, std::uint16_t channels, std::uint16_t bits, const std::string& data,
                 const std::string& between = "") {
    auto put16 = [](std::string& s, std::uint16_t v) {
        s.push_back(static_cast<char>(v & 0xFF));
        s.push_back(static_cast<char>(v >> 8));
    };
    auto put32 = [](std::string& s, std::uint32_t v) {
        for (int k = 0; k < 4; ++k) {
            s.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
        }
    };
    std::string body = "WAVEfmt ";
    // The size of the format fields that follow: 2 + 2 + 4 + 4 + 2 + 2 bytes.
    put32(body, 16);
    put16(body, code);
    put16(body, channels);
    put32(body, 8000);
    put32(body, 8000u * channels * bits / 8);
    // Integer division: the 12-bit mono case below gets a block of 12 / 8 = 1 byte, so only the
    // bit depth itself marks that file as unreadable.
    put16(body, static_cast<std::uint16_t>(channels * bits / 8));
    put16(body, bits);
    body += between;
    body += "data";
    put32(body, static_cast<std::uint32_t>(data.size()));
    body += data;
    std::string file = "RIFF";
    // The RIFF size leaves out the tag and the size field themselves, so it is the body alone: 39
    // for three bytes of data with nothing in between, in a file of 47 bytes.
    put32(file, static_cast<std::uint32_t>(body.size()));
    return file + body;
}

TEST(WavUtility, WritesTheFixedHeaderForMonoAndStereo) {
    const std::string mono = WavUtility::FromAudioClip(Clip(1, 1000));
    // 44 bytes of header and 1000 samples of 2 bytes. The RIFF size at offset 4 is 8 less than the
    // file, and the data size at offset 40 is the 2000 bytes of samples.
    ASSERT_EQ(mono.size(), 2044u);
    EXPECT_EQ(mono.substr(0, 4), "RIFF");
    EXPECT_EQ(U32(mono, 4), 2036u);
    EXPECT_EQ(mono.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(U32(mono, 40), 2000u);

    const std::string stereo = WavUtility::FromAudioClip(Clip(2, 1000));
    ASSERT_EQ(stereo.size(), 4044u);
    EXPECT_EQ(S16(stereo, 32), 4);            // block alignment
    EXPECT_EQ(U32(stereo, 28), 4u * 22050u);  // byte rate
}

TEST(WavUtility, RoundsSamplesHalvesToEvenAndRefusesOverflow) {
    device::AudioClip clip = Clip(1, 3);
    clip.samples = {1.0f, -1.0f, 0.5f};
    const std::string bytes = WavUtility::FromAudioClip(clip);
    EXPECT_EQ(S16(bytes, 44), 32767);
    EXPECT_EQ(S16(bytes, 46), -32767);
    // 0.5 x 32767 is 16383.5, halfway between two integers; the even one is 16384, where cutting
    // off the fraction would give 16383.
    EXPECT_EQ(S16(bytes, 48), 16384);

    clip.samples = {0.0f, 1.5f, 0.0f};
    // 1.5 x 32767 is about 49150, more than 16 bits hold. One such sample makes the whole
    // conversion throw; the writer does not clip.
    EXPECT_THROW(WavUtility::FromAudioClip(clip), std::overflow_error);
}

TEST(WavUtility, ReadsBackWhatItWritesWithFramesCountedPerChannel) {
    device::AudioClip clip = Clip(2, 500);
    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        // Runs from -1.0 up to 0.99 and starts over every 200 samples, staying within full scale
        // so that the writer does not throw.
        clip.samples[i] = static_cast<float>(i % 200) / 100.0f - 1.0f;
    }
    const device::AudioClip back = WavUtility::ToAudioClip(WavUtility::FromAudioClip(clip), 0, "back");
    EXPECT_EQ(back.channels, 2);
    EXPECT_EQ(back.rate, 22050);
    EXPECT_EQ(back.Frames(), 500);
    ASSERT_EQ(back.samples.size(), clip.samples.size());
    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        // The tolerance is one 16-bit step; rounding to the nearest step moves a sample by half of
        // that at most.
        ASSERT_NEAR(back.samples[i], clip.samples[i], 1.0 / 32767) << i;
    }
}

TEST(WavUtility, DecodesEachDepthAndFloatData) {
    const auto eight = WavUtility::ToAudioClip(File(1, 1, 8, std::string("\x80\xFF\x01", 3)), 0, "x");
    // 8-bit samples are unsigned with 128 as silence, and the distance from it is divided by 127:
    // 0x80 gives 0, 0xFF gives 127 / 127 and 0x01 gives -127 / 127.
    EXPECT_EQ(eight.samples, (std::vector<float>{0.0f, 1.0f, -1.0f}));

    const float values[] = {0.5f, -0.25f};
    const auto floats = WavUtility::ToAudioClip(
        File(3, 1, 32, std::string(reinterpret_cast<const char*>(values), sizeof values)), 0, "x");
    EXPECT_EQ(floats.samples, (std::vector<float>{0.5f, -0.25f}));

    // Past full scale: clipped, so that what is read here can be written here again.
    const auto zeroByte = WavUtility::ToAudioClip(File(1, 1, 8, std::string("\x00", 1)), 0, "x");
    // (0 - 128) / 127 is about -1.008, which the writer would refuse as an overflow if it were not
    // clipped.
    EXPECT_EQ(zeroByte.samples, std::vector<float>{-1.0f});
    EXPECT_NO_THROW(WavUtility::FromAudioClip(zeroByte));
    const float loud[] = {1.5f, -2.0f, std::numeric_limits<float>::quiet_NaN()};
    const auto clipped = WavUtility::ToAudioClip(
        File(3, 1, 32, std::string(reinterpret_cast<const char*>(loud), sizeof loud)), 0, "x");
    // NaN lies on neither side of the range, so it has no bound to be clipped to and is read as 0.
    EXPECT_EQ(clipped.samples, (std::vector<float>{1.0f, -1.0f, 0.0f}));

    // 24 bits: 0x400000 is a half.
    const auto deep = WavUtility::ToAudioClip(File(1, 1, 24, std::string("\x00\x00\x40", 3)), 0, "x");
    // 0x400000 is 4194304, half of 8388608. The comparison allows a few float steps, so a scale of
    // 8388607 would pass as well.
    EXPECT_FLOAT_EQ(deep.samples.at(0), 0.5f);

    // Caught by hand because EXPECT_THROW checks the type of the exception but not its message.
    try {
        WavUtility::ToAudioClip(File(1, 1, 12, "ab"), 0, "x");
        FAIL() << "a 12-bit file was read";
    } catch (const WavError& error) {
        EXPECT_STREQ(error.what(), "12 bit depth is not supported.");
    }
}

TEST(WavUtility, FindsTheDataChunkBehindOtherChunks) {
    // The length 8 is given because the zero bytes would otherwise end the string after five
    // characters. With these 12 bytes in between, the data chunk starts at offset 48 instead of
    // 36, so a reader with fixed offsets would miss it.
    const std::string list = std::string("LIST\x04\x00\x00\x00", 8) + "INFO";
    const auto clip = WavUtility::ToAudioClip(File(1, 1, 16, std::string("\xFF\x7F", 2), list), 0, "x");
    EXPECT_EQ(clip.samples, (std::vector<float>{1.0f}));
}

TEST(WavUtility, RefusesTruncatedAndLyingFiles) {
    const std::string good = WavUtility::FromAudioClip(Clip(1, 100));
    // The cuts fall before the first byte, within the WAVE tag, within the format fields, within
    // the data size, and one byte before the end of the samples.
    for (std::size_t keep :
         {std::size_t{0}, std::size_t{11}, std::size_t{30}, std::size_t{43}, good.size() - 1}) {
        EXPECT_THROW(WavUtility::ToAudioClip(good.substr(0, keep), 0, "x"), WavError) << keep;
    }
    std::string noChannels = good;
    // Offset 22 is the low byte of the channel count. The high byte is 0 already, so the count
    // becomes 0, by which no frames can be counted.
    noChannels[22] = 0;
    EXPECT_THROW(WavUtility::ToAudioClip(noChannels, 0, "x"), WavError);
}

TEST(WavUtility, NamesFormatCodesAndBlockSizes) {
    EXPECT_EQ(WavUtility::FormatCode(3), "IEEE");
    EXPECT_EQ(WavUtility::FormatCode(85), "");
    EXPECT_EQ(WavUtility::BlockSize(16), 2);
    // BlockSize knows fewer depths than the reader, which does decode 24-bit data.
    EXPECT_THROW(WavUtility::BlockSize(24), WavError);
}

// sox is the outside judge of the format.
class WavWithSox : public ::testing::Test {
protected:
    void SetUp() override {
        // The shell's command -v returns nonzero when it finds no such program. The skip leaves
        // the test body out, but TearDown still runs, with folder not yet set.
        if (std::system("command -v sox >/dev/null 2>&1") != 0) {
            GTEST_SKIP() << "sox is not installed";
        }
        folder = fs::temp_directory_path() /
                 ("lark-wav-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

TEST_F(WavWithSox, SoxReadsOurFilesAndWeReadSoxFiles) {
    device::AudioClip clip = Clip(2, 4410, 0.5f);
    const fs::path ours = folder / "ours.wav";
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // sox opens it.
    std::ofstream(ours, std::ios::binary) << WavUtility::FromAudioClip(clip);
    // sox prints its statistics on the error stream, hence the 2> into a file.
    const std::string stat = "sox " + ours.string() + " -n stat 2>" + (folder / "stat.txt").string();
    ASSERT_EQ(std::system(stat.c_str()), 0);
    // sox counts the samples of both channels: 2 x 4410 = 8820.
    EXPECT_NE(ReadAll(folder / "stat.txt").find("Samples read:              8820"), std::string::npos)
        << ReadAll(folder / "stat.txt");

    const std::vector<std::string> encodings = {"-b 8 -e unsigned-integer", "-b 16 -e signed-integer",
                                                "-b 24 -e signed-integer",  "-b 32 -e signed-integer",
                                                "-b 32 -e floating-point",  "-b 64 -e floating-point"};
    for (const std::string& encoding : encodings) {
        const fs::path theirs = folder / "theirs.wav";
        const std::string make = "sox -n -r 16000 -c 2 " + encoding + " " + theirs.string() +
                                 " synth 0.25 sine 440 vol 0.5 2>/dev/null";
        ASSERT_EQ(std::system(make.c_str()), 0) << encoding;
        const device::AudioClip read = WavUtility::ToAudioClip(ReadAll(theirs), 0, "sox");
        EXPECT_EQ(read.channels, 2) << encoding;
        EXPECT_EQ(read.rate, 16000) << encoding;
        // A quarter of a second at 16000 frames a second.
        EXPECT_EQ(read.Frames(), 4000) << encoding;
        float peak = 0;
        for (float v : read.samples) {
            peak = std::max(peak, std::abs(v));
        }
        // The allowance is wider than one step of the coarsest encoding, 1 / 127 or about 0.008 at
        // 8 bits.
        EXPECT_NEAR(peak, 0.5f, 0.02f) << encoding;

        const std::string bytes = ReadAll(theirs);
        // The header still promises the full length, so the shortened data must be refused and not
        // read as a shorter clip.
        EXPECT_THROW(WavUtility::ToAudioClip(bytes.substr(0, bytes.size() - 3), 0, "cut"), WavError)
            << encoding;
    }
}

}  // namespace
}  // namespace lark::voice
