#pragma once
// The file cache: downloaded pictures and files kept while the application stays in the
// foreground, found again by bare file name and emptied at every pause. Also names the two
// private folders in which character pictures and voices stay for good.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "content/download/download_types.h"

namespace lark::content::TempFilesManager {

inline constexpr const char* JPEG = ".jpg";
inline constexpr const char* PNG = ".png";
inline constexpr const char* WAV = ".wav";

// The cache folder; reading it creates the folder.
std::string TempFilesPath();
std::string rootPath();
std::string ImgsPath();
std::string SoundsPath();

// Names that are not one plain path component are never found and never written.
bool Exists(std::string_view fileName);
std::optional<std::string> GetFilePath(std::string_view fileName);
void Write(std::string_view fileName, std::string_view data);
// Writes a whole file at a path outside the cache, creating its folder; true when written.
bool WriteToCustomPath(const std::filesystem::path& filePath, std::string_view data);
Texture Load(std::string_view fileName);
AudioClip LoadAudioClip(std::string_view fileName);
// Load a cached picture by name, or a WAV file by its full path; the callback takes null on failure.
void LoadTextureWithHostWebRequest(std::string_view fileName,
                                   const std::function<void(Texture)>& onLoadCompleted);
void LoadAudioClipWithHostWebRequest(const std::filesystem::path& path,
                                     const std::function<void(AudioClip)>& onLoadCompleted);
void DeleteAll();

// Reads a whole file; nothing when it cannot be read.
std::optional<std::string> ReadFile(const std::filesystem::path& path);
// Decodes a picture file, named after its file; null when it is missing or no picture.
Texture TextureFromFile(const std::filesystem::path& path);

}  // namespace lark::content::TempFilesManager
