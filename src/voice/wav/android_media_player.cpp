/*
 * Turns clips into WAV files and drives the device's player with their paths. Play and PlayAsync
 * both go through a file write and then StartPlay; the first writes on the calling thread, the
 * second on a worker with a routine waiting for it. WriteFile does the shared work and touches no
 * member of the component, so it can run on either. The device reports the end of a clip by a
 * message to the scene object's name, which is why the object name and the handler name must match
 * what StartPlay passes.
 */
#include "voice/wav/android_media_player.h"

#include <atomic>
#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "platform/assets/bundle_archive.h"
#include "platform/core/log.h"
#include "platform/device/wav_player.h"
#include "platform/scene/runtime.h"
#include "voice/wav/wav_utility.h"

namespace lark::voice {

namespace fs = std::filesystem;

namespace {

// The single live component of this run. It is held as a Ref, so Existing must test it before use.
PerRun<Ref<AndroidMediaPlayer>> instance;

constexpr std::uint64_t kFnvOffset = 1469598103934665603ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;
constexpr std::size_t kMaxNameStem = 80;
// Atomic because WriteFile may run on several workers at once, and each needs a scratch name of
// its own.
std::atomic<std::uint64_t> scratchSerial{0};

// Mixes channel count and rate before the samples, so the same samples at another rate or channel
// layout get another file. The samples are hashed as raw float bytes.
std::uint64_t ContentHash(const WavData& data) {
    std::uint64_t hash = kFnvOffset;
    auto mix = [&hash](const void* bytes, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(bytes);
        for (std::size_t i = 0; i < size; ++i) {
            hash = (hash ^ p[i]) * kFnvPrime;
        }
    };
    mix(&data.channels, sizeof data.channels);
    mix(&data.frequency, sizeof data.frequency);
    mix(data.data.data(), data.data.size() * sizeof(float));
    return hash;
}

// A file name from the clip's name: only letters, digits, '-' and '_' stay, and non-ASCII text
// is kept as it is unless it holds a separator.
std::string SafeStem(const std::string& name) {
    std::string stem;
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '_' || u >= 0x80;
        stem.push_back(keep ? c : '_');
    }
    if (stem.size() > kMaxNameStem) {
        stem.resize(kMaxNameStem);
    }
    return stem;
}

// A clip named "a b/c" gives "a_b_c-" plus 16 hex digits and ".wav"; an empty name gives the
// digits alone, without the dash. The digits alone are also the fallback when the name with the
// stem is refused as a file name.
std::string NameFor(const std::string& clipName, const WavData& data) {
    const std::string stem = SafeStem(clipName);
    const std::string name = fmt::format("{}{}{:016x}.wav", stem, stem.empty() ? "" : "-", ContentHash(data));
    return assets::IsSafeFileName(name) ? name : fmt::format("{:016x}.wav", ContentHash(data));
}

// Writes the file unless it is there; "" on failure. Any thread.
std::string WriteFile(const std::string& folder, const std::string& clipName, const WavData& data) {
    const fs::path path = fs::path(folder) / NameFor(clipName, data);
    log::Info("AndroidMediaPlayer.WriteWav -> Write path : {}", path.string());
    std::error_code error;
    // The name contains the content hash, so an existing file already holds this clip and encoding
    // can be skipped.
    if (fs::exists(path, error)) {
        log::Info("AndroidMediaPlayer - File is exist at path : {}", path.string());
        return path.string();
    }
    std::string bytes;
    // Encode throws on clips it cannot write, for instance with a sample outside the 16-bit range.
    // Here that becomes a log entry and an empty path, the one failure signal callers test for.
    try {
        bytes = WavUtility::Encode(data.samples, data.channels, data.frequency, data.data);
    } catch (const std::exception& e) {
        log::Error(
            "AndroidMediaPlayer.WriteWavAsync() -> Failed to create data from AudioClip. Error Message : {}",
            e.what());
        return {};
    }
    // Written beside under a name of its own and renamed, so that a half-written file is never
    // played, also when two workers write the same clip at once.
    const fs::path scratch = fmt::format("{}.{}.part", path.string(), scratchSerial.fetch_add(1));
    {
        std::ofstream out(scratch, std::ios::binary);
        out << bytes;
        if (!out) {
            log::Error(
                "AndroidMediaPlayer.WriteWavAsync() -> Failed to write data to wav file. Error Message : "
                "cannot "
                "write {}",
                scratch.string());
            fs::remove(scratch, error);
            return {};
        }
    }
    // The stream was closed at the end of the block above, so the complete file is what gets its
    // final name. If another worker finished the same clip first, its file is replaced by one with
    // the same content.
    fs::rename(scratch, path, error);
    if (error) {
        // The message is read before the clean-up below, which overwrites error with its own
        // result.
        log::Error(
            "AndroidMediaPlayer.WriteWavAsync() -> Failed to write data to wav file. Error Message : {}",
            error.message());
        fs::remove(scratch, error);
        return {};
    }
    return path.string();
}

}  // namespace

// Creates the component on first use and keeps its object across scene loads. The reference and
// the device player are set here as well as in OnCreate, so the caller gets a ready component
// whenever OnCreate runs.
AndroidMediaPlayer& AndroidMediaPlayer::Instance() {
    if (AndroidMediaPlayer* existing = Existing()) {
        return *existing;
    }
    SceneObject& object = Engine().CreateObject(SCENEOBJECT_NAME);
    Engine().KeepAcrossLoads(object);
    AndroidMediaPlayer& player = object.AddComponent<AndroidMediaPlayer>();
    instance = Ref<AndroidMediaPlayer>(&player);
    player.InitJavaClass();
    return player;
}

// A component that is marked for destruction, itself or through its object, counts as gone;
// Instance then builds a new one instead of returning one about to vanish.
AndroidMediaPlayer* AndroidMediaPlayer::Existing() {
    AndroidMediaPlayer* player = instance.Get().Get();
    return player && !player->DestroyPending() && !player->Object().DestroyPending() ? player : nullptr;
}

void AndroidMediaPlayer::DestroyInstance() {
    if (AndroidMediaPlayer* player = Existing()) {
        Engine().Destroy(player->Object());
        // Cleared at once, without waiting for the engine to carry out the destruction.
        instance = Ref<AndroidMediaPlayer>();
    }
}

void AndroidMediaPlayer::OnCreate() {
    instance = Ref<AndroidMediaPlayer>(this);
    InitJavaClass();
    // The handler holds a Ref and tests it, so a message that arrives after the component is gone
    // is ignored.
    Ref<AndroidMediaPlayer> self(this);
    ReceiveMessage("OnCompleted", [self](const std::string&) {
        if (self) {
            self->OnCompleted();
        }
    });
}

void AndroidMediaPlayer::OnDestroy() {
    // Only the component's own registration is cleared; a successor that has already taken the
    // place stays registered.
    if (instance.Get().Get() == this) {
        instance = Ref<AndroidMediaPlayer>();
    }
    // Leftover files are deleted on workers, each once.
    std::error_code error;
    const std::string folder = Folder();
    if (folder.empty() || !fs::is_directory(folder, error)) {
        return;
    }
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const fs::path file = entry.path();
        // Each job carries only a path, so it does not depend on this component, which is being
        // destroyed.
        Engine().Workers().Run([file] {
            std::error_code ignored;
            fs::remove(file, ignored);
        });
    }
}

void AndroidMediaPlayer::InitJavaClass() {
    wavPlayer = Engine().Device().wavPlayer;
    if (wavPlayer == nullptr) {
        log::Error("AndroidMediaPlayer.InitJavaClass() -> Failed to get WavPlayer class.");
    }
}

// The call runs before this method returns, so the lambdas passed in may capture locals by
// reference, as StartPlay does.
void AndroidMediaPlayer::CallJavaMethod(const std::string& methodName,
                                        const std::function<void(device::WavPlayer&)>& call) {
    if (wavPlayer == nullptr) {
        log::Error("AndroidMediaPlayer - isWavPlayerNull -> WavPlayer is null");
        return;
    }
    try {
        call(*wavPlayer);
    } catch (const std::exception& error) {
        log::Error("AndroidMediaPlayer.CallJavaMethod -> Failed to call method with name '{}'", methodName);
        log::Error("AndroidMediaPlayer.CallJavaMethod -> ErrorMessage : {}", error.what());
    }
}

// Callers name T themselves, because it cannot be deduced from a lambda passed as a std::function.
// defaultValue is the answer both without a player and after an error.
template <class T>
T AndroidMediaPlayer::CallJavaMethodWithReturnValue(const std::string& methodName, T defaultValue,
                                                    const std::function<T(device::WavPlayer&)>& call) {
    if (wavPlayer == nullptr) {
        log::Error("AndroidMediaPlayer - isWavPlayerNull -> WavPlayer is null");
        return defaultValue;
    }
    try {
        return call(*wavPlayer);
    } catch (const std::exception& error) {
        log::Error(
            "AndroidMediaPlayer.CallJavaMethodWithReturnValue<T> -> Failed to call method with name '{}'",
            methodName);
        log::Error("AndroidMediaPlayer.CallJavaMethodWithReturnValue<T> -> ErrorMessage : {}", error.what());
        return defaultValue;
    }
}

// Asked of the device once and then kept. A failed call leaves the member empty, so the next call
// asks again.
std::string AndroidMediaPlayer::AndroidPrivatePath() {
    if (androidPrivatePath.empty()) {
        androidPrivatePath = CallJavaMethodWithReturnValue<std::string>(
            "GetPrivatePath", std::string(),
            [](device::WavPlayer& player) { return player.GetPrivatePath(); });
    }
    return androidPrivatePath;
}

// Stays empty when the private path is unknown; joining would otherwise give the relative path
// "TEMPWAV" and files would land in the working directory.
std::string AndroidMediaPlayer::Folder() {
    const std::string root = AndroidPrivatePath();
    return root.empty() ? std::string() : (fs::path(root) / DIRECTORY_SUBFOLDER).string();
}

std::string AndroidMediaPlayer::FileNameFor(const device::AudioClip& clip) {
    return NameFor(clip.name, WavData::Of(clip));
}

std::string AndroidMediaPlayer::WriteWav(const device::ClipHandle& clip) {
    const std::string folder = Folder();
    std::error_code error;
    // The folder is tested first because create_directories returns false for a folder that
    // already exists, which would look like a failure.
    if (folder.empty() || (!fs::is_directory(folder, error) && !fs::create_directories(folder, error))) {
        log::Error("AndroidMediaPlayer.WriteWavAsync() -> Failed to create new directory. Path : {}", folder);
        return {};
    }
    if (!clip) {
        log::Error("AndroidMediaPlayer.WriteWavAsync() -> Failed to create data from AudioClip.");
        return {};
    }
    return WriteFile(folder, clip->name, WavData::Of(*clip));
}

// The folder and the clip are checked on the calling thread and fail with an already completed
// task holding "". Hashing, encoding and writing happen on the worker.
Task<std::string> AndroidMediaPlayer::WriteWavAsync(const device::ClipHandle& clip) {
    const std::string folder = Folder();
    std::error_code error;
    if (folder.empty() || (!fs::is_directory(folder, error) && !fs::create_directories(folder, error))) {
        log::Error("AndroidMediaPlayer.WriteWavAsync() -> Failed to create new directory. Path : {}", folder);
        return CompletedTask(std::string());
    }
    if (!clip) {
        return CompletedTask(std::string());
    }
    // Only the copy of the samples travels to the worker.
    return Engine().Workers().Run(
        [folder, name = clip->name, data = WavData::Of(*clip)] { return WriteFile(folder, name, data); });
}

// An empty path means that writing failed: nothing is played and the new callback is neither
// stored nor called. Otherwise the callback is stored before the player starts, so that even a
// very short clip finds it when its end is reported.
void AndroidMediaPlayer::StartPlay(const std::string& path, std::function<void()> completed, float volume) {
    if (path.empty()) {
        log::Error("AndroidMediaPlayer.Play -> clipPath is empty or null");
        return;
    }
    if (completed) {
        onCompleted = std::move(completed);
    }
    CallJavaMethod("Play", [&](device::WavPlayer& player) {
        player.Play(path, SCENEOBJECT_NAME, "OnCompleted", volume);
    });
}

void AndroidMediaPlayer::Play(device::ClipHandle clip, std::function<void()> completed, float volume) {
    StartPlay(WriteWav(clip), std::move(completed), volume);
}

Task<void> AndroidMediaPlayer::PlayAsync(device::ClipHandle clip, std::function<void()> completed,
                                         float volume) {
    Task<std::string> written = WriteWavAsync(clip);
    auto state = std::make_shared<TaskState<void>>();
    Ref<AndroidMediaPlayer> self(this);
    // The lambda captures nothing and takes all it needs as parameters. Parameters are copied into
    // the coroutine's frame, whereas captures would die with the lambda object when PlayAsync
    // returns, while the routine is still waiting.
    auto routine = [](Ref<AndroidMediaPlayer> player, Task<std::string> file, std::function<void()> done,
                      float level, std::shared_ptr<TaskState<void>> result) -> Routine {
        co_await Until([file] { return file.IsDone(); });
        std::string path;
        try {
            path = file.Result();
        } catch (const std::exception& error) {
            log::Error("AndroidMediaPlayer.PlayAsync - {}", error.what());
        }
        // The component may have been destroyed while the file was being written, so the Ref is
        // tested again after the wait.
        if (player) {
            player->StartPlay(path, std::move(done), level);
        }
        // Reached also when writing failed or the component is gone: the task tells that the
        // attempt is over, not that sound is playing.
        result->Succeed();
    };
    StartRoutine(routine(self, written, std::move(completed), volume, state));
    return Task<void>(state);
}

void AndroidMediaPlayer::OnCompleted() {
    // Runs a copy, because the callback may start the next clip, and StartPlay then assigns
    // onCompleted while the old function is still executing.
    if (auto done = onCompleted) {
        done();
    }
}

void AndroidMediaPlayer::PlayBGM(device::ClipHandle clip, std::function<void()> onBeforePlay, float volume) {
    const std::string path = WriteWav(clip);
    if (path.empty()) {
        log::Error("AndroidMediaPlayer.PlayBGM -> clipPath is empty or null");
        return;
    }
    CallJavaMethod("PlayBGM", [&](device::WavPlayer& player) { player.PlayBGM(path, volume); });
    // Despite its name, the callback runs after the player call has returned, and also when that
    // call failed and was only logged. It is not run when the file could not be written.
    if (onBeforePlay) {
        onBeforePlay();
    }
}

void AndroidMediaPlayer::Pause() {
    CallJavaMethod("Pause", [](device::WavPlayer& player) { player.Pause(); });
}
void AndroidMediaPlayer::Resume() {
    CallJavaMethod("Resume", [](device::WavPlayer& player) { player.Resume(); });
}
void AndroidMediaPlayer::StartBGM() {
    CallJavaMethod("StartBGM", [](device::WavPlayer& player) { player.StartBGM(); });
}
void AndroidMediaPlayer::PauseBGM() {
    CallJavaMethod("PauseBGM", [](device::WavPlayer& player) { player.PauseBGM(); });
}
void AndroidMediaPlayer::StopBGM() {
    CallJavaMethod("StopBGM", [](device::WavPlayer& player) { player.StopBGM(); });
}
void AndroidMediaPlayer::ReleaseBGM() {
    CallJavaMethod("ReleaseBGM", [](device::WavPlayer& player) { player.ReleaseBGM(); });
}
void AndroidMediaPlayer::SetVolumeBGM(float value) {
    CallJavaMethod("SetVolumeBGM", [value](device::WavPlayer& player) { player.SetVolumeBGM(value); });
}
// Reports false when there is no player or the query fails, so false does not prove that the music
// has stopped.
bool AndroidMediaPlayer::IsPlayingBGM() {
    return CallJavaMethodWithReturnValue<bool>("IsPlaying", false,
                                               [](device::WavPlayer& player) { return player.IsPlaying(); });
}

}  // namespace lark::voice
