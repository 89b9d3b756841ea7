/*
 * Looks up the application context's store on each call, so a newly installed store takes effect
 * at once. With an empty slot, reads return the caller's default and writes end in a warning. A
 * Batch instead holds on to the store it began with until it is committed or destroyed.
 */
#include "platform/prefs/PlayerPrefs.h"

#include "platform/core/AppContext.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"

#include <utility>

namespace torvel {

namespace {

// Returns a reference to the context's own pointer, which lets install replace it in place.
std::shared_ptr<PreferenceStore>& current() { return AppContext::current().preferences; }

void warnDropped(const std::string& key)
{
    Log::warning("[PlayerPrefs] no preference store installed; write of '" + key + "' dropped");
}

} // namespace

std::shared_ptr<PreferenceStore> PlayerPrefs::install(std::shared_ptr<PreferenceStore> store)
{
    // After the swap the parameter holds the previous store, ready to be returned.
    current().swap(store);
    return store;
}

std::shared_ptr<PreferenceStore> PlayerPrefs::installed() { return current(); }

std::int32_t PlayerPrefs::GetInt(const std::string& key, std::int32_t defaultValue)
{
    return current() ? current()->getInt(key, defaultValue) : defaultValue;
}

void PlayerPrefs::SetInt(const std::string& key, std::int32_t value)
{
    if (current())
        current()->setInt(key, value);
    else
        warnDropped(key);
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue)
{
    return current() ? current()->getFloat(key, defaultValue) : defaultValue;
}

void PlayerPrefs::SetFloat(const std::string& key, float value)
{
    if (current())
        current()->setFloat(key, value);
    else
        warnDropped(key);
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue)
{
    return current() ? current()->getText(key, defaultValue) : defaultValue;
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value)
{
    if (current())
        current()->setText(key, value);
    else
        warnDropped(key);
}

bool PlayerPrefs::HasKey(const std::string& key) { return current() && current()->hasKey(key); }

void PlayerPrefs::DeleteKey(const std::string& key)
{
    if (current())
        current()->deleteKey(key);
    else
        warnDropped(key);
}

// Sharing ownership keeps the store alive and the same for begin and commit, even if another is
// installed meanwhile.
PlayerPrefs::Batch::Batch() : m_store(current())
{
    if (m_store)
        m_store->beginBatch();
}

PlayerPrefs::Batch::~Batch()
{
    // The store rolls back at any nesting depth, so an uncommitted inner batch also drops the
    // outer one's writes.
    if (m_store)
        m_store->rollbackBatch();
}

void PlayerPrefs::Batch::commit()
{
    // Emptying m_store first makes a second commit do nothing and keeps the destructor from
    // rolling back, even when commitBatch throws.
    if (const auto store = std::exchange(m_store, nullptr))
        store->commitBatch();
}

} // namespace torvel
