/*
 * These tests drive the desktop speech engine end to end: a request goes in, and its result comes
 * back as a message in a collecting sink, which the tests poll because the answers arrive later.
 * The fixture wires an engine to a scratch folder, a user dictionary and a web client whose
 * downloads come from file addresses. The remaining tests exercise the parts around it on their
 * own: an engine with a missing tool, reading lists, the process runner and the dictionary file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "media_test_support.h"
#include "platform/desktop/archives.h"
#include "platform/desktop/audio_sdl.h"
#include "platform/desktop/speech_engine.h"
#include "platform/desktop/speech_process.h"
#include "platform/desktop/user_dictionary.h"
#include "platform/desktop/web_curl.h"

namespace lark::testing {
namespace {

using desktop::DesktopSpeechEngine;
using device::TtsResult;

class SpeechEngineTest : public ::testing::Test {
protected:
    // The folder comes first because the dictionary and the private path below are built from it.
    // Members are built in this order and destroyed in reverse.
    ScratchFolder folder;
    SteadyClock clock;
    CollectingSink sink;
    desktop::DesktopArchives archives;
    desktop::DesktopUserDictionary dictionary{folder.path / "user_dictionary.json"};
    desktop::CurlWeb web;
    std::filesystem::path privatePath = folder.path / "files";
    // Declared last, so it is destroyed before the sink, clock, archives, dictionary and web
    // client that it was given.
    DesktopSpeechEngine engine{sink, clock,
                               desktop::SpeechEngineSetup{.privatePath = privatePath,
                                                          .tools = {},
                                                          .fetch = desktop::WebFetch(web, clock),
                                                          .archives = &archives,
                                                          .userDictionary = &dictionary}};

    // Polls the sink for up to 20 seconds for the answer with this id and returns the first match,
    // so each request in a test needs an id of its own. On a timeout the failure is recorded and
    // null JSON returned, and reading a string from that throws.
    nlohmann::json AnswerTo(const std::string& id) {
        nlohmann::json found;
        EXPECT_TRUE(WaitUntil(
            [&] {
                for (const auto& m : sink.Of("OnVoiceGenerated")) {
                    auto json = nlohmann::json::parse(m.argument);
                    if (json["uniqueId"] == id) {
                        found = json;
                        return true;
                    }
                }
                return false;
            },
            std::chrono::milliseconds(20000)));
        return found;
    }

    // A speech-data archive on a file address, and its checksum.
    std::pair<std::string, std::int64_t> Publish(const std::string& name, const std::string& content,
                                                 const std::string& password) {
        // The archive is stored as name.zip, while the returned address ends in the plain name.
        // The checksum is that of the encrypted archive, not of the file packed inside it.
        auto server = folder.path / "server";
        std::filesystem::create_directories(server);
        archives.Create(server / (name + ".zip"), {{name, {content.begin(), content.end()}}}, password,
                        device::ArchiveEncryption::Aes256);
        return {"file://" + (server / name).string(), desktop::FileCrc32(server / (name + ".zip"))};
    }
};

TEST_F(SpeechEngineTest, ATextIsAnsweredWithAWavFileAndTheSameTextAtOnceTheSecondTime) {
    EXPECT_EQ(engine.Synthesize("おはようございます", "123", true), TtsResult::Success);
    auto first = AnswerTo("123");
    EXPECT_EQ(first["text"], "おはようございます");
    auto clip = desktop::ReadWavFile(first["fullFilePath"].get<std::string>());
    EXPECT_GT(clip.Seconds(), 0.5);

    // The second answer comes from the cache (how fast is for the benchmark to show).
    engine.Synthesize("おはようございます", "124", true);
    auto second = AnswerTo("124");
    // Equal samples under different paths: the sound is reused, but the file is not shared.
    EXPECT_EQ(desktop::ReadWavFile(second["fullFilePath"].get<std::string>()).samples, clip.samples);
    EXPECT_NE(second["fullFilePath"], first["fullFilePath"]) << "each answer has a file of its own to delete";

    // Empty text is refused in the return value alone. Waiting for idle before counting makes sure
    // that a late answer to "125" would be seen.
    EXPECT_EQ(engine.Synthesize("", "125", true), TtsResult::InvalidString);
    engine.WaitUntilIdle();
    EXPECT_EQ(sink.Of("OnVoiceGenerated").size(), 2u);
}

TEST_F(SpeechEngineTest, ACharacterVoicePresetIsUsedAfterRestartAndAMissingOneMeansTheDefault) {
    // Speaks one fixed text and returns its loudest sample, so that two voices can be compared by
    // the ratio of their peaks.
    auto peakOf = [&](const std::string& id) {
        engine.Synthesize("こんにちは", id, true);
        auto clip = desktop::ReadWavFile(AnswerTo(id)["fullFilePath"].get<std::string>());
        float peak = 0;
        for (float s : clip.samples)
            peak = std::max(peak, std::abs(s));
        return peak;
    };
    auto normal = peakOf("1");
    // The temporary stream closes at the end of this statement, so the preset is complete on disk
    // before the restart reads it.
    std::ofstream(privatePath / "c001_ttsdata_loud.voiceL") << R"({"japanese": {"volume": 0}})";
    engine.Restart("c001_ttsdata_loud.voiceL", "missing.dicL");
    // The text is the same as for "1", so a clip cached under the old voice must not be served
    // here. A ratio of 2.0 is a gain of about 6 dB, since 10^(6/20) is about 1.995.
    EXPECT_NEAR(peakOf("2") / normal, 2.0, 0.1);
    // A missing preset has to bring back the default voice; keeping the loud one would leave the
    // ratio near 2.
    engine.Restart("missing.voiceL", "missing.dicL");
    EXPECT_NEAR(peakOf("3") / normal, 1.0, 0.01);
}

TEST_F(SpeechEngineTest, TheUserDictionaryChangesHowAHeadwordIsSpokenFromItsCommitOn) {
    // The text stays the same in every call, so a difference in samples can come only from the
    // dictionary.
    auto speak = [&](const std::string& id) {
        engine.Synthesize("たろうさん、おはよう", id, true);
        return desktop::ReadWavFile(AnswerTo(id)["fullFilePath"].get<std::string>()).samples;
    };
    dictionary.NewUserLexEdit();
    dictionary.Add("たろうさん", "た＾ろうさん");
    dictionary.Commit();
    auto first = speak("1");
    dictionary.NewUserLexEdit();
    // The mark moves from after the first mora to after the second, which changes the pitch but
    // not the words.
    dictionary.Add("たろうさん", "たろ＾うさん");
    EXPECT_EQ(speak("2"), first) << "an open edit changes nothing yet";
    dictionary.Commit();
    // This also shows that a commit keeps the engine from answering with the clip it made under
    // the earlier entry.
    EXPECT_NE(speak("3"), first) << "the committed accent is heard";
}

TEST_F(SpeechEngineTest, SpeechDataAreDownloadedCheckedDecryptedAndUnpacked) {
    auto [url, crc] = Publish("c001_ttsdata_hinoko.voiceL", R"({"japanese": {}})", "nineteen-characters");
    // False means that the file was not there yet and a download was started; its outcome arrives
    // through the sink.
    EXPECT_FALSE(engine.StartDownloadDictionary(url, crc, "nineteen-characters"));
    // An assertion, because the calls to back() below need messages to be there.
    ASSERT_TRUE(WaitUntil([&] { return !sink.Of("OnDownloadDictionaryFinishSuccess").empty(); }));
    EXPECT_FALSE(sink.Of("OnDownloadDictionaryBegin").empty());
    EXPECT_EQ(sink.Of("OnDownloadDictionaryProgress").back().argument, "100");
    EXPECT_EQ(sink.Of("OnDictionaryFileCRC").back().argument, std::to_string(crc));
    EXPECT_TRUE(std::filesystem::exists(privatePath / "c001_ttsdata_hinoko.voiceL"));
    auto before = sink.Take().size();
    // True means that the file is already in the private folder, and then no message is sent.
    EXPECT_TRUE(engine.StartDownloadDictionary(url, crc, "nineteen-characters")) << "present: nothing to do";
    EXPECT_EQ(sink.Take().size(), before);
}

TEST_F(SpeechEngineTest, ABadChecksumAWrongPasswordOrAMissingArchiveFailsAndLeavesNoFile) {
    struct Case {
        std::string name;
        std::int64_t crcDelta;
        std::string password;
        bool published;
    };
    // Each row breaks one thing: the checksum is off by one, the password is wrong under a correct
    // checksum, or no archive was ever written at the address.
    for (const auto& c :
         {Case{"a.dicL", 1, "right-password", true}, Case{"b.dicL", 0, "wrong-password", true},
          Case{"c.dicL", 0, "right-password", false}}) {
        std::string url = "file://" + (folder.path / "server" / c.name).string();
        std::int64_t crc = 0;
        if (c.published)
            std::tie(url, crc) = Publish(c.name, "readings", "right-password");
        // Counted before the start, because the sink still holds the failures of earlier rows;
        // only a higher count belongs to this one.
        auto failures = sink.Of("OnDownloadDictionaryFinishFail").size();
        EXPECT_FALSE(engine.StartDownloadDictionary(url, crc + c.crcDelta, c.password));
        EXPECT_TRUE(WaitUntil([&] { return sink.Of("OnDownloadDictionaryFinishFail").size() > failures; }))
            << c.name;
        EXPECT_FALSE(std::filesystem::exists(privatePath / c.name)) << c.name;
    }
    EXPECT_TRUE(sink.Of("OnDownloadDictionaryFinishSuccess").empty());
}

TEST(SpeechEngine, WhenTheToolsFailEveryRequestIsStillAnsweredSoNobodyWaits) {
    ScratchFolder folder;
    SteadyClock clock;
    CollectingSink sink;
    desktop::SpeechEngineSetup setup;
    setup.privatePath = folder.path;
    // Only the path of this one tool is set, and it names a file that does not exist, so synthesis
    // cannot succeed.
    setup.tools.openJTalk = (folder.path / "no-such-tool").string();
    DesktopSpeechEngine engine(sink, clock, setup);
    engine.Synthesize("おはよう", "1", true);
    // The last argument is false for a reading that carries an accent mark and true for ordinary
    // text; both kinds must be answered.
    engine.Synthesize("ひ＾のこ", "2", false);
    engine.WaitUntilIdle();
    auto answers = sink.Of("OnVoiceGenerated");
    ASSERT_EQ(answers.size(), 2u);
    // An empty path in the answer is how failure is told to the caller, and each failed request
    // also raises one error message.
    for (const auto& answer : answers)
        EXPECT_EQ(nlohmann::json::parse(answer.argument)["fullFilePath"], "");
    EXPECT_EQ(sink.Of("OnReceiveError").size(), 2u);
}

TEST(SpeechEngine, AReadingListIsJsonOrLinesOfHeadwordAndReading) {
    // Two of the five lines survive. The comment, the line without a comma and the reading that is
    // not kana are skipped, and the carriage return does not end up in the reading.
    auto lines = desktop::ParseReadingList(
        "# shared readings\nひのこ,ヒ＾ノコ\r\nbad line\nクロガネ,クロ＾ガネ\nx,not kana\n");
    EXPECT_EQ(lines,
              (std::map<std::string, std::string>{{"ひのこ", "ヒ＾ノコ"}, {"クロガネ", "クロ＾ガネ"}}));
    auto json = desktop::ParseReadingList(R"({"data":[{"midashi":"ひのこ","yomi":"ひ＾のこ"}]})");
    EXPECT_EQ(json, (std::map<std::string, std::string>{{"ひのこ", "ひ＾のこ"}}));
}

TEST(SpeechProcess, ToolsRunWithoutAShellAndNeverPastTheirTimeLimit) {
    using namespace std::chrono_literals;
    auto echoed = desktop::RunProcess({"cat"}, "text; rm -rf /tmp/nothing $(whoami)\n", 5s);
    EXPECT_EQ(echoed.exitCode, 0);
    EXPECT_EQ(echoed.output, "text; rm -rf /tmp/nothing $(whoami)\n") << "no shell sees the input";
    EXPECT_EQ(desktop::RunProcess({"false"}, "", 5s).exitCode, 1);
    // A tool that cannot be started gives -1, which sets it apart from one that ran and failed,
    // such as the 1 above.
    EXPECT_EQ(desktop::RunProcess({"/no/such/tool"}, "", 5s).exitCode, -1);
    auto started = std::chrono::steady_clock::now();
    auto slow = desktop::RunProcess({"sleep", "10"}, "", 200ms);
    EXPECT_TRUE(slow.timedOut);
    // The bound is far looser than the 200 ms limit so that a busy machine does not fail the test,
    // yet still shorter than the tool's own 10 seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s) << "stopped before the tool would have ended";
    // One mebibyte is more than a pipe normally holds. Writing all the input before reading any
    // output would leave both processes waiting for each other.
    std::string big(1 << 20, 'x');
    EXPECT_EQ(desktop::RunProcess({"cat"}, big, 5s).output.size(), big.size())
        << "large input and output do not block";
    // The tool exits with its input unread, so writing to it fails part way; that must neither end
    // the test process nor count as a failure of the tool.
    EXPECT_EQ(desktop::RunProcess({"true"}, big, 5s).exitCode, 0) << "a tool that does not read its input";
}

TEST(UserDictionary, EntriesPersistAnEditStartsFromThemAndAHeadwordIsReplaced) {
    ScratchFolder folder;
    auto file = folder.path / "user_dictionary.json";
    {
        // This object is gone at the end of the block, so the one created after it can know the
        // entries only from the file.
        desktop::DesktopUserDictionary dictionary(file);
        dictionary.NewUserLexEdit();
        EXPECT_EQ(dictionary.Add("ひのこ", "ひ＾のこ"), device::UserLexResult::Success);
        EXPECT_EQ(dictionary.Add("たろうくん", "た＾ろうくん"), device::UserLexResult::Success);
        EXPECT_EQ(dictionary.Commit(), device::UserLexResult::Success);
    }
    desktop::DesktopUserDictionary dictionary(file);
    EXPECT_EQ(dictionary.Entries().size(), 2u);
    dictionary.NewUserLexEdit();
    dictionary.Add("たろうくん", "たろ＾うくん");
    EXPECT_EQ(dictionary.Commit(), device::UserLexResult::Success);
    EXPECT_EQ(dictionary.Find("たろうくん"), R"({"data":[{"midashi":"たろうくん","yomi":"たろ＾うくん"}]})");
    EXPECT_EQ(dictionary.Entries().size(), 2u) << "the edit started from the stored entries";

    EXPECT_TRUE(dictionary.Delete("ひのこ"));
    EXPECT_TRUE(dictionary.Commit(false));
    EXPECT_EQ(dictionary.Entries().size(), 2u) << "a commit without storing drops the change";

    // A headword may be neither empty nor contain a line break, and a reading must be non-empty
    // kana.
    EXPECT_EQ(dictionary.Add("", "あ"), device::UserLexResult::InvalidMidashi);
    EXPECT_EQ(dictionary.Add("a\nb", "あ"), device::UserLexResult::InvalidMidashi);
    EXPECT_EQ(dictionary.Add("たろう", "taro"), device::UserLexResult::InvalidYomi);
    EXPECT_EQ(dictionary.Add("たろう", ""), device::UserLexResult::InvalidYomi);
}

TEST(UserDictionary, ADamagedFileIsSetAsideNotOverwritten) {
    ScratchFolder folder;
    auto file = folder.path / "user_dictionary.json";
    std::ofstream(file) << "{ not json";
    ::testing::internal::CaptureStderr();
    // The file is read in the constructor, so the object has to be created while the error stream
    // is being captured.
    desktop::DesktopUserDictionary dictionary(file);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("set aside"), std::string::npos);
    EXPECT_TRUE(dictionary.Entries().empty());
    auto aside = file;
    // This appends to the file name itself, giving user_dictionary.json.damaged; the /= operator
    // would name a file inside a folder.
    aside += ".damaged";
    std::ifstream kept(aside);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "{ not json");
}

}  // namespace
}  // namespace lark::testing
