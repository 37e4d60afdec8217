#pragma once
// Facts about the device and the run: platform, screen, memory, folders, language, version.
#include <string>

#include "platform/core/geometry.h"

namespace lark::device {

class System {
public:
    virtual ~System() = default;
    // "Android" or "iOS": the desktop reports Android, the platform the application knows best.
    virtual std::string Platform() const = 0;
    // The screen in pixels, and the part of it that no notch or bar covers (y up).
    virtual Vec2 ScreenSize() const = 0;
    virtual Rect SafeArea() const = 0;
    virtual int SystemMemoryMb() const = 0;
    // Folders this run may write: the cache may be emptied by the system, the private data not.
    virtual std::string TemporaryCacheFolder() const = 0;
    virtual std::string PrivateDataFolder() const = 0;
    virtual std::string ApplicationVersion() const = 0;
    // ISO 639-1 language and ISO 3166 country of the user's locale, e.g. "ja" and "JP".
    virtual std::string Language() const = 0;
    virtual std::string Country() const = 0;
    virtual bool IsDevelopmentBuild() const = 0;
};

}  // namespace lark::device
