/*
 * Turns scene JSON into materials and particle curves. Each loader tries the short form first, a
 * name or a plain number, then the longer one, and reports bad data through the LoadContext.
 */
#include "platform/render/RenderFields.h"

#include "platform/render/MaterialLibrary.h"

#include <stdexcept>

namespace torvel {
namespace {

ValueCurve readCurve(const nlohmann::json& j, LoadContext& ctx)
{
    ctx.expect(j.is_array(), "a curve must be a list of [time, value] keys");
    std::vector<CurveKey> keys;
    for (const auto& key : j) {
        ctx.expect(key.is_array() && key.size() == 2 && key[0].is_number() && key[1].is_number(),
                   "a curve key must be [time, value]");
        keys.push_back({key[0].get<float>(), key[1].get<float>()});
    }
    return ValueCurve(std::move(keys));
}

float readNumber(const nlohmann::json& j, const char* key, LoadContext& ctx)
{
    ctx.expect(j.contains(key) && j.at(key).is_number(), std::string("expected a number \"") + key + "\"");
    return j.at(key).get<float>();
}

float multiplier(const nlohmann::json& j, LoadContext& ctx)
{
    return j.contains("multiplier") ? readNumber(j, "multiplier", ctx) : 1.0f;
}

} // namespace

void loadMaterialField(const nlohmann::json& j, Material& out, LoadContext& ctx)
{
    if (j.is_string()) {
        const Material* named = MaterialLibrary::instance().find(j.get<std::string>());
        ctx.expect(named != nullptr, "unknown material \"" + j.get<std::string>() + "\"");
        // A copy assignment, so the field holds its own Material rather than a pointer into the
        // library.
        out = *named;
        return;
    }
    // An invalid_argument is handed to the context, so it is reported the same way as this
    // loader's own checks.
    try {
        out = MaterialLibrary::fromJson(j);
    } catch (const std::invalid_argument& e) {
        ctx.fail(e.what());
    }
}

void loadCurveField(const nlohmann::json& j, MinMaxCurve& out, LoadContext& ctx)
{
    if (j.is_number()) {
        out = MinMaxCurve(j.get<float>());
        return;
    }
    ctx.expect(j.is_object(), "expected a number or a curve object, got " + std::string(j.type_name()));
    // The keys present choose the mode: "curve" wins over "curveMin" and "curveMax", and without
    // any of them both "min" and "max" are required. If just one of the curve pair is given, the
    // other is built from an empty key list.
    if (j.contains("curve"))
        out = MinMaxCurve::curve(readCurve(j.at("curve"), ctx), multiplier(j, ctx));
    else if (j.contains("curveMin") || j.contains("curveMax"))
        out = MinMaxCurve::betweenCurves(readCurve(j.value("curveMin", nlohmann::json::array()), ctx),
                                         readCurve(j.value("curveMax", nlohmann::json::array()), ctx),
                                         multiplier(j, ctx));
    else
        out = MinMaxCurve::between(readNumber(j, "min", ctx), readNumber(j, "max", ctx));
}

} // namespace torvel
