#pragma once
// The compact source form of voice lines. An author writes a line once:
//
//   bundle c001_f_voice                      (what the file feeds; see docs/content.md)
//   @ 画面タッチ  costume=c001_f_costume.Robe
//   touch1 | ふふっ、くすぐったい！ / {name} | Hehe, that tickles! / {name} | face=smile motion=hop
//
// and the packer turns it into line records, recorded clips and catalogue entries.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace lark::pack {

// A fault in the content, with where it is.
struct Fault {
    std::string where;  // "assets/.../x.lines:12" or a file
    std::string what;
};

struct Cue {
    std::string face;
    std::string motion;
    int timeMs = 0;
};

struct PhraseSource {
    bool synthesised = false;  // spoken by the speech engine at run time, not recorded
    std::string tag;           // "{name}" when the phrase stands for one tag
    std::string text;          // Japanese
    std::string reading;       // what the speech engine reads instead, when given
    std::string english;
    std::vector<Cue> cues;
    int lengthMs = 0;  // pad or cut the recorded clip to this length; 0 keeps its own
};

struct LineSource {
    std::string id;
    std::string situation;  // empty for a line that only follows another
    std::vector<std::string> costumes;
    bool skipOhayou = false;
    std::string category;  // monthly sets: the category header
    int categoryOrder = 0;
    std::string next;  // id of the line that follows
    std::vector<PhraseSource> phrases;
    std::string text;     // the whole line as shown, Japanese
    std::string english;  // and English
    std::string where;

    const std::string& Text() const { return text; }
    const std::string& English() const { return english; }
};

// Builtin: lines shipped inside the application and said by id, with their clips in a voice bundle.
enum class LineFileKind { Voice, Costume, AlarmSet, Monthly, Builtin };

struct LineFile {
    std::filesystem::path path;
    LineFileKind kind = LineFileKind::Voice;
    std::string target;  // the bundle (voice) or item id (costume, alarm set, monthly set)
    std::vector<LineSource> lines;
};

// Parses one file. Faults are appended; the result holds what could be read.
LineFile ParseLineFile(const std::filesystem::path& path, const std::string& text,
                       const std::string& shownPath, std::vector<Fault>& faults);

}  // namespace lark::pack
