/*
 * Builds a small demo screen and supplies its texts in two languages. BuildWelcome installs Lookup
 * as the text resolver and then makes widgets that carry text keys, while UseWelcomeLanguage picks
 * the table that Lookup reads. The chosen language is kept per run and starts as Japanese.
 */
#include "app/welcome.h"

#include <map>

#include "platform/core/per_run.h"
#include "platform/scene/runtime.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/widgets.h"

namespace lark::app {
namespace {

using ui::Anchor;
namespace theme = ui::theme;

const std::map<std::string, std::map<std::string, std::string>> kTexts = {
    {"ja",
     {{"welcome.title", "おはよう"},
      {"welcome.line", "きょうも いっしょに がんばろうね。アラームを 七時に セットしておいたよ！"},
      {"welcome.start", "はじめる"},
      {"welcome.later", "あとで"},
      {"welcome.tapped", "タップしてくれて ありがとう！"}}},
    {"en",
     {{"welcome.title", "Good morning"},
      {"welcome.line", "Let's make today a good one. I set your alarm for seven!"},
      {"welcome.start", "Start"},
      {"welcome.later", "Later"},
      {"welcome.tapped", "Thanks for the tap!"}}},
};

PerRun<std::string> language{"ja"};

// A key that the table lacks comes back as itself. The language must be a key of kTexts, or at()
// throws.
std::string Lookup(const std::string& key) {
    const auto& table = kTexts.at(*language);
    auto it = table.find(key);
    return it == table.end() ? key : it->second;
}

}  // namespace

// A code outside the table, such as "fr", becomes English, which keeps Lookup's at() from
// throwing.
void UseWelcomeLanguage(const std::string& code) {
    language = kTexts.contains(code) ? code : std::string("en");
    ui::SetTextResolver(Lookup);
}

void BuildWelcome(Scene&) {
    ui::SetTextResolver(Lookup);
    ui::Node canvas = ui::Screen("Canvas");
    ui::Node& root = canvas;
    ui::Node bubble = ui::Panel("Bubble");
    bubble.Size({theme::kBubbleWidth, 360}).At(Anchor::Top, {0, -320});
    bubble.Add(ui::Label("welcome.line").Named("Line").At(Anchor::Fill).With([](SceneObject& object) {
        auto& text = *object.GetComponent<ui::Text>();
        text.alignment = ui::TextAnchor::MiddleCenter;
        ui::RectOf(object).sizeDelta = {-2 * theme::kPadding, -2 * theme::kPadding};
    }));
    ui::Node start = ui::PrimaryButton("welcome.start").Named("Start");
    // The label is found by path at the click, because the nodes here are moved into the tree
    // before it is built. Renaming Canvas, Bubble or Line without changing the path leaves the
    // click without effect.
    ui::OnClick(start, [] {
        if (SceneObject* line = Engine().FindObject("Canvas/Bubble/Line")) {
            line->GetComponent<ui::Text>()->text = ui::ResolveText("welcome.tapped");
        }
    });
    root.Add(
        ui::Title("welcome.title").Named("Title").At(Anchor::Top, {0, -140}), std::move(bubble),
        ui::Panel("Stage", theme::kPanel.WithAlpha(0.35f), 400).Size({800, 800}).At(Anchor::Centre, {0, -80}),
        ui::Row(std::move(start), ui::QuietButton("welcome.later").Named("Later"))
            .At(Anchor::Bottom, {0, 200}));
    canvas.Build(nullptr);
}

}  // namespace lark::app
