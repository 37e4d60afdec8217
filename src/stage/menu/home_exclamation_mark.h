#pragma once
// The red badges of the home menu: new items on the closet row, unread news on the news button,
// characters never selected on the character row, and one on the menu button while any of the
// three is shown. They follow the catalogue, the news index and the character catalogue.
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"

namespace lark::stage {

class Home_ExclamationMark : public Component {
public:
    Ref<SceneObject> menu;
    Ref<SceneObject> item;
    Ref<SceneObject> news;
    Ref<SceneObject> charaSelect;

    void ItemCheck();
    void NewsCheck();
    void CharacterCheck();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void ShowMenuBadge();

    SubscriptionId catalogReady = 0;
    SubscriptionId newsSaved = 0;
    SubscriptionId newsOpened = 0;
    SubscriptionId charactersSaved = 0;
};

}  // namespace lark::stage
