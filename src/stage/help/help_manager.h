#pragma once
// The help screen: the application's version and the user's analytics id, links to the how-to,
// terms, privacy and top pages of the web site in the menu language, and the licences.
#include <array>
#include <string>

#include "platform/core/ref.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/text.h"

namespace lark::stage {

class HelpManager : public Component {
public:
    static constexpr Vec2 kVersionPosition{0, -793};
    static constexpr Vec2 kUserIdPosition{0, -893};

    Ref<SceneObject> versionText;
    Ref<ui::Text> appUserIDText;

    // The web site's root, ending in "/". Unset: the site beside the content server's root.
    static void SetWebSiteRoot(std::string root);
    static std::string WebSiteRoot();
    // {Japanese, English} addresses of each page.
    static std::array<std::string, 2> howtoUrl();
    static std::array<std::string, 2> termsUrl();
    static std::array<std::string, 2> privacyUrl();
    static std::array<std::string, 2> hpUrl();

    void OnClickBack();
    void OnClickHowToUse();
    void OnClickTermsOfService();
    void OnClickPrivacy();
    void OnClickOfficialHP();
    void OnClickLicense();

protected:
    void OnStart() override;

private:
    void Open(const std::array<std::string, 2>& urls);
};

}  // namespace lark::stage
