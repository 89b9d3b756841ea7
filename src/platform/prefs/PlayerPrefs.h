#pragma once
// The preference accessor the game's components use, shaped like the common
// engine API. It forwards to the PreferenceStore of the application context
// (AppContext), which the application fills at start; with none installed (a
// test that does not care), reads give the defaults and writes are dropped with
// a warning to the log. Store failures (StoreError) pass through: losing
// progress silently is worse than stopping.
#include <cstdint>
#include <memory>
#include <string>

namespace torvel {

class PreferenceStore;

class PlayerPrefs {
public:
    // Returns the store it replaced; an empty pointer uninstalls.
    static std::shared_ptr<PreferenceStore> install(std::shared_ptr<PreferenceStore> store);
    static std::shared_ptr<PreferenceStore> installed();

    static std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0);
    static void SetInt(const std::string& key, std::int32_t value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = {});
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);

    // The writes of one game event, made while a Batch lives, reach the store as
    // one transaction when commit() is called; a batch never committed (an
    // exception left the event) is dropped whole.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        void commit();

    private:
        std::shared_ptr<PreferenceStore> m_store;
    };
};

} // namespace torvel
