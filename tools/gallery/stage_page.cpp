/*
 * Makes one contact sheet of a character rig for each costume bundle that loads. RenderStagePage
 * takes the bundles in sorted order and gives each a runtime of its own, where it adds the bundle,
 * chooses character and costume, stores the framing and then loads the stage scene. It then plays
 * the rig's clips one by one, and Paint turns the draw list of the latest frame into a cell. The
 * choices reach the stage through static setters and the device's preferences, so they have to be
 * made before the scene loads. A bundle that cannot be read, shows no model or cannot be saved is
 * reported on stderr, and the loop goes on.
 */
#include "stage_page.h"

#include <fmt/format.h>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "app/application.h"
#include "content/bundles/asset_bundle_manager.h"
#include "content/characters/character_asset.h"
#include "content/content_settings.h"
#include "platform/assets/bundle_archive.h"
#include "platform/desktop/host.h"
#include "platform/desktop/painter.h"
#include "platform/device/preferences.h"
#include "platform/scene/runtime.h"
#include "platform/ui/event_system.h"
#include "platform/ui/widgets.h"
#include "stage/live2d/character_stage_layout.h"
#include "stage/live2d/live2d_main.h"
#include "stage/live2d/puppet_model.h"
#include "stage/live2d/reveille_live2d_animation.h"
#include "stage/live2d/zoom_drag.h"

namespace lark::gallery {
namespace {

namespace fs = std::filesystem;

constexpr int kColumns = 6;
constexpr int kCellWidth = 270;
constexpr int kCellHeight = 480;
constexpr int kLabelHeight = 40;
constexpr int kSettleFrames = 5;
// A framing that shows the whole of every rig of ours.
constexpr stage::Live2DFraming kWholeCharacter{0, 0.0f, 0, 1.15f};
// Long enough into a clip for its pose to show.
constexpr float kPoseSeconds = 0.6f;

// The costume bundles of the packed content server: .../<character>/Live2D/<bundle>.
std::vector<fs::path> CostumeBundles(const fs::path& server) {
    std::vector<fs::path> found;
    std::error_code error;
    // With the error_code a missing folder gives an empty list instead of an exception, and the
    // page then writes nothing.
    for (const auto& entry : fs::recursive_directory_iterator(server / "AssetBundles", error)) {
        const fs::path& path = entry.path();
        const std::string name = path.filename().string();
        // The packer puts a .json record beside each bundle, and the _extra bundles carry a
        // download line and its clips but no rig, so neither can fill a sheet.
        if (entry.is_regular_file() && path.parent_path().filename() == "Live2D" &&
            path.extension() != ".json" && !name.ends_with("_extra")) {
            found.push_back(path);
        }
    }
    // Directory order is unspecified. Sorting makes the run repeatable and settles which character
    // counts as the first.
    std::sort(found.begin(), found.end());
    return found;
}

// The page keeps its settings in memory: a gallery run leaves no store behind.
class MemoryPreferences final : public device::Preferences {
public:
    // Looks at the key alone, whatever type it holds, so it can be true while a getter of another
    // type still gives its fallback.
    bool HasKey(std::string_view key) const override { return values_.contains(std::string(key)); }
    int GetInt(std::string_view key, int fallback) const override {
        const auto* value = Find<int>(key);
        return value ? *value : fallback;
    }
    float GetFloat(std::string_view key, float fallback) const override {
        const auto* value = Find<float>(key);
        return value ? *value : fallback;
    }
    std::string GetString(std::string_view key, std::string_view fallback) const override {
        const auto* value = Find<std::string>(key);
        return value ? *value : std::string(fallback);
    }
    void SetInt(std::string_view key, int value) override { values_[std::string(key)] = value; }
    void SetFloat(std::string_view key, float value) override { values_[std::string(key)] = value; }
    void SetString(std::string_view key, std::string_view value) override {
        values_[std::string(key)] = std::string(value);
    }
    void DeleteKey(std::string_view key) override { values_.erase(std::string(key)); }
    void DeleteAll() override { values_.clear(); }
    void Commit() override {}

private:
    // Gives nullptr both for an absent key and for a value of another type, which is how the
    // getters come to their fallback. Nothing is converted: after SetInt("k", 1), GetFloat("k",
    // 0.5f) gives 0.5.
    template <class T>
    const T* Find(std::string_view key) const {
        const auto it = values_.find(std::string(key));
        return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
    }
    std::map<std::string, std::variant<int, float, std::string>> values_;
};

// Draws what the last frame left behind and does not advance the runtime, so the caller has to run
// Frame() after a change of pose or the cell shows the old one.
QImage Paint(Runtime& runtime, desktop::Host& host) {
    QImage cell(kCellWidth, kCellHeight, QImage::Format_ARGB32_Premultiplied);
    cell.fill(Qt::black);
    QPainter painter(&cell);
    desktop::Paint(painter, ui::EventSystem::Of(runtime).LastDrawList(),
                   desktop::ScreenPlacement::Fit(cell.size()), host.Pictures());
    return cell;
}

}  // namespace

int RenderStagePage(desktop::Host& host, const fs::path& output) {
    const fs::path shipped = app::ShippedFolder();
    MemoryPreferences preferences;
    device::Device device = host.Device();
    // A device that brings its own preferences keeps them, and the settings below are then written
    // there. The local store is declared ahead of the runtimes, so it outlives them.
    if (device.preferences == nullptr) {
        device.preferences = &preferences;
    }
    int written = 0;
    std::string firstCharacter;
    for (const fs::path& file : CostumeBundles(shipped.parent_path() / "server")) {
        const std::string bundle = file.filename().string();
        // The character is the part before the first underscore: "c01_summer" gives "c01". Without
        // an underscore find gives npos and the whole name is taken.
        const std::string character = bundle.substr(0, bundle.find('_'));
        auto runtime = app::MakeRuntime(device, 1, shipped);
        runtime->RegisterScene("Blank", [](Scene&) {});
        runtime->RegisterScene(
            "Stage", [](Scene&) { stage::BuildCharacterStage(ui::Screen("Canvas").Build(nullptr)); });
        // Starting on an empty scene leaves room to put bundle, costume and framing in place
        // before the stage is built from them.
        runtime->Start("Blank");
        content::ContentSettings settings;
        settings.shippedFolder = shipped;
        content::SetSettings(settings);
        try {
            content::AssetBundleManager::AddLoadedBundle(
                std::make_shared<const assets::BundleArchive>(assets::BundleArchive::ReadFile(file)));
        } catch (const std::exception& error) {
            std::fprintf(stderr, "lark-gallery: %s: %s\n", file.c_str(), error.what());
            continue;
        }
        content::CharacterAsset::SetCharacter(character);
        stage::Live2DMain::SetActiveLive2DCostume(bundle);
        // The whole character in every cell, so that faces and motions can be compared.
        device.preferences->SetFloat(stage::Live2DMain::kRawImageSizeKey, 1);
        device.preferences->SetFloat(stage::ZoomDrag::MAX_ORTHO_SIZE, kWholeCharacter.w);
        // The doubled braces come out as single ones, so the stored text is a JSON object. The key
        // starts with the character, so costumes of one character share the record.
        device.preferences->SetString(
            character + stage::ZoomDrag::LIVE_2D_MODEL_SAVE_INFORMATION,
            fmt::format(R"({{"x":0,"y":{},"z":0,"w":{}}})", kWholeCharacter.y, kWholeCharacter.w));
        runtime->LoadScene("Stage");
        for (int k = 0; k < kSettleFrames; ++k) {
            runtime->Frame();
        }
        // The presenter is looked up after the settling frames. A model that has not loaded by
        // then counts as no character, and the costume gets no sheet.
        stage::Live2DMain* presenter = stage::Live2DMain::instance.Get().Get();
        stage::PuppetModel* model = presenter ? presenter->Model() : nullptr;
        if (model == nullptr || !model->Loaded()) {
            std::fprintf(stderr, "lark-gallery: %s shows no character\n", bundle.c_str());
            continue;
        }
        std::vector<std::string> clips;
        for (const auto& clip : model->Model()->Clips()) {
            clips.push_back(clip.name);
        }
        // Rounds up to whole rows: 12 clips give 17 / 6 = 2 rows and 13 give 18 / 6 = 3. With no
        // clips the height is 0, the image is null and save() returns false, so the costume is not
        // counted.
        const int rows = static_cast<int>((clips.size() + kColumns - 1) / kColumns);
        QImage sheet(kColumns * kCellWidth, rows * (kCellHeight + kLabelHeight),
                     QImage::Format_ARGB32_Premultiplied);
        sheet.fill(QColor(0x1A, 0x1A, 0x4B));
        QPainter painter(&sheet);
        painter.setPen(Qt::white);
        for (std::size_t k = 0; k < clips.size(); ++k) {
            stage::ReveilleLive2DAnimation* animation = presenter->live2DAnimation();
            // Going back to the default pose first, and giving it time, keeps the pose of the
            // previous clip from showing in this cell.
            animation->TriggerDefaultAnimation();
            model->Puppet()->Update(kPoseSeconds);
            animation->TriggerAnimation(clips[k]);
            model->Puppet()->Update(kPoseSeconds);
            // Produces the draw list that Paint reads, so it comes after both updates.
            runtime->Frame();
            // Clip 7 falls in column 1 of row 1, so its cell starts at x 270 and y 520, below the
            // first row's picture and label.
            const int x = static_cast<int>(k % kColumns) * kCellWidth;
            const int y = static_cast<int>(k / kColumns) * (kCellHeight + kLabelHeight);
            painter.drawImage(x, y, Paint(*runtime, host));
            painter.drawText(QRect(x, y + kCellHeight, kCellWidth, kLabelHeight), Qt::AlignCenter,
                             QString::fromStdString(clips[k]));
        }
        // The painter has to finish with the sheet before the sheet is saved.
        painter.end();
        const fs::path picture = output / ("stage-" + bundle + ".png");
        if (sheet.save(QString::fromStdString(picture.string()))) {
            ++written;
        } else {
            std::fprintf(stderr, "lark-gallery: cannot write %s\n", picture.c_str());
        }
        runtime.reset();
        // Set by the first costume that got through its clips, even when its sheet could not be
        // written. Bundles skipped above do not count.
        if (firstCharacter.empty()) {
            firstCharacter = character;
        }
    }
    // The pages after this one show the first character, as a new user has it.
    if (!firstCharacter.empty()) {
        auto runtime = app::MakeRuntime(device, 1, shipped);
        runtime->RegisterScene("Blank", [](Scene&) {});
        runtime->Start("Blank");
        content::CharacterAsset::SetCharacter(firstCharacter);
        runtime->Frame();
    }
    return written;
}

}  // namespace lark::gallery
