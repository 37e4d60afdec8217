/*
 * Turns the text of a model file into a checked Model and evaluates the curves it holds. Parse
 * calls ParseJson, which reads the sections in dependency order: parameters first, because parts,
 * look and clips refer to them by id, and layers after clips. Ids become vector indices through
 * the three index maps. The small readers at the top report bad input through Fail, which throws,
 * so a caller never receives a half-built model.
 */
#include "platform/puppet/model.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace lark::puppet {
namespace {

using Json = nlohmann::json;

constexpr float kDefaultFade = 0.3f;

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw ModelError(fmt::format("model: {}: {}", where, what));
}

float Number(const Json& j, const std::string& where) {
    if (!j.is_number()) {
        Fail(where, "expected a number");
    }
    // Read wide: a value beyond the range of float cannot be converted to one.
    const double v = j.get<double>();
    // Must come before the cast: 1e39 is a finite double but lies above the largest float, about
    // 3.4e38.
    if (!std::isfinite(v) || std::abs(v) > std::numeric_limits<float>::max()) {
        Fail(where, "the number is not finite");
    }
    return static_cast<float>(v);
}

// Only an absent key gives the fallback. A key that is present with null or a string fails under
// the name `where.key`.
float NumberOr(const Json& object, const char* key, float fallback, const std::string& where) {
    const auto it = object.find(key);
    return it == object.end() ? fallback : Number(*it, where + "." + key);
}

std::string Text(const Json& object, const char* key, const std::string& where, bool required) {
    const auto it = object.find(key);
    if (it == object.end()) {
        if (required) {
            Fail(where, fmt::format("\"{}\" is missing", key));
        }
        return {};
    }
    if (!it->is_string()) {
        Fail(where + "." + key, "expected a string");
    }
    return it->get<std::string>();
}

Point PointOf(const Json& j, const std::string& where) {
    if (!j.is_array() || j.size() != 2) {
        Fail(where, "expected [x, y]");
    }
    return {Number(j[0], where), Number(j[1], where)};
}

const Json& Array(const Json& object, const char* key, const std::string& where) {
    // The result is a reference, so the list for an absent key has to outlive the call; a local
    // one would leave the caller's loop on a destroyed object.
    static const Json kEmpty = Json::array();
    const auto it = object.find(key);
    if (it == object.end()) {
        return kEmpty;
    }
    if (!it->is_array()) {
        Fail(where + "." + key, "expected an array");
    }
    return *it;
}

Curve CurveOf(const Json& j, const std::string& where) {
    if (!j.is_array() || j.empty()) {
        Fail(where, "expected a list of [at, value] keys");
    }
    Curve curve;
    for (const Json& k : j) {
        const Point p = PointOf(k, where);
        // Strictly increasing keys keep the divisor in Linear and Smooth above zero and let
        // upper_bound search them. The test sees the narrowed floats, so 16777216 and 16777217,
        // which become the same float, are refused too.
        if (!curve.keys.empty() && p.x <= curve.keys.back().at) {
            Fail(where, "keys must be in increasing order");
        }
        curve.keys.push_back({p.x, p.y});
    }
    return curve;
}

Property PropertyOf(const std::string& name, const std::string& where) {
    static const std::pair<const char*, Property> kNames[] = {{"x", Property::X},
                                                              {"y", Property::Y},
                                                              {"rotate", Property::Rotate},
                                                              {"scale", Property::Scale},
                                                              {"scaleX", Property::ScaleX},
                                                              {"scaleY", Property::ScaleY},
                                                              {"opacity", Property::Opacity}};
    for (const auto& [n, p] : kNames) {
        if (name == n) {
            return p;
        }
    }
    Fail(where, fmt::format("unknown property \"{}\"", name));
}

}  // namespace

float Curve::Linear(float at) const {
    if (keys.empty()) {
        return 0;
    }
    // Past the two end tests `at` lies strictly between the first and last key, so upper_bound
    // finds a key that is neither begin nor end, and both hi and hi - 1 can be read.
    if (at <= keys.front().at) {
        return keys.front().value;
    }
    if (at >= keys.back().at) {
        return keys.back().value;
    }
    const auto hi =
        std::upper_bound(keys.begin(), keys.end(), at, [](float t, const Key& k) { return t < k.at; });
    const auto lo = hi - 1;
    // For keys [-30, -12] and [30, 12], at = 15 gives f = 45 / 60 = 0.75 and a result of -12 + 24
    // * 0.75 = 6.
    const float f = (at - lo->at) / (hi->at - lo->at);
    return lo->value + (hi->value - lo->value) * f;
}

float Curve::Smooth(float at) const {
    // Linear answers for no keys, one key and the flat ends, so the search below starts with `at`
    // strictly inside the curve.
    if (keys.size() < 2 || at <= keys.front().at || at >= keys.back().at) {
        return Linear(at);
    }
    const auto hi =
        std::upper_bound(keys.begin(), keys.end(), at, [](float t, const Key& k) { return t < k.at; });
    const auto lo = hi - 1;
    const float f = (at - lo->at) / (hi->at - lo->at);
    // The slope is zero at both keys, so a value leaves and reaches each key gently: f = 0.25
    // becomes 0.0625 * 2.5 = 0.15625, while f = 0.5 stays 0.5.
    const float eased = f * f * (3 - 2 * f);
    return lo->value + (hi->value - lo->value) * eased;
}

int Model::FindParameter(std::string_view id) const {
    const auto it = parameterIndex.find(std::string(id));
    return it == parameterIndex.end() ? -1 : it->second;
}

int Model::FindPart(std::string_view id) const {
    const auto it = partIndex.find(std::string(id));
    return it == partIndex.end() ? -1 : it->second;
}

int Model::FindClip(std::string_view name) const {
    const auto it = clipIndex.find(std::string(name));
    return it == clipIndex.end() ? -1 : it->second;
}

Model Model::Parse(std::string_view text) {
    try {
        // A ModelError from Fail is not a Json::exception and passes through with its own message.
        // Library errors are converted below, such as the one from value("loop", false) on a key
        // that is not a boolean.
        return ParseJson(text);
    } catch (const Json::exception& e) {
        // A field of the wrong type, such as a string where a number belongs.
        Fail("file", e.what());
    }
}

Model Model::ParseJson(std::string_view text) {
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::parse_error& e) {
        Fail("file", e.what());
    }
    if (!root.is_object()) {
        Fail("file", "expected an object");
    }
    Model m;

    if (const auto it = root.find("canvas"); it != root.end()) {
        const Json& c = *it;
        // Read before origin and scale, whose defaults come from the size: 1000 by 1400 with
        // neither given puts the origin at (500, 700) with 700 units per world unit.
        m.canvas.width = NumberOr(c, "width", m.canvas.width, "canvas");
        m.canvas.height = NumberOr(c, "height", m.canvas.height, "canvas");
        m.canvas.origin = c.contains("origin") ? PointOf(c["origin"], "canvas.origin")
                                               : Point{m.canvas.width / 2, m.canvas.height / 2};
        m.canvas.unitsPerWorld = NumberOr(c, "unitsPerWorld", m.canvas.height / 2, "canvas");
        if (m.canvas.unitsPerWorld <= 0) {
            Fail("canvas.unitsPerWorld", "must be positive");
        }
    }

    for (const Json& p : Array(root, "parameters", "file")) {
        Parameter param;
        param.id = Text(p, "id", "parameters", true);
        const std::string where = "parameter " + param.id;
        param.min = NumberOr(p, "min", 0, where);
        param.max = NumberOr(p, "max", 1, where);
        // Tested before the default is worked out, since std::clamp is undefined when the low
        // bound is above the high one.
        if (param.min > param.max) {
            Fail(where, "needs min <= max");
        }
        // An absent default is the value of the range nearest to 0: 0 for [-30, 30], 10 for [10,
        // 20].
        param.defaultValue = NumberOr(p, "default", std::clamp(0.0f, param.min, param.max), where);
        if (param.min > param.max || param.defaultValue < param.min || param.defaultValue > param.max) {
            Fail(where, "needs min <= default <= max");
        }
        // The current size is the index that the push_back below will give, so the two must stay
        // paired. The id is copied here because `param` is moved from afterwards.
        if (!m.parameterIndex.emplace(param.id, static_cast<int>(m.parameters.size())).second) {
            Fail(where, "declared twice");
        }
        m.parameters.push_back(std::move(param));
    }

    // Works only once the loop above has filled the parameters. Bindings, blink, mouth, look and
    // tracks all take their indices from here, so each one is valid for a vector sized by
    // Parameters().
    const auto parameterOf = [&m](const std::string& id, const std::string& where) {
        const int index = m.FindParameter(id);
        if (index < 0) {
            Fail(where, fmt::format("unknown parameter \"{}\"", id));
        }
        return index;
    };

    for (const Json& p : Array(root, "parts", "file")) {
        Part part;
        part.id = Text(p, "id", "parts", true);
        const std::string where = "part " + part.id;
        if (const std::string parent = Text(p, "parent", where, false); !parent.empty()) {
            // A part enters partIndex at the end of its own turn, so this finds earlier parts
            // alone, and one that names itself fails. A parent's index is therefore below its
            // child's, which lets Puppet::Update pose all parts in one forward loop.
            part.parent = m.FindPart(parent);
            if (part.parent < 0) {
                Fail(where, fmt::format("parent \"{}\" must be declared before it", parent));
            }
        }
        if (p.contains("pivot")) {
            part.pivot = PointOf(p["pivot"], where + ".pivot");
        }
        part.picture = Text(p, "picture", where, false);
        if (part.Drawn()) {
            const auto rect = p.find("rect");
            if (rect == p.end() || !rect->is_array() || rect->size() != 4) {
                Fail(where, "a drawn part needs \"rect\": [x, y, width, height]");
            }
            part.rectX = Number((*rect)[0], where + ".rect");
            part.rectY = Number((*rect)[1], where + ".rect");
            part.rectWidth = Number((*rect)[2], where + ".rect");
            part.rectHeight = Number((*rect)[3], where + ".rect");
            // Puppet::HitTest divides by both.
            if (part.rectWidth <= 0 || part.rectHeight <= 0) {
                Fail(where + ".rect", "width and height must be positive");
            }
        }
        if (const auto hit = p.find("hit"); hit != p.end()) {
            if (!hit->is_boolean()) {
                Fail(where + ".hit", "expected true or false");
            }
            part.hit = hit->get<bool>();
        }
        // Not limited to 0..1 here; Puppet::Update clamps it after the bindings have multiplied
        // it.
        part.opacity = NumberOr(p, "opacity", 1, where);
        for (const Json& b : Array(p, "bind", where)) {
            Binding binding;
            binding.parameter = parameterOf(Text(b, "param", where + ".bind", true), where);
            binding.property = PropertyOf(Text(b, "prop", where + ".bind", true), where);
            // A missing "keys" arrives as null, which CurveOf refuses.
            binding.curve = CurveOf(b.value("keys", Json()), where + ".bind.keys");
            part.bindings.push_back(std::move(binding));
        }
        if (!m.partIndex.emplace(part.id, static_cast<int>(m.parts.size())).second) {
            Fail(where, "declared twice");
        }
        m.parts.push_back(std::move(part));
    }

    for (const Json& id : Array(root, "blink", "file")) {
        m.blink.push_back(parameterOf(id.is_string() ? id.get<std::string>() : "", "blink"));
    }
    for (const Json& id : Array(root, "mouth", "file")) {
        m.mouth.push_back(parameterOf(id.is_string() ? id.get<std::string>() : "", "mouth"));
    }
    if (const auto it = root.find("look"); it != root.end()) {
        const Json& look = *it;
        if (look.contains("centre")) {
            m.lookCentre = PointOf(look["centre"], "look.centre");
        }
        m.lookRadius = NumberOr(look, "radius", m.lookRadius, "look");
        // Puppet::LookAt divides by the radius.
        if (m.lookRadius <= 0) {
            Fail("look.radius", "must be positive");
        }
        for (const Json& l : Array(look, "params", "look")) {
            LookParameter lp;
            lp.parameter = parameterOf(Text(l, "param", "look.params", true), "look");
            lp.factor = NumberOr(l, "factor", 1, "look");
            const std::string axis = Text(l, "axis", "look", false);
            // An unknown axis also lands on X here, but the next test throws before it is stored.
            // Case matters: "y" is refused.
            lp.axis = axis == "Y" ? LookAxis::Y : axis == "Z" ? LookAxis::Z : LookAxis::X;
            if (!axis.empty() && axis != "X" && axis != "Y" && axis != "Z") {
                Fail("look", fmt::format("unknown axis \"{}\"", axis));
            }
            m.look.push_back(lp);
        }
    }

    for (const Json& c : Array(root, "clips", "file")) {
        Clip clip;
        clip.name = Text(c, "name", "clips", true);
        const std::string where = "clip " + clip.name;
        clip.layer = static_cast<int>(NumberOr(c, "layer", 0, where));
        clip.duration = NumberOr(c, "duration", 0, where);
        clip.fade = NumberOr(c, "fade", kDefaultFade, where);
        clip.next = Text(c, "next", where, false);
        clip.loop = c.value("loop", false);
        if (clip.duration < 0 || clip.fade < 0) {
            Fail(where, "duration and fade cannot be negative");
        }
        // A time cannot be wrapped into a span of zero length. A clip that does not loop may have
        // one.
        if (clip.loop && clip.duration <= 0) {
            Fail(where, "a looping clip needs a duration");
        }
        if (const auto tracks = c.find("tracks"); tracks != c.end()) {
            if (!tracks->is_object()) {
                Fail(where + ".tracks", "expected an object of parameter curves");
            }
            for (const auto& [param, keys] : tracks->items()) {
                clip.tracks.push_back({parameterOf(param, where), CurveOf(keys, where + "." + param)});
            }
        }
        if (!m.clipIndex.emplace(clip.name, static_cast<int>(m.clips.size())).second) {
            Fail(where, "declared twice");
        }
        m.clips.push_back(std::move(clip));
    }

    for (const Json& l : Array(root, "layers", "file")) {
        m.layers.push_back({Text(l, "name", "layers", true), Text(l, "default", "layers", false)});
    }
    // A clip without a "layer" key gets layer 0, so a file that lists no layers still needs one
    // for it to play on.
    if (m.layers.empty()) {
        m.layers.push_back({"motion", ""});
    }
    for (const Layer& layer : m.layers) {
        if (!layer.defaultClip.empty() && m.FindClip(layer.defaultClip) < 0) {
            Fail("layer " + layer.name, fmt::format("unknown default clip \"{}\"", layer.defaultClip));
        }
    }
    // Done in a second pass because `next` may name a clip further down the file, and `layer` can
    // be tested only when the layers are known.
    for (const Clip& clip : m.clips) {
        if (clip.layer < 0 || clip.layer >= static_cast<int>(m.layers.size())) {
            Fail("clip " + clip.name, fmt::format("layer {} does not exist", clip.layer));
        }
        if (!clip.next.empty()) {
            const int next = m.FindClip(clip.next);
            if (next < 0) {
                Fail("clip " + clip.name, fmt::format("unknown next clip \"{}\"", clip.next));
            }
            if (m.clips[next].layer != clip.layer) {
                Fail("clip " + clip.name, "its next clip is on another layer");
            }
        }
    }
    return m;
}

}  // namespace lark::puppet
