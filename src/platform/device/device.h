#pragma once
// The device: one narrow interface per outside service. platform/desktop implements each of them
// on Linux; tests/support has a fake of each. Each interface lives in its own header beside this one.

namespace lark::device {

class Clock;
class TimeZone;
class MessageSink;
class Preferences;
class Web;
class Archives;
class Regex;
class TextMeasure;
class Pictures;
class Audio;
class Microphone;
class Analytics;
class Browser;
class System;
class AlarmScheduler;
class Activity;
class SpeechEngine;
class UserDictionary;
class Recogniser;
class StreamVolume;
class WavPlayer;
class MicrophoneStreamer;
class Keyguard;
class LocalNotifications;

// Non-owning: whoever assembles a device (the desktop application or a test) owns the services
// and outlives every user of this struct.
struct Device {
    Clock* clock = nullptr;
    TimeZone* timeZone = nullptr;
    MessageSink* messages = nullptr;
    Preferences* preferences = nullptr;
    Web* web = nullptr;
    Archives* archives = nullptr;
    Regex* regex = nullptr;
    TextMeasure* text = nullptr;
    Pictures* pictures = nullptr;
    Audio* audio = nullptr;
    Microphone* microphone = nullptr;
    Analytics* analytics = nullptr;
    Browser* browser = nullptr;
    System* system = nullptr;
    AlarmScheduler* alarmScheduler = nullptr;
    Activity* activity = nullptr;
    SpeechEngine* speechEngine = nullptr;
    UserDictionary* userDictionary = nullptr;
    Recogniser* recogniser = nullptr;
    StreamVolume* streamVolume = nullptr;
    WavPlayer* wavPlayer = nullptr;
    MicrophoneStreamer* microphoneStreamer = nullptr;
    Keyguard* keyguard = nullptr;
    LocalNotifications* localNotifications = nullptr;
};

}  // namespace lark::device
