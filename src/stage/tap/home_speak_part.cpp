/*
 * Answers a tap on the character with a random spoken line, animates a growing, fading ring, and
 * loads script bundles. A tap goes through PlaySpeakPart to the shared player; the subtitle comes
 * back separately through the generated-line listener, so lines started elsewhere reach the bubble
 * too. Both listeners are registered in OnCreate and must be taken off in OnDestroy. The ring
 * removes its own object when the fade is done, while the loader runs one routine per bundle, with
 * one countdown shared between them.
 */
#include "stage/tap/home_speak_part.h"

#include <algorithm>
#include <cmath>

#include "content/bundles/asset_bundle_manager.h"
#include "content/download/download_manager.h"
#include "content/s3.h"
#include "foundation/analytics/firebace_data_send.h"
#include "foundation/debug/debug.h"
#include "platform/scene/runtime.h"
#include "platform/ui/rect_transform.h"
#include "stage/live2d/live2d_tap.h"
#include "stage/serifu/home_serifu_box.h"
#include "stage/talk/talk_manager2.h"
#include "voice/lines/use_description_set.h"
#include "voice/playback/speak_part_player.h"

namespace lark::stage {

void Home_SpeakPart::OnCreate() {
    Live2DTap::AddOnLive2DTapListener(LARK_METHOD(this, Home_SpeakPart, PlaySpeakPart));
    Ref<Home_SpeakPart> self(this);
    // A lambda cannot be named again for removal as the method above can, so the id is kept for
    // OnDestroy.
    generatedListener = voice::SpeakPartPlayer::AddOnGeneratedListener([self](const std::string& script) {
        if (self) {
            self->OnScripGenerated(script);
        }
    });
}

void Home_SpeakPart::OnDestroy() {
    Live2DTap::RemoveOnLive2DTapListener(LARK_METHOD(this, Home_SpeakPart, PlaySpeakPart));
    voice::SpeakPartPlayer::RemoveOnGeneratedListener(generatedListener);
}

// Returns before the analytics call when there is no line, so a tap is counted only when one is
// about to be said. The tap data is stored first because DataSend is given just the event name.
void Home_SpeakPart::PlaySpeakPart() {
    const auto set = voice::UseDescriptionSet::GetUseDesc(TouchBodyUseDescription);
    if (!set) {
        return;
    }
    const voice::SpeakPartPtr line = set->GetRandomScript();
    if (!line) {
        return;
    }
    foundation::FirebaseData_HomeCharacterTapData tap{line->text};
    tap.SetHomeCharacterTapData();
    foundation::FirebaceDataSend::DataSend("HomeCharacterTapData");
    if (TalkManager2* talk = TalkManager2::Find()) {
        if (talk->UserSpeechParent && talk->UserSpeechParent->ActiveInHierarchy()) {
            talk->UserSpeechParent->SetActive(false);
        }
    }
    Ref<Home_SerifuBox> bubble = serifuBox ? serifuBox : Ref<Home_SerifuBox>(Home_SerifuBox::Instance());
    voice::SpeakPartPlayer::Play(line, [bubble] {
        if (bubble) {
            bubble->HideDelay(true);
        }
    });
}

void Home_SpeakPart::OnScripGenerated(const std::string& script) {
    foundation::Debug::Log("Home_SpeakPart.OnScriptGenerated - message : " + script);
    Home_SerifuBox* bubble = serifuBox ? serifuBox.Get() : Home_SerifuBox::Instance();
    if (bubble) {
        bubble->SetText(script);
    }
}

void Home_MicWaveAnimation::OnStart() {
    myImage = Ref<ui::Image>(GetComponent<ui::Image>());
    if (myImage) {
        // The same colour at alpha 0, so the fade changes only transparency.
        destinationColor = myImage->colour.WithAlpha(0);
    }
}

void Home_MicWaveAnimation::OnUpdate() {
    if (!myImage) {
        return;
    }
    const auto dt = static_cast<float>(FrameTime().delta);
    ui::RectTransform& rect = ui::RectOf(Object());
    rect.sizeDelta = {rect.sizeDelta.x + scaleSpeed * dt, rect.sizeDelta.y + scaleSpeed * dt};
    // The colour moves as one 4-vector, by at most colorSpeed a second.
    Colour& colour = myImage->colour;
    const float dr = destinationColor.r - colour.r;
    const float dg = destinationColor.g - colour.g;
    const float db = destinationColor.b - colour.b;
    const float da = destinationColor.a - colour.a;
    const float distance = std::sqrt(dr * dr + dg * dg + db * db + da * da);
    const float step = colorSpeed * dt;
    // Ends once a step covers what is left, which also keeps a distance of 0 out of the division
    // below. From alpha 1 with dt 0.1, step is 0.12, distance 1 and f 0.12, so alpha becomes 0.88;
    // the whole fade takes about 0.83 seconds.
    if (distance <= step || distance == 0) {
        colour = destinationColor;
        OwnerRuntime().Destroy(Object());
        return;
    }
    const float f = step / distance;
    colour = {colour.r + dr * f, colour.g + dg * f, colour.b + db * f, colour.a + da * f};
}

void Home_ScenarioScriptLoader::LoadScript(std::function<void()> onCompleted,
                                           const std::vector<std::string>* bundleNames) {
    if (!bundleNames) {
        return;
    }
    SceneObject& object = Runtime::Current().CreateObject(kObjectName);
    auto& loader = object.AddComponent<Home_ScenarioScriptLoader>();
    loader.onCompleted = std::move(onCompleted);
    loader.bundleNames = *bundleNames;
    // Despite its name this counts the bundles still to come, and it is set before a routine
    // starts so that an early finish finds the full count. The report comes from the last bundle
    // to load, so an empty list gives none.
    loader.numberLoadedBundles = static_cast<int>(bundleNames->size());
    for (const std::string& name : loader.bundleNames) {
        loader.StartRoutine(loader.LoadOne(name));
    }
}

Routine Home_ScenarioScriptLoader::LoadOne(std::string name) {
    std::string characterID;
    content::AssetBundleManager::TryGetCharaterIDFromBundleName(name, characterID);
    auto info = std::make_shared<content::AssetBundleInfo>();
    co_await content::DownloadManager::Instance().DownloadAssetBundleInfoRoutine(
        content::S3::GetScriptData(name, characterID),
        [info](content::AssetBundleInfo arrived) { *info = arrived; });
    if (info->IsEmpty()) {
        co_return;
    }
    // The download may end after the loader is gone, so its callback tests this reference first.
    Ref<Home_ScenarioScriptLoader> self(this);
    content::DownloadManager::Instance().DownloadAssetBundle(
        *info,
        [self](content::DownloadAssetBundleCallback result) {
            if (!self || !result.isSuccessful) {
                return;
            }
            if (--self->numberLoadedBundles == 0 && self->onCompleted) {
                self->onCompleted();
            }
        },
        false, false);
}

}  // namespace lark::stage
