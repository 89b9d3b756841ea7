#pragma once
// The key-value preference store: one SQLite file holding one table of typed
// entries (integer, float, text), each with a checksum of its key and value, so
// a flipped byte is found rather than read as progress. Every set or delete is its own committed
// transaction, because the game writes progress the moment it changes and never
// saves at the end; the writes of one game event (a knock-out pays money and
// raises two counts) go in one batch, committed when the event ends, so a crash
// never leaves them disagreeing. A file that cannot be used (not one of our
// stores, damaged, or not writable) is refused with a StoreError when opened and
// left exactly as it was.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace torvel {

enum class PrefKind { Int = 0, Float = 1, Text = 2 };

using PrefValue = std::variant<std::int32_t, float, std::string>;

struct PrefEntry {
    std::string key;
    PrefValue value;

    PrefKind kind() const { return static_cast<PrefKind>(value.index()); }
    bool operator==(const PrefEntry&) const = default;
};

class PreferenceStore {
public:
    static constexpr const char* fileName = "prefs.sqlite";

    // Opens the store at `file`, creating the file and its folder when missing.
    explicit PreferenceStore(const std::filesystem::path& file);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // $XDG_DATA_HOME/torvel when that is an absolute path, else ~/.local/share/torvel.
    static std::filesystem::path defaultDirectory();

    void setInt(const std::string& key, std::int32_t value);
    void setFloat(const std::string& key, float value);
    void setText(const std::string& key, const std::string& value);
    void set(const std::string& key, const PrefValue& value);

    // A missing entry, or one of another kind, gives the caller's default.
    std::int32_t getInt(const std::string& key, std::int32_t defaultValue = 0) const;
    float getFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string getText(const std::string& key, const std::string& defaultValue = {}) const;
    std::optional<PrefValue> get(const std::string& key) const;

    bool hasKey(const std::string& key) const;
    void deleteKey(const std::string& key);

    // Told after each committed set, and after each delete with no value. One
    // listener; an empty one ends the telling.
    using WriteListener = std::function<void(const std::string& key, const std::optional<PrefValue>& value)>;
    void setWriteListener(WriteListener listener) { m_writeListener = std::move(listener); }

    // Writes between beginBatch and commitBatch are one transaction. Batches
    // nest; only the outermost commits. rollbackBatch drops the whole batch.
    void beginBatch();
    void commitBatch();
    void rollbackBatch() noexcept;
    bool inBatch() const { return m_batchDepth > 0; }
    // Runs `writes` as one batch, dropped whole when it throws.
    void inOneBatch(const std::function<void()>& writes);

    std::vector<PrefEntry> entries() const;             // sorted by key
    std::vector<std::string> changedKeys() const;       // set or deleted since opening, sorted
    // Entries found damaged when the store opened (their checksum did not
    // match), now kept under KEY.damaged; play reads their defaults.
    const std::vector<std::string>& damagedKeys() const { return m_damaged; }
    const std::filesystem::path& file() const { return m_file; }

private:
    struct StatementDeleter {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;
    struct ConnectionDeleter {
        void operator()(sqlite3* db) const;
    };

    void refuseForeignFile() const;
    void openConnection();
    void refuseUnwritable() const;
    void refuseDamaged() const;
    enum class Layout { None, WithoutSums, Current };
    void checkOrCreateSchema();
    Layout tableLayout() const;
    void addSums();
    void setAsideDamagedEntries();
    std::optional<PrefValue> verifiedValue(sqlite3_stmt* statement, const std::string& key, int kindColumn) const;
    void bindKey(sqlite3_stmt* statement, const std::string& key) const;
    void forEachRow(sqlite3_stmt* statement, const char* what,
                    const std::function<void(sqlite3_stmt*)>& visit) const;
    void deleteEntry(const std::string& key);
    void configure();
    void prepareStatements();
    Statement prepare(const char* sql) const;
    void check(int rc, const char* what) const;
    void runStep(sqlite3_stmt* statement, const char* what) const;
    void writeEntry(const std::string& key, const PrefValue& value);

    std::filesystem::path m_file;
    std::unique_ptr<sqlite3, ConnectionDeleter> m_db;
    Statement m_set;
    Statement m_get;
    Statement m_delete;
    Statement m_all;
    std::set<std::string> m_changed;
    WriteListener m_writeListener;
    int m_batchDepth = 0;
    bool m_needsSums = false;
    std::vector<std::string> m_damaged;
};

} // namespace torvel
