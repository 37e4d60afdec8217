#pragma once
// Receives the speech engine's messages on the persistent object "TtsReceiver": finished
// syntheses are loaded as clips and handed to their requests; download progress goes to the hooks
// that the speech-data download installs.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/per_run.h"
#include "platform/device/audio.h"
#include "platform/scene/component.h"
#include "voice/speech/text_to_speech.h"

namespace lark::voice {

// The record of a finished synthesis.
struct VoiceMetaData {
    std::string uniqueId;
    std::string fullFilePath;
    std::string text;

    static VoiceMetaData FromJson(const std::string& json);
    std::string ToString() const;
    std::string GetHashCode() const;
};

// The requests waiting for the engine, by id. Several phrases may wait on one id; they are all
// answered by its one result.
class TtsProcess {
public:
    // A request that no answer reaches in this long is answered with no clip.
    static constexpr double kAnswerTimeoutSeconds = 20;

    // True when this id was not waiting yet (a request must go out).
    bool Add(const std::string& uniqueId, SynthesisCallback callBack, double now);
    bool Exist(const std::string& uniqueId) const { return callBackList.contains(uniqueId); }
    // Calls every callback of the id with the clip and forgets the id.
    void Complete(const std::string& uniqueId, device::ClipHandle clip);
    // Forgets the id without answering; a late result for it is then dropped quietly.
    void Release(const std::string& uniqueId);
    bool WasReleased(const std::string& uniqueId) const { return released.contains(uniqueId); }
    // Answers with no clip every request older than the time-out.
    void ExpireOlderThan(double now);
    std::size_t Pending() const { return callBackList.size(); }

private:
    struct Waiting {
        std::vector<SynthesisCallback> callbacks;
        double since = 0;
    };
    std::map<std::string, Waiting> callBackList;
    std::set<std::string> released;
};

class TtsReceiver final : public Component {
public:
    static constexpr const char* kObjectName = "TtsReceiver";

    static inline PerRun<Ref<TtsReceiver>> instance;
    // Raised with every loaded synthesis result, before it reaches its request; emptied after.
    static inline PerRun<Event<device::ClipHandle>> OnAudioClipGenerated;
    // A listener of OnAudioClipGenerated that sets this false keeps the clip from its request.
    static inline PerRun<bool> CheckPlay{true};

    static inline PerRun<std::function<void()>> DownloadStarted;
    static inline PerRun<std::function<void(float)>> DownloadProgress;
    static inline PerRun<std::function<void(bool, std::string)>> DownloadFinished;
    static inline PerRun<std::function<void(float)>> RemainingTime;
    static inline PerRun<std::function<void(long long)>> Length;
    static inline PerRun<std::function<void(float)>> Speed;

    // The receiver, created on its persistent object when there is none.
    static TtsReceiver& Ensure();

    TtsProcess& Process() { return process; }
    // The speaking source, taken from the line player.
    device::SourceId AudioSource();

    // The messages, by method name.
    void OnVoiceGenerated(const std::string& json);
    void OnDownloadDictionaryBegin(const std::string&);
    void OnDownloadDictionaryProgress(const std::string& percent);
    void OnDownloadDictionaryFinishSuccess(const std::string&);
    void OnDownloadDictionaryFinishFail(const std::string& error);
    void OnDictionaryDownloadSize(const std::string& value);
    void OnDictionaryDownloadSpeed(const std::string& value);
    void OnDictionaryDownloadRemainingTime(const std::string& value);
    void OnReceiveError(const std::string& message);
    void OnDictionaryFileCRC(const std::string& message);

    Routine LoadAudioFile(std::string fileName, SynthesisCallback callback, std::string uniqueId);
    Routine StreamPlayAudioFile(std::string fileName);
    static void DeleteAudioFile(const std::string& filePath);

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    TtsProcess process;
    bool duplicate = false;
};

// The engine service object's holder; shuts the engine down when the application quits.
class TTSWrapper final : public Component {
public:
    static inline PerRun<Ref<TTSWrapper>> instance;
    void Init() { initialised = true; }

protected:
    void OnCreate() override;
    void OnQuit() override;

private:
    bool initialised = false;
};

class TTSWrapperMain final : public Component {
public:
    static inline PerRun<Ref<TTSWrapperMain>> instance;

protected:
    void OnCreate() override;
};

}  // namespace lark::voice
