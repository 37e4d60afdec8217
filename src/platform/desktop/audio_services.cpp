/*
 * Builds the media services in dependency order, then hands the device plain pointers to them. The
 * setup helpers gather what the speech engine and the recogniser need from the folders and the
 * other services.
 */
#include "platform/desktop/audio_services.h"

namespace lark::desktop {

namespace {
SpeechEngineSetup EngineSetup(const MediaFolders& folders, device::Web* web, device::Clock& clock,
                              device::Archives& archives, DesktopUserDictionary& dictionary) {
    SpeechEngineSetup setup;
    setup.privatePath = folders.data;
    // Without `web`, `fetch` keeps its default value.
    if (web)
        setup.fetch = WebFetch(*web, clock);
    setup.archives = &archives;
    setup.userDictionary = &dictionary;
    return setup;
}

RecogniserSetup Phrases(const MediaFolders& folders) {
    RecogniserSetup setup;
    setup.phraseFolder = folders.phrases;
    return setup;
}
}  // namespace

// Members are built in the order the class declares them, not the order listed here. The speech
// engine receives pointers to `archives` and `userDictionary`, so both must stay declared before
// it.
MediaServices::MediaServices(device::MessageSink& sink, device::Clock& clock, device::Web* web,
                             MediaFolders folders)
    : audio(clock),
      streamVolume(audio.GetMixer(), folders.data / "alarm_volume"),
      wavPlayer(audio, sink, folders.data),
      userDictionary(folders.data / "user_dictionary.json"),
      speechEngine(sink, clock, EngineSetup(folders, web, clock, archives, userDictionary)),
      recogniser(sink, clock, Phrases(folders)),
      microphoneStreamer(sink, clock) {}

// Ownership stays here, so this object must outlive the device's use of these pointers.
void MediaServices::Install(device::Device& device) {
    device.audio = &audio;
    device.streamVolume = &streamVolume;
    device.wavPlayer = &wavPlayer;
    device.microphone = &microphone;
    device.archives = &archives;
    device.userDictionary = &userDictionary;
    device.speechEngine = &speechEngine;
    device.recogniser = &recogniser;
    device.microphoneStreamer = &microphoneStreamer;
}

}  // namespace lark::desktop
