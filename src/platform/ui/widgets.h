#pragma once
// The themed widgets that layout files are made of. Each returns a Node; texts are keys that the
// text resolver turns into the current language (a text without an entry is shown as it is).
#include <functional>
#include <string>
#include <vector>

#include "platform/assets/picture.h"
#include "platform/core/event.h"
#include "platform/core/method.h"
#include "platform/ui/node.h"
#include "platform/ui/theme.h"

namespace lark::ui {

// Turns a text key into the text of the current language. The application installs its
// localisation here; until then keys are shown as they are.
void SetTextResolver(std::function<std::string(const std::string& key)> resolver);
std::string ResolveText(const std::string& key);

// A full-screen canvas scaled from the 1080 x 1920 reference.
Node Screen(std::string name, int sortingOrder = 0);
// A filled, rounded rectangle.
Node Panel(std::string name, Colour colour = theme::kPanel, float corner = theme::kCorner);
// A full-screen shade that takes every touch (behind dialogs).
Node Shade(std::string name);
Node Label(const std::string& key, float size = theme::kBodyText, Colour colour = theme::kText);
Node Title(const std::string& key);
// A picture at its own size.
Node PictureNode(std::string name, lark::Picture& picture);
// Buttons with a text label: the accent one for the main action, the quiet one beside it.
Node PrimaryButton(const std::string& key);
Node QuietButton(const std::string& key);
// Children side by side or one above another, with the theme's spacing, sized to fit.
Node Row(std::vector<Node> children);
Node Column(std::vector<Node> children);
template <class... Children>
Node Row(Node first, Children&&... rest) {
    std::vector<Node> all;
    all.push_back(std::move(first));
    (all.push_back(std::forward<Children>(rest)), ...);
    return Row(std::move(all));
}
template <class... Children>
Node Column(Node first, Children&&... rest) {
    std::vector<Node> all;
    all.push_back(std::move(first));
    (all.push_back(std::forward<Children>(rest)), ...);
    return Column(std::move(all));
}

// Subscribes a click handler to the button built from a node.
Node& OnClick(Node& node, std::function<void()> handler);

}  // namespace lark::ui
