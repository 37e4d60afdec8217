/*
 * Turns preset JSON into a VoicePreset whose numbers lie within fixed limits, and a preset into a
 * text key. ParseVoicePreset starts from the struct defaults and applies the nested "japanese"
 * object, then the flat keys, then the nested "english" object, so where a text mixes the forms
 * the later one wins. Missing or wrongly typed values leave the setting as it was.
 */
#include "platform/desktop/speech_voice.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>

#include "platform/core/error.h"

namespace lark::desktop {

namespace {
constexpr std::array kFliteVoices{"slt", "rms", "awb", "kal", "kal16", "awb_time"};
constexpr double kMaxHalfTones = 24;
constexpr double kMinSpeed = 0.5, kMaxSpeed = 2.0;
constexpr double kMinVolume = -40, kMaxVolume = 6;
constexpr double kMinPitch = 50, kMaxPitch = 400;
constexpr double kMinStretch = 0.5, kMaxStretch = 2.0;

double Number(const nlohmann::json& object, const char* key, double fallback) {
    auto it = object.find(key);
    // A number written as a string, such as "6", counts as absent and gives the fallback.
    return it != object.end() && it->is_number() ? it->get<double>() : fallback;
}
}  // namespace

std::string VoicePreset::Key() const {
    // An unset allPass is written as -1, which no parsed preset can hold, since parsing clamps it
    // to 0..1. The default preset gives {"e":["slt",0.0,1.0],"j":[0.0,-1.0,1.0,-6.0]}.
    return nlohmann::json{
        {"j", {japanese.halfTone, japanese.allPass.value_or(-1), japanese.speed, japanese.volume}},
        {"e", {english.voice, english.pitch, english.stretch}}}
        .dump();
}

VoicePreset ParseVoicePreset(const std::string& text) {
    // With exceptions turned off, malformed text comes back as a discarded value, which becomes a
    // NativeError below.
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object())
        throw NativeError("voice preset: not a JSON object");
    VoicePreset preset;
    if (auto it = json.find("japanese"); it != json.end() && it->is_object()) {
        auto& j = preset.japanese;
        j.halfTone = std::clamp(Number(*it, "halfTone", j.halfTone), -kMaxHalfTones, kMaxHalfTones);
        if (auto a = it->find("allPass"); a != it->end() && a->is_number())
            j.allPass = std::clamp(a->get<double>(), 0.0, 1.0);
        j.speed = std::clamp(Number(*it, "speed", j.speed), kMinSpeed, kMaxSpeed);
        j.volume = std::clamp(Number(*it, "volume", j.volume), kMinVolume, kMaxVolume);
    }
    // The flat form that the packing tool writes.
    if (json.contains("halfTones") || json.contains("gainDb") || json.contains("englishVoice")) {
        auto& j = preset.japanese;
        // The fallback is the value so far, so a flat key left out keeps what the nested object
        // set. 30 becomes 24.
        j.halfTone = std::clamp(Number(json, "halfTones", j.halfTone), -kMaxHalfTones, kMaxHalfTones);
        if (auto a = json.find("allPass"); a != json.end() && a->is_number())
            j.allPass = std::clamp(a->get<double>(), 0.0, 1.0);
        j.speed = std::clamp(Number(json, "speed", j.speed), kMinSpeed, kMaxSpeed);
        j.volume = std::clamp(Number(json, "gainDb", j.volume), kMinVolume, kMaxVolume);
        if (auto v = json.find("englishVoice"); v != json.end() && v->is_string()) {
            auto name = v->get<std::string>();
            if (std::find(kFliteVoices.begin(), kFliteVoices.end(), name) != kFliteVoices.end())
                preset.english.voice = name;
        }
    }
    if (auto it = json.find("english"); it != json.end() && it->is_object()) {
        auto& e = preset.english;
        if (auto v = it->find("voice"); v != it->end() && v->is_string()) {
            auto name = v->get<std::string>();
            if (std::find(kFliteVoices.begin(), kFliteVoices.end(), name) != kFliteVoices.end())
                e.voice = name;
        }
        double pitch = Number(*it, "pitch", 0);
        // Zero and below must bypass the clamp, which would raise them to 50; a pitch of 20 does
        // become 50.
        e.pitch = pitch <= 0 ? 0 : std::clamp(pitch, kMinPitch, kMaxPitch);
        e.stretch = std::clamp(Number(*it, "stretch", e.stretch), kMinStretch, kMaxStretch);
    }
    return preset;
}

}  // namespace lark::desktop
