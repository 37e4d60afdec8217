/*
 * Builds the themed widgets as Node values: a builder names a node and attaches, through With, a
 * step that puts components on the SceneObject it is given. Texts go through ResolveText while the
 * node is being made, so the step carries finished text and not a key. The resolver is shared
 * state and has to be installed before the first labels and buttons are made, because a node made
 * earlier keeps the text it got then.
 */
#include "platform/ui/widgets.h"

#include "platform/assets/picture.h"
#include "platform/core/per_run.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout.h"
#include "platform/ui/text.h"

namespace lark::ui {
namespace {

// Empty until SetTextResolver installs a function; ResolveText tests for that before calling it.
PerRun<std::function<std::string(const std::string&)>> resolver{};

// Share of the button's height used as its corner radius: half the height turns the short ends
// into half circles.
constexpr float kButtonCornerShare = 0.5f;

Node TextButton(const std::string& key, Colour fill, Colour textColour) {
    const std::string label = ResolveText(key);
    Node node(key);
    node.Size(theme::kButtonSize);
    // Captured by value, so the step does not depend on the parameters of this call still being
    // alive.
    node.With([label, fill, textColour](SceneObject& object) {
        auto& image = object.AddComponent<Image>();
        image.sprite = Sprite::Rounded(theme::kButtonSize.y * kButtonCornerShare);
        image.colour = fill;
        object.AddComponent<Button>();
        SceneObject& text = object.AddChild("Label");
        RectOf(text).Stretch();
        auto& t = text.AddComponent<Text>();
        t.text = label;
        t.fontSize = theme::kBodyText;
        t.colour = textColour;
        t.alignment = TextAnchor::MiddleCenter;
        t.bold = true;
    });
    return node;
}

Node Stack(std::string name, std::vector<Node> children, bool horizontal) {
    Node node(std::move(name));
    node.With([horizontal](SceneObject& object) {
        LayoutGroup* group = horizontal
                                 ? static_cast<LayoutGroup*>(&object.AddComponent<HorizontalLayoutGroup>())
                                 : static_cast<LayoutGroup*>(&object.AddComponent<VerticalLayoutGroup>());
        group->spacing = theme::kSpacing;
        group->childAlignment = TextAnchor::MiddleCenter;
        auto& fitter = object.AddComponent<ContentSizeFitter>();
        fitter.horizontalFit = FitMode::PreferredSize;
        fitter.verticalFit = FitMode::PreferredSize;
        fitter.Fit();
        group->Arrange();
    });
    node.AddAll(std::move(children));
    return node;
}

}  // namespace

void SetTextResolver(std::function<std::string(const std::string&)> r) {
    // An empty function is accepted too and brings back the plain keys.
    resolver = std::move(r);
}

std::string ResolveText(const std::string& key) {
    // Calling an empty std::function throws, so without a resolver the key itself becomes the
    // text.
    if (*resolver) {
        return (*resolver)(key);
    }
    return key;
}

Node Screen(std::string name, int sortingOrder) {
    Node node(std::move(name));
    node.With([sortingOrder](SceneObject& object) {
        object.AddComponent<Canvas>().sortingOrder = sortingOrder;
        object.AddComponent<CanvasScaler>();
    });
    return node;
}

Node Panel(std::string name, Colour colour, float corner) {
    Node node(std::move(name));
    node.With([colour, corner](SceneObject& object) {
        auto& image = object.AddComponent<Image>();
        image.sprite = Sprite::Rounded(corner);
        image.colour = colour;
    });
    return node;
}

Node Shade(std::string name) {
    Node node = Panel(std::move(name), theme::kShade, 0);
    node.At(Anchor::Fill);
    return node;
}

Node Label(const std::string& key, float size, Colour colour) {
    const std::string text = ResolveText(key);
    Node node(key);
    node.With([text, size, colour](SceneObject& object) {
        auto& t = object.AddComponent<Text>();
        t.text = text;
        t.fontSize = size;
        t.colour = colour;
        t.alignment = TextAnchor::MiddleCenter;
        auto& rect = RectOf(object);
        // A size of exactly 100 x 100 is read as not set by the layout and is replaced; another
        // size, say 300 x 80, stays. The height comes last because PreferredHeight is asked with
        // text, font size and width already in place.
        if (rect.sizeDelta == Vec2{100, 100}) {
            rect.sizeDelta.x = theme::kBubbleWidth;
            rect.sizeDelta.y = t.PreferredHeight();
        }
    });
    return node;
}

Node Title(const std::string& key) {
    return Label(key, theme::kTitleText);
}

Node PictureNode(std::string name, lark::Picture& picture) {
    Ref<lark::Picture> ref(&picture);
    Node node(std::move(name));
    node.With([ref](SceneObject& object) {
        auto& image = object.AddComponent<Image>();
        // The picture is held through a Ref and tested when the step runs; without it the node
        // still gets its Image, but no sprite and no native size.
        if (ref) {
            image.sprite = Sprite::Of(*ref);
            image.SetNativeSize();
        }
        image.raycastTarget = false;
    });
    return node;
}

Node PrimaryButton(const std::string& key) {
    return TextButton(key, theme::kAccent, theme::kText);
}

Node QuietButton(const std::string& key) {
    return TextButton(key, theme::kPanel, theme::kText);
}

Node Row(std::vector<Node> children) {
    return Stack("Row", std::move(children), true);
}
Node Column(std::vector<Node> children) {
    return Stack("Column", std::move(children), false);
}

Node& OnClick(Node& node, std::function<void()> handler) {
    return node.With([handler = std::move(handler)](SceneObject& object) {
        // An object without a Button is left alone, and the handler is then not subscribed
        // anywhere.
        if (auto* button = object.GetComponent<Button>()) {
            button->onClick.Subscribe(handler);
        }
    });
}

}  // namespace lark::ui
