#include "settings/news/news_dialog.h"

#include "platform/scene/runtime.h"

namespace lark::settings {

NewsDialog* NewsDialog::Find() {
    return Engine().FindObjectOfType<NewsDialog>();
}

NewsDialog& NewsDialog::Create(SceneObject& parent) {
    SceneObject& object = Engine().CreateObject("NewsDialog", &parent);
    return object.AddComponent<NewsDialog>();
}

Routine NewsDialog::UnReadNewsList(std::vector<std::string>) {
    isNewsDialogProcessDone = true;
    co_return;
}

void NewsDialog::StopPlayer() {}

}  // namespace lark::settings
