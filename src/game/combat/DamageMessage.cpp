#include "game/combat/DamageMessage.h"

#include "platform/scene/SceneObject.h"

#include <charconv>
#include <cmath>
#include <string>

namespace torvel::DamageMessage {
namespace {

constexpr int kFirstKind = static_cast<int>(HowAttackKind::NonPlayer);
constexpr int kLastKind = static_cast<int>(HowAttackKind::Sword);

// The whole text must spell the number; "12abc" is not 12.
std::optional<float> parseFloat(const std::string& text)
{
    float value = 0.0f;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

// A NaN would make health neither alive nor dead, an infinity would leave it so
// for good; neither is a blow.
std::optional<float> finite(std::optional<float> amount)
{
    if (amount && !std::isfinite(*amount))
        return std::nullopt;
    return amount;
}

std::optional<HowAttackKind> readKind(const Value& element)
{
    const std::optional<int> raw = element.enumOf(kHowAttackKindType);
    if (!raw || *raw < kFirstKind || *raw > kLastKind)
        return std::nullopt;
    return static_cast<HowAttackKind>(*raw);
}

} // namespace

std::optional<float> readAmount(const Value& element)
{
    // An int or a float prints and reads back as itself, so the text round
    // trip is needed only for a text element.
    if (const auto* text = element.as<std::string>())
        return finite(parseFloat(*text));
    return finite(element.number());
}

std::optional<Blow> readBlow(const Args& param)
{
    if (param.size() < 2)
        return std::nullopt;
    const std::optional<float> amount = readAmount(param[0]);
    const Vec3* position = param[1].as<Vec3>();
    if (!amount || *amount < 0.0f || !position)
        return std::nullopt;
    return Blow{*amount, *position};
}

std::optional<Origin> readOrigin(const Args& param)
{
    if (param.size() < 3)
        return std::nullopt;
    const std::optional<HowAttackKind> kind = readKind(param[2]);
    if (!kind)
        return std::nullopt;
    Origin origin{*kind, {}};
    if (param.size() < 4 || param[3].isNull())
        return origin;
    const auto* attacker = param[3].as<Ref<SceneObject>>();
    if (!attacker)
        return std::nullopt;
    origin.attacker = *attacker;
    return origin;
}

Args make(float amount, const Vec3& position) { return Args{Value(amount), Value(position)}; }

Args make(float amount, const Vec3& position, HowAttackKind kind, Ref<SceneObject> attacker)
{
    Args message{Value(amount), Value(position), Value(EnumValue{kHowAttackKindType, static_cast<int>(kind)})};
    if (attacker)
        message.emplace_back(std::move(attacker));
    else
        message.emplace_back();
    return message;
}

} // namespace torvel::DamageMessage
