#include "game/people/MobPartsSetupper.h"

#include "game/people/RecordReader.h"
#include "platform/core/Random.h"
#include "platform/scene/ComponentType.h"

namespace torvel {

// A set in scene data: {"parts": ["Body/Hair_A", "Body/Cap_A"]}. Its parts lie
// inside the person, so a copy's sets point at the copy's own parts.
template <>
struct FieldCodec<MobPartsSetupper::SetupParts> {
    using Parts = std::vector<Ref<SceneObject>>;
    static const char* kind() { return "a set of parts {parts}"; }
    static void load(const nlohmann::json& j, MobPartsSetupper::SetupParts& out, LoadContext& ctx)
    {
        RecordReader(j, ctx).read("parts", out.parts).finish();
    }
    static void copy(const MobPartsSetupper::SetupParts& from, MobPartsSetupper::SetupParts& to,
                     const CloneMap& map)
    {
        FieldCodec<Parts>::copy(from.parts, to.parts, map);
    }
};

namespace {
const auto registeredMobPartsSetupper = ComponentType<MobPartsSetupper>("MobPartsSetupper")
                            .field("isRandom", &MobPartsSetupper::isRandom)
                            .field("setPartses", &MobPartsSetupper::setPartses)
                            .operation("Init", &MobPartsSetupper::Init)
                            .operation("PartsRandomSetup", &MobPartsSetupper::PartsRandomSetup);
}

void MobPartsSetupper::started()
{
    Init();
    if (isRandom)
        PartsRandomSetup();
}

void MobPartsSetupper::Init()
{
    for (const SetupParts& set : setPartses)
        SetPartsActive(set, false);
}

void MobPartsSetupper::PartsRandomSetup()
{
    if (setPartses.empty())
        return;
    // One draw past the last set stands for the bare look, so each set and the
    // bare look have the same chance.
    const int count = static_cast<int>(setPartses.size());
    const int drawn = Random::range(0, count);
    if (drawn == count)
        return;
    SetPartsActive(setPartses[static_cast<std::size_t>(drawn)], true);
}

void MobPartsSetupper::SetPartsActive(const SetupParts& set, bool active)
{
    for (const Ref<SceneObject>& part : set.parts)
        if (SceneObject* o = part.get())
            o->setActive(active);
}

} // namespace torvel
