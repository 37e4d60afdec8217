// WAV files as clips arrive in bundles, from the speech engines and from the news: both readers
// decode the bytes, and a clip that decodes is written out again the way the WAV player receives
// it, which must read back with the same shape.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <stdexcept>

#include "platform/core/error.h"
#include "platform/desktop/audio_sdl.h"
#include "support/harness.h"
#include "voice/wav/android_media_player.h"
#include "voice/wav/wav_utility.h"

namespace {

using namespace lark;

void WriteBack(const device::AudioClip& clip) {
    const voice::WavData data = voice::WavData::Of(clip);
    std::string file;
    try {
        file = voice::WavUtility::Encode(data.samples, data.channels, data.frequency, data.data);
    } catch (const std::overflow_error&) {
        return;  // a float sample beyond full scale: the player's writer logs it and plays nothing
    }
    voice::AndroidMediaPlayer::FileNameFor(clip);
    const device::AudioClip again = voice::WavUtility::ToAudioClip(std::string_view(file), 0, "again");
    if (again.channels != clip.channels || again.rate != clip.rate || again.Frames() != clip.Frames()) {
        std::abort();  // what was written does not read back as the same clip
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Runtime();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        WriteBack(voice::WavUtility::ToAudioClip(bytes, 0, "wav"));
    } catch (const voice::WavError&) {
    }
    try {
        const device::AudioClip clip = desktop::DecodeWav(std::span(data, size), "wav");
        desktop::ResampleMono(clip, 16000);
        WriteBack(clip);
    } catch (const NativeError&) {
    } catch (const voice::WavError&) {
    }
    return 0;
}
