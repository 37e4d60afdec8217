/*
 * Keeps downloaded files in one temporary folder and finds them again by searching that folder for
 * a bare file name. Writing goes through WriteWhole, which fills a scratch file and renames it,
 * both for the cache and for paths outside it. Loading runs from GetFilePath to ReadFile and then
 * wraps the bytes as a picture or a sound. Failures end in a log line, an empty optional, null or
 * false rather than an exception of their own.
 */
#include "content/download/temp_files_manager.h"

#include <fstream>
#include <span>
#include <sstream>

#include "content/content_device.h"
#include "content/content_settings.h"
#include "platform/core/log.h"
#include "platform/device/system.h"

namespace lark::content::TempFilesManager {
namespace fs = std::filesystem;

std::string TempFilesPath() {
    const fs::path path = fs::path(Dev().system->TemporaryCacheFolder()) / "tempfiles";
    std::error_code error;
    // The error code is dropped here: the path is returned even if the folder could not be made,
    // and a later write then fails in WriteWhole, which reports it.
    fs::create_directories(path, error);
    return path.string();
}

std::string rootPath() {
    return Dev().system->PrivateDataFolder();
}

std::string ImgsPath() {
    return rootPath() + "/imgs";
}

std::string SoundsPath() {
    return rootPath() + "/sounds";
}

// Searches subfolders too and returns the first regular file whose name matches. A folder that
// cannot be read ends the loop and counts as not found.
std::optional<std::string> GetFilePath(std::string_view fileName) {
    if (!IsPlainFileName(fileName)) {
        return std::nullopt;
    }
    std::error_code error;
    for (fs::recursive_directory_iterator it(TempFilesPath(), error), end; !error && it != end;
         it.increment(error)) {
        if (it->is_regular_file(error) && it->path().filename().string() == fileName) {
            return it->path().string();
        }
    }
    return std::nullopt;
}

bool Exists(std::string_view fileName) {
    return GetFilePath(fileName).has_value();
}

namespace {

bool WriteWhole(const fs::path& path, std::string_view data, std::string& failure) {
    // A scratch file renamed into place: a crash or a full disk leaves the old file or none.
    const fs::path scratch = path.string() + ".part";
    {
        std::ofstream out(scratch, std::ios::binary | std::ios::trunc);
        if (!out) {
            failure = "cannot open " + scratch.string();
            return false;
        }
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        // Flushed before the second check, because a full disk may show only when the buffered
        // bytes are really written.
        out.flush();
        if (!out) {
            failure = "cannot write " + scratch.string();
            std::error_code ignored;
            fs::remove(scratch, ignored);
            return false;
        }
    }
    std::error_code error;
    // The stream went out of scope above, so the scratch file is closed before it is renamed. For
    // "a.jpg" the data goes to "a.jpg.part" and takes the final name only when complete.
    fs::rename(scratch, path, error);
    if (error) {
        failure = error.message();
        // The message was copied into failure first, since this call overwrites error.
        fs::remove(scratch, error);
        return false;
    }
    return true;
}

}  // namespace

void Write(std::string_view fileName, std::string_view data) {
    if (!IsPlainFileName(fileName)) {
        log::Warning("TempFilesManager.Write({}) - Message : not a plain file name", fileName);
        return;
    }
    // A name already in the cache is overwritten where it was found, even in a subfolder, so that
    // no second copy appears at the top. A new name goes directly into the cache folder.
    const fs::path path =
        GetFilePath(fileName).value_or((fs::path(TempFilesPath()) / std::string(fileName)).string());
    log::Info("Write file with name '{}' to path : '{}'", fileName, path.string());
    std::string failure;
    if (!WriteWhole(path, data, failure)) {
        log::Warning("TempFilesManager.Write({}) - Message : {}", fileName, failure);
    }
}

bool WriteToCustomPath(const fs::path& filePath, std::string_view data) {
    std::error_code error;
    // A folder that could not be created is not reported here; opening the scratch file fails next
    // and gives the logged message.
    fs::create_directories(filePath.parent_path(), error);
    std::string failure;
    if (!WriteWhole(filePath, data, failure)) {
        log::Warning("TempFilesManager.WriteToCustomPath({}) - Message : {}", filePath.string(), failure);
        return false;
    }
    return true;
}

// An existing but empty file gives an empty string, which is different from the empty optional
// given when the file cannot be opened.
std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

Texture TextureFromFile(const fs::path& path) {
    const auto bytes = ReadFile(path);
    // Without a picture device nothing can be decoded, so the result is the same null as for a
    // missing file, with no log line.
    if (!bytes || !Dev().pictures) {
        return nullptr;
    }
    try {
        const auto* data = reinterpret_cast<const std::byte*>(bytes->data());
        // The constructor throws when the bytes are no picture; the handler below turns that into
        // null.
        return std::make_shared<Picture>(path.filename().string(), *Dev().pictures,
                                         std::span<const std::byte>(data, bytes->size()));
    } catch (const std::exception& error) {
        log::Warning("TempFilesManager.Load({}) - Message : {}", path.filename().string(), error.what());
        return nullptr;
    }
}

Texture Load(std::string_view fileName) {
    const auto path = GetFilePath(fileName);
    if (!path) {
        log::Warning("TempFilesManager.Load({}) - Message : the file is not in the cache", fileName);
        return nullptr;
    }
    return TextureFromFile(*path);
}

AudioClip LoadAudioClip(std::string_view fileName) {
    const auto path = GetFilePath(fileName);
    // The file is read only when the name was found, so an unknown name and an unreadable file
    // share the one failure branch below.
    const auto bytes = path ? ReadFile(*path) : std::nullopt;
    if (!bytes) {
        log::Warning("TempFilesManager.Load({}) - Message : the file is not in the cache", fileName);
        return nullptr;
    }
    return std::make_shared<AudioClipData>(AudioClipData{std::string(fileName), *bytes});
}

// The callback runs before this function returns, on the caller's stack, so code after the call
// can already rely on its effects.
void LoadTextureWithHostWebRequest(std::string_view fileName,
                                   const std::function<void(Texture)>& onLoadCompleted) {
    Texture texture = Load(fileName);
    if (onLoadCompleted) {
        onLoadCompleted(std::move(texture));
    }
}

void LoadAudioClipWithHostWebRequest(const fs::path& path,
                                     const std::function<void(AudioClip)>& onLoadCompleted) {
    const auto bytes = ReadFile(path);
    AudioClip clip =
        bytes ? std::make_shared<AudioClipData>(AudioClipData{path.filename().string(), *bytes}) : nullptr;
    if (onLoadCompleted) {
        onLoadCompleted(std::move(clip));
    }
}

void DeleteAll() {
    std::error_code error;
    // The paths are gathered first and removed afterwards, because deleting entries from a tree
    // while iterating over it leaves open what the iterator still visits. Folders stay in place,
    // and scratch files left by a broken write go with the rest.
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(TempFilesPath(), error), end; !error && it != end;
         it.increment(error)) {
        if (!it->is_directory(error)) {
            files.push_back(it->path());
        }
    }
    for (const fs::path& file : files) {
        // An error is overwritten by the next call, so one file that cannot be removed does not
        // stop the others.
        fs::remove(file, error);
    }
}

}  // namespace lark::content::TempFilesManager
