/*
 * Captures audio through one of two device paths and logs the notices that arrive for new audio.
 * The recorder's start, stop, query and read calls each branch on the current record type, so one
 * capture must stay on one path from start to end. On the engine microphone path, reads advance a
 * shared position, and each read returns only what follows the last one. The receiver is a
 * separate scene component that keeps a single live instance and does not touch the recorder.
 */
#include "stage/speech/native_sound_recorder.h"

#include <algorithm>
#include <exception>

#include "foundation/debug/debug.h"
#include "platform/device/microphone.h"
#include "platform/device/microphone_streamer.h"
#include "platform/scene/runtime.h"

namespace lark::stage::talk {

using foundation::Debug;

namespace {

constexpr float kPcmScale = 32767;
constexpr int kBitsPerByte = 8;
// The streamer's status when there is no streamer at all.
constexpr int kNoStreamer = -1;

// Both device pointers are looked up afresh on each call and may be null, so callers test them
// before use.
device::Microphone* Host() {
    return Engine().Device().microphone;
}

device::MicrophoneStreamer* Streamer() {
    return Engine().Device().microphoneStreamer;
}

}  // namespace

// Created on first use. The recorder keeps its record type and read position between calls because
// callers share this one object.
NativeSoundRecorder& NativeSoundRecorder::Instance() {
    if (!instance_.Get()) {
        instance_ = std::make_shared<NativeSoundRecorder>();
    }
    return *instance_.Get();
}

// On the HOST path a missing microphone and a start that throws both give -1, while success gives
// 0. The NATIVE path passes on the streamer's own status.
int NativeSoundRecorder::Start(int sampleRate, int maxRecordingInterval) {
    if (currentRecordType == RecordType::HOST) {
        device::Microphone* microphone = Host();
        if (microphone == nullptr) {
            return kNoStreamer;
        }
        try {
            // The microphone gets one more than the requested interval, so a request for 10 is
            // passed as 11.0.
            microphone->Start("", sampleRate, maxRecordingInterval + 1.0);
        } catch (const std::exception& error) {
            Debug::LogWarning("NativeSoundRecorder.Start - " + std::string(error.what()));
            return kNoStreamer;
        }
        // A new capture counts positions from the start again. A position kept from the last
        // capture would make the first read begin in the wrong place.
        lastMicPos = 0;
        return 0;
    }
    device::MicrophoneStreamer* streamer = Streamer();
    const int status = streamer ? streamer->AudioStart(sampleRate) : kNoStreamer;
    Debug::LogFormat("audioStart return result {0}", status);
    return status;
}

// On the HOST path this gives 0 even when there is no microphone to stop.
int NativeSoundRecorder::End() {
    if (currentRecordType == RecordType::HOST) {
        if (device::Microphone* microphone = Host()) {
            microphone->End();
        }
        return 0;
    }
    device::MicrophoneStreamer* streamer = Streamer();
    const int status = streamer ? streamer->AudioStop() : kNoStreamer;
    Debug::LogFormat("audio End return result {0}", status);
    return status;
}

bool NativeSoundRecorder::IsRecording() const {
    if (currentRecordType == RecordType::HOST) {
        const device::Microphone* microphone = Host();
        return microphone != nullptr && microphone->IsRecording();
    }
    device::MicrophoneStreamer* streamer = Streamer();
    return streamer != nullptr && streamer->IsRecording();
}

NativeSoundRecorder::RecordType NativeSoundRecorder::SwitchRecordType() {
    // Refused during capture, because End and GetBuffer follow the current type: after a switch
    // they would address the other path and leave the running capture going. Callers must look at
    // the returned type to learn whether the switch happened.
    if (!IsRecording()) {
        currentRecordType = currentRecordType == RecordType::HOST ? RecordType::NATIVE : RecordType::HOST;
    }
    return currentRecordType;
}

// Reading on the HOST path consumes the audio. With lastMicPos at 100 and the microphone at 500,
// samples 100 to 500 are copied, giving 400 floats and 800 bytes, and the next read starts at 500.
// Two callers would therefore split the audio between them.
std::vector<std::uint8_t> NativeSoundRecorder::GetBuffer() {
    if (currentRecordType == RecordType::NATIVE) {
        device::MicrophoneStreamer* streamer = Streamer();
        return streamer ? streamer->GetBuffer() : std::vector<std::uint8_t>{};
    }
    device::Microphone* microphone = Host();
    if (microphone == nullptr) {
        return {};
    }
    micPos = microphone->Position();
    if (micPos <= 0) {
        return {};
    }
    if (micPos < lastMicPos) {
        // The loop wrapped: its start is read from the beginning.
        lastMicPos = 0;
    }
    // An unmoved position skips the copy and yields an empty result.
    const std::vector<float> samples =
        micPos > lastMicPos ? microphone->Copy(lastMicPos, micPos) : std::vector<float>{};
    lastMicPos = micPos;
    return convertAudioDataToBytes(samples);
}

std::vector<std::uint8_t> NativeSoundRecorder::convertAudioDataToBytes(const std::vector<float>& dataSource) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(dataSource.size() * 2);
    for (const float sample : dataSource) {
        // Louder than full scale would not fit in 16 bits.
        const auto value = static_cast<std::int16_t>(std::clamp(sample, -1.0f, 1.0f) * kPcmScale);
        // The unsigned cast keeps the bit pattern of negative values: -1.0 becomes -32767, or
        // 0x8001, stored as 01 80. A sample of 0.5 truncates to 16383, or 0x3FFF, stored as FF 3F.
        const auto bits = static_cast<std::uint16_t>(value);
        bytes.push_back(static_cast<std::uint8_t>(bits & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(bits >> kBitsPerByte));
    }
    return bytes;
}

// Writes the highest bit first, so bit 0 lands in the last place: 5 gives "00000101".
std::string NativeSoundRecorder::BinaryOfByte(std::uint8_t myByte) {
    std::string digits(kBitsPerByte, '0');
    for (int bit = 0; bit < kBitsPerByte; ++bit) {
        if ((myByte >> bit) & 1) {
            digits[kBitsPerByte - 1 - bit] = '1';
        }
    }
    return digits;
}

void VoiceTriggerReceiver::OnCreate() {
    // A second receiver destroys its own object and returns before registering a handler, so the
    // first one stays in charge.
    if (instance_.Get() && instance_.Get().Get() != this) {
        Debug::LogError("VoiceTriggerReceiver seems to be instantiated twice");
        OwnerRuntime().Destroy(Object());
        return;
    }
    instance_ = Ref<VoiceTriggerReceiver>(this);
    Object().SetName(kObjectName);
    OwnerRuntime().KeepAcrossLoads(Object());
    ReceiveMessage("OnVoiceDataReceived",
                   [ref = Ref<VoiceTriggerReceiver>(this)](const std::string& received) {
                       if (ref) {
                           ref->OnVoiceDataReceived(received);
                       }
                   });
}

void VoiceTriggerReceiver::OnDestroy() {
    // Only the registered instance clears the reference; the destruction of a duplicate must leave
    // the first one reachable.
    if (instance_.Get().Get() == this) {
        instance_ = Ref<VoiceTriggerReceiver>();
    }
}

void VoiceTriggerReceiver::OnVoiceDataReceived(const std::string& received) {
    Debug::LogFormat("VoiceTriggerReceiver received buffer updated {0}", received);
}

}  // namespace lark::stage::talk
