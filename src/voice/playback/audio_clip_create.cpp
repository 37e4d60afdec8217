/*
 * Turns a chain of voice lines into subtitle text and a list of phrases with their clips. The
 * constructor copies the phrases of each line into working lists; script generation expands tags
 * in those copies and hands out the subtitle; clip generation joins neighbouring synthesised
 * phrases, looks for existing clips and asks the speech engine for the others. Answers come back
 * through OnGeneratedVoice, and once none is awaited the play list goes to onComplete, or
 * onDropped is called if playing is no longer wanted. Scripts must exist before clips, so
 * GenerateClips makes them when its line has none.
 */
#include "voice/playback/audio_clip_create.h"

#include <stdexcept>

#include "platform/core/log.h"
#include "platform/core/text.h"
#include "voice/playback/voice_speak.h"
#include "voice/speech/text_to_speech.h"
#include "voice/tags/line_facts.h"
#include "voice/tags/replace_voice.h"
#include "voice/tags/tag_replace.h"

namespace lark::voice {

namespace {

// A tag step that keeps splitting (a tag that names itself among its pieces) ends here.
constexpr int kMaxTagExpansions = 64;

// Removes every brace group: "{", one or more characters other than "}", "}".
std::string StripBraceGroups(const std::string& value) {
    std::string out;
    std::size_t at = 0;
    while (at < value.size()) {
        const std::size_t open = value.find('{', at);
        if (open == std::string::npos) {
            out += value.substr(at);
            break;
        }
        const std::size_t close = value.find('}', open + 1);
        // An empty group or one without an end is no group, so its brace is kept and the search
        // goes on behind it: "a{}b{x}c" gives "a{}bc".
        if (close == std::string::npos || close == open + 1) {
            out += value.substr(at, open + 1 - at);
            at = open + 1;
            continue;
        }
        out += value.substr(at, open - at);
        at = close + 1;
    }
    return out;
}

// A missing speaker counts as not wanting playback, so the finished list is then dropped.
bool PlayingWanted() {
    VoiceSpeak* speaker = VoiceSpeak::instance.Get().Get();
    return speaker != nullptr && speaker->IsNowPlay;
}

// Reads the square-bracket groups of an English tag's parameter text.
std::vector<std::string> BracketGroups(const std::string& value) {
    std::vector<std::string> groups;
    std::size_t at = 0;
    // "[a][b]" gives "a" and "b", and "[]" gives an empty entry. A group without its "]" ends the
    // scan.
    while ((at = value.find('[', at)) != std::string::npos) {
        const std::size_t close = value.find(']', at + 1);
        if (close == std::string::npos) {
            break;
        }
        groups.push_back(value.substr(at + 1, close - at - 1));
        at = close + 1;
    }
    return groups;
}

std::string EnglishSubtitle(std::string value) {
    std::set<std::string> unresolved;
    std::size_t from = 0;
    while (true) {
        const std::size_t open = value.find('{', from);
        if (open == std::string::npos) {
            break;
        }
        const std::size_t close = value.find('}', open + 1);
        if (close == std::string::npos) {
            break;  // a brace without its partner stays as written
        }
        std::string tag = value.substr(open, close - open + 1);
        std::vector<std::string> parameters;
        // The parameter part is cut from both the text and the tag, so that the tag can still be
        // found in the text: "{X(@param=[a][b])}" becomes "{X}" with the parameters "a" and "b".
        if (text::Contains(tag, "@param=")) {
            const std::size_t po = tag.find('(');
            const std::size_t pc = po == std::string::npos ? po : tag.find(')', po + 1);
            if (po != std::string::npos && pc != std::string::npos) {
                const std::string part = tag.substr(po, pc - po + 1);
                value = text::ReplaceAll(value, part, "");
                tag = text::ReplaceAll(tag, part, "");
                std::string inner = text::ReplaceAll(part, "(", "");
                inner = text::ReplaceAll(inner, ")", "");
                inner = text::ReplaceAll(inner, "@param=", "");
                parameters = BracketGroups(inner);
            }
        }
        const std::string replaced = LarkTagReplace::ReplaceTag(value, tag, parameters);
        if (replaced == value) {
            // A tag the processor leaves in the text: go on after it.
            from = value.find(tag, open) + tag.size();
            continue;
        }
        value = replaced;
        // Scanning starts again from the front, so a tag inside the inserted text is resolved as
        // well.
        from = 0;
    }
    return value;
}

}  // namespace

// Tag expansion and joining rewrite phrases, so they work on copies and the shared lines keep
// their stored text. The copies still share their cue lists with the originals. Null phrases are
// left out, and a null first line gives an empty chain.
AudioClipCreate::AudioClipCreate(SpeakPartPtr first, std::shared_ptr<ITagProcessor> processor)
    : speakPart(std::move(first)), tagReplace(std::move(processor)) {
    for (SpeakPartPtr line = speakPart; line; line = line->continueSpeakPart) {
        // The map doubles as the record of visited lines: in a chain A, B, A the second A ends a
        // walk that would otherwise go on forever.
        if (phraseListList.contains(line.get())) {
            log::Warning("AudioClipCreate - the chain of {} leads back to {}; it ends there", speakPart->id,
                         line->id);
            break;
        }
        allSpeakPart.push_back(line);
        std::vector<PhrasePtr> working;
        for (const PhrasePtr& phrase : line->phrazeList) {
            if (phrase) {
                working.push_back(phrase->Copy());
            }
        }
        phraseListList[line.get()] = std::move(working);
    }
}

const std::vector<PhrasePtr>& AudioClipCreate::WorkingList(const lark::voice::SpeakPart* line) const {
    // Lets an unknown line get a valid reference without creating an entry, which would make that
    // line pass for part of the chain.
    static const std::vector<PhrasePtr> none;
    auto it = phraseListList.find(line);
    return it == phraseListList.end() ? none : it->second;
}

// Without a processor the text comes back as a single piece, which GenerateScripts takes as
// nothing to split.
std::vector<std::string> AudioClipCreate::ReplaceTag(const Phrase& phrase) {
    return tagReplace ? tagReplace->ReplaceToVoiceText(phrase.tag, phrase.text)
                      : std::vector<std::string>{phrase.text};
}

void AudioClipCreate::GenerateScripts(const lark::voice::SpeakPart* line) {
    // Each line is expanded once; a line outside the chain is ignored here, whereas GenerateClips
    // throws for it.
    if (speakPartScriptGenerated.contains(line) || !phraseListList.contains(line)) {
        return;
    }
    std::string base;
    switch (Facts().Subtitles()) {
        case JimakuHyouji::Nihongo:
            base = line->text;
            break;
        case JimakuHyouji::Eigo:
            base = line->localizeText;
            break;
        case JimakuHyouji::Nashi:
            break;
    }
    // The line's own text has its tags removed, not expanded. With subtitles off it is empty, and
    // the recorded phrase then keeps its own text.
    base = StripBraceGroups(base);
    std::vector<PhrasePtr>& working = phraseListList[line];
    // The line's text stands for its recorded phrase when that is the only phrase; in a longer line
    // each phrase keeps its own text, so that the subtitle keeps their order.
    const bool single = working.size() == 1;
    int expansions = 0;
    for (std::size_t i = 0; i < working.size();) {
        Phrase& phrase = *working[i];
        if (phrase.type == PhraseType::Voice) {
            if (single && !base.empty()) {
                phrase.text = base;
            }
            ++i;
            continue;
        }
        std::vector<std::string> pieces = ReplaceTag(phrase);
        if (pieces.size() == 1) {
            phrase.text = pieces[0];
            ++i;
            continue;
        }
        if (pieces.empty()) {
            ++i;
            continue;
        }
        // Counted per line: 64 splits are carried out and the 65th ends the walk, leaving that
        // phrase and those after it as they are. The line still counts as generated.
        if (++expansions > kMaxTagExpansions) {
            log::Warning("AudioClipCreate - the tags of {} keep expanding; the rest is left as it is",
                         line->id);
            break;
        }
        std::vector<PhrasePtr> split;
        for (const std::string& piece : pieces) {
            auto part = std::make_shared<Phrase>();
            part->type = PhraseType::TTS;
            // A piece that opens with a brace is a further tag, resolved when the walk reaches it;
            // any other piece is already text to speak.
            if (text::StartsWith(piece, "{")) {
                part->tag = piece;
            } else {
                part->text = piece;
                part->tag = LarkTagReplace::TTSSCRIPT;
            }
            part->details = phrase.details;
            part->speakPart = phrase.speakPart;
            split.push_back(std::move(part));
        }
        // The pieces take the phrase's place and i does not move, so the first piece is examined
        // next and nested tags expand in turn. When p1 in [p0, p1] splits into x and y, the list
        // becomes [p0, x, y] and the walk goes on at x.
        working.erase(working.begin() + static_cast<std::ptrdiff_t>(i));
        working.insert(working.begin() + static_cast<std::ptrdiff_t>(i), split.begin(), split.end());
    }
    speakPartScriptGenerated.insert(line);
}

// Expands the whole chain before putting the subtitle together, so one callback covers the
// continuation lines too. With subtitles off the callback still runs, with empty text.
void AudioClipCreate::GenerateScripts() {
    for (const SpeakPartPtr& line : allSpeakPart) {
        GenerateScripts(line.get());
    }
    const JimakuHyouji setting = Facts().Subtitles();
    std::string script;
    std::set<std::string> seen;
    for (const SpeakPartPtr& line : allSpeakPart) {
        for (const PhrasePtr& phrase : phraseListList[line.get()]) {
            if (setting == JimakuHyouji::Eigo) {
                // Equal translations appear once, at their first place: "Hi", "Hi", "Bye" gives
                // "HiBye". Japanese text has no such filter, so repeated phrases stay.
                if (!phrase->localizetext.empty() && seen.insert(phrase->localizetext).second) {
                    script += phrase->localizetext;
                }
            } else if (setting == JimakuHyouji::Nihongo) {
                script += phrase->text;
            }
        }
    }
    log::Info("AudioClipCreate.OnGeneratedScript - From PhraseList. text : {}", script);
    if (setting == JimakuHyouji::Nihongo) {
        log::Info("AudioClipCreate.OnGeneratedScript - text : {}", script);
    } else if (script.empty()) {
        log::Info("AudioClipCreate.OnGeneratedScript(EN) - text is null or empty");
    } else {
        script = EnglishSubtitle(std::move(script));
        log::Info("AudioClipCreate.OnGeneratedScript(EN) - text : {}", script);
    }
    if (onGeneratedScripts) {
        onGeneratedScripts(script);
    }
}

// Prepares one line of the chain at a time and throws std::invalid_argument for any other line.
// Each call replaces the play list and the waiting list of the call before.
void AudioClipCreate::GenerateClips(const lark::voice::SpeakPart* line) {
    if (!phraseListList.contains(line)) {
        throw std::invalid_argument(
            "もともと設定のSpeakPartかそのSpeakPartの枝番のSpeakPart以外は使えません");
    }
    if (!speakPartScriptGenerated.contains(line)) {
        GenerateScripts();
    }
    // Neighbouring synthesised phrases become one request; plain text and readings stay apart.
    std::vector<PhrasePtr>& working = phraseListList[line];
    std::vector<PhrasePtr> joined;
    for (const PhrasePtr& phrase : working) {
        if (!joined.empty() && phrase->type == PhraseType::TTS && joined.back()->type == PhraseType::TTS &&
            joined.back()->phonetictext.empty() == phrase->phonetictext.empty()) {
            // Starts from the later phrase, so fields that are not joined, such as the tag, are
            // the later one's. Synthesised "a" and "b", a recorded phrase and a synthesised "c"
            // become "ab", the recorded phrase and "c".
            auto merged = phrase->Copy();
            merged->text = joined.back()->text + phrase->text;
            if (!phrase->phonetictext.empty()) {
                merged->phonetictext = joined.back()->phonetictext + phrase->phonetictext;
            }
            // The cues of every joined phrase stay, the earlier ones first: they count from the
            // start of the joined clip.
            if (joined.back()->details && !joined.back()->details->empty()) {
                // A new list is needed because split phrases share theirs, and appending in place
                // would change the cues of the others. When the earlier phrase has no cues, the
                // copy already carries the later one's.
                auto cues = std::make_shared<std::vector<PhraseDetail>>(*joined.back()->details);
                if (phrase->details) {
                    cues->insert(cues->end(), phrase->details->begin(), phrase->details->end());
                }
                merged->details = cues;
            }
            joined.back() = merged;
        } else {
            joined.push_back(phrase);
        }
    }
    working = std::move(joined);

    // The play list and the waiting list point to the same phrases, so a clip stored when its
    // answer arrives shows up in the play list.
    toPlayPhraseList = working;
    ttsPhraseList.clear();
    handedOn = false;
    std::vector<PhrasePtr> toSynthesise;
    for (const PhrasePtr& phrase : working) {
        if (phrase->type == PhraseType::TTS) {
            // The word table is asked first. When it gives nothing, Clip() still looks for the
            // phrase's named clip before a request is made.
            phrase->clip = GetAudioClipFromText(phrase->text);
            if (!phrase->Clip()) {
                toSynthesise.push_back(phrase);
            }
        } else if (!phrase->Clip() && !phrase->text.empty()) {
            // A recorded phrase whose clip is missing is said by the speech engine instead.
            log::Warning("AudioClipCreate - the clip {} of {} is missing; it is synthesised",
                         phrase->clipName, line->id);
            toSynthesise.push_back(phrase);
        }
    }
    // A separate copy, because answers and refusals remove entries from ttsPhraseList while the
    // loop below walks toSynthesise.
    ttsPhraseList = toSynthesise;
    // An answer may arrive while a request is still being made. With this set it stores its clip
    // but leaves the finish to the check after the loop; otherwise the last answer could report
    // the line twice.
    walking = true;
    std::weak_ptr<AudioClipCreate> weak = weak_from_this();
    for (const PhrasePtr& phrase : toSynthesise) {
        std::string sent = phrase->phonetictext.empty() ? phrase->text : phrase->phonetictext;
        // The edit is taken out as it is used, so it changes one request. It alters what is sent,
        // not the request id, which comes from the phrase's own text.
        if (auto edit = std::exchange(ReplaceString.Get(), nullptr)) {
            sent = edit(sent);
        }
        // Subscribers are told once, before the first request, and then removed, so later phrases
        // do not raise it for them again.
        if (OnBeforeSynthesizeTTSStart->Count() > 0) {
            OnBeforeSynthesizeTTSStart->Raise();
            OnBeforeSynthesizeTTSStart->Clear();
        }
        try {
            TextToSpeech::Instance().SynthesizeTTS(
                sent, phrase->GetHashCode(), phrase->phonetictext.empty(),
                [weak](const std::string& uniqueId, device::ClipHandle clip) {
                    if (auto self = weak.lock()) {
                        self->OnGeneratedVoice(uniqueId, std::move(clip));
                    }
                });
        } catch (const std::exception& error) {
            log::Error("AudioClipCreate.GenerateClips - the speech engine refused {} | error : {}",
                       phrase->text, error.what());
            // A refused phrase stays in the play list without a clip but is no longer waited for,
            // so the other phrases can still finish the line.
            std::erase(ttsPhraseList, phrase);
        }
    }
    walking = false;
    if (ttsPhraseList.empty()) {
        if (PlayingWanted()) {
            OnCompleted();
        } else {
            handedOn = true;
            if (onDropped) {
                onDropped();
            }
        }
    }
}

void AudioClipCreate::OnGeneratedVoice(const std::string& uniqueId, device::ClipHandle clip) {
    // Phrases with equal text have equal ids, so each answer settles the first one still waiting.
    // An id that nobody waits for is ignored.
    auto it = std::find_if(ttsPhraseList.begin(), ttsPhraseList.end(),
                           [&](const PhrasePtr& phrase) { return phrase->GetHashCode() == uniqueId; });
    if (it == ttsPhraseList.end()) {
        return;
    }
    (*it)->clip = std::move(clip);
    ttsPhraseList.erase(it);
    // The last awaited answer finishes the line, even when its clip is null.
    if (walking || !ttsPhraseList.empty() || handedOn) {
        return;
    }
    if (PlayingWanted()) {
        OnCompleted();
    } else {
        handedOn = true;
        if (onDropped) {
            onDropped();
        }
    }
}

void AudioClipCreate::OnCompleted() {
    // Set before the callback runs, so an answer that arrives from inside it cannot hand the list
    // on again.
    handedOn = true;
    if (onComplete) {
        onComplete(toPlayPhraseList);
    }
}

// Uses the first match alone, so the rest of the text has no influence on the result. Names choose
// their clip by IsUpTalk; other words have one clip, which may be null.
device::ClipHandle AudioClipCreate::GetAudioClipFromText(const std::string& value) {
    ReplaceVoice& words = ReplaceVoice::Instance();
    const auto matches = words.Maches(value, LanguageType::Japanese);
    if (matches.empty()) {
        return nullptr;
    }
    const auto entry = words.Find(matches.front(), LanguageType::Japanese);
    if (!entry) {
        return nullptr;
    }
    if (auto* name = dynamic_cast<ReplaceToVoiceForName*>(entry.get())) {
        return name->GetNameClip(IsUpTalk);
    }
    return entry->clip;
}

}  // namespace lark::voice
