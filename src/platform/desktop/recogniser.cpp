/*
 * Runs speech recognition against a fixed list of phrases, either on a finished clip or live from
 * the microphone. Init and Start queue commands for one worker thread, which posts states, texts
 * and errors to the sink, while Recognise decodes on its caller's thread and returns the text.
 * Both routes get the decoder from Ready, which loads the model on first use and rebuilds the
 * phrase grammar when the locale has changed. decoderMutex guards the decoder and is taken before
 * mutex, which guards the queue and the locale. An idle worker lets the model go once it has gone
 * unused for long enough.
 */
#include "platform/desktop/recogniser.h"

#include <malloc.h>
#include <pocketsphinx.h>
#include <sphinxbase/ckd_alloc.h>
#include <sphinxbase/fsg_model.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/core/error.h"
#include "platform/desktop/audio_sdl.h"
#include "platform/desktop/microphone.h"
#include "platform/desktop/recogniser_phrases.h"

namespace lark::desktop {

namespace {
using namespace std::chrono_literals;

constexpr const char* kObject = "SpeechRecognizer";
constexpr auto kStep = 100ms;
// Applies until the first speech is heard; kListenLimit bounds the whole listen, speech or not.
constexpr auto kNoSpeechLimit = 8s;
constexpr auto kListenLimit = 15s;
// How often an idle worker looks whether the model has gone unused long enough.
constexpr auto kIdleCheck = 1s;
// The phrases together get 0.99 of the probability at the grammar's start, and a loop of bare
// phones gets this 0.01. Speech that fits no phrase can end in the loop instead of being forced
// onto the nearest phrase.
constexpr float kPhoneLoopProbability = 0.01f;
constexpr float kLoopStayProbability = 0.9f;
constexpr float kLanguageWeight = 6.5f;
constexpr float kFullScale = 32767.0f;
constexpr const char* kPhones[] = {"AA", "AE", "AH", "AO", "AW", "AY", "B",  "CH", "D",  "DH",
                                   "EH", "ER", "EY", "F",  "G",  "HH", "IH", "IY", "JH", "K",
                                   "L",  "M",  "N",  "NG", "OW", "OY", "P",  "R",  "S",  "SH",
                                   "T",  "TH", "UH", "UW", "V",  "W",  "Y",  "Z",  "ZH"};

// A file that cannot be opened reads as empty text; no error is raised here.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::int16_t> ToPcm(const float* frames, std::size_t count) {
    std::vector<std::int16_t> pcm(count);
    for (std::size_t i = 0; i < count; ++i) {
        // The clamp comes first because converting a float outside the 16-bit range is undefined.
        // So 1.5 gives 32767, -1.0 gives -32767, and 0.5 gives 16383 since the fraction is cut
        // off.
        pcm[i] = static_cast<std::int16_t>(std::clamp(frames[i], -1.0f, 1.0f) * kFullScale);
    }
    return pcm;
}
}  // namespace

// Owns the loaded model and the grammar built on it. Used only with decoderMutex held.
struct DesktopRecogniser::Decoder {
    cmd_ln_t* config = nullptr;
    ps_decoder_t* ps = nullptr;
    std::string locale;  // of the phrases in the search
    int generation = 0;
    std::map<std::string, std::string> phrases;  // dictionary word -> text

    // Either pointer may be null: Ready drops a half-made Decoder when the settings or the model
    // fail to load.
    ~Decoder() {
        if (ps)
            ps_free(ps);
        if (config)
            cmd_ln_free_r(config);
    }

    // The phrase text of a hypothesis, or nothing when it is no single phrase.
    std::optional<std::string> Phrase(const char* hypothesis) const {
        if (!hypothesis)
            return std::nullopt;
        std::istringstream words(hypothesis);
        std::optional<std::string> found;
        for (std::string word; words >> word;) {
            auto it = phrases.find(word);
            // A phone from the loop, such as "g1_ph_AA", is not in the map, so speech that matched
            // no phrase yields nothing. A second phrase word also rejects the whole hypothesis.
            if (it == phrases.end() || found)
                return std::nullopt;
            found = it->second;
        }
        return found;
    }

    // Joins the dictionary's phones for the words of a reading. Case and punctuation are dropped
    // first, so "Good-bye!" is looked up as "goodbye". One word that the dictionary lacks rejects
    // the whole phrase, as does a reading with no letters.
    std::optional<std::string> EnglishPhones(const std::string& reading) {
        std::istringstream words(reading);
        std::string phones;
        for (std::string word; words >> word;) {
            std::string clean;
            for (char c : word) {
                if (std::isalpha(static_cast<unsigned char>(c)) || c == '\'')
                    clean += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
            if (clean.empty())
                continue;
            char* found = ps_lookup_word(ps, clean.c_str());
            if (!found)
                return std::nullopt;
            phones += (phones.empty() ? "" : " ") + std::string(found);
            // The looked-up string belongs to the caller and comes from the library's allocator,
            // so it goes back through ckd_free.
            ckd_free(found);
        }
        if (phones.empty())
            return std::nullopt;
        return phones;
    }

    // Replaces the search with a grammar of the given phrases. Each usable spelling becomes a
    // made-up dictionary word that maps back to its phrase's text; locale is set last, once the
    // decoder has accepted the grammar.
    void Build(const std::string& newLocale, const std::vector<desktop::Phrase>& list) {
        bool japanese = newLocale.starts_with("ja");
        // Words added for an earlier list stay in the decoder's dictionary, so a new number for
        // each build keeps the names from clashing. The second spelling of the first phrase in the
        // first build is "g1_p0_1".
        auto prefix = "g" + std::to_string(++generation) + "_";
        phrases.clear();
        std::vector<std::string> words;
        for (std::size_t i = 0; i < list.size(); ++i) {
            auto phones = japanese ? KanaToPhones(list[i].reading) : EnglishPhones(list[i].reading);
            if (!phones) {
                std::fprintf(stderr,
                             "Lark: the phrase \"%s\" cannot be spelled for the recogniser; it is left out\n",
                             list[i].text.c_str());
                continue;
            }
            std::vector<std::string> spellings{*phones};
            if (japanese) {
                // Japanese e and u lie between two English vowels; let either be heard.
                auto other = " " + *phones + " ";
                // The padding spaces make whole phones match, even at both ends: "K EH" becomes "K
                // EY". All replacements go into one alternative, so a phrase has at most two
                // spellings. Searching on from at + 1 finds a neighbour that shares the space
                // between them.
                for (auto [from, to] : {std::pair{" EH ", " EY "}, std::pair{" UW ", " UH "}}) {
                    for (auto at = other.find(from); at != std::string::npos; at = other.find(from, at + 1)) {
                        other.replace(at, 4, to);
                    }
                }
                other = other.substr(1, other.size() - 2);
                if (other != *phones)
                    spellings.push_back(other);
            }
            for (std::size_t k = 0; k < spellings.size(); ++k) {
                auto word = prefix + "p" + std::to_string(i) + "_" + std::to_string(k);
                // FALSE leaves the active search as it is; the new grammar picks the words up when
                // it is set below. A refused spelling is skipped, and the phrase's other spelling
                // can still stand.
                if (ps_add_word(ps, word.c_str(), spellings[k].c_str(), FALSE) < 0)
                    continue;
                phrases[word] = list[i].text;
                words.push_back(word);
            }
        }
        // Also keeps the division by words.size() below from meeting zero.
        if (words.empty())
            throw NativeError("no phrase of the list for " + newLocale + " can be recognised");
        for (const char* phone : kPhones)
            ps_add_word(ps, (prefix + "ph_" + phone).c_str(), phone, FALSE);

        logmath_t* lmath = ps_get_logmath(ps);
        auto name = prefix + "phrases";
        // Three states: 0 is the start, 1 the end and 2 the phone loop. A phrase goes straight
        // from 0 to 1, so a path holds one phrase or a run of phones, never both.
        fsg_model_t* fsg = fsg_model_init(name.c_str(), lmath, kLanguageWeight, 3);
        fsg->start_state = 0;
        fsg->final_state = 1;
        // Grammar probabilities count as much against the acoustics as a language model's would.
        auto weighted = [lmath](double p) {
            return static_cast<int32>(logmath_log(lmath, p) * kLanguageWeight);
        };
        // Shares are per spelling, not per phrase: with two words each gets 0.99 / 2 = 0.495, and
        // a phrase with two spellings holds both shares.
        const auto phraseLog = weighted((1.0 - kPhoneLoopProbability) / static_cast<double>(words.size()));
        for (const auto& word : words)
            fsg_model_trans_add(fsg, 0, 1, phraseLog, fsg_model_word_add(fsg, word.c_str()));
        const auto phoneCount = static_cast<double>(std::size(kPhones));
        for (const char* phone : kPhones) {
            int wid = fsg_model_word_add(fsg, (prefix + "ph_" + phone).c_str());
            fsg_model_trans_add(fsg, 0, 2, weighted(kPhoneLoopProbability / phoneCount), wid);
            fsg_model_trans_add(fsg, 2, 2, weighted(kLoopStayProbability / phoneCount), wid);
        }
        // This step takes up no audio; without it the loop could never reach the final state.
        fsg_model_null_trans_add(fsg, 2, 1, weighted(1.0 - kLoopStayProbability));
        int set = ps_set_fsg(ps, name.c_str(), fsg);
        // The decoder keeps its own reference to the grammar, so this one is given up whether or
        // not it was accepted.
        fsg_model_free(fsg);
        if (set != 0 || ps_set_search(ps, name.c_str()) != 0)
            throw NativeError("the recogniser cannot use the phrase list");
        locale = newLocale;
    }
};

DesktopRecogniser::DesktopRecogniser(device::MessageSink& sink, device::Clock& clock, RecogniserSetup setup)
    : sink(sink), clock(clock), setup(std::move(setup)) {
    worker = std::jthread([this](std::stop_token stop) {
        Loop(stop);
        SdlAudioUse::ForgetThread();
    });
}

DesktopRecogniser::~DesktopRecogniser() {
    // The stop request also ends a listen under way. Joining here keeps the worker from touching
    // members that are being destroyed.
    worker.request_stop();
    wake.notify_all();
    if (worker.joinable())
        worker.join();
}

void DesktopRecogniser::State(const std::string& name) {
    sink.Post({kObject, "OnReceiveState", "State (" + name + ")"});
}

void DesktopRecogniser::Error(device::RecogniserError error) {
    sink.Post({kObject, "OnReceiveError", std::to_string(static_cast<int>(error))});
}

void DesktopRecogniser::Init() {
    // Posted before the command is queued, so it comes ahead of the worker's InitSuccess or
    // InitFailed.
    State("Initializing");
    std::lock_guard lock(mutex);
    commands.push_back(Command::Init);
    wake.notify_all();
}

// Ends a listen only; the worker and a loaded model stay, so Start can be used again.
void DesktopRecogniser::Destroy() {
    Stop();
}

void DesktopRecogniser::Start() {
    std::lock_guard lock(mutex);
    if (listening.load()) {
        Error(device::RecogniserError::RecognizerBusy);
        return;
    }
    stopRequested = false;
    // Set here rather than by the worker, so a second Start is refused even while the first still
    // waits in the queue. A Stop that arrives in that time is kept too, because the flag is
    // cleared only here.
    listening = true;
    commands.push_back(Command::Listen);
    wake.notify_all();
}

void DesktopRecogniser::Stop() {
    // Listen looks at this flag once per step, then still reports what it heard up to there.
    stopRequested = true;
}

std::string DesktopRecogniser::GetSystemLanguage() {
    if (!setup.systemLanguage.empty())
        return setup.systemLanguage;
    // The first variable that is set and not empty decides. Other languages are cut to their code:
    // "de_DE.UTF-8" gives "de".
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value)
            continue;
        std::string code(value);
        if (code.starts_with("ja"))
            return "日本語";
        if (code.starts_with("en") || code == "C" || code.starts_with("C.") || code == "POSIX")
            return "English";
        return code.substr(0, code.find_first_of("_.@"));
    }
    return "English";
}

std::string DesktopRecogniser::GetRecognizerLanguage() {
    std::lock_guard lock(mutex);
    return locale;
}

void DesktopRecogniser::SetRecognizerLanguage(const std::string& value) {
    std::lock_guard lock(mutex);
    // Takes effect at the next call of Ready; a listen under way keeps its phrases.
    locale = NormaliseLocale(value);
}

// Call with decoderMutex held, and keep it while using the result, since ReleaseIdleModel destroys
// the decoder under that lock. Throws NativeError when the model or the phrase list cannot be
// used.
DesktopRecogniser::Decoder& DesktopRecogniser::Ready() {
    if (!decoder) {
        auto next = std::make_unique<Decoder>();
        next->config =
            cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", setup.model.c_str(), "-dict",
                        setup.dictionary.c_str(), "-samprate", "16000", "-bestpath", "no", "-beam", "1e-80",
                        "-wbeam", "1e-60", "-pbeam", "1e-80", "-logfn", "/dev/null", nullptr);
        if (!next->config)
            throw NativeError("the recogniser's settings were refused");
        next->ps = ps_init(next->config);
        if (!next->ps)
            throw NativeError("the recogniser's model cannot be loaded from " + setup.model.string());
        // Stored only once fully loaded, so after a failure the next call tries again from the
        // start.
        decoder = std::move(next);
        holdsModel = true;
        // An idle worker starts watching for the time to let it go.
        {
            // Taking the lock, even for nothing, means a worker that has just seen holdsModel
            // false is already waiting when the notice comes. Otherwise it could miss the notice
            // and sleep on.
            std::lock_guard lock(mutex);
        }
        wake.notify_all();
    }
    lastUse = clock.Monotonic();
    std::string wanted;
    {
        std::lock_guard lock(mutex);
        wanted = locale;
    }
    if (decoder->locale != wanted) {
        auto list = FindPhraseList(setup.phraseFolder, wanted);
        if (!list)
            throw NativeError("no phrase list for " + wanted + " in " + setup.phraseFolder.string());
        decoder->Build(wanted, ParsePhraseList(ReadFile(*list)));
    }
    return *decoder;
}

// Looks for the files without loading the model, so Init stays cheap. The error_code overloads
// turn file system errors into a plain false, which ends in the NativeError that Loop catches.
void DesktopRecogniser::CheckFiles() {
    std::error_code error;
    if (!std::filesystem::is_regular_file(setup.model / "mdef", error))
        throw NativeError("the recogniser's model is missing from " + setup.model.string());
    if (!std::filesystem::is_regular_file(setup.dictionary, error))
        throw NativeError("the recogniser's dictionary is missing: " + setup.dictionary.string());
    std::string wanted;
    {
        std::lock_guard lock(mutex);
        wanted = locale;
    }
    if (!FindPhraseList(setup.phraseFolder, wanted))
        throw NativeError("no phrase list for " + wanted + " in " + setup.phraseFolder.string());
}

void DesktopRecogniser::ReleaseIdleModel() {
    std::lock_guard lock(decoderMutex);
    // Tested under the lock, as Recognise may have used or loaded the model on another thread in
    // the meantime.
    if (!decoder || clock.Monotonic() - lastUse < setup.keepModelFor)
        return;
    decoder.reset();
    holdsModel = false;
    // The model's pages go back to the system rather than waiting in the allocator.
    malloc_trim(0);
}

std::optional<std::string> DesktopRecogniser::Recognise(const device::AudioClip& clip) {
    // Waits here while a live listen runs, since that holds the decoder to its end.
    std::lock_guard lock(decoderMutex);
    auto& d = Ready();
    auto mono = ResampleMono(clip, kRate);
    auto pcm = ToPcm(mono.samples.data(), mono.samples.size());
    ps_start_utt(d.ps);
    // The last argument says that this is the whole utterance at once; Listen passes FALSE there
    // because its audio comes in pieces.
    ps_process_raw(d.ps, pcm.data(), pcm.size(), FALSE, TRUE);
    ps_end_utt(d.ps);
    lastUse = clock.Monotonic();
    return d.Phrase(ps_get_hyp(d.ps, nullptr));
}

void DesktopRecogniser::Loop(std::stop_token stop) {
    while (true) {
        Command command;
        {
            std::unique_lock lock(mutex);
            const auto pending = [this] { return !commands.empty(); };
            while (!pending()) {
                // Looked at only when the queue is empty, so commands already queued are still
                // taken before the thread ends.
                if (stop.stop_requested())
                    return;
                if (!holdsModel.load()) {
                    // With no model there is nothing to time, so the worker sleeps without a
                    // limit. holdsModel is part of the condition because Recognise can load the
                    // model from another thread.
                    wake.wait(lock, stop, [&] { return pending() || holdsModel.load(); });
                } else if (!wake.wait_for(lock, stop, kIdleCheck, pending)) {
                    // The decoder's lock is taken before this one elsewhere.
                    lock.unlock();
                    ReleaseIdleModel();
                    lock.lock();
                }
            }
            command = commands.front();
            commands.pop_front();
        }
        if (command == Command::Init) {
            try {
                CheckFiles();
                State("InitSuccess");
            } catch (const NativeError& error) {
                std::fprintf(stderr, "Lark: speech recognition is not available: %s\n", error.what());
                State("InitFailed");
            }
        } else {
            Listen(stop);
            listening = false;
        }
    }
}

void DesktopRecogniser::Listen(std::stop_token stop) {
    std::lock_guard decoderLock(decoderMutex);
    Decoder* d = nullptr;
    try {
        d = &Ready();
    } catch (const NativeError& error) {
        std::fprintf(stderr, "Lark: speech recognition is not available: %s\n", error.what());
        State("Error");
        Error(device::RecogniserError::Client);
        return;
    }
    // Declared before capture, and so destroyed after it, because the capture's callback writes to
    // both.
    std::mutex heardMutex;
    std::vector<std::int16_t> heard;
    std::unique_ptr<MicrophoneCapture> capture;
    try {
        capture =
            std::make_unique<MicrophoneCapture>(setup.microphone, kRate, [&](const float* frames, int count) {
                auto pcm = ToPcm(frames, static_cast<std::size_t>(count));
                std::lock_guard lock(heardMutex);
                heard.insert(heard.end(), pcm.begin(), pcm.end());
            });
    } catch (const NativeError& error) {
        std::fprintf(stderr, "Lark: speech recognition cannot listen: %s\n", error.what());
        State("Error");
        Error(device::RecogniserError::Audio);
        return;
    }
    ps_start_utt(d->ps);
    State("Listening");
    // Read after the model is loaded and the microphone is open, so neither counts against the
    // time limits.
    auto started = clock.Monotonic();
    bool speaking = false;
    std::optional<std::string> partial;
    while (!stop.stop_requested() && !stopRequested) {
        clock.SleepFor(kStep, stop);
        std::vector<std::int16_t> chunk;
        {
            std::lock_guard lock(heardMutex);
            // The swap empties the shared buffer at once, so the callback is not held up while the
            // chunk is decoded.
            chunk.swap(heard);
        }
        if (!chunk.empty())
            ps_process_raw(d->ps, chunk.data(), chunk.size(), FALSE, FALSE);
        bool inSpeech = ps_get_in_speech(d->ps) != 0;
        if (inSpeech)
            speaking = true;
        // Posts a phrase only when it differs from the last one posted; a step without a phrase in
        // between does not make it new.
        if (auto now = d->Phrase(ps_get_hyp(d->ps, nullptr)); now && now != partial) {
            partial = now;
            sink.Post({kObject, "OnReceivePartialText", *now});
        }
        auto elapsed = clock.Monotonic() - started;
        // Speech that has begun and then paused ends the listen; silence before it does not.
        if ((speaking && !inSpeech) || elapsed > kListenLimit)
            break;
        if (!speaking && elapsed > kNoSpeechLimit) {
            capture.reset();
            ps_end_utt(d->ps);
            lastUse = clock.Monotonic();
            State("Stopped");
            Error(device::RecogniserError::SpeechTimeout);
            return;
        }
    }
    capture.reset();
    ps_end_utt(d->ps);
    lastUse = clock.Monotonic();
    // Asked again after the utterance has ended, so the final text may differ from the last
    // partial one.
    auto result = d->Phrase(ps_get_hyp(d->ps, nullptr));
    State("Stopped");
    if (result) {
        sink.Post({kObject, "OnReceiveText", *result});
    } else {
        Error(device::RecogniserError::NoMatch);
    }
}

}  // namespace lark::desktop
