#pragma once
// The backgrounds the user has taken: the list of their server records, the check for newer
// versions that the home screen's content update runs, and the load-and-store of a picture when the
// user changes the background.
#include <functional>
#include <optional>
#include <vector>

#include "content/download/download_types.h"
#include "platform/core/per_run.h"
#include "platform/scene/component.h"

namespace lark::stage {

class HaikeiUpdater : public Component {
public:
    static constexpr const char* KEY = "ALL_PURCHASED_HAIKEI";
    static constexpr const char* kObjectName = "HaikeiUpdater";

    enum class AddHaikeiInfoResult : int { New = 0, Update = 1, Nothing = 2 };

    static HaikeiUpdater* Instance() { return instance.Get().Get(); }

    // Records a background in the owned list, at most one per picture name.
    static AddHaikeiInfoResult AddHaikeiInfo(const content::HaikeiInfo& info);
    // Compares a record with those seen in this run; the background preview downloads again on
    // anything but Nothing.
    static AddHaikeiInfoResult ContainHaikeiInfoFromTemporaryHaikeisList(const content::HaikeiInfo& info);
    // The owned list, parsed once from the store.
    static const std::vector<content::HaikeiInfo>& OwnedList();

    // Replaces a running check with a new one, which reports the backgrounds that changed on the
    // server (both date and size) and ends its object. A failed header request is no change.
    static HaikeiUpdater& CreateInstance(
        std::function<void(std::vector<content::HaikeiInfo>)> outdatedHaikeis);
    // Records the background, takes its picture from the cache or the server, stores it and
    // reports it (null when the download failed). The empty record does nothing.
    static void LoadHaikeiInfoAndSaveTexture2DToStorage(const content::HaikeiInfo& info,
                                                        std::function<void(content::Texture)> onFinished);

protected:
    void OnDestroy() override;

private:
    Routine CheckRoutine();

    std::function<void(std::vector<content::HaikeiInfo>)> outdatedHaikeisCallback;
    static inline PerRun<Ref<HaikeiUpdater>> instance;
    static inline PerRun<std::optional<std::vector<content::HaikeiInfo>>> owned;
    static inline PerRun<std::vector<content::HaikeiInfo>> temporaryHaikeiInfoList;
};

// Runs one load-and-store on a temporary object named after the picture, then ends it.
class HaikeiUtility : public Component {
public:
    Routine LoadAndStore(content::HaikeiInfo info, std::function<void(content::Texture)> onFinished);
};

// Lends content delivery the backgrounds: the chosen one per character, recording one, showing one
// and finding the outdated ones.
void InstallBackgroundServices();

}  // namespace lark::stage
