/*
 * Keeps one list of scene names, bottom first, that push and pop share. SceneChange records the
 * place to return to before it starts the load, because SceneStackPush reads the active scene's
 * name, which must still be the scene being left. Going from home to A to B makes the list
 * [HomeScene], then [HomeScene, A]; BackScene from B loads A, and the next one loads home.
 */
#include "foundation/navigation/stack_scene_manager.h"

#include <algorithm>

#include "foundation/debug/debug.h"
#include "foundation/navigation/scene_loader.h"
#include "platform/core/per_run.h"
#include "platform/scene/runtime.h"

namespace lark::foundation::StackSceneManager {
namespace {

PerRun<std::vector<std::string>> stack{};

}  // namespace

void SceneChange(const std::string& sceneName) {
    SceneStackPush(sceneName);
    SceneLoader::Load(sceneName);
}

void SceneStackPush(const std::string& sceneName) {
    // The first push only lays down the home entry, whatever scene is active.
    if (std::find(stack->begin(), stack->end(), SceneLoader::HOME_SCENE) == stack->end()) {
        stack->push_back(SceneLoader::HOME_SCENE);
        return;
    }
    if (sceneName == SceneLoader::HOME_SCENE) {
        return;
    }
    const std::string active = Engine().ActiveScene().Name();
    Debug::Log("現在のシーン名をスタック：" + active);
    stack->push_back(active);
}

void BackScene() {
    if (SceneStackPeek() == kNull) {
        Debug::Log("シーンがスタックされていません。ホーム画面に戻ります");
        Engine().LoadScene(SceneLoader::HOME_SCENE);
        return;
    }
    SceneLoader::Load(SceneStackPop());
}

std::string SceneStackPeek() {
    return stack->empty() ? std::string(kNull) : stack->back();
}

std::string SceneStackPop() {
    if (stack->empty()) {
        return kNull;
    }
    // The home entry is returned but left in place, so repeated calls keep giving it.
    if (stack->back() == SceneLoader::HOME_SCENE) {
        Debug::Log("HomeSceneしかストックされていない");
        return SceneLoader::HOME_SCENE;
    }
    std::string top = stack->back();
    Debug::Log(top + "：ポップ");
    stack->pop_back();
    return top;
}

std::vector<std::string> Entries() {
    return *stack;
}

}  // namespace lark::foundation::StackSceneManager
