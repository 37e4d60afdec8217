/*
 * Turns the text of one line file into a LineFile, in a single pass over its rows. The first row
 * that is neither blank nor a comment sets the kind and target; '@' and 'category' rows then set a
 * state that is copied into each line below them. A line's Japanese cell is cut into phrases at '
 * / ' and again around tags, and its options are read last because they refer to phrases by
 * number. Faults go to the caller's list with path and row, and reading goes on with the next row;
 * only a wrong header ends it early.
 */
#include "lines.h"

#include <algorithm>
#include <sstream>

namespace lark::pack {

namespace {

// Removes '\r' as well, so files with Windows line ends read the same. Text that is all blanks
// gives an empty string, and must return early because substr throws when it starts at npos.
std::string Trim(std::string_view text) {
    auto begin = text.find_first_not_of(" \t\r");
    if (begin == std::string_view::npos) {
        return {};
    }
    auto end = text.find_last_not_of(" \t\r");
    return std::string(text.substr(begin, end - begin + 1));
}

// Keeps empty parts, so there is always one part more than separators: 'a||b' split at '|' gives
// 'a', '' and 'b'. Even an empty text gives one empty part. The separator must not be empty, or
// start would never move on.
std::vector<std::string> Split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        auto at = text.find(separator, start);
        parts.push_back(Trim(
            std::string_view(text).substr(start, at == std::string::npos ? std::string::npos : at - start)));
        if (at == std::string::npos) {
            return parts;
        }
        start = at + separator.size();
    }
}

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

// The ranges are spelled out so that the answer does not depend on the locale. The bytes of a
// Japanese character fall outside them.
bool IsIdChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

// "{name}" when the whole phrase is one tag, else empty.
std::string WholeTag(const std::string& text) {
    // The search for a second '{' starts after the first, so '{a}{b}' is not taken for one tag.
    // '{}' is too short to be one.
    if (text.size() > 2 && text.front() == '{' && text.back() == '}' &&
        text.find('{', 1) == std::string::npos) {
        return text;
    }
    return {};
}

bool IsPunctuation(const std::string& text) {
    static const std::vector<std::string> kMarks = {"、", "。", "！", "？", "…", "〜", "ー",
                                                    "!",  "?",  ",",  ".",  " ", "♪",  "☆"};
    // The marks differ in length in UTF-8, so the text is walked mark by mark and not byte by
    // byte. An empty text counts as punctuation.
    std::size_t at = 0;
    while (at < text.size()) {
        auto mark = std::find_if(kMarks.begin(), kMarks.end(),
                                 [&](const std::string& m) { return text.compare(at, m.size(), m) == 0; });
        if (mark == kMarks.end()) {
            return false;
        }
        at += mark->size();
    }
    return true;
}

// "おはよう、{name}！" gives "おはよう、" and "{name}！"'s parts: every tag stands alone, and a piece
// that is only punctuation joins the text before it (or after it), since it cannot be spoken alone.
std::vector<std::string> SplitAtTags(const std::string& text) {
    // First the text is cut at the braces, then pieces of mere punctuation are merged.
    // 'おはよう、{name}！' is cut into 'おはよう、', '{name}' and '！'; the last has only a tag before it and
    // nothing after it, so it is dropped and two pieces remain.
    std::vector<std::string> pieces;
    std::size_t at = 0;
    while (at < text.size()) {
        auto open = text.find('{', at);
        if (open == std::string::npos) {
            pieces.push_back(text.substr(at));
            break;
        }
        if (open > at) {
            pieces.push_back(text.substr(at, open - at));
        }
        auto close = text.find('}', open);
        // A '{' that is never closed is no tag: the rest of the text is kept as an ordinary piece.
        if (close == std::string::npos) {
            pieces.push_back(text.substr(open));
            break;
        }
        pieces.push_back(text.substr(open, close - open + 1));
        at = close + 1;
    }
    std::vector<std::string> merged;
    for (auto& piece : pieces) {
        if (IsPunctuation(piece)) {
            // Punctuation is never joined to a tag, since WholeTag would then no longer recognise
            // it and the tag would be lost.
            if (!merged.empty() && WholeTag(merged.back()).empty()) {
                merged.back() += piece;
                continue;
            }
            // The test against the last piece keeps the code from reading past the end of the
            // vector. The mark is put into the next piece, which the loop then handles in its
            // turn; this is why the loop takes references.
            if (&piece != &pieces.back() && WholeTag(*(&piece + 1)).empty()) {
                *(&piece + 1) = piece + *(&piece + 1);
                continue;
            }
            if (!merged.empty()) {
                continue;  // between two tags: shown in the line's text, not spoken
            }
        }
        // Punctuation gets here only at the very start before a tag: '！{name}' gives '！' and
        // '{name}'.
        merged.push_back(piece);
    }
    return merged;
}

// Makes the text that is shown: '今日《きょう》は' becomes '今日は'. When a reading is not closed, everything
// from its opening mark on is left out.
std::string StripReadings(const std::string& text) {
    std::string out;
    std::size_t at = 0;
    while (true) {
        auto open = text.find("《", at);
        out += text.substr(at, open == std::string::npos ? std::string::npos : open - at);
        if (open == std::string::npos) {
            return out;
        }
        auto close = text.find("》", open);
        if (close == std::string::npos) {
            return out;
        }
        at = close + std::string("》").size();
    }
}

// Reads a cue such as "face=smile@200" into the phrase; gives false when it is not one.
bool ReadOption(const std::string& word, LineSource& line, std::string& error) {
    // Phrases are numbered from 1 in a file and from 0 here, and without a number the option goes
    // to the first. The numbers count the pieces after the cut at tags: in 'おはよう、{name} / 元気？' the
    // last phrase is 3, so its face is set by '3:face=smile'.
    std::size_t phrase = 0;
    std::string option = word;
    auto colon = option.find(':');
    // Only digits before the colon make a phrase number, so a colon inside a value, as in
    // 'face=a:b', is left alone.
    if (colon != std::string::npos && colon > 0 &&
        std::all_of(option.begin(), option.begin() + colon, ::isdigit)) {
        phrase = std::stoul(option.substr(0, colon)) - 1;
        option = option.substr(colon + 1);
    }
    auto equals = option.find('=');
    if (equals == std::string::npos) {
        error = "'" + word + "' is not an option (face=, motion=, next=, len=)";
        return false;
    }
    auto key = option.substr(0, equals);
    auto value = option.substr(equals + 1);
    // This also catches '0:', because 0 - 1 wraps round to the largest size_t.
    if (phrase >= line.phrases.size()) {
        error = "'" + word + "' names phrase " + std::to_string(phrase + 1) + " of a line with " +
                std::to_string(line.phrases.size());
        return false;
    }
    auto& target = line.phrases[phrase];
    int time = 0;
    // 'face=smile@200' gives the value 'smile' and the time 200; without '@' the time is 0. The
    // value is tested for being empty only after this cut, so 'face=@200' is refused.
    auto at = value.find('@');
    if (at != std::string::npos) {
        try {
            time = std::stoi(value.substr(at + 1));
        } catch (...) {
            error = "'" + word + "' has no number after @";
            return false;
        }
        value = value.substr(0, at);
    }
    if (value.empty()) {
        error = "'" + word + "' has no value";
        return false;
    }
    if (key == "face") {
        target.cues.push_back({value, "", time});
    } else if (key == "motion") {
        target.cues.push_back({"", value, time});
    } else if (key == "next") {
        // Belongs to the whole line, whatever phrase was named. The id may stand further down or
        // in another file, so it is not looked up here but in Packer::CheckFile.
        line.next = value;
    } else if (key == "len") {
        try {
            int length = std::stoi(value);
            // Sets each phrase of the line, not only the one named. The number is read before the
            // loop, so a bad one changes nothing.
            for (auto& p : line.phrases) {
                p.lengthMs = length;
            }
        } catch (...) {
            error = "'" + word + "' is not a length in milliseconds";
            return false;
        }
    } else {
        error = "unknown option '" + key + "' (face=, motion=, next=, len=)";
        return false;
    }
    return true;
}

}  // namespace

// The result holds just the lines that could be read, so the caller must look at faults before
// relying on it.
LineFile ParseLineFile(const std::filesystem::path& path, const std::string& text,
                       const std::string& shownPath, std::vector<Fault>& faults) {
    LineFile file;
    file.path = path;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    bool haveHeader = false;
    bool inGroup = false;
    std::string situation;
    std::vector<std::string> costumes;
    bool skipOhayou = false;
    std::string category;
    int categoryOrder = 0;
    // number is captured by reference, so a fault names the row being read at that moment.
    auto fault = [&](const std::string& what) {
        faults.push_back({shownPath + ":" + std::to_string(number), what});
    };

    while (std::getline(in, raw)) {
        ++number;
        auto line = Trim(raw);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (!haveHeader) {
            auto words = Words(line);
            static const std::map<std::string, LineFileKind> kKinds = {{"bundle", LineFileKind::Voice},
                                                                       {"costume", LineFileKind::Costume},
                                                                       {"alarmset", LineFileKind::AlarmSet},
                                                                       {"monthly", LineFileKind::Monthly},
                                                                       {"builtin", LineFileKind::Builtin}};
            // Exactly two words are allowed, so a target cannot hold spaces. The reading stops
            // here, since without a kind the rest of the file has no meaning.
            if (words.size() != 2 || !kKinds.contains(words[0])) {
                fault(
                    "the file must begin with 'bundle NAME', 'costume ITEM', 'alarmset ITEM', 'monthly "
                    "ITEM' or 'builtin NAME'");
                return file;
            }
            file.kind = kKinds.at(words[0]);
            file.target = words[1];
            haveHeader = true;
            continue;
        }
        if (line.front() == '@') {
            auto words = Words(line.substr(1));
            if (words.empty()) {
                fault("'@' needs a situation key, or '-' for lines that only follow others");
                continue;
            }
            // A key may hold spaces ("98_Fallback Intent"); options come after it.
            std::size_t keyWords = 0;
            // The key ends at the first word that looks like an option: '@ 98_Fallback Intent
            // costume=c001_summer' gives the key '98_Fallback Intent' and one option.
            while (keyWords < words.size() && words[keyWords].find('=') == std::string::npos &&
                   words[keyWords] != "skipohayou") {
                ++keyWords;
            }
            situation.clear();
            for (std::size_t i = 0; i < keyWords; ++i) {
                situation += (i ? " " : "") + words[i];
            }
            // Lines under '-' get an empty situation and are reached through the next= of other
            // lines.
            if (situation == "-") {
                situation.clear();
            }
            // The options of the last group must not carry over to this one. The category is not
            // reset and holds until the next 'category' row.
            costumes.clear();
            skipOhayou = false;
            for (std::size_t i = keyWords; i < words.size(); ++i) {
                if (words[i].starts_with("costume=")) {
                    // The option is one word, so the names are separated by commas without spaces:
                    // in 'costume=a, b' the 'b' would be reported as an unknown option.
                    costumes = Split(words[i].substr(8), ",");
                } else if (words[i] == "skipohayou") {
                    skipOhayou = true;
                } else {
                    fault("unknown group option '" + words[i] + "' (costume=, skipohayou)");
                }
            }
            inGroup = true;
            continue;
        }
        // 'category 2 Morning calls' sets the order 2 and the name 'Morning calls'. This is tested
        // before inGroup, so a category may stand above the first group.
        if (line.starts_with("category ")) {
            auto words = Words(line);
            try {
                categoryOrder = std::stoi(words.at(1));
                category = Trim(line.substr(line.find(words[1]) + words[1].size()));
            } catch (...) {
                fault("'category' needs a sort order and a name");
            }
            continue;
        }
        if (!inGroup) {
            fault("a line before any '@ situation' group");
            continue;
        }
        // The '|' cannot be escaped, so one inside a text adds a cell.
        auto cells = Split(line, "|");
        if (cells.size() < 3 || cells.size() > 4) {
            fault("a line is 'id | Japanese | English' with optional '| options'");
            continue;
        }
        LineSource entry;
        entry.where = shownPath + ":" + std::to_string(number);
        entry.situation = situation;
        entry.costumes = costumes;
        entry.skipOhayou = skipOhayou;
        entry.category = category;
        entry.categoryOrder = categoryOrder;
        // '~' before the id marks every phrase as synthesised, and '!' marks a command. The mark
        // is cut off, so other lines name the id without it.
        bool allSynthesised = !cells[0].empty() && cells[0].front() == '~';
        bool command = !cells[0].empty() && cells[0].front() == '!';
        entry.id = allSynthesised || command ? cells[0].substr(1) : cells[0];
        if (entry.id.empty() || !std::all_of(entry.id.begin(), entry.id.end(), IsIdChar)) {
            fault("the line id '" + entry.id + "' may hold only letters, digits, '_', '-' and '.'");
            continue;
        }
        if (command) {
            // A voice command: the router gets the line's text; nothing is spoken.
            static const std::vector<std::string> kTags = {
                "Home", "UserSetting",        "LanguageSetting", "Help",  "News",
                "Item", "CharacterSelection", "AlarmSetting",    "Timer", "StopWatch"};
            auto colon = cells[1].find(':');
            // In '[Timer:300]' the colon is at index 6, so substr(1, 5) gives 'Timer'. The colon
            // must be found before it is used as a length.
            bool known = cells[1].size() > 2 && cells[1].front() == '[' && cells[1].back() == ']' &&
                         colon != std::string::npos &&
                         std::find(kTags.begin(), kTags.end(), cells[1].substr(1, colon - 1)) != kTags.end();
            if (!known) {
                fault("the command '" + cells[1] + "' is not '[Tag:value]' with a tag the router knows");
                continue;
            }
            entry.text = cells[1];
            entry.english = cells[2];
            PhraseSource phrase;
            // A command becomes a single phrase with a fixed tag. Its text is not cut at ' / ' or
            // at tags, so it stays exactly as written.
            phrase.synthesised = true;
            phrase.tag = "{VoiceInterface}";
            phrase.text = cells[1];
            phrase.english = cells[2];
            entry.phrases.push_back(std::move(phrase));
            file.lines.push_back(std::move(entry));
            continue;
        }
        // The blanks belong to the separator, so '24/7' stays in one piece. The two lists are
        // paired by index below and must have the same length.
        auto japanese = Split(cells[1], " / ");
        auto english = Split(cells[2], " / ");
        if (japanese.size() != english.size()) {
            fault("line '" + entry.id + "' has " + std::to_string(japanese.size()) +
                  " Japanese phrases and " + std::to_string(english.size()) + " English ones");
            continue;
        }
        // Each empty phrase is reported before the whole line is dropped. An empty English phrase
        // is let through; CheckFile reports a line with no English at all.
        bool bad = false;
        for (std::size_t i = 0; i < japanese.size(); ++i) {
            if (japanese[i].empty()) {
                fault("line '" + entry.id + "' has an empty phrase");
                bad = true;
                continue;
            }
            entry.text += StripReadings(japanese[i]);
            // English phrases are joined with a space, Japanese ones without.
            if (!entry.english.empty() && !english[i].empty()) {
                entry.english += ' ';
            }
            entry.english += english[i];
            bool first = true;
            for (auto& piece : SplitAtTags(japanese[i])) {
                PhraseSource phrase;
                phrase.text = piece;
                auto open = phrase.text.find("《");
                // Only a reading at the end of a piece is taken: '今日《きょう》' gives the text '今日' and
                // the reading 'きょう'. One in the middle stays in the text of the phrase.
                if (open != std::string::npos && phrase.text.ends_with("》")) {
                    phrase.reading = phrase.text.substr(open + std::string("《").size());
                    phrase.reading.resize(phrase.reading.size() - std::string("》").size());
                    phrase.text = phrase.text.substr(0, open);
                }
                phrase.tag = WholeTag(phrase.text);
                // A tag is synthesised in any line, so one line can hold both kinds of phrase.
                phrase.synthesised = allSynthesised || !phrase.tag.empty();
                // Only the first piece carries the English text; giving it to each piece would
                // repeat the translation.
                if (first) {
                    phrase.english = english[i];
                    first = false;
                }
                entry.phrases.push_back(std::move(phrase));
            }
        }
        if (bad) {
            continue;
        }
        // The phrases must be complete by now, since the options refer to them by number. A bad
        // option is reported, but the line is kept and its other options still count.
        if (cells.size() == 4) {
            for (const auto& word : Words(cells[3])) {
                std::string error;
                if (!ReadOption(word, entry, error)) {
                    fault("line '" + entry.id + "': " + error);
                }
            }
        }
        file.lines.push_back(std::move(entry));
    }
    // Reached when there are only blank rows and comments; no row is to blame, so the path stands
    // alone.
    if (!haveHeader) {
        faults.push_back({shownPath, "the file is empty"});
    }
    return file;
}

}  // namespace lark::pack
