/*
 * Turns a costume bundle's rig and pictures into a puppet that is animated each frame and drawn
 * into the world. Load has to succeed first; it fills model_ and puppet_ together, so a check of
 * puppet_ covers both. Each update feeds the look point and mouth level to the puppet before
 * advancing it. Drawing and hit tests share one canvas mapping, used forwards and inverted, so a
 * touch meets the model where it is drawn.
 */
#include "stage/live2d/puppet_model.h"

#include <span>

#include "platform/core/error.h"
#include "platform/core/log.h"
#include "platform/device/audio.h"
#include "platform/puppet/stage.h"
#include "platform/scene/runtime.h"

namespace lark::stage {
namespace {

// Tried in this order, so a picture called face is looked up as face.svg, then face.png, then
// face.
constexpr const char* kPictureExtensions[] = {".svg", ".png", ""};

// A view without a copy, valid only as long as the data behind it.
std::span<const std::byte> Bytes(std::string_view data) {
    return {reinterpret_cast<const std::byte*>(data.data()), data.size()};
}

// The rig's canvas (y down) to the model object's own world units (y up).
Affine CanvasToLocal(const puppet::Canvas& c) {
    // With 100 units per world unit and the origin at (500, 800), canvas point (600, 700) becomes
    // (6 - 5, -7 + 8) = (1, 1).
    const float u = c.unitsPerWorld;
    return {1 / u, 0, 0, -1 / u, -c.origin.x / u, c.origin.y / u};
}

}  // namespace

// A Model asset of the given name is preferred over a Json one. Throws when neither exists, and
// CreateModel catches that and discards the object.
void PuppetModel::Load(const assets::BundleArchive& costume, std::string_view templateName) {
    const assets::BundleAsset* rig = costume.Find(templateName, assets::AssetType::Model);
    if (rig == nullptr) {
        rig = costume.Find(templateName, assets::AssetType::Json);
    }
    if (rig == nullptr) {
        throw puppet::ModelError("the costume " + costume.Name() + " has no rig named " +
                                 std::string(templateName));
    }
    // Parsed before the pictures are cleared, so a rig that throws here leaves the present ones in
    // place.
    auto model = std::make_unique<puppet::Model>(puppet::Model::Parse(costume.Data(*rig)));
    device::Pictures* device = OwnerRuntime().Device().pictures;
    pictures_.clear();
    if (device != nullptr) {
        for (const assets::BundleAsset* asset : costume.FindAll(assets::AssetType::Picture)) {
            // Each picture has its own try block, so one that cannot be decoded costs only itself
            // and not the whole character.
            try {
                pictures_.emplace(asset->name, std::make_unique<lark::Picture>(asset->name, *device,
                                                                               Bytes(costume.Data(*asset))));
            } catch (const std::exception& error) {
                log::Warning("PuppetModel.Load - the picture {} of {} is left out: {}", asset->name,
                             costume.Name(), error.what());
            }
        }
    }
    const auto seed = static_cast<std::uint32_t>(OwnerRuntime().Random().Range(0, 1 << 30));
    auto puppet = std::make_unique<puppet::Puppet>(*model, seed);
    // Tells the puppet which pictures were actually loaded. The capture of this holds because the
    // component owns the puppet.
    puppet->SetPictureFilter([this](std::string_view picture) { return Find(picture) != nullptr; });
    // Moving the pointer leaves the model at the same address, so the puppet built from it stays
    // valid.
    model_ = std::move(model);
    puppet_ = std::move(puppet);
    OwnerRuntime().MarkChanged();
}

const lark::Picture* PuppetModel::Find(std::string_view picture) const {
    for (const char* extension : kPictureExtensions) {
        const auto it = pictures_.find(std::string(picture) + extension);
        if (it != pictures_.end()) {
            return it->second.get();
        }
    }
    return nullptr;
}

void PuppetModel::SetLookParameters(std::vector<puppet::LookParameter> parameters) {
    if (puppet_) {
        puppet_->SetLookParameters(std::move(parameters));
    }
}

void PuppetModel::SetMouthParameters(const std::vector<std::string>& names) {
    if (!puppet_) {
        return;
    }
    std::vector<int> indices;
    for (const std::string& name : names) {
        // Names the rig lacks are dropped, so the list may end up empty.
        if (const int index = model_->FindParameter(name); index >= 0) {
            indices.push_back(index);
        }
    }
    puppet_->SetMouthParameters(std::move(indices));
}

puppet::Point PuppetModel::WorldToCanvas(Vec2 world) const {
    Affine toLocal;
    if (const auto* transform = Object().GetComponent<ui::Transform2D>()) {
        toLocal = transform->LocalToWorld().Inverse();
    }
    // The rightmost step applies first: world to the object's own space, then to the canvas. Needs
    // a loaded model. For an object at the origin with the canvas above, (1, 1) gives (600, 700).
    const Vec2 p = (CanvasToLocal(model_->GetCanvas()).Inverse() * toLocal).Apply(world);
    return {p.x, p.y};
}

Vec2 PuppetModel::CanvasToWorld(puppet::Point canvas) const {
    Affine toWorld;
    if (const auto* transform = Object().GetComponent<ui::Transform2D>()) {
        toWorld = transform->LocalToWorld();
    }
    return (toWorld * CanvasToLocal(model_->GetCanvas())).Apply({canvas.x, canvas.y});
}

std::optional<std::string> PuppetModel::HitTest(Vec2 world) const {
    // A model switched off by SetLive2DModelEnabled cannot be hit, so taps on it find nothing.
    if (!puppet_ || !Object().ActiveInHierarchy()) {
        return std::nullopt;
    }
    return puppet_->HitTest(WorldToCanvas(world));
}

void PuppetModel::OnUpdate() {
    if (!puppet_) {
        return;
    }
    const SceneObject* target = lookTarget.Get();
    // Activity is the on and off switch of the look: LookAt activates the target and StopLook
    // deactivates it.
    if (target != nullptr && target->ActiveInHierarchy()) {
        Vec2 world;
        if (const auto* transform = target->GetComponent<ui::Transform2D>()) {
            world = transform->WorldPosition();
        }
        puppet_->LookAt(WorldToCanvas(world));
    } else {
        puppet_->StopLook();
    }
    const device::Audio* audio = OwnerRuntime().Device().audio;
    puppet_->SetMouthGain(mouthGain);
    // Source 0 means none; then, or without an audio device, the level is 0.
    puppet_->SetMouthLevel(mouthSource != 0 && audio != nullptr ? audio->Level(mouthSource) : 0.0f);
    puppet_->Update(static_cast<float>(FrameTime().delta));
    // The character breathes and blinks on every frame.
    OwnerRuntime().MarkChanged();
}

void PuppetModel::DrawWorld(ui::DrawContext& context) const {
    if (!puppet_) {
        return;
    }
    // Canvas points go to the object's space first and then through the context's transform. Find
    // gives null for a picture that was left out.
    puppet::AppendTo(
        context.list, *puppet_, [this](std::string_view name) { return Find(name); },
        context.transform * CanvasToLocal(model_->GetCanvas()), context.alpha);
}

}  // namespace lark::stage
