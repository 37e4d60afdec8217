#pragma once
// The character model format: a rig of layered pictures whose placement follows parameters, and
// the keyframed clips (motions and faces) that move those parameters.
//
// A model is one JSON file, `model.json`, in a folder with the pictures that every costume shares
// (face, eyes, hair). A costume is a folder of SVG pictures named after the parts' `picture` field
// (`<picture>.svg`); a picture is taken from the costume's folder first and then from the model's,
// so a costume may also replace a shared layer, and a part whose picture neither folder has is
// simply not drawn. Every picture is drawn in the same canvas coordinates (x right, y down), so a
// layer at rest sits where the artist placed it.
//
//   {
//     "canvas": {"width": 1000, "height": 1400, "origin": [500, 1320], "unitsPerWorld": 650},
//     "parameters": [{"id": "ParamAngleX", "min": -30, "max": 30, "default": 0}, ...],
//     "parts": [
//       {"id": "Body", "pivot": [500, 1000], "picture": "body", "rect": [300, 700, 400, 620]},
//       {"id": "Head", "parent": "Body", "pivot": [500, 760],
//        "bind": [{"param": "ParamAngleZ", "prop": "rotate", "keys": [[-30, -12], [30, 12]]}]},
//       {"id": "Blush", "parent": "Head", "picture": "blush", "rect": [...], "hit": false,
//        "opacity": 0.8}, ...
//     ],
//     "blink": ["ParamEyeLOpen", "ParamEyeROpen"],
//     "mouth": ["ParamMouthOpenY"],
//     "look": {"centre": [500, 560], "radius": 500,
//              "params": [{"param": "ParamAngleX", "factor": 30, "axis": "X"}, ...]},
//     "layers": [{"name": "motion", "default": "I_idling_motion_01"},
//                {"name": "face", "default": "00_nomal"}],
//     "clips": [
//       {"name": "I_idling_motion_01", "layer": 0, "duration": 3.2, "loop": true, "fade": 0.4,
//        "tracks": {"ParamBreath": [[0, 0], [1.6, 1], [3.2, 0]]}},
//       {"name": "nod", "layer": 0, "duration": 1.0, "next": "I_idling_motion_01", ...}, ...
//     ]
//   }
//
// canvas: the picture space. `origin` is the canvas point at world (0, 0) and `unitsPerWorld` the
//   canvas units in one world unit; world y points up. The presenter's camera works in world units.
// parameters: named values, clamped to [min, max] after every controller has run. `default`
//   (0 clamped into the range when absent) is the value where no clip or controller moves it.
// parts: drawn back to front in file order. A parent comes before its children, so the hierarchy
//   has no cycles. Each part turns and scales about its canvas `pivot`, then moves; its children
//   follow it. `picture` and `rect` (x, y, width, height in canvas units: the picture's viewBox)
//   make a part drawn; `hit` (default true) makes a drawn part answer hit tests. `opacity` is its
//   resting opacity, multiplied down the hierarchy.
// bind: a property driven by a parameter through piecewise-linear keys [parameter value, property
//   value], held flat beyond the first and last key. Properties: "x", "y" (canvas units) and
//   "rotate" (degrees) add up; "scale", "scaleX", "scaleY" and "opacity" multiply.
// blink, mouth: the parameters the eye blink multiplies and the lip-sync adds to.
// look: the parameters that follow the look target, each adding factor times the target's axis
//   value: X and Y are the target's offset from `centre`, divided by `radius`, within [-1, 1]
//   (Y is positive upwards); Z is X times Y, for a tilt of the head.
// layers: the animator's layers; each plays one clip at a time and starts in its `default`. Where
//   two layers drive one parameter, the later layer wins.
// clips: keys [seconds, value] per parameter, eased smoothly between keys. A looping clip wraps;
//   any other holds its last keys, then cross-fades to `next` when one is named. `fade` is the
//   cross-fade into the clip, in seconds (default 0.3).
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/puppet/affine.h"

namespace lark::puppet {

// A model file that cannot be used. The message names the part, clip or field at fault.
class ModelError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One key of a curve: `at` is a parameter value (bindings) or a time in seconds (clips).
struct Key {
    float at = 0;
    float value = 0;
};

// Piecewise curve through sorted keys, flat beyond both ends.
struct Curve {
    std::vector<Key> keys;
    float Linear(float at) const;
    float Smooth(float at) const;
};

struct Parameter {
    std::string id;
    float min = 0;
    float max = 1;
    float defaultValue = 0;
};

enum class Property { X, Y, Rotate, Scale, ScaleX, ScaleY, Opacity };

struct Binding {
    int parameter = 0;
    Property property = Property::X;
    Curve curve;
};

struct Part {
    std::string id;
    int parent = -1;
    Point pivot;
    std::string picture;
    float rectX = 0, rectY = 0, rectWidth = 0, rectHeight = 0;
    bool hit = true;
    float opacity = 1;
    std::vector<Binding> bindings;

    bool Drawn() const { return !picture.empty(); }
};

enum class LookAxis { X, Y, Z };

struct LookParameter {
    int parameter = 0;
    float factor = 1;
    LookAxis axis = LookAxis::X;
};

struct Track {
    int parameter = 0;
    Curve curve;
};

struct Clip {
    std::string name;
    int layer = 0;
    float duration = 0;
    bool loop = false;
    float fade = 0.3f;
    std::string next;
    std::vector<Track> tracks;
};

struct Layer {
    std::string name;
    std::string defaultClip;
};

struct Canvas {
    float width = 1000;
    float height = 1000;
    Point origin;
    float unitsPerWorld = 500;

    Point CanvasToWorld(Point p) const {
        return {(p.x - origin.x) / unitsPerWorld, (origin.y - p.y) / unitsPerWorld};
    }
    Point WorldToCanvas(Point p) const {
        return {origin.x + p.x * unitsPerWorld, origin.y - p.y * unitsPerWorld};
    }
};

// A loaded model file. Immutable; any number of puppets may share one.
class Model {
public:
    // Throws ModelError for malformed JSON, a missing or unknown name, a duplicate id, a parent
    // declared after its child, unsorted keys or a clip on a layer that does not exist.
    static Model Parse(std::string_view json);

    const Canvas& GetCanvas() const { return canvas; }
    const std::vector<Parameter>& Parameters() const { return parameters; }
    const std::vector<Part>& Parts() const { return parts; }
    const std::vector<Clip>& Clips() const { return clips; }
    const std::vector<Layer>& Layers() const { return layers; }
    const std::vector<int>& BlinkParameters() const { return blink; }
    const std::vector<int>& MouthParameters() const { return mouth; }
    const std::vector<LookParameter>& LookParameters() const { return look; }
    Point LookCentre() const { return lookCentre; }
    float LookRadius() const { return lookRadius; }

    // -1 when absent.
    int FindParameter(std::string_view id) const;
    int FindPart(std::string_view id) const;
    int FindClip(std::string_view name) const;

private:
    static Model ParseJson(std::string_view json);

    Canvas canvas;
    std::vector<Parameter> parameters;
    std::vector<Part> parts;
    std::vector<Clip> clips;
    std::vector<Layer> layers;
    std::vector<int> blink;
    std::vector<int> mouth;
    std::vector<LookParameter> look;
    Point lookCentre;
    float lookRadius = 1;
    std::unordered_map<std::string, int> parameterIndex;
    std::unordered_map<std::string, int> partIndex;
    std::unordered_map<std::string, int> clipIndex;
};

}  // namespace lark::puppet
