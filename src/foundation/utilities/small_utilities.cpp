/*
 * Implements a handful of independent helpers: paging through objects, making and dropping number
 * tabs, and components that spin, watch, stretch or drag a picture. They share no state, and
 * references that may be empty are tested before use.
 */
#include "foundation/utilities/small_utilities.h"

#include <algorithm>

namespace lark::foundation {

void SceneObjectsActivator::ActivateContents(int start, int count, const std::vector<SceneObject*>& objects) {
    for (SceneObject* object : objects) {
        if (object) {
            object->SetActive(false);
        }
    }
    // Turns the 1-based start into an index, treating anything below 1 as 1. With start 11 and
    // count 10, indices 10 to 19 are shown, cut off at the end of the list.
    const int first = std::max(start, 1) - 1;
    for (int k = first; k < first + count && k < static_cast<int>(objects.size()); ++k) {
        if (objects[static_cast<std::size_t>(k)]) {
            objects[static_cast<std::size_t>(k)]->SetActive(true);
        }
    }
}

void NumberTabGenerator::GenerateTab(int count) {
    if (!tabTemplate || splitInterval <= 0) {
        return;
    }
    // Rounds up: 25 items in steps of 10 give (25 + 9) / 10 = 3 tabs, and 0 items give none. New
    // tabs are appended, so call DestroyTabs first when rebuilding.
    const int tabCount = (count + splitInterval - 1) / splitInterval;
    for (int i = 0; i < tabCount; ++i) {
        Ref<SceneObject> tab = OwnerRuntime().Instantiate(*tabTemplate, tabParent.Get());
        if (!tab) {
            continue;
        }
        tabs.push_back(tab);
        for (std::size_t k = 0; k < tab->ComponentCount(); ++k) {
            if (auto* numbered = dynamic_cast<INumberTab*>(&tab->ComponentAt(k))) {
                // The intervals run 0 to 10, 11 to 20, 21 to 30; the last end is not trimmed to
                // count. Only the first INumberTab on the object is told.
                numbered->SetInterval(i == 0 ? 0 : i * splitInterval + 1, (i + 1) * splitInterval);
                break;
            }
        }
    }
}

void NumberTabGenerator::DestroyTabs() {
    for (auto& tab : tabs) {
        if (tab) {
            OwnerRuntime().Destroy(*tab);
        }
    }
    tabs.clear();
}

void Anarizing::OnUpdate() {
    // A full turn takes 72 frames, so the speed follows the frame rate.
    constexpr float kDegreesPerFrame = -5;
    ui::RectOf(Object()).rotation += kDegreesPerFrame;
    OwnerRuntime().MarkChanged();
}

namespace {
std::string PictureName(const ui::RawImage& image) {
    if (image.renderTarget) {
        return "render target";
    }
    return image.picture ? image.picture->Name() : std::string();
}
}  // namespace

void TargetImageChecker::OnStart() {
    image_ = Ref<ui::RawImage>(Object().GetComponent<ui::RawImage>());
    oldName_ = TargetRawImage ? PictureName(*TargetRawImage) : std::string();
    watching_ = true;
}

void TargetImageChecker::OnUpdate() {
    if (!watching_ || !TargetRawImage) {
        return;
    }
    const std::string name = PictureName(*TargetRawImage);
    // An empty name means no picture yet and does not count as a change. Once a real change is
    // seen, watching ends for good.
    if (!name.empty() && name != oldName_) {
        if (image_) {
            image_->SetEnabled(false);
        }
        watching_ = false;
        OwnerRuntime().MarkChanged();
    }
}

void WaveUIPos::OnCreate() {
    if (canvasRect && safeAreaRect) {
        // Adds to the existing height, so it must run only once. A canvas 2000 high with a lower
        // anchor of 0.05 adds 100.
        ui::RectOf(Object()).sizeDelta.y += canvasRect->Size().y * safeAreaRect->anchorMin.y;
    }
}

void DragImageWithFinger::OnDrag(ui::PointerEventData& event) {
    if (image_) {
        ui::RectOf(image_->Object()).anchoredPosition += event.delta;
        OwnerRuntime().MarkChanged();
    }
}

}  // namespace lark::foundation
