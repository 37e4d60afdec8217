/*
 * Turns the newest stretch of microphone samples into bar heights once a frame. TestMicrophone
 * starts a looping recording and puts the read position back to 0; from then on OnUpdate copies
 * what arrived since lastPos, splits it evenly over the bars collected by OnStart and moves
 * lastPos on. When recording has ended, OnUpdate returns early and the bars keep their last
 * heights.
 */
#include "stage/speech/waveform.h"

#include <cmath>
#include <exception>

#include "foundation/debug/debug.h"
#include "platform/device/microphone.h"
#include "platform/scene/runtime.h"

namespace lark::stage::talk {

namespace {
device::Microphone* Microphone() {
    return Engine().Device().microphone;
}
}  // namespace

void Waveform::OnStart() {
    wave.clear();
    if (panel) {
        for (std::size_t k = 0; k < panel->ChildCount(); ++k) {
            if (auto* bar = panel->Child(k).GetComponent<ui::Image>()) {
                wave.emplace_back(bar);
            }
        }
    }
    // One empty name per device: the default device is the one used.
    const std::size_t devices = Microphone() ? Microphone()->Devices().size() : 0;
    inputDevices.assign(devices, std::string());
    // With no device this is -1, which TestMicrophone takes as "pass an empty name"; with three
    // devices it is 2, the last index.
    deviceNum = static_cast<int>(devices) - 1;
}

bool Waveform::Recording() const {
    const device::Microphone* microphone = Microphone();
    return microphone != nullptr && microphone->IsRecording();
}

void Waveform::TestMicrophone() {
    device::Microphone* microphone = Microphone();
    if (microphone == nullptr) {
        return;
    }
    try {
        microphone->Start(deviceNum >= 0 ? inputDevices[static_cast<std::size_t>(deviceNum)] : std::string(),
                          kRate, kLoopSeconds);
    } catch (const std::exception& error) {
        foundation::Debug::LogWarning("Waveform.TestMicrophone - " + std::string(error.what()));
        return;
    }
    lastPos = 0;
}

void Waveform::EndMicrophone() {
    if (device::Microphone* microphone = Microphone()) {
        microphone->End();
    }
}

void Waveform::OnPause(bool paused) {
    if (paused) {
        EndMicrophone();
    }
}

void Waveform::OnUpdate() {
    device::Microphone* microphone = Microphone();
    if (microphone == nullptr || !microphone->IsRecording() || wave.empty()) {
        return;
    }
    pos = microphone->Position();
    if (pos == lastPos) {
        return;
    }
    // After the loop wraps, the samples run from the last position round to the new one.
    const std::vector<float> samples = microphone->Copy(lastPos, pos);
    // Whole samples only: 1000 samples over 64 bars give 15 each, and the last 40 are left out.
    // Fewer samples than bars give 0, so the bars drop to zero height. The division relies on the
    // empty-wave check above.
    const std::size_t perBar = samples.size() / wave.size();
    average = 0;
    for (std::size_t bar = 0; bar < wave.size(); ++bar) {
        float sum = 0;
        for (std::size_t k = bar * perBar; k < (bar + 1) * perBar; ++k) {
            sum += samples[k];
        }
        const float height = kBarScale * sum;
        if (ui::Image* image = wave[bar].Get()) {
            image->Rect().sizeDelta.y = height;
        }
        average += height;
    }
    average /= static_cast<float>(wave.size());
    if (waveLevel) {
        waveLevel->text = "Wave Level : " + std::to_string(std::fabs(average));
    }
    OwnerRuntime().MarkChanged();
    lastPos = pos;
}

}  // namespace lark::stage::talk
