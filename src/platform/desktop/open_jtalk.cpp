/*
 * Turns text into one clip by running command-line tools on each line and joining the results.
 * Speak splits the text and gives each line a work folder of its own; SpeakLine builds a small
 * dictionary there if entries apply, runs the speech tool and trims its output, and AppendSpeech
 * joins the parts. The linked copy of the system dictionary is made on first use and kept for
 * later lines, while work folders are removed after their line, also on failure.
 */
#include "platform/desktop/open_jtalk.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>

#include "platform/core/error.h"
#include "platform/desktop/audio_sdl.h"
#include "platform/desktop/speech_process.h"
#include "platform/desktop/speech_reading.h"

namespace lark::desktop {

namespace {
using namespace std::chrono_literals;

// Well below where the tool starts cutting a line.
constexpr std::size_t kMaxLineCharacters = 150;
// Applies to each process, not to a whole Speak: a line with entries can start four (indexer,
// mecab, indexer, speech tool), so it may take up to four times this.
constexpr auto kToolLimit = 30s;
// The part of speech of a personal name in the tool's dictionary; a low cost so that it wins.
constexpr const char* kNameIds = "1351,1351,-5000";
// Dictionary lines: surface, two ids and a cost, then at least nine features with the reading.
constexpr std::size_t kMinTokenFields = 13;
// Samples from -0.004 to 0.004 count as silence.
constexpr float kSilence = 0.004f;
// In seconds: at 48000 Hz, 480 frames stay before the first loud one and 1440 after the last.
constexpr double kKeepBefore = 0.01, kKeepAfter = 0.03;
// Byte 8 of a compiled dictionary says whether it is a system or a user dictionary.
constexpr std::streamoff kDictionaryTypeOffset = 8;

std::mutex linksMutex;
// Shared by all instances in the process, so two calls at once never get the same work folder
// number.
std::atomic<int> workCounter{0};

// Stream formatting gives at most six significant digits and no trailing zeros: 1.0 becomes "1",
// 0.55 stays "0.55".
std::string Format(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// A comma or quote would shift the columns of a dictionary line, and a control character such as a
// newline would break the row. The cast matters: where char is signed, UTF-8 bytes from 0x80 up
// are negative and would all be refused.
bool SafeField(const std::string& text) {
    return !text.empty() && std::none_of(text.begin(), text.end(), [](char c) {
        return c == ',' || c == '"' || static_cast<unsigned char>(c) < 0x20;
    });
}

void Run(const std::vector<std::string>& argv, const std::string& input, std::string* output = nullptr) {
    auto result = RunProcess(argv, input, kToolLimit);
    if (result.exitCode != 0) {
        throw NativeError(argv[0] + (result.timedOut ? " took too long" : " failed") +
                          (result.errors.empty() ? "" : ": " + result.errors.substr(0, 200)));
    }
    if (output)
        *output = std::move(result.output);
}

// A file that cannot be opened gives an empty string, not an error.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
}  // namespace

void TrimSilence(device::AudioClip& clip) {
    if (clip.channels <= 0 || clip.samples.empty())
        return;
    auto loud = [](float s) { return std::abs(s) > kSilence; };
    auto first = std::find_if(clip.samples.begin(), clip.samples.end(), loud);
    if (first == clip.samples.end()) {
        clip.samples.clear();
        return;
    }
    // The base of the reverse iterator is one past the last loud sample, so it serves as an
    // exclusive end.
    auto last = std::find_if(clip.samples.rbegin(), clip.samples.rend(), loud).base();
    auto ch = static_cast<std::ptrdiff_t>(clip.channels);
    // Samples are interleaved, so positions become whole frames before cutting: the start rounds
    // down, the end up, and the channels keep their order. In stereo at 48000 Hz, a first loud
    // sample at index 9601 is in frame 4800, and the cut starts at frame 4320.
    auto begin = std::max<std::ptrdiff_t>(
        0, (first - clip.samples.begin()) / ch - static_cast<std::ptrdiff_t>(kKeepBefore * clip.rate));
    auto end =
        std::min<std::ptrdiff_t>(clip.Frames(), (last - clip.samples.begin() + ch - 1) / ch +
                                                    static_cast<std::ptrdiff_t>(kKeepAfter * clip.rate));
    clip.samples = std::vector<float>(clip.samples.begin() + begin * ch, clip.samples.begin() + end * ch);
}

void AppendSpeech(device::AudioClip& clip, const device::AudioClip& next, double pause) {
    // A silent line adds nothing, not even its pause.
    if (next.samples.empty())
        return;
    // The first part sets the rate and channels that later parts must match; a name already given
    // to the clip survives the copy.
    if (clip.samples.empty()) {
        auto name = clip.name;
        clip = next;
        if (!name.empty())
            clip.name = name;
        return;
    }
    if (next.rate != clip.rate || next.channels != clip.channels)
        throw NativeError("speech: lines of different formats");
    // The pause is cut to whole frames before multiplying by the channels: 0.25 s at 48000 Hz in
    // stereo is 12000 frames, 24000 zeros.
    clip.samples.insert(clip.samples.end(),
                        static_cast<std::size_t>(pause * clip.rate) * static_cast<std::size_t>(clip.channels),
                        0.0f);
    clip.samples.insert(clip.samples.end(), next.samples.begin(), next.samples.end());
}

OpenJTalk::OpenJTalk(SpeechTools tools, std::filesystem::path scratch)
    : tools(std::move(tools)), scratch(std::move(scratch)) {}

// The headword gets the same full-width conversion as the spoken line, so that the two can match.
// A reading of three morae with accent 1 ends in "1/3,C1".
std::string OpenJTalk::EntryLine(const ReadingEntry& entry) {
    auto reading = ParseReading(entry.yomi);
    auto headword = ToFullWidth(entry.midashi);
    if (!reading || !SafeField(headword))
        return {};
    return headword + "," + kNameIds + ",名詞,固有名詞,人名,名,*,*," + headword + "," + reading->katakana +
           "," + reading->katakana + "," + std::to_string(reading->accent) + "/" +
           std::to_string(reading->morae) + ",C1";
}

const std::filesystem::path& OpenJTalk::Links() {
    // Held during the whole build, so a second caller waits and finds a finished folder.
    std::lock_guard lock(linksMutex);
    if (!links.empty())
        return links;
    auto folder = scratch / "dictionary";
    std::filesystem::create_directories(folder);
    for (const auto& file : std::filesystem::directory_iterator(tools.dictionary)) {
        auto link = folder / file.path().filename();
        std::error_code error;
        // Looks at the link itself, not its target, so a link from an earlier run counts even if
        // what it points to has gone.
        if (!std::filesystem::exists(std::filesystem::symlink_status(link))) {
            std::filesystem::create_symlink(std::filesystem::absolute(file.path()), link, error);
        }
    }
    // mecab looks for dicrc in the folder it is given with -d.
    std::ofstream(folder / "dicrc") << "cost-factor = 800\nbos-feature = BOS/EOS,*,*,*,*,*,*,*,*\n"
                                       "eval-size = 8\nunk-eval-size = 4\nconfig-charset = UTF-8\n";
    // Set last: if a step above throws, the next call builds again and keeps the links already
    // there.
    links = folder;
    return links;
}

// Works in two passes. The matching entries become a user dictionary, with which mecab cuts the
// line; the distinct words it finds are then compiled as a system dictionary, the kind the speech
// tool accepts. Needs an empty work folder, as existing links would make it throw.
std::filesystem::path OpenJTalk::BuildDictionary(const std::string& fullWidthLine,
                                                 const std::vector<ReadingEntry>& entries,
                                                 const std::filesystem::path& work) {
    std::string lines;
    for (const auto& entry : entries) {
        auto line = EntryLine(entry);
        if (!line.empty() && fullWidthLine.find(ToFullWidth(entry.midashi)) != std::string::npos)
            lines += line + "\n";
    }
    if (lines.empty())
        return {};
    const auto& dictionary = Links();
    std::ofstream(work / "entries.csv") << lines;
    Run({tools.dictionaryIndexer, "-d", dictionary.string(), "-u", (work / "user.dic").string(), "-f",
         "utf-8", "-t", "utf-8", (work / "entries.csv").string()},
        "");
    // The words of the line, as the analyser cuts them with the entries added.
    std::string words;
    // The format prints surface, left id, right id, cost and features, the column order of a
    // dictionary line, so the output can be indexed as it is. The empty -E drops the
    // end-of-sentence line.
    Run({tools.mecab, "-d", dictionary.string(), "-u", (work / "user.dic").string(), "-F",
         "%m,%phl,%phr,%c,%H\\n", "-E", ""},
        fullWidthLine + "\n", &words);
    std::set<std::string> seen;
    std::string tokens;
    std::istringstream in(words);
    for (std::string line; std::getline(in, line);) {
        // Commas plus one is the number of fields: a word with 11 commas has 12, too few to hold a
        // reading, and is left out.
        if (static_cast<std::size_t>(std::count(line.begin(), line.end(), ',')) + 1 < kMinTokenFields)
            continue;
        // A word that occurs twice in the line yields the same row twice; only the first is kept.
        if (seen.insert(line).second)
            tokens += line + "\n";
    }
    if (tokens.empty())
        return {};
    auto folder = work / "words";
    std::filesystem::create_directories(folder);
    std::ofstream(work / "words.csv") << tokens;
    Run({tools.dictionaryIndexer, "-d", dictionary.string(), "-u", (folder / "sys.dic").string(), "-f",
         "utf-8", "-t", "utf-8", (work / "words.csv").string()},
        "");
    {
        // Opening for both reading and writing keeps the rest of the file; only the type byte is
        // overwritten, turning the user dictionary into a system one. The block closes the stream
        // before the tool opens the file.
        std::fstream file(folder / "sys.dic", std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(kDictionaryTypeOffset);
        file.put('\0');
        if (!file)
            throw NativeError("speech: cannot finish the scratch dictionary");
    }
    for (const char* name : {"char.bin", "matrix.bin", "unk.dic"}) {
        // Absolute, because a relative link target would be resolved from the link's own folder.
        std::filesystem::create_symlink(std::filesystem::absolute(tools.dictionary / name), folder / name);
    }
    return folder;
}

Speech OpenJTalk::SpeakLine(const std::string& line, const JapaneseVoice& voice,
                            const std::vector<ReadingEntry>& entries, const std::filesystem::path& work) {
    auto fullWidth = ToFullWidth(line);
    auto dictionary = BuildDictionary(fullWidth, entries, work);
    auto wav = work / "speech.wav";
    auto trace = work / "trace.txt";
    std::vector<std::string> argv{tools.openJTalk,
                                  "-x",
                                  (dictionary.empty() ? tools.dictionary : dictionary).string(),
                                  "-m",
                                  tools.voice.string(),
                                  "-ow",
                                  wav.string(),
                                  "-ot",
                                  trace.string(),
                                  "-fm",
                                  Format(voice.halfTone),
                                  "-r",
                                  Format(voice.speed),
                                  "-g",
                                  Format(voice.volume)};
    // Without a value the option is left out, and the tool decides.
    if (voice.allPass) {
        argv.push_back("-a");
        argv.push_back(Format(*voice.allPass));
    }
    Run(argv, fullWidth + "\n");
    Speech speech{ReadWavFile(wav), ReadText(trace)};
    TrimSilence(speech.clip);
    return speech;
}

Speech OpenJTalk::Speak(const std::string& text, bool isReading, const JapaneseVoice& voice,
                        const std::vector<ReadingEntry>& entries) {
    Speech speech;
    speech.clip.name = "tts";
    for (const auto& line : SplitForSpeech(text, kMaxLineCharacters)) {
        auto work = scratch / ("work-" + std::to_string(++workCounter));
        // The counter starts again with each process, so a folder of this name may remain from an
        // earlier run.
        std::filesystem::remove_all(work);
        std::filesystem::create_directories(work);
        try {
            Speech part;
            // For a reading, the caller's entries are ignored and the text supplies its own:
            // "ひ＾のこ" becomes headword "ひのこ" with the marked form as its reading. The spoken line
            // loses its marks too, so the headwords are found in it.
            if (isReading) {
                // Each run of kana is one word with the accent marked in it.
                std::vector<ReadingEntry> words;
                for (const auto& piece : SplitReading(line)) {
                    if (piece.kana)
                        words.push_back({WithoutAccentMarks(piece.text), piece.text});
                }
                part = SpeakLine(WithoutAccentMarks(line), voice, words, work);
            } else {
                part = SpeakLine(line, voice, entries, work);
            }
            AppendSpeech(speech.clip, part.clip, kPauseBetweenLines);
            speech.trace += part.trace;
        } catch (...) {
            std::filesystem::remove_all(work);
            throw;
        }
        std::filesystem::remove_all(work);
    }
    return speech;
}

}  // namespace lark::desktop
