#pragma once
// The character model as a world object: the costume's rig and pictures, the living puppet that
// breathes, blinks, looks and moves its mouth, and the hit test on its drawn layers. It sits on the
// one model object of the process, which the presenter creates and the character camera draws.
//
// Not for: choosing the costume or framing the camera (the presenter and the zoom component).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/bundle_archive.h"
#include "platform/assets/picture.h"
#include "platform/device/audio.h"
#include "platform/puppet/puppet.h"
#include "platform/ui/camera.h"

namespace lark::stage {

class PuppetModel final : public ui::WorldGraphic {
public:
    // Reads the rig named `templateName` and every picture of the costume bundle. Throws
    // puppet::ModelError when the rig cannot be used; an undecodable picture is only left out.
    void Load(const assets::BundleArchive& costume, std::string_view templateName);
    bool Loaded() const { return puppet_ != nullptr; }

    puppet::Puppet* Puppet() { return puppet_.get(); }
    const puppet::Puppet* Puppet() const { return puppet_.get(); }
    const puppet::Model* Model() const { return model_.get(); }

    // Look controller: while the target object is active, the head and eyes follow its world
    // position; otherwise they ease back.
    Ref<SceneObject> lookTarget;
    // The names of the parameters that follow the look, with a factor and axis each (empty: the
    // rig's own list). Unknown names are skipped.
    void SetLookParameters(std::vector<puppet::LookParameter> parameters);
    // The parameters the mouth opens. Unknown names are skipped.
    void SetMouthParameters(const std::vector<std::string>& names);

    // Audio mouth input: the level of this source opens the mouth; 0 for none.
    device::SourceId mouthSource = 0;
    float mouthGain = 1;

    // World point (the model object's parent space) <-> the rig's canvas.
    puppet::Point WorldToCanvas(Vec2 world) const;
    Vec2 CanvasToWorld(puppet::Point canvas) const;
    // The frontmost hittable part under a world point.
    std::optional<std::string> HitTest(Vec2 world) const;

    void DrawWorld(ui::DrawContext& context) const override;

protected:
    void OnUpdate() override;

private:
    const lark::Picture* Find(std::string_view picture) const;

    std::unique_ptr<puppet::Model> model_;
    std::unique_ptr<puppet::Puppet> puppet_;
    std::map<std::string, std::unique_ptr<lark::Picture>, std::less<>> pictures_;
};

}  // namespace lark::stage
