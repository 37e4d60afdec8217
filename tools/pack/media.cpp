// The recorded clips of the lines, the pictures rasterised from their SVG sources, and the sounds
// rendered by the synthesiser; each made in parallel and kept in the clip cache.
#include "packing.h"

namespace lark::pack::packing {

namespace {

// What the cache keeps at `cached`, or else what `make` makes, kept there for the next pack;
// `writer` keeps the scratch files of parallel writers apart.
std::string FromCache(const fs::path& cached, std::size_t writer, const std::function<std::string()>& make) {
    // A hit does not call make, which is how MakeClips tells made clips from reused ones.
    if (fs::exists(cached)) {
        return ReadText(cached);
    }
    std::string made = make();
    fs::create_directories(cached.parent_path());
    // The bytes go to a scratch name and the rename puts them in place, so an interrupted write
    // leaves no half file under the key. Two jobs with the same key may both get here at once; the
    // writer number keeps their scratch files apart.
    const auto scratch = cached.string() + ".part" + std::to_string(writer);
    // The temporary stream closes at the end of this statement, before the rename.
    std::ofstream(scratch, std::ios::binary) << made;
    fs::rename(scratch, cached);
    return made;
}

}  // namespace

std::string Packer::ClipName(const std::string& characterId, const std::string& lineId, std::size_t phrase) {
    // Names count phrases from 1: the first phrase (index 0) of line touch1 of c001 is
    // c001_touch1_1.
    return characterId + "_" + lineId + "_" + std::to_string(phrase + 1);
}

// Collects one job per recording, lets the workers fill each job's wav from the cache or the
// speech engine, then files the results in clips_ by name. CheckNewsClips looks names up there, so
// it must run afterwards.
void Packer::MakeClips() {
    // The raw text is kept because it goes to the speech engine and into each clip's key; the
    // parse only proves that it is JSON. Any edit, even a space, gives all clips new keys.
    readings_ = ReadText(o_.assets / "speech" / "readings.dicL");
    try {
        (void)Json::parse(readings_);
    } catch (const std::exception& e) {
        Fail("assets/speech/readings.dicL", std::string("not valid JSON: ") + e.what());
        return;
    }
    std::vector<ClipJob> jobs;
    for (const auto& c : characters_) {
        for (const auto& file : c.files) {
            for (const auto& line : file.lines) {
                for (std::size_t i = 0; i < line.phrases.size(); ++i) {
                    const auto& p = line.phrases[i];
                    if (p.synthesised || !o_.recordClips) {
                        continue;
                    }
                    ClipJob job;
                    job.name = ClipName(c.id, line.id, i);
                    job.speak = p.reading.empty() ? p.text : p.reading;
                    job.voice = voiceFiles_[c.id].dump();
                    job.lengthMs = p.lengthMs;
                    // The key covers what shapes the sound and leaves out the name, so lines with
                    // the same voice, text and length share one cached file. A new setting that
                    // alters the audio must be added here, or clips made before it would be used
                    // unchanged.
                    job.key = Hash128::Of(std::string(kClipRecipe) + "\n" + voiceFiles_[c.id].dump() + "\n" +
                                          readings_ + "\n" + job.speak + "\n" + std::to_string(job.lengthMs))
                                  .ToHex();
                    jobs.push_back(std::move(job));
                }
            }
        }
    }
    auto wordJob = [&](const std::string& file, const std::string& speak, bool rising) {
        ClipJob job;
        job.name = ReplaceClipName(file);
        job.speak = speak;
        job.voice = voiceFiles_[replaceVoice_].dump();
        job.rising = rising;
        // The 0 stands where a line's key has its length, so a word and a phrase of no fixed
        // length share a clip when voice and text agree. The suffix keeps the rising form apart
        // from the plain one.
        job.key = Hash128::Of(std::string(kClipRecipe) + "\n" + job.voice + "\n" + readings_ + "\n" + speak +
                              "\n0" + (rising ? "\nrising" : ""))
                      .ToHex();
        jobs.push_back(std::move(job));
    };
    for (const auto& word : replaceWords_) {
        if (!o_.recordClips) {
            break;
        }
        auto speak = word.value("reading", word.value("text", ""));
        wordJob(word.value("fileName", ""), speak, false);
        // A name gets a second recording of the same words, rising at the end; an entry without a
        // type counts as a word.
        if (word.value("type", "word") == "name") {
            wordJob(word.value("upTalkFileName", ""), speak, true);
        }
    }
    fs::create_directories(o_.clipCache);
    std::atomic<std::size_t> next{0};
    std::atomic<int> made{0};
    std::atomic<int> done{0};
    std::mutex lock;
    auto work = [&] {
        // next++ gives each index to one worker, so a job is changed by a single thread and needs
        // no lock.
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            auto& job = jobs[i];
            auto cached = o_.clipCache / (job.key + ".wav");
            try {
                job.wav = FromCache(cached, i, [&] {
                    auto pcm = TrimAndLevel(Speak(job.speak, job.voice, readings_, o_.clipCache / "scratch"),
                                            job.lengthMs);
                    if (job.rising) {
                        pcm = RiseAtEnd(std::move(pcm), kCallRiseSemitones, kCallRiseTail);
                    }
                    ++made;
                    return EncodeWav(pcm);
                });
            } catch (const std::exception& e) {
                // Fail appends to the fault list that the workers share. The exception has to be
                // caught in the worker, since one that leaves a thread ends the process.
                std::lock_guard guard(lock);
                Fail(job.name, std::string("missing clip: ") + e.what());
            }
            int count = ++done;
            // Failed clips count too, so the total is reached: 120 jobs report at 50, 100 and 120.
            if (count % 50 == 0 || count == int(jobs.size())) {
                std::lock_guard guard(lock);
                Say("clips " + std::to_string(count) + "/" + std::to_string(jobs.size()));
            }
        }
    };
    RunParallel(work);
    // The threads have ended, so clips_ needs no lock. A failed job files an empty clip, but its
    // fault ends the run before the bundles are built.
    for (auto& job : jobs) {
        clips_[job.name] = std::move(job.wav);
    }
    r_.clipsMade = made;
    r_.clipsReused = int(jobs.size()) - made;
}

void Packer::CheckNewsClips() {
    // Without recording clips_ is empty, and each voice item would be reported as missing.
    if (!o_.recordClips) {
        return;
    }
    for (const auto& [language, index] : news_) {
        for (const auto& name : index["fileNames"]) {
            auto path = o_.assets / "news" / language / name.get<std::string>();
            auto item = Json::parse(ReadText(path));
            auto type = Lower(item.value("type", ""));
            if (type == "voice" && !clips_.contains(item.value("wavName", ""))) {
                Fail(Shown(path), "missing clip '" + item.value("wavName", "") + "'");
            }
        }
    }
}

// Runs a copy of work on each thread and waits for them all. The copies share one job counter
// because the callers' lambdas capture by reference. A jobs setting below 1 still gives one
// thread.
void Packer::RunParallel(const std::function<void()>& work) {
    std::vector<std::thread> threads;
    for (int t = 0; t < std::max(1, o_.jobs); ++t) {
        threads.emplace_back(work);
    }
    for (auto& t : threads) {
        t.join();
    }
}

void Packer::MakePictures() {
    std::atomic<std::size_t> next{0};
    std::mutex lock;
    // One slot per job, sized before the threads start, so workers can store results without a
    // lock.
    std::vector<std::string> results(pictures_.size());
    auto work = [&] {
        for (std::size_t i = next++; i < pictures_.size(); i = next++) {
            const auto& job = pictures_[i];
            std::string svg = ReadText(job.source);
            // ReadText gives an empty text for a missing file, so missing and empty sources are
            // treated alike: first the fallback, without a warning, then the placeholder.
            if (svg.empty() && !job.fallback.empty()) {
                svg = ReadText(job.fallback);
            }
            if (svg.empty()) {
                std::lock_guard guard(lock);
                Warn(Shown(job.source), "the picture is missing; a plain placeholder stands in");
                svg = Placeholder();
            }
            // The text is hashed after the source is settled, so a picture that later replaces its
            // placeholder gets a key of its own. One SVG drawn at 256x256 and at 512x512 is cached
            // twice.
            auto key = Hash128::Of("png-v1\n" + std::to_string(job.width) + "x" + std::to_string(job.height) +
                                   "\n" + svg)
                           .ToHex();
            auto cached = o_.clipCache / "pictures" / (key + ".png");
            try {
                results[i] = FromCache(cached, i, [&] { return RasteriseSvg(svg, job.width, job.height); });
            } catch (const std::exception& e) {
                std::lock_guard guard(lock);
                Fail(Shown(job.source), e.what());
            }
        }
    };
    Say("pictures " + std::to_string(pictures_.size()));
    RunParallel(work);
    for (std::size_t i = 0; i < pictures_.size(); ++i) {
        if (!results[i].empty()) {
            files_[pictures_[i].out] = std::move(results[i]);
        }
    }
}

void Packer::MakeSounds() {
    std::vector<fs::path> sources;
    // ignore_ takes the error of a missing folder, which then yields no entries and shows up below
    // as a missing alarm tune.
    for (const auto& entry : fs::directory_iterator(o_.assets / "sounds", ignore_)) {
        if (entry.path().extension() == ".json") {
            sources.push_back(entry.path());
        }
    }
    std::sort(sources.begin(), sources.end());
    if (std::none_of(sources.begin(), sources.end(),
                     [](const fs::path& p) { return p.stem().string() == kAlarmTune; })) {
        Fail("assets/sounds", "missing the alarm tune '" + std::string(kAlarmTune) + ".json'");
    }
    std::vector<std::string> results(sources.size());
    std::atomic<std::size_t> next{0};
    std::mutex lock;
    auto work = [&] {
        for (std::size_t i = next++; i < sources.size(); i = next++) {
            auto source = ReadText(sources[i]);
            // The file name is not part of the key, so a renamed sound keeps its cached rendering.
            auto cached = o_.clipCache / "sounds" / (Hash128::Of("synth-v1\n" + source).ToHex() + ".wav");
            try {
                results[i] = FromCache(cached, i, [&] { return synth::EncodeWav(synth::Render(source)); });
            } catch (const std::exception& e) {
                std::lock_guard guard(lock);
                Fail(Shown(sources[i]), e.what());
            }
        }
    };
    Say("sounds " + std::to_string(sources.size()));
    RunParallel(work);
    for (std::size_t i = 0; i < sources.size(); ++i) {
        auto stem = sources[i].stem().string();
        auto out = stem == kAlarmTune ? "shipped/resources/" + stem + ".wav"
                                      : "shipped/resources/Sounds/" + stem + ".wav";
        if (!results[i].empty()) {
            files_[out] = std::move(results[i]);
        }
    }
}

std::string Packer::Placeholder() {
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
           R"(<rect width="100" height="100" rx="12" fill="#3D3C62"/><circle cx="50" cy="50" r="18" fill="#F74471"/></svg>)";
}

}  // namespace lark::pack::packing
