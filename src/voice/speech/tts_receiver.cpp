/*
 * Turns the speech engine's messages into answers for the synthesis requests that wait on them. A
 * result message is parsed and matched by id in TtsProcess; a routine then loads its file on a
 * worker and hands the clip to the waiting callbacks. A result that nobody waits for is played
 * directly, or dropped if its request was let go. The receiver's update answers overdue requests
 * with no clip. Download messages are parsed and passed to the static hooks, where one is
 * installed. The components here register themselves in a static instance, and a second copy
 * destroys its own object.
 */
#include "voice/speech/tts_receiver.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <fmt/format.h>

#include "platform/core/json.h"
#include "platform/core/log.h"
#include "platform/core/text.h"
#include "platform/device/speech_engine.h"
#include "platform/scene/runtime.h"
#include "voice/lines/speak_part.h"
#include "voice/playback/voice_speak.h"
#include "voice/wav/wav_utility.h"

namespace lark::voice {

namespace fs = std::filesystem;

namespace {

// Marks an id whose message brings a reading instead of a sound file. OnVoiceGenerated cuts it off
// with substr(2), so its length and that number must change together.
constexpr const char* kRedirectPrefix = "p_";

// The engine writes its results inside its own folder; nothing else is read or deleted.
bool IsEngineFile(const std::string& path) {
    device::SpeechEngine* engine = Engine().Device().speechEngine;
    if (engine == nullptr || path.empty()) {
        return false;
    }
    // Both paths are normalised as text before they are compared. With the root /data/tts, the
    // path /data/tts/../x.wav becomes /data/x.wav, which is ../x.wav relative to the root and is
    // refused; /data/tts/a.wav gives a.wav and passes.
    const fs::path root = fs::path(engine->PrivateDataPath()).lexically_normal();
    const fs::path file = fs::path(path).lexically_normal();
    const auto relative = file.lexically_relative(root);
    // The relative path is empty when none can be formed, for example between an absolute and a
    // relative path.
    return !relative.empty() && *relative.begin() != ".." && file.is_absolute();
}

// Runs on a worker. The bytes are in memory and the file is removed before decoding starts, so a
// file that fails to decode is gone as well. Exceptions reach the routine through the task's
// result.
device::ClipHandle ReadAndDelete(const std::string& path) {
    std::string bytes;
    {
        // The inner scope closes the stream before the removal, because some platforms do not
        // delete an open file.
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            throw WavError("cannot open " + path);
        }
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::error_code ignored;
    // A failed removal is ignored, so it does not cost the request its clip.
    fs::remove(path, ignored);
    return std::make_shared<const device::AudioClip>(
        WavUtility::ToAudioClip(bytes, 0, fs::path(path).stem().string()));
}

template <class T>
void Call(const std::function<T>& hook, auto... args) {
    // Hooks are optional, and calling an empty std::function would throw.
    if (hook) {
        hook(args...);
    }
}

}  // namespace

VoiceMetaData VoiceMetaData::FromJson(const std::string& json) {
    VoiceMetaData data;
    // A missing key gives an empty string. Exceptions from parsing pass to the caller;
    // OnVoiceGenerated catches them.
    const Json parsed = ParseJson(json);
    data.uniqueId = parsed.value("uniqueId", "");
    data.fullFilePath = parsed.value("fullFilePath", "");
    data.text = parsed.value("text", "");
    return data;
}

std::string VoiceMetaData::ToString() const {
    return fmt::format("uniqueId:{}, fullFilePath:{} text:{}", uniqueId, fullFilePath, text);
}

std::string VoiceMetaData::GetHashCode() const {
    return RequestIdOf(text);
}

bool TtsProcess::Add(const std::string& uniqueId, SynthesisCallback callBack, double now) {
    // A new request ends the released state, so the mark stands only for ids let go since they
    // were last asked for.
    released.erase(uniqueId);
    auto [it, added] = callBackList.try_emplace(uniqueId);
    if (added) {
        // The time is that of the first request. A phrase that joins the id 15 seconds later has
        // only about 5 seconds left before the time-out.
        it->second.since = now;
    } else {
        log::Warning("TtsProcess.Add -> already id:{}", uniqueId);
    }
    it->second.callbacks.push_back(std::move(callBack));
    return added;
}

void TtsProcess::Complete(const std::string& uniqueId, device::ClipHandle clip) {
    // The id can be gone already, for instance when the time-out answered it while its file was
    // still loading. The late clip is then dropped.
    auto it = callBackList.find(uniqueId);
    if (it == callBackList.end()) {
        log::Error("TtsProcess.Complete - CallBack not exist. -> id:{}", uniqueId);
        return;
    }
    // The callbacks are moved out and the entry erased before the first call, so a callback may
    // add the same id again: that opens a fresh entry and leaves this list alone.
    const std::vector<SynthesisCallback> callbacks = std::move(it->second.callbacks);
    callBackList.erase(it);
    for (const auto& callback : callbacks) {
        // Null callbacks are allowed; the redirect in OnVoiceGenerated adds one to keep an id
        // waiting.
        if (callback) {
            callback(uniqueId, clip);
        }
    }
}

void TtsProcess::Release(const std::string& uniqueId) {
    // Only an id that was waiting gets the mark; its callbacks are destroyed uncalled.
    if (callBackList.erase(uniqueId) > 0) {
        released.insert(uniqueId);
    }
}

void TtsProcess::ExpireOlderThan(double now) {
    // The ids are collected first, because Complete erases from the map and its callbacks may
    // change it further, which would break the loop over it.
    std::vector<std::string> expired;
    for (const auto& [id, waiting] : callBackList) {
        // A request added at 100 is still waiting at exactly 120 and expires at the first update
        // after that.
        if (now - waiting.since > kAnswerTimeoutSeconds) {
            expired.push_back(id);
        }
    }
    for (const std::string& id : expired) {
        log::Warning("TtsProcess - no answer from the speech engine; the phrase plays as silence | id : {}",
                     id);
        Complete(id, nullptr);
        // The mark makes OnVoiceGenerated drop a late result and delete its file; without it the
        // late phrase would be played aloud.
        released.insert(id);
    }
}

TtsReceiver& TtsReceiver::Ensure() {
    if (TtsReceiver* existing = instance.Get().Get()) {
        return *existing;
    }
    SceneObject& object = Engine().CreateObject(kObjectName);
    Engine().KeepAcrossLoads(object);
    return object.AddComponent<TtsReceiver>();
}

void TtsReceiver::OnCreate() {
    if (TtsReceiver* first = instance.Get().Get(); first && first != this) {
        log::Error("TtsReceiver seems to be instantiated twice");
        // Tells OnDestroy that this copy was not registered. Returning here also keeps it from
        // binding the messages.
        duplicate = true;
        Engine().Destroy(Object());
        return;
    }
    // Messages are addressed to the object by this name, so it is set however the component came
    // to be created.
    Object().SetName(kObjectName);
    instance = Ref<TtsReceiver>(this);
    Engine().KeepAcrossLoads(Object());
    // Ties a message name to the member that handles it. A new message needs both a member and a
    // line below.
    auto bind = [this](const char* method, void (TtsReceiver::*handler)(const std::string&)) {
        Ref<TtsReceiver> self(this);
        ReceiveMessage(method,
                       [self, handler](const std::string& argument) { ((*self).*handler)(argument); });
    };
    bind("OnVoiceGenerated", &TtsReceiver::OnVoiceGenerated);
    bind("OnDownloadDictionaryBegin", &TtsReceiver::OnDownloadDictionaryBegin);
    bind("OnDownloadDictionaryProgress", &TtsReceiver::OnDownloadDictionaryProgress);
    bind("OnDownloadDictionaryFinishSuccess", &TtsReceiver::OnDownloadDictionaryFinishSuccess);
    bind("OnDownloadDictionaryFinishFail", &TtsReceiver::OnDownloadDictionaryFinishFail);
    bind("OnDictionaryDownloadSize", &TtsReceiver::OnDictionaryDownloadSize);
    bind("OnDictionaryDownloadSpeed", &TtsReceiver::OnDictionaryDownloadSpeed);
    bind("OnDictionaryDownloadRemainingTime", &TtsReceiver::OnDictionaryDownloadRemainingTime);
    bind("OnReceiveError", &TtsReceiver::OnReceiveError);
    bind("OnDictionaryFileCRC", &TtsReceiver::OnDictionaryFileCRC);
}

void TtsReceiver::OnUpdate() {
    // The ages are measured against the times given to Add, so whoever calls Add must use this
    // same clock.
    process.ExpireOlderThan(Engine().Time().unscaledTime);
}

void TtsReceiver::OnDestroy() {
    if (!duplicate && instance.Get().Get() == this) {
        instance = Ref<TtsReceiver>();
    }
}

device::SourceId TtsReceiver::AudioSource() {
    VoiceSpeak* speaker = VoiceSpeak::instance.Get().Get();
    // Zero stands for no source; StreamPlayAudioFile checks for it before playing.
    return speaker ? speaker->Speaker() : device::SourceId{0};
}

void TtsReceiver::OnVoiceGenerated(const std::string& json) {
    log::Info("TtsReceiver.OnVoiceGenerated json:{}", json);
    VoiceMetaData data;
    try {
        data = VoiceMetaData::FromJson(json);
    } catch (const std::exception& error) {
        log::Error("TtsReceiver.OnVoiceGenerated - unreadable result | error : {}", error.what());
        return;
    }
    // With the id "p_42", fullFilePath holds the reading to speak, and the result is expected
    // under "42".
    if (text::StartsWith(data.uniqueId, kRedirectPrefix)) {
        // The engine asks for its reading to be synthesised under the bare id, which is waiting.
        const std::string bare = data.uniqueId.substr(2);
        // An entry that already waits keeps its callbacks and its start time. Otherwise an entry
        // without a callback is made, so that the coming result is loaded and raised to listeners
        // instead of being played as unclaimed.
        if (!process.Exist(bare)) {
            process.Add(bare, nullptr, Engine().Time().unscaledTime);
        }
        TextToSpeech::Instance().SendToEngine(data.fullFilePath, bare, false);
        return;
    }
    if (!process.Exist(data.uniqueId)) {
        if (process.WasReleased(data.uniqueId) || data.fullFilePath.empty()) {
            // The folder check comes first because DeleteAudioFile removes whatever path it is
            // given. An empty path fails the check, so nothing is deleted.
            if (IsEngineFile(data.fullFilePath)) {
                DeleteAudioFile(data.fullFilePath);
            }
            return;
        }
        StartRoutine(StreamPlayAudioFile(data.fullFilePath));
        return;
    }
    // No file means no sound, so the waiting callbacks get a null clip now instead of at the
    // time-out.
    if (data.fullFilePath.empty()) {
        process.Complete(data.uniqueId, nullptr);
        return;
    }
    // Loading spans several frames. If the receiver is destroyed meanwhile, its process is gone
    // too and the clip is dropped.
    Ref<TtsReceiver> self(this);
    const std::string id = data.uniqueId;
    StartRoutine(LoadAudioFile(
        data.fullFilePath,
        [self](const std::string& uniqueId, device::ClipHandle clip) {
            if (self) {
                self->process.Complete(uniqueId, std::move(clip));
            }
        },
        id));
}

Routine TtsReceiver::LoadAudioFile(std::string fileName, SynthesisCallback callback, std::string uniqueId) {
    CheckPlay = true;
    log::Info("TtsReceiver.LoadAudioFile fileName:{}", fileName);
    if (!IsEngineFile(fileName)) {
        log::Error(
            "TtsReceiver.LoadAudioFile - refused a file outside the speech engine's folder | path : {}",
            fileName);
        // Each failure path still calls back with a null clip, so the phrase does not wait for the
        // time-out.
        callback(uniqueId, nullptr);
        co_return;
    }
    // Reading and decoding happen on the worker; the routine resumes once the task is done.
    Task<device::ClipHandle> load = Engine().Workers().Run([fileName] { return ReadAndDelete(fileName); });
    co_await Until([load] { return load.IsDone(); });
    device::ClipHandle clip;
    try {
        clip = load.Result();
    } catch (const std::exception& error) {
        log::Error("TtsReceiver.LoadAudioFile - the result cannot be loaded | path : {} | error : {}",
                   fileName, error.what());
        // The load may have failed before it removed the file, so removal is tried again, also on
        // a worker.
        Engine().Workers().Run([fileName] {
            std::error_code ignored;
            fs::remove(fileName, ignored);
        });
        callback(uniqueId, nullptr);
        co_return;
    }
    // Listeners run before CheckPlay is read, since they are the ones who may clear it. Emptying
    // the event means a listener must subscribe again for the next clip.
    OnAudioClipGenerated->Raise(clip);
    OnAudioClipGenerated->Clear();
    if (CheckPlay) {
        callback(uniqueId, clip);
    } else {
        // Held back: nobody will take this result, so the request is let go.
        process.Release(uniqueId);
    }
}

// Plays a result that has no request: it neither raises OnAudioClipGenerated nor touches the
// process.
Routine TtsReceiver::StreamPlayAudioFile(std::string fileName) {
    if (!IsEngineFile(fileName)) {
        log::Error(
            "TtsReceiver.StreamPlayAudioFile - refused a file outside the speech engine's folder | path : {}",
            fileName);
        co_return;
    }
    Task<device::ClipHandle> load = Engine().Workers().Run([fileName] { return ReadAndDelete(fileName); });
    co_await Until([load] { return load.IsDone(); });
    try {
        device::ClipHandle clip = load.Result();
        const device::SourceId source = AudioSource();
        if (device::Audio* audio = Engine().Device().audio; audio && source != 0) {
            audio->SetClip(source, clip);
            audio->Play(source);
        }
    } catch (const std::exception& error) {
        log::Error("TtsReceiver.StreamPlayAudioFile - {}", error.what());
    }
}

void TtsReceiver::DeleteAudioFile(const std::string& filePath) {
    std::error_code error;
    // With an error code, exists returns false when the status cannot be read, so that case is
    // logged as not found too.
    if (!fs::exists(filePath, error)) {
        log::Info("TtsReceiver.DeleteAudioFile - File not found. -> {}", filePath);
        return;
    }
    fs::remove(filePath, error);
    if (error) {
        log::Error("TtsReceiver.DeleteAudioFile - {}", error.message());
    }
    if (fs::exists(filePath, error)) {
        log::Warning("TtsReceiver.DeleteAudioFile -  -> {}", filePath);
    }
}

void TtsReceiver::OnDownloadDictionaryBegin(const std::string&) {
    log::Info("TtsReceiver - OnDownloadDictionaryBegin received");
    Call(DownloadStarted.Get());
}

void TtsReceiver::OnDownloadDictionaryProgress(const std::string& percent) {
    long long value = 0;
    if (text::TryParseInt(percent, value)) {
        // Whole percents become a fraction: "45" gives 0.45. Text that is not an integer is
        // skipped, so the hook keeps its last value.
        Call(DownloadProgress.Get(), static_cast<float>(value) / 100.0f);
    }
}

void TtsReceiver::OnDownloadDictionaryFinishSuccess(const std::string&) {
    log::Info("TtsReceiver - OnDownloadDictionaryFinishSuccess received");
    Call(DownloadFinished.Get(), true, std::string());
}

void TtsReceiver::OnDownloadDictionaryFinishFail(const std::string& error) {
    log::Info("TtsReceiver - OnDownloadDictionaryFinishFail received");
    Call(DownloadFinished.Get(), false, error);
}

void TtsReceiver::OnDictionaryDownloadSize(const std::string& value) {
    long long size = 0;
    // A size outside the 32-bit range counts as unreadable: "3000000000" is logged and the hook
    // receives 0.
    if (!text::TryParseInt(value, size) || size < INT32_MIN || size > INT32_MAX) {
        log::Error("TtsReceiver - error parsing {}", value);
        size = 0;
    }
    Call(Length.Get(), size);
}

void TtsReceiver::OnDictionaryDownloadSpeed(const std::string& value) {
    double speed = 0;
    // Unlike progress, unreadable text still reaches the hook, as 0.
    if (!text::TryParseFloat(value, speed)) {
        log::Error("TtsReceiver - error parsing {}", value);
        speed = 0;
    }
    Call(Speed.Get(), static_cast<float>(speed));
}

void TtsReceiver::OnDictionaryDownloadRemainingTime(const std::string& value) {
    double seconds = 0;
    if (!text::TryParseFloat(value, seconds)) {
        log::Error("TtsReceiver - error parsing {}", value);
        seconds = 0;
    }
    Call(RemainingTime.Get(), static_cast<float>(seconds));
}

void TtsReceiver::OnReceiveError(const std::string& message) {
    log::Warning("TtsReceiver.OnReceiveError - {}", message);
}

void TtsReceiver::OnDictionaryFileCRC(const std::string& message) {
    log::Info("TtsReceiver - FILE CRC : {}", message);
}

void TTSWrapper::OnCreate() {
    // A second copy returns before Init, so its initialised flag stays false and its OnQuit does
    // not shut down the engine that the first one holds.
    if (TTSWrapper* first = instance.Get().Get(); first && first != this) {
        log::Error("TTSWrapper seems to be instantiated twice");
        Engine().Destroy(Object());
        return;
    }
    instance = Ref<TTSWrapper>(this);
    Init();
}

void TTSWrapper::OnQuit() {
    if (initialised && Engine().Device().speechEngine != nullptr) {
        TextToSpeech::Shutdown();
    }
}

void TTSWrapperMain::OnCreate() {
    if (TTSWrapperMain* first = instance.Get().Get(); first && first != this) {
        log::Error("TTSWrapperMain seems to be instantiated twice");
        Engine().Destroy(Object());
        return;
    }
    instance = Ref<TTSWrapperMain>(this);
}

}  // namespace lark::voice
