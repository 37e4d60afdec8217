#pragma once
// The desktop's sound, speech, recognition and archive services, made together and handed to the
// device: one mixer under the engine's sources, the WAV player and the speech engine.
#include <filesystem>

#include "platform/desktop/archives.h"
#include "platform/desktop/audio_output.h"
#include "platform/desktop/microphone.h"
#include "platform/desktop/microphone_streamer.h"
#include "platform/desktop/recogniser.h"
#include "platform/desktop/speech_engine.h"
#include "platform/desktop/stream_volume.h"
#include "platform/desktop/user_dictionary.h"
#include "platform/desktop/wav_player.h"
#include "platform/device/device.h"
#include "platform/device/web.h"

namespace lark::desktop {

struct MediaFolders {
    // The private data folder: speech data, the user dictionary, the alarm volume, WAV files.
    std::filesystem::path data;
    // The recogniser's phrase lists.
    std::filesystem::path phrases;
};

class MediaServices {
public:
    // `web` fetches speech data; without it only file addresses can be fetched.
    MediaServices(device::MessageSink& sink, device::Clock& clock, device::Web* web, MediaFolders folders);

    // Points the device's sound, speech, recognition and archive services at these.
    void Install(device::Device& device);

    AudioOutput audio;
    DesktopStreamVolume streamVolume;
    DesktopWavPlayer wavPlayer;
    DesktopMicrophone microphone;
    DesktopArchives archives;
    DesktopUserDictionary userDictionary;
    DesktopSpeechEngine speechEngine;
    DesktopRecogniser recogniser;
    DesktopMicrophoneStreamer microphoneStreamer;
};

}  // namespace lark::desktop
