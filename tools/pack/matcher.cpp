#include "matcher.h"

#include <QRegularExpression>
#include <QString>

#include <map>
#include <vector>

namespace lark::pack {

namespace {

constexpr double kPriorityScale = 1000;
constexpr int kMaxCandidates = 10;
constexpr long kBestAnswer = 999999998;
const char* const kNgIntent = "99_NG word Intent";

QRegularExpression Pattern(const std::string& source) {
    QString text = QString::fromStdString(source);
    text.remove('?').remove('!').replace('-', ' ');
    return QRegularExpression(text);
}

bool IsKanji(char32_t c) {
    return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FCF) || (c >= 0xF900 && c <= 0xFAFF);
}

struct Candidate {
    long score;
    std::string word;
    std::string intent;
};

}  // namespace

bool PatternCompiles(const std::string& pattern, std::string& error) {
    auto re = Pattern(pattern);
    if (!re.isValid()) {
        error = re.errorString().toStdString();
        return false;
    }
    return true;
}

Matcher::Matcher(const nlohmann::ordered_json& talk) : talk_(talk) {}

std::string Matcher::Spoken(const std::string& sample) {
    std::string out;
    std::size_t at = 0;
    while (true) {
        auto open = sample.find("《", at);
        out += sample.substr(at, open == std::string::npos ? std::string::npos : open - at);
        if (open == std::string::npos) {
            return out;
        }
        auto close = sample.find("》", open);
        if (close == std::string::npos) {
            return out;
        }
        at = close + std::string("》").size();
    }
}

std::string Matcher::Reading(const std::string& sample) {
    auto open = sample.find("《");
    auto close = sample.rfind("》");
    if (open == std::string::npos || close == std::string::npos || close < open) {
        return sample;
    }
    return sample.substr(open + std::string("《").size(), close - open - std::string("《").size());
}

std::string Matcher::LookUp(const std::string& input) const {
    for (const char* word : {"いや", "もう", "女", "目"}) {
        if (input == word) {
            return {};
        }
    }
    if (input.find("**") != std::string::npos) {
        return kNgIntent;
    }
    QString text = QString::fromStdString(input).toLower();
    auto ucs = text.toUcs4();
    bool singleNonKanji = ucs.size() == 1 && !IsKanji(ucs[0]);
    std::vector<Candidate> candidates;
    auto recorded = [&](const std::string& word, const std::string& intent) {
        bool w = false, i = false;
        for (const auto& c : candidates) {
            w = w || c.word == word;
            i = i || c.intent == intent;
        }
        return w && i;
    };
    auto weight = [](const nlohmann::ordered_json& intent) {
        double y = intent.value("yuusenJuni", 0.0);
        return y > 0 ? long(y * kPriorityScale) : 0L;
    };
    std::map<std::string, const nlohmann::ordered_json*> entities;
    for (const auto& e : talk_["entities"]) {
        entities[e.value("keyword", "")] = &e;
    }
    // Each entity belongs to the first phrase that names it, in order of naming.
    std::vector<std::pair<const nlohmann::ordered_json*, const nlohmann::ordered_json*>>
        named;  // intent, entity
    std::map<std::string, bool> seen;
    for (const auto& intent : talk_["intents"]) {
        auto key = intent.value("keyword", "");
        for (const auto& phrase : intent["phrases"]) {
            for (const auto& id : phrase["EntitiesID"]) {
                auto name = id.get<std::string>();
                if (!name.empty() && entities.contains(name) && !seen[name]) {
                    seen[name] = true;
                    named.emplace_back(&intent, entities[name]);
                }
            }
            auto match = Pattern(phrase.value("keyword", "")).match(text);
            if (!match.hasMatch() || key == kNgIntent || singleNonKanji) {
                continue;
            }
            if (int(candidates.size()) >= kMaxCandidates) {
                goto done;
            }
            if (recorded(phrase.value("keyword", ""), key)) {
                continue;
            }
            long score = match.capturedLength() + weight(intent);
            candidates.push_back({score, phrase.value("keyword", ""), key});
            if (score > kBestAnswer) {
                goto done;
            }
        }
    }
    for (const auto& [intent, entity] : named) {
        auto key = intent->value("keyword", "");
        for (const auto& word : (*entity)["words"]) {
            auto match = Pattern(word.get<std::string>()).match(text);
            if (!match.hasMatch() || key == kNgIntent || singleNonKanji) {
                continue;
            }
            if (int(candidates.size()) >= kMaxCandidates) {
                goto done;
            }
            if (recorded(word.get<std::string>(), key)) {
                continue;
            }
            long score = match.capturedLength() + weight(*intent);
            candidates.push_back({score, word.get<std::string>(), key});
            if (score > kBestAnswer) {
                goto done;
            }
            break;
        }
    }
done:
    const Candidate* best = nullptr;
    for (const auto& c : candidates) {
        if (!best || c.score > best->score) {
            best = &c;
        }
    }
    return best ? best->intent : std::string();
}

}  // namespace lark::pack
