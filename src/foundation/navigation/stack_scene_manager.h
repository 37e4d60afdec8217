#pragma once
// The history of screens opened from menus: opening one records where the user came from and Back
// returns there. The home screen is the floor: Back never goes below it. Main thread only.
#include <string>
#include <vector>

namespace lark::foundation::StackSceneManager {

inline constexpr const char* kNull = "Null";

void SceneChange(const std::string& sceneName);
void SceneStackPush(const std::string& sceneName);
void BackScene();
std::string SceneStackPeek();
std::string SceneStackPop();
// Bottom first.
std::vector<std::string> Entries();

}  // namespace lark::foundation::StackSceneManager
