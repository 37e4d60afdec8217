/*
 * Declares one builder for each download dialog; each sets the dialog up on the given object and
 * returns the component, still closed.
 */
#pragma once
#include "platform/scene/scene_object.h"

namespace lark::content {

class DownloadDialog;
class DownloadFailed;
class DownloadAssetBundleDialog;
class ErrorBandleDownload;

DownloadDialog& BuildDownloadDialog(SceneObject& root);
DownloadFailed& BuildDownloadFailed(SceneObject& root);
DownloadAssetBundleDialog& BuildDownloadAssetBundleDialog(SceneObject& root);
ErrorBandleDownload& BuildErrorBandleDownload(SceneObject& root);

}  // namespace lark::content
