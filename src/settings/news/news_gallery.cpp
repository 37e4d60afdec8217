/*
 * Builds the gallery pages of the news from fixed sample items, with no request to the content
 * server. Each page lays out its objects first and leaves the opening to an action that runs after
 * the start, when the components are ready to be used. Every page is wrapped in a builder that
 * sets the language beforehand, because the layouts resolve their texts while they are being
 * built.
 */
#include <functional>

#include "foundation/localization/localization_main.h"
#include "foundation/widgets/builders.h"
#include "foundation/widgets/look.h"
#include "platform/scene/runtime.h"
#include "settings/developer/developer_entry.h"
#include "settings/news/news_dialog.h"
#include "settings/news/news_entry.h"
#include "settings/news/news_layout.h"
#include "settings/news/notice_contents.h"
#include "settings/news/notice_header.h"
#include "settings/news/notification_panel.h"
#include "settings/settings_common.h"

namespace lark::settings::news {

namespace {

namespace build = foundation::build;
namespace look = foundation::look;

struct Sample {
    const char* date;
    const char* japanese;
    const char* english;
};

// Items as the content server has them, for the pictures only.
constexpr Sample kSamples[] = {
    {"2026/12/20", "新しい背景「夜明けの草原」", "New background: Meadow at dawn"},
    {"2026/12/10", "ボイスが聞きやすくなりました", "The voices are easier to hear"},
    {"2026/12/01", "ラークへようこそ", "Welcome to Lark"},
};

NewsContents SampleItem(const Sample& sample, bool english) {
    NewsContents item;
    item.date = sample.date;
    item.title = english ? sample.english : sample.japanese;
    item.type = "NONE";
    item.message = english
                       ? "A new background has arrived in the closet. Wake up fresh in a meadow sparkling "
                         "with dew, and say good morning to the sun."
                       : "クローゼットに新しい背景が入りました。朝露の光る草原で、さわやかに目覚めましょう。";
    item.linkText = english ? "<center>See the closet" : "<center>クローゼットを見る";
    item.linkValue = "[Item:all_bg.meadow]";
    return item;
}

SceneObject& HomeBackdrop(Scene& scene) {
    SceneObject& canvas = build::OverlayCanvas(scene.CreateObject("Canvas"), 0);
    build::RoundedPanel(build::Fill(canvas, "Sky"), look::kNight, 0);
    return canvas;
}

// Makes a row and fills it at once, so index k always names the row just added, provided the
// drawer was empty before. The first rows are the unread ones: with count 3 and unread 1, only
// "sample0" gets the mark. The count must not exceed the size of kSamples, which is not checked
// here.
void Fill(NewsListDrawer& drawer, bool english, std::size_t count, std::size_t unread) {
    for (std::size_t k = 0; k < count; ++k) {
        drawer.Create();
        drawer.Set(SampleItem(kSamples[k], english), k < unread, "sample" + std::to_string(k), k);
    }
}

void PanelPage(Scene& scene, bool english, bool withDetail) {
    SceneObject& canvas = HomeBackdrop(scene);
    NotificationPanel& panel = BuildNewsPanel(canvas);
    // The action holds a Ref and not a plain reference, so it does nothing if the panel has been
    // destroyed by the time it runs.
    scene.CreateObject("Open").AddComponent<AfterStart>().action = [ref = Ref<NotificationPanel>(&panel),
                                                                    english, withDetail] {
        if (!ref) {
            return;
        }
        NewsListDrawer& drawer = *ref->list->newsListDrawer;
        // The rows have to exist before ShowCache, which shows what the list already holds instead
        // of downloading the index.
        Fill(drawer, english, std::size(kSamples), 1);
        ref->ShowCache();
        if (withDetail) {
            // The detail view is filled after the panel is shown, as it opens on top of the list.
            // It shows the same item as the first row.
            drawer.noticeContent->SetContent(SampleItem(kSamples[0], english), false, "sample0");
        }
    };
}

void DialogPage(Scene& scene, bool english) {
    SceneObject& canvas = HomeBackdrop(scene);
    SceneObject& place = build::Fill(canvas, "NewsDialogPlace");
    scene.CreateObject("Open").AddComponent<AfterStart>().action = [ref = Ref<SceneObject>(&place), english] {
        if (!ref) {
            return;
        }
        NewsDialog& dialog = NewsDialog::Create(*ref);
        // The list is opened in its dialog mode before rows are added, the same order that the
        // real dialog uses. Both sample rows count as unread.
        dialog.newsListDrawer->Open(true);
        Fill(*dialog.newsListDrawer, english, 2, 2);
    };
}

void ErrorPage(Scene& scene) {
    HomeBackdrop(scene);
    scene.CreateObject("Open").AddComponent<AfterStart>().action = [] {
        Ref<SceneObject> made = Engine().Instantiate(NewsNetWorkErrorTemplate());
        if (auto* dialog = made ? made->GetComponent<NewsNetWorkError>() : nullptr) {
            // The page detaches the animator before it activates the dialog, so the picture shows
            // the dialog without the opening animation.
            dialog->animator = Ref<foundation::DialogAnimator>();
            made->SetActive(true);
        }
    };
}

}  // namespace

SceneBuilder Localised(bool english, SceneBuilder builder) {
    // The builder is captured by value, so the returned function can outlive this call and build
    // the page repeatedly. Tables and language come before the builder: a label made earlier would
    // keep the text of the previous language.
    return [english, builder](Scene& scene) {
        foundation::LocalizationMain::UseShippedTables();
        foundation::LocalizationMain::SetCurrentLanguage(english ? foundation::LanguageType::English
                                                                 : foundation::LanguageType::Japanese);
        builder(scene);
    };
}

void AddGalleryScenes(std::map<std::string, SceneBuilder>& scenes, bool english) {
    scenes.emplace("NewsPanel",
                   Localised(english, [english](Scene& scene) { PanelPage(scene, english, false); }));
    scenes.emplace("NewsDetail",
                   Localised(english, [english](Scene& scene) { PanelPage(scene, english, true); }));
    scenes.emplace("NewsDialog", Localised(english, [english](Scene& scene) { DialogPage(scene, english); }));
    scenes.emplace("NewsNetworkError", Localised(english, ErrorPage));
    // The developer pages go into a map of their own first, so that each can be wrapped with the
    // language switch. emplace leaves an existing entry alone, so a page name already in scenes
    // keeps its first builder.
    std::map<std::string, SceneBuilder> developerPages;
    developer::AddGalleryScenes(developerPages, english);
    for (auto& [name, builder] : developerPages) {
        scenes.emplace(name, Localised(english, std::move(builder)));
    }
}

}  // namespace lark::settings::news
