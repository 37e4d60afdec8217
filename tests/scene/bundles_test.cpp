/*
 * Checks how the app gets at its assets: bundles loaded from memory, audio clips played through a
 * source, and files shipped in a folder. Each test drives a real engine over a fake device, so
 * released pictures and audio sources can be counted from outside. The bundle tests build their
 * input with the writer, replace the audio decoder, and then follow one bundle from loading
 * through lookups to unloading. The last test writes its own small folder tree to disk and removes
 * it at the end.
 */
#include "platform/assets/bundles.h"

#include <gtest/gtest.h>

#include <atomic>

#include "support/driver.h"

namespace lark::assets {
namespace {

using testing::Driver;
using testing::FakeDevice;

// One asset of each of three types. The name is fixed, so two results of this function cannot be
// loaded side by side. The audio bytes are no playable clip, which works only because the fixture
// replaces the decoder.
std::string VoiceBundle() {
    BundleWriter writer("c001_voice");
    writer.Add(AssetType::Text, "hello", "おはよう");
    writer.Add(AssetType::Picture, "icon", R"(<svg width="64" height="32"></svg>)");
    writer.Add(AssetType::Audio, "clip", "RIFF....");
    return writer.Build();
}

class BundleLoading : public ::testing::Test {
protected:
    void SetUp() override {
        app.Start("S");
        // Ignores the bytes and returns a fixed clip: 150 mono samples at 100 a second last 1.5 s.
        bundles().SetAudioDecoder([](std::span<const std::byte>, const std::string& name) {
            auto clip = std::make_shared<device::AudioClip>();
            clip->name = name;
            clip->rate = 100;
            clip->channels = 1;
            clip->samples.assign(150, 0.0f);
            return device::ClipHandle(clip);
        });
    }
    Bundles& bundles() { return Bundles::Of(app.Engine()); }

    // Declared before app, which is built on it: members are destroyed in reverse order, so the
    // device outlives the driver.
    FakeDevice device;
    Driver app{device, {{"S", [](Scene&) {}}}};
};

TEST_F(BundleLoading, HandsOutEachAssetOnceByNameAndType) {
    Ref<Bundle> bundle = bundles().LoadFromMemory(VoiceBundle());
    EXPECT_EQ(bundles().Find("c001_voice"), bundle);
    Ref<TextAsset> hello = bundle->Load<TextAsset>("hello");
    ASSERT_TRUE(hello);
    EXPECT_EQ(hello->Text(), "おはよう");
    // Compares the handles, not the text: a second load gives the same object, not a new copy.
    EXPECT_EQ(bundle->Load<TextAsset>("hello"), hello);
    EXPECT_EQ(bundle->Load<Picture>("icon")->Width(), 64);
    EXPECT_DOUBLE_EQ(bundle->Load<AudioClipAsset>("clip")->Seconds(), 1.5);
    // A wrong type and an unknown name both give an empty reference, not an exception.
    EXPECT_FALSE(bundle->Load<Picture>("hello")) << "a text is no picture";
    EXPECT_FALSE(bundle->Load<TextAsset>("missing"));
}

TEST_F(BundleLoading, UnloadingWithAssetsEndsThemAndWithoutKeepsThem) {
    Ref<Bundle> bundle = bundles().LoadFromMemory(VoiceBundle());
    Ref<TextAsset> kept = bundle->Load<TextAsset>("hello");
    bundles().Unload("c001_voice", false);
    // The reference notices the unload by itself and turns false, whether or not the assets were
    // kept.
    EXPECT_FALSE(bundle);
    ASSERT_TRUE(kept) << "taken out before the bundle went, it stays";
    EXPECT_EQ(kept->Text(), "おはよう");

    // With the first copy unloaded its name is free again, even though an asset from it is still
    // alive.
    Ref<Bundle> again = bundles().LoadFromMemory(VoiceBundle());
    Ref<Picture> icon = again->Load<Picture>("icon");
    bundles().Unload("c001_voice", true);
    EXPECT_FALSE(icon);
    EXPECT_TRUE(device.pictures.live.empty()) << "the picture was released";
    // Unloading a name that is not loaded must pass without an exception.
    bundles().Unload("never-loaded", true);
}

TEST_F(BundleLoading, AWorkerIsRefusedAndGoesThroughTheMainThread) {
    Ref<Bundle> bundle = bundles().LoadFromMemory(VoiceBundle());
    Runtime& runtime = app.Engine();
    std::atomic<bool> refused{false};
    std::atomic<bool> answered{false};
    std::string text;
    // Captures the locals by reference. That holds because the test stays in RunUntil below until
    // the task is done.
    Task<void> task = runtime.Workers().Run([&] {
        try {
            (void)bundle->Load<TextAsset>("hello");
        } catch (const std::logic_error&) {
            refused = true;
        }
        // Runs during a frame driven by RunUntil. The answer is flagged only after text is
        // written, so the worker cannot end before the text is there.
        runtime.PostToMain([&] {
            text = Bundles::Of(runtime).Find("c001_voice")->Load<TextAsset>("hello")->Text();
            answered = true;
        });
        // SleepFor returns false when the worker should give up, so a quit would end this loop
        // too.
        while (!answered && worker::SleepFor(std::chrono::milliseconds(34))) {
        }
    });
    app.RunUntil([&] { return task.IsDone(); });
    EXPECT_TRUE(refused);
    EXPECT_EQ(text, "おはよう");
}

TEST_F(BundleLoading, RefusesGarbageAndASecondCopy) {
    EXPECT_THROW(bundles().LoadFromMemory("not a bundle"), BundleError);
    // The returned reference is dropped, yet the bundle stays loaded: Bundles keeps it until it is
    // unloaded.
    bundles().LoadFromMemory(VoiceBundle());
    EXPECT_THROW(bundles().LoadFromMemory(VoiceBundle()), BundleError);
    // The refused loads left no entry behind.
    EXPECT_EQ(bundles().Loaded().size(), 1u);
}

}  // namespace
}  // namespace lark::assets

#include "platform/assets/audio_source.h"

namespace lark::assets {
namespace {

TEST(AudioSourceTest, PlaysItsClipOnItsStreamAndGivesTheSourceBackWhenDestroyed) {
    testing::FakeDevice device;
    testing::Driver app(device, {{"S", [](Scene& scene) {
                                      auto& source = scene.CreateObject("Voice").AddComponent<AudioSource>();
                                      source.stream = device::AudioStream::Alarm;
                                  }}});
    app.Start("S");
    auto& source = *app.Engine().FindObjectOfType<AudioSource>();
    auto clip = std::make_shared<device::AudioClip>();
    clip->rate = 10;
    clip->channels = 1;
    // 20 mono samples at 10 a second last 2 s, so 2.5 s later the clip is over.
    clip->samples.assign(20, 0.5f);
    source.SetClip(clip);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(device.audio.SourceCount(), 1u);
    app.RunFor(2.5);
    EXPECT_FALSE(source.IsPlaying()) << "a two-second clip has ended";
    // Started again so that the next check sees a playing source fall silent, not one that had
    // already ended.
    source.Play();
    source.Object().SetActive(false);
    EXPECT_FALSE(source.IsPlaying()) << "a disabled source is silent";
    app.Engine().Destroy(source.Object());
    // Destruction takes effect at the end of a frame, and only then is the device's source given
    // back.
    app.Frame();
    EXPECT_EQ(device.audio.SourceCount(), 0u);
}

}  // namespace
}  // namespace lark::assets

#include <unistd.h>

#include <fstream>

#include "platform/assets/resources.h"

namespace lark::assets {
namespace {

TEST(ShippedResources, AreFoundByNameWithoutExtensionAndNeverOutsideTheirFolder) {
    testing::FakeDevice device;
    testing::Driver app(device, {{"S", [](Scene&) {}}});
    app.Start("S");
    // The process id keeps test processes that run at the same time out of each other's folders.
    const auto scratch =
        std::filesystem::temp_directory_path() / ("lark-resources-" + std::to_string(getpid()));
    // One level below scratch, which leaves room for a file that exists but lies outside the root.
    const auto root = scratch / "shipped";
    std::filesystem::create_directories(root / "resources/Character");
    std::filesystem::create_directories(root / "streaming/AssetBundles/Android");
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before anything is loaded.
    std::ofstream(root / "resources/Character/CharacterMaster.json") << R"({"CharacterList":[]})";
    std::ofstream(root / "resources/icon.svg") << R"(<svg width="10" height="20"></svg>)";
    std::ofstream(root / "streaming/AssetBundles/Android/c001_live2d") << "bundle";
    std::ofstream(scratch / "secret.txt") << "not shipped";

    Resources& resources = Resources::Of(app.Engine());
    resources.SetRoot(root);
    EXPECT_EQ(resources.LoadText("Character/CharacterMaster"), R"({"CharacterList":[]})");
    EXPECT_EQ(resources.LoadPicture("icon")->Height(), 20);
    EXPECT_EQ(resources.LoadPicture("icon"), resources.LoadPicture("icon"));
    EXPECT_TRUE(resources.StreamingFile("AssetBundles/Android/c001_live2d"));
    EXPECT_FALSE(resources.LoadText("Character/Missing"));
    EXPECT_FALSE(resources.LoadText("../secret"));
    EXPECT_FALSE(resources.LoadText("/etc/passwd"));
    // Two steps up from the streaming folder is scratch, where secret.txt does exist, so the empty
    // result is a refusal and not a missing file.
    EXPECT_FALSE(resources.StreamingFile("../../secret.txt"));
    std::filesystem::remove_all(scratch);
}

}  // namespace
}  // namespace lark::assets
