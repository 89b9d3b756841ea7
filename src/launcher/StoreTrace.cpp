/*
 * Forwards the store's write notifications to the scene's gameplay trace, giving each value the
 * JSON type of its stored kind.
 */
#include "launcher/StoreTrace.h"

#include "game/frame/GameplayEvents.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/trace/GameplayTrace.h"

#include <variant>

namespace torvel {
namespace {

void addValue(TraceEvent& event, const std::optional<PrefValue>& value)
{
    constexpr const char* kValue = "value";
    if (!value)
        event.null(kValue);
    else if (const auto* number = std::get_if<std::int32_t>(&*value))
        event.integer(kValue, *number);
    else if (const auto* real = std::get_if<float>(&*value))
        event.number(kValue, *real);
    else
        event.text(kValue, std::get<std::string>(*value));
}

} // namespace

StoreTrace::StoreTrace(PreferenceStore& store, const Scene& scene) : m_store(store)
{
    // The scene is captured by reference, so this object must be destroyed before the scene is.
    m_store.setWriteListener([&scene](const std::string& key, const std::optional<PrefValue>& value) {
        TraceEvent event = GameplayTrace::event(scene, GameplayEvents::kStore);
        event.text("key", key);
        addValue(event, value);
    });
}

// Clears whatever listener is set, so a successor must be built after this has run.
StoreTrace::~StoreTrace() { m_store.setWriteListener({}); }

} // namespace torvel
