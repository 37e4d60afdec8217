#pragma once
// Small pieces that several screens share: JSON shapes, the overlay that carries a screen switch
// across a scene load, paging of long lists, a few display components and two developer aids.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "foundation/widgets/look.h"
#include "platform/core/json.h"
#include "platform/scene/runtime.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"

namespace lark::foundation {

// An array stored as a JSON object {"items": [...]}.
template <class T>
struct ArrayJSON {
    std::vector<T> items;
};
template <class T>
void to_json(Json& json, const ArrayJSON<T>& record) {
    json["items"] = record.items;
}
template <class T>
void from_json(const Json& json, ArrayJSON<T>& record) {
    if (auto it = json.find("items"); it != json.end() && !it->is_null()) {
        it->get_to(record.items);
    }
}

// The recorded-voice index: clip resource paths and the clip names at the same positions.
struct ResourcesAddress {
    std::vector<std::string> paths;
    std::vector<std::string> names;
};
LARK_JSON_RECORD(ResourcesAddress, paths, names)

struct AssetBundleFreeClipPath {
    std::vector<std::string> Clip;
};
LARK_JSON_RECORD(AssetBundleFreeClipPath, Clip)

// A singleton overlay that survives a scene load and finishes a screen switch in the new scene.
// T is the overlay itself; it carries the id of the item it was opened for.
template <class T>
class Teleporter : public Component {
public:
    static constexpr int kSortingOrder = 99;
    std::string itemData;

    static T& InstantiatePlaneTeleporter() {
        std::string name(TypeName<T>());
        if (auto colon = name.rfind("::"); colon != std::string::npos) {
            name = name.substr(colon + 2);
        }
        Runtime& runtime = Engine();
        SceneObject& object = runtime.CreateObject(name);
        T& overlay = object.template AddComponent<T>();
        overlay.Init();
        runtime.KeepAcrossLoads(object);
        return overlay;
    }

    virtual void Init() {
        CanvasInit();
        SetBackImage();
    }

protected:
    void CanvasInit() {
        SceneObject& object = this->Object();
        ui::RectOf(object).Stretch();
        object.AddComponent<ui::Canvas>().sortingOrder = kSortingOrder;
        auto& scaler = object.AddComponent<ui::CanvasScaler>();
        scaler.referenceResolution = look::kScreen;
        scaler.matchMode = ui::ScreenMatchMode::Shrink;
    }
    void SetBackImage() {
        SceneObject& back = this->Object().AddChild("BackImage");
        ui::RectOf(back).sizeDelta = look::kScreen;
        auto& image = back.AddComponent<ui::Image>();
        image.sprite = ui::Sprite::Solid();
        image.colour = look::kNight;
    }
};

namespace SceneObjectsActivator {
// Shows `count` objects from the 1-based position `start` and hides the rest.
void ActivateContents(int start, int count, const std::vector<SceneObject*>& objects);
}  // namespace SceneObjectsActivator

class INumberTab {
public:
    virtual ~INumberTab() = default;
    virtual void SetInterval(int start, int end) = 0;
};

class NumberTabGenerator final : public Component {
public:
    int splitInterval = 10;
    std::optional<Template> tabTemplate;
    Ref<SceneObject> tabParent;
    std::vector<Ref<SceneObject>> tabs;

    void GenerateTab(int count);
    void DestroyTabs();
};

// A busy spinner: 5 degrees clockwise every frame.
class Anarizing final : public Component {
protected:
    void OnUpdate() override;
};

// A placeholder that hides once the watched picture shows another picture than at the start.
class TargetImageChecker final : public Component {
public:
    Ref<ui::RawImage> TargetRawImage;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    Ref<ui::RawImage> image_;
    std::string oldName_;
    bool watching_ = false;
};

// Reaches below the safe area by the part of the canvas that lies under it.
class WaveUIPos final : public Component {
public:
    Ref<ui::RectTransform> canvasRect;
    Ref<ui::RectTransform> safeAreaRect;

protected:
    void OnCreate() override;
};

// A developer aid: drag the object's picture around with the finger.
class DragImageWithFinger final : public Component, public ui::DragHandler {
public:
    void OnDrag(ui::PointerEventData& event) override;

protected:
    void OnStart() override { image_ = Ref<ui::Image>(Object().GetComponent<ui::Image>()); }

private:
    Ref<ui::Image> image_;
};

}  // namespace lark::foundation
