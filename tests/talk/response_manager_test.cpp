/*
 * Checks how ResponseManager chooses a vocabulary for recognised text, writes its trace and plays
 * the result. The fixture starts a one-object scene with a fixed vocabulary and adds a text
 * component that serves as the trace. Tests either call PlayResult directly or set the input and
 * the update flag and let a frame do it. Shipped voice lines come from a static hook in
 * SpeakPartPlayer, which has to be cleared between tests.
 */
#include "stage/talk/response_manager.h"

#include <gtest/gtest.h>

#include "support/driver.h"
#include "voice/playback/speak_part_player.h"

namespace lark::stage::talk {
namespace {

// 2 is High here, while 3, 0 and 7 all end up as Normal, the last two because they name no known
// priority. "gone" has no voice line, and "seven" has no line id at all.
constexpr const char* kVocabulary = R"({"vocabularies": [
    {"Trigger": "greeting", "Words": ["おはよう", "hello"], "SpeakPartIDs": ["morning1"], "priority": 3},
    {"Trigger": "alarm", "Words": ["アラーム"], "SpeakPartIDs": ["alarm1"], "priority": 2},
    {"Trigger": "zero", "Words": ["ゼロ"], "SpeakPartIDs": ["gone"], "priority": 0},
    {"Trigger": "seven", "Words": ["なな"], "SpeakPartIDs": [], "priority": 7}]})";

class ResponseManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        app.Start("Bench");
        auto& object = app.Engine().CreateObject("ResponseManager");
        // The object carries only the trace text; the component under test sits on "Responder".
        trace = RefTo(&object.AddComponent<ui::Text>());
        // Runs one frame so that the new objects are set up before a test touches them.
        app.Frame();
    }
    // The hook is static and would otherwise carry one test's line into the next.
    void TearDown() override { voice::SpeakPartPlayer::SetShippedLines({}); }

    ResponseManager& Manager() {
        return *app.Engine().ActiveScene().Find("Responder")->GetComponent<ResponseManager>();
    }

    // Declared before app, which is built on it and must be destroyed first.
    testing::FakeDevice device;
    testing::Driver app{device, {{"Bench", [](Scene& scene) {
                                      auto& responder =
                                          scene.CreateObject("Responder").AddComponent<ResponseManager>();
                                      // Set while the scene is being built, before its first
                                      // frame.
                                      responder.vocabularyJson = kVocabulary;
                                  }}}};
    Ref<ui::Text> trace;
};

TEST_F(ResponseManagerTest, FilesVocabulariesByPriorityWithUnknownOnesAsNormal) {
    const auto& byPriority = Manager().vocabs2();
    // Within one priority the names keep the order of the file.
    EXPECT_EQ(byPriority.at(Vocabulary::Priority::Normal),
              (std::vector<std::string>{"greeting", "zero", "seven"}));
    EXPECT_EQ(byPriority.at(Vocabulary::Priority::High), std::vector<std::string>{"alarm"});
    // at() throws for an absent key, so this also shows that a priority without vocabularies has
    // an entry.
    EXPECT_TRUE(byPriority.at(Vocabulary::Priority::VeryLow).empty());
    EXPECT_EQ(Manager().dic().size(), 4u);
    // Either a missing trigger or a missing word list makes a vocabulary empty; missing line ids
    // do not, as the last check uses such a vocabulary.
    EXPECT_TRUE(Vocabulary::IsEmpty(Vocabulary("", {"a"}, {})));
    EXPECT_TRUE(Vocabulary::IsEmpty(Vocabulary("t", {}, {})));
    EXPECT_EQ(Vocabulary("t", {"a"}, {}).GetPriority(), Vocabulary::Priority::Normal);
}

TEST_F(ResponseManagerTest, AnswersWithTheMostUrgentVocabularyAndTracesIt) {
    auto& manager = Manager();
    manager.text = trace;
    // The first text contains words of two vocabularies, and High beats Normal although the Normal
    // word comes first. " NULL" is added when no voice line is found for the id. Several
    // candidates are traced one per line with a newline after each, which gives the blank line in
    // the last row.
    const struct {
        std::vector<std::string> texts;
        std::string expected;
    } cases[] = {
        {{"おはようアラーム"}, "Input : おはようアラーム\nPriority : High\nResult : alarm1\n NULL"},
        {{"ゼロです"}, "Input : ゼロです\nPriority : Normal\nResult : gone\n NULL"},
        {{"ななつ"}, "Input : ななつ\nPriority : Normal\nResult : \n NULL"},
        {{"さようなら"}, "Input : さようなら\nResult : Error!!"},
        {{"ねえ", "hello there"}, "Input : ねえ\nhello there\n\nPriority : Normal\nResult : morning1\n NULL"},
    };
    for (const auto& c : cases) {
        // One text goes through the string overload, several through the list overload, so both
        // are covered.
        if (c.texts.size() == 1) {
            manager.PlayResult(c.texts.front());
        } else {
            manager.PlayResult(c.texts);
        }
        EXPECT_EQ(trace->text, c.expected);
    }
}

TEST_F(ResponseManagerTest, NoWordPlaysTheErrorSoundOnce) {
    const auto clip =
        std::make_shared<const device::AudioClip>(device::AudioClip{"error", 16000, 1, {0.1f, 0.2f}});
    assets::AudioClipAsset errorClip("error", clip);
    auto& manager = Manager();
    manager.source = RefTo(&app.Engine().CreateObject("Speaker").AddComponent<assets::AudioSource>());
    manager.error = RefTo(&errorClip);
    // Lets the speaker object come up before it is asked to play.
    app.Frame();
    manager.PlayResult("なにもない");
    // Compares the pointers, so it must be the very clip given and not one with equal samples.
    EXPECT_EQ(manager.source->Clip(), clip);
    EXPECT_FALSE(manager.source->Loop());
    EXPECT_TRUE(manager.source->IsPlaying());
}

TEST_F(ResponseManagerTest, TheUpdateFlagAnswersTheInputOnceAndAShippedLineIsSaid) {
    auto line = std::make_shared<voice::SpeakPart>();
    line->id = "morning1";
    auto phrase = std::make_shared<voice::Phrase>();
    phrase->text = "おはよう";
    line->phrazeList.push_back(phrase);
    // Answers for one exact path, which also pins how the id morning1 is turned into a path under
    // C001.
    voice::SpeakPartPlayer::SetShippedLines(
        [line](const std::string& path) { return path == "C001/SpeakParts/morning1" ? line : nullptr; });
    auto& manager = Manager();
    manager.text = trace;
    manager.input = "おはよう";
    manager.update = true;
    app.Frame();
    // The frame clears the flag itself; left set, the same input would be answered again in each
    // frame.
    EXPECT_FALSE(manager.update);
    // With a line found, the trace ends without " NULL".
    EXPECT_EQ(trace->text, "Input : おはよう\nPriority : Normal\nResult : morning1");
}

}  // namespace
}  // namespace lark::stage::talk
