#pragma once
// Declarative layout: a screen's layout file is one readable tree of nodes made by the themed
// widget functions (widgets.h). A node describes an object; adding it to a parent builds it.
//
//   void BuildTimerScreen(ui::Node& root, Timer& timer) {
//       root.Add(Header("timer.title").Back(LARK_METHOD(&timer, Timer, OnClick_BackButton)),
//                Digits(3, theme::kClockDigits).At(Anchor::Centre).Into(timer.text),
//                Row(PrimaryButton("timer.start").Into(timer.startButton),
//                    QuietButton("timer.set").Into(timer.settingButton)).At(Anchor::Bottom, {0, 200}));
//   }
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/geometry.h"
#include "platform/core/ref.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/rect_transform.h"

namespace lark::ui {

enum class Anchor { TopLeft, Top, TopRight, Left, Centre, Right, BottomLeft, Bottom, BottomRight, Fill };

class Node {
public:
    explicit Node(std::string name) : name_(std::move(name)) {}
    // The root of a layout: an object that already exists. Adding to it builds at once.
    static Node Of(SceneObject& existing);

    // Anchors and pivot at that edge or corner, then moves by offset (y up).
    Node& At(Anchor anchor, Vec2 offset = {});
    Node& Size(Vec2 size);
    Node& Named(std::string name);
    Node& Active(bool active);
    // Any further set-up, run once the object and its components exist.
    Node& With(std::function<void(SceneObject&)> setup);

    // Hands a component of the built object (or the object itself) to a field of the screen.
    template <class T>
    Node& Into(Ref<T>& field) {
        return With([&field](SceneObject& object) { field = Ref<T>(Find<T>(object)); });
    }
    template <class T>
    Node& Into(T*& field) {
        return With([&field](SceneObject& object) { field = Find<T>(object); });
    }

    template <class... Children>
    Node& Add(Children&&... children) {
        (AddOne(std::forward<Children>(children)), ...);
        return *this;
    }
    Node& AddAll(std::vector<Node> children);

    // Builds the described object under parent (null: a root of the active scene).
    SceneObject& Build(SceneObject* parent) const;
    const std::string& Name() const { return name_; }
    SceneObject* Existing() const { return existing_; }

private:
    template <class T>
    static T* Find(SceneObject& object) {
        if constexpr (std::is_same_v<T, SceneObject>) {
            return &object;
        } else {
            return object.GetComponentInChildren<T>(true);
        }
    }
    void AddOne(Node child);

    std::string name_;
    SceneObject* existing_ = nullptr;
    std::vector<std::function<void(SceneObject&)>> setup_;
    std::vector<std::function<void(SceneObject&)>> after_;
    std::vector<Node> children_;
};

// Sets anchors, pivot and position of a rectangle for an anchor name.
void Place(RectTransform& rect, Anchor anchor, Vec2 offset);

}  // namespace lark::ui
