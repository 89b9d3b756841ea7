/*
 * Reads one bound call of an event, its target object and operation name, from scene data.
 */
#include "game/dismember/DismemberEvent.h"

#include "game/people/RecordReader.h"

namespace torvel {

void FieldCodec<DismemberCall>::load(const nlohmann::json& j, DismemberCall& out, LoadContext& ctx)
{
    RecordReader(j, ctx).read("target", out.target).read("operation", out.operation).finish();
}

} // namespace torvel
