/*
 * Checks how lines are found by their situation key and how one of them is drawn at random. The
 * helpers build lines, put them into the fake bundles and fill the shared catalogue from there,
 * and the tests then ask it for a set and draw from it. The catalogue is static, so a test that
 * needs a second run drops the app and starts it again. Later tests also fill and read it on
 * workers, reach it through the content layer, and check the sorting of monthly categories.
 */
#include <gtest/gtest.h>

#include <set>

#include "content/neighbours.h"
#include "voice/lines/use_description_set.h"
#include "voice/speech/text_to_speech.h"
#include "voice/tags/tag_replace.h"
#include "voice_fixture.h"

namespace lark::voice::testing {
namespace {

// An empty costume list leaves the field of the line untouched, which makes it a line for any
// costume.
SpeakPartPtr Keyed(const std::string& id, const std::string& key, std::vector<std::string> costumes = {}) {
    auto line = Line(id, {Tts("x", "{ttsscript}")});
    line->_useDescription = key;
    if (!costumes.empty()) {
        line->_targetCostumeIDArray = std::move(costumes);
    }
    return line;
}

std::shared_ptr<KakinFlag> List(std::vector<SpeakPartPtr> lines) {
    auto list = std::make_shared<KakinFlag>();
    list->speakParts = std::move(lines);
    return list;
}

class Catalogue : public VoiceTest {
protected:
    void SetUp() override { Start(); }
    // The bundle has to be listed as loaded and its lines stored before the fill, which reads
    // both. A second call for the same bundle replaces its lines but lists the name again.
    void Load(const std::string& bundle, std::vector<SpeakPartPtr> lines) {
        bundles.loaded.push_back(bundle);
        bundles.lists[bundle] = {List(std::move(lines))};
        UseDescriptionSet::AddSpeakPartToUseDescDic(bundle);
    }
    // Collects the different ids seen in many draws, so a test can compare the whole pool of
    // candidates. With two equally likely lines, 60 draws miss one of them with a chance of about
    // 2 in 2^60. A missing set gives an empty result.
    std::set<std::string> Drawn(const std::string& key, int draws = 60) {
        std::set<std::string> ids;
        auto set = UseDescriptionSet::GetUseDesc(key);
        for (int i = 0; i < draws && set; ++i) {
            ids.insert(set->GetRandomScript()->id);
        }
        return ids;
    }
};

TEST_F(Catalogue, KeysHaveUnderscoresForSlashesAndLookupsTryUnderscoresForDots) {
    EXPECT_EQ(UseDescriptionSet::GetUseDesc("朝/元気"), nullptr);  // before the first fill
    Load("b1", {Keyed("a", "朝/元気"), Keyed("n", "")});
    EXPECT_NE(UseDescriptionSet::GetUseDesc("朝_元気"), nullptr);
    EXPECT_NE(UseDescriptionSet::GetUseDesc("朝.元気"), nullptr);
    // Only the stored key has its slash replaced. The lookup takes a slash literally, so even the
    // spelling used by the line itself finds nothing.
    EXPECT_EQ(UseDescriptionSet::GetUseDesc("朝/元気"), nullptr);
    EXPECT_EQ(UseDescriptionSet::GetUseDesc(""), nullptr);
    // The dot stays in the key of the line; dots are dealt with by the lookup alone.
    EXPECT_EQ(Keyed("d", "v1.2/x")->UseDescription(), "v1.2_x");
    EXPECT_TRUE(Keyed("e", "k")->TargetCostumeIDArray().empty());
}

TEST_F(Catalogue, TheFirstBundleFilledWinsForALineId) {
    auto first = Keyed("same", "おはよう");
    Load("b1", {first});
    Load("b2", {Keyed("same", "おはよう"), Keyed("other", "おはよう")});
    auto set = UseDescriptionSet::GetUseDesc("おはよう");
    ASSERT_EQ(set->Lines().size(), 2u);
    // Compares pointers, because both lines carry the id "same" and an id could not tell which
    // bundle won.
    EXPECT_EQ(set->Lines()[0], first);
    EXPECT_EQ(UseDescriptionSet::GetSpeakPart("same"), first);
}

TEST_F(Catalogue, RandomLinesPreferTheCostumeWornThenLinesForAnyCostume) {
    Load("b1",
         {Keyed("worn1", "tap", {"c001_costume_basic"}), Keyed("worn2", "tap", {"c001_costume_basic", "p"}),
          Keyed("any", "tap"), Keyed("other", "tap", {"c001_costume_pajama"})});
    EXPECT_EQ(Drawn("tap"), (std::set<std::string>{"worn1", "worn2"}));
    // No line names the robe, so the choice falls back to the one line without a costume list.
    facts.costume = "c001_costume_robe";
    EXPECT_EQ(Drawn("tap"), (std::set<std::string>{"any"}));
    // Neither line fits the robe and neither is open to any costume, so the last resort is to draw
    // from the whole set.
    Load("b2", {Keyed("p1", "pj", {"x"}), Keyed("p2", "pj", {"y"})});
    EXPECT_EQ(Drawn("pj"), (std::set<std::string>{"p1", "p2"}));
}

TEST_F(Catalogue, ASetOfAnUnloadedBundleIsRebuiltFromTheBundlesLoadedNow) {
    Load("b1", {Keyed("old", "tap")});
    bundles.Unload("b1");
    Load("b1", {Keyed("new", "tap")});
    // The set still lists the dead line first, so the lookup rebuilds it.
    auto set = UseDescriptionSet::GetUseDesc("tap");
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->serifuList.size(), 1u);
    EXPECT_EQ(set->Lines().at(0)->id, "new");

    bundles.Unload("b1");
    auto gone = UseDescriptionSet::GetUseDesc("tap");
    ASSERT_NE(gone, nullptr);  // no bundle holds the situation: the old set comes back
    // The returned set holds only a line whose bundle is gone, so callers must expect a null draw
    // from a set that is not null.
    EXPECT_EQ(gone->GetRandomScript(), nullptr);
}

TEST_F(Catalogue, WorkersLookUpAndFillWhileTheMainThreadFills) {
    std::vector<SpeakPartPtr> many;
    for (int i = 0; i < 200; ++i) {
        many.push_back(Keyed("l" + std::to_string(i), "k" + std::to_string(i % 7)));
    }
    // The fakes are complete before the first worker starts, so that only the catalogue itself is
    // filled and read at the same time.
    bundles.loaded = {"big", "late"};
    bundles.lists["big"] = {List(many)};
    bundles.lists["late"] = {List({Keyed("late", "遅れ")})};
    auto lookups = app->Engine().Workers().Run([] {
        int found = 0;
        for (int i = 0; i < 200; ++i) {
            found += UseDescriptionSet::GetUseDesc("k" + std::to_string(i % 7)) != nullptr;
        }
        return found;
    });
    auto fill = app->Engine().Workers().Run([] {
        UseDescriptionSet::AddSpeakPartToUseDescDic(std::string("late"));
        return UseDescriptionSet::GetUseDesc("遅れ") != nullptr;
    });
    UseDescriptionSet::AddSpeakPartToUseDescDic(std::string("big"));
    ASSERT_TRUE(app->RunUntil([&] { return lookups.IsDone() && fill.IsDone(); }));
    // The lookups race with the fill of "big", so any count from 0 to 200 is right; what matters
    // is that they finish.
    EXPECT_GE(lookups.Result(), 0);
    EXPECT_TRUE(fill.Result());
    // 200 lines over 7 keys is 28 each with 4 left over, so k0 to k3 get 29 lines and k4 to k6 get
    // 28.
    EXPECT_EQ(UseDescriptionSet::GetUseDesc("k3")->Lines().size(), 29u);
}

TEST_F(Catalogue, PicksOnAWorkerFollowTheRunsSeedSoThatARunReplays) {
    constexpr int kPicks = 24;
    const auto picksOnAWorker = [this] {
        Load("b1",
             {Keyed("a", "tap"), Keyed("b", "tap"), Keyed("c", "tap"), Keyed("d", "tap"), Keyed("e", "tap")});
        auto picks = app->Engine().Workers().Run([] {
            std::vector<std::string> ids;
            auto set = UseDescriptionSet::GetUseDesc("tap");
            for (int i = 0; i < kPicks && set; ++i) {
                ids.push_back(set->GetRandomScript()->id);
            }
            return ids;
        });
        EXPECT_TRUE(app->RunUntil([&] { return picks.IsDone(); }));
        return picks.Result();
    };
    const auto first = picksOnAWorker();
    app.reset();
    // Load adds "b1" again in the second run, so the old entry has to go for both runs to start
    // alike.
    bundles.loaded.clear();
    Start();
    const auto replayed = picksOnAWorker();
    // A missing set would give two empty lists, which are equal and would prove nothing.
    ASSERT_EQ(first.size(), static_cast<std::size_t>(kPicks));
    EXPECT_EQ(replayed, first);
    EXPECT_GT(std::set<std::string>(first.begin(), first.end()).size(), 1u) << "the picks still vary";
}

TEST_F(Catalogue, AResetEmptiesTheCatalogue) {
    Load("b1", {Keyed("a", "tap")});
    // The bundle stays loaded, yet the lookup after a reset does not fill the catalogue again by
    // itself.
    UseDescriptionSet::ResetUseDescDic();
    EXPECT_FALSE(UseDescriptionSet::Exists());
    EXPECT_EQ(UseDescriptionSet::GetUseDesc("tap"), nullptr);
}

TEST_F(Catalogue, ContentDeliveryReachesTheCatalogueOnceTheTagProcessorIsInstalled) {
    LarkTagReplace::InitializeMe();
    bundles.loaded = {"b1"};
    bundles.lists["b1"] = {List({Keyed("a", "tap")})};
    content::neighbour::AddLinesFromBundle("b1");
    EXPECT_NE(UseDescriptionSet::GetUseDesc("tap"), nullptr);
    content::neighbour::ResetLineCatalogue();
    EXPECT_FALSE(UseDescriptionSet::Exists());
    content::neighbour::RestartSpeechEngine("c001_ttsdata_x.voiceL", "jaJP.dicL");
    EXPECT_EQ(engine.voice, "c001_ttsdata_x.voiceL");
    EXPECT_TRUE(TextToSpeech::isTTSInitialized);
}

// The sort orders 3, 1, 2, 2 give a, b1, b2, c: b1 and b2 share a 2, so their order in the JSON
// decides.
TEST(MonthlyCategories, AreReportedInSortOrderKeepingTiesInPlace) {
    const auto info = GetsugakuCategoryInformation::FromJson(ParseJson(
        R"({"categories":[{"sortOrder":3,"name":"c"},{"sortOrder":1,"name":"a"},{"sortOrder":2,"name":"b1"},)"
        R"({"sortOrder":2,"name":"b2","scriptIDs":["x"]}]})"));
    std::vector<std::string> names;
    for (const auto& category : info->Categories()) {
        names.push_back(category.Name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b1", "b2", "c"}));
    EXPECT_EQ(info->categories[0].Name(), "c");  // the stored list stays as it was
}

}  // namespace
}  // namespace lark::voice::testing
