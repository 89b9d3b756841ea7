// Durability: the store keeps SQLite's rollback journal (journal_mode DELETE) with
// synchronous=FULL. Each statement runs in autocommit mode, so a set has reached
// the disk when it returns, whether the process is killed or the power fails;
// inside a batch, the batch has reached it when its commit returns, whole or
// not at all.
// WAL would buy concurrent readers and fewer syncs, neither of which matters at a
// few writes a minute, and it leaves -wal/-shm files beside the store that a
// player copying the file for a backup would miss.
#include "platform/prefs/PreferenceStore.h"

#include "platform/core/Log.h"
#include "platform/core/UserDirs.h"
#include "platform/prefs/StoreError.h"

#include <sqlite3.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <unistd.h>

namespace torvel {

namespace {

constexpr const char* kTableName = "prefs";
constexpr const char* kCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value, sum INTEGER)";
// Stores written before entries carried a checksum; they are given one when opened.
constexpr const char* kAddSumColumn = "ALTER TABLE prefs ADD COLUMN sum INTEGER";
constexpr const char* kDamagedSuffix = ".damaged";

// FNV-1a over the key and the value as read back, so a flipped byte in either
// (or in the sum) shows as a mismatch. A NaN and a zero are hashed in one form
// each: SQLite keeps neither a NaN's payload nor, reliably, a zero's sign.
class EntrySum {
public:
    void add(const void* data, std::size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i)
            m_hash = (m_hash ^ bytes[i]) * 1099511628211ull;
    }
    std::int64_t value() const { return static_cast<std::int64_t>(m_hash); }

private:
    std::uint64_t m_hash = 14695981039346656037ull;
};

std::int64_t entrySum(const std::string& key, const PrefValue& value)
{
    EntrySum sum;
    sum.add(key.data(), key.size());
    const auto kind = static_cast<unsigned char>(value.index());
    sum.add(&kind, 1);
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
        sum.add(number, sizeof *number);
    } else if (const auto* real = std::get_if<float>(&value)) {
        const float canonical = std::isnan(*real) ? std::numeric_limits<float>::quiet_NaN() : *real == 0.0f ? 0.0f : *real;
        sum.add(&canonical, sizeof canonical);
    } else {
        const auto& text = std::get<std::string>(value);
        sum.add(text.data(), text.size());
    }
    return sum.value();
}

// Resets a statement when the call that used it ends, even by an exception, so
// the next call finds it ready and holds no read lock meanwhile.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : m_statement(statement) {}
    ~StatementUse()
    {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* m_statement;
};


std::string columnText(sqlite3_stmt* statement, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (text == nullptr)
        return {};
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

// An entry is trusted only when its stored value has the type its kind promises;
// anything else (a hand-edited file) reads as absent rather than as garbage.
std::optional<PrefValue> rowValue(sqlite3_stmt* statement, int kindColumn, int valueColumn)
{
    const int type = sqlite3_column_type(statement, valueColumn);
    switch (sqlite3_column_int(statement, kindColumn)) {
    case static_cast<int>(PrefKind::Int): {
        const sqlite3_int64 value = sqlite3_column_int64(statement, valueColumn);
        if (type != SQLITE_INTEGER || value < std::numeric_limits<std::int32_t>::min()
            || value > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        return PrefValue(static_cast<std::int32_t>(value));
    }
    case static_cast<int>(PrefKind::Float):
        // SQLite stores a NaN as NULL; that is the only way a float entry is NULL.
        if (type == SQLITE_NULL)
            return PrefValue(std::numeric_limits<float>::quiet_NaN());
        if (type != SQLITE_FLOAT && type != SQLITE_INTEGER)
            return std::nullopt;
        return PrefValue(static_cast<float>(sqlite3_column_double(statement, valueColumn)));
    case static_cast<int>(PrefKind::Text):
        if (type != SQLITE_TEXT)
            return std::nullopt;
        return PrefValue(columnText(statement, valueColumn));
    default:
        return std::nullopt;
    }
}

} // namespace

void PreferenceStore::StatementDeleter::operator()(sqlite3_stmt* statement) const
{
    sqlite3_finalize(statement);
}

void PreferenceStore::ConnectionDeleter::operator()(sqlite3* db) const
{
    sqlite3_close_v2(db);
}

PreferenceStore::PreferenceStore(const std::filesystem::path& file) : m_file(file)
{
    refuseForeignFile();
    openConnection();
    refuseUnwritable();
    refuseDamaged();
    checkOrCreateSchema();
    configure();
    if (m_needsSums)
        addSums();
    prepareStatements();
    setAsideDamagedEntries();
}

PreferenceStore::~PreferenceStore()
{
    // A batch still open here was not finished by its event; what it wrote is dropped.
    rollbackBatch();
    // Statements must be finalized before the connection closes.
    m_set.reset();
    m_get.reset();
    m_delete.reset();
    m_all.reset();
}

std::filesystem::path PreferenceStore::defaultDirectory() { return UserDirs::data(); }

// Looks at the file's first bytes ourselves before SQLite touches it, so a file
// that is not a database is never handed to code that might write to it.
void PreferenceStore::refuseForeignFile() const
{
    std::error_code error;
    if (!std::filesystem::exists(m_file, error))
        return;
    if (!std::filesystem::is_regular_file(m_file, error))
        throw StoreError(m_file, "not a regular file");
    if (std::filesystem::file_size(m_file, error) == 0)
        return;
    static constexpr char kMagic[16] = "SQLite format 3";
    std::array<char, sizeof kMagic> header {};
    std::ifstream in(m_file, std::ios::binary);
    if (!in)
        throw StoreError(m_file, "cannot be read");
    in.read(header.data(), header.size());
    if (in.gcount() != static_cast<std::streamsize>(header.size())
        || std::memcmp(header.data(), kMagic, sizeof kMagic) != 0)
        throw StoreError(m_file, "not a preference store (not an SQLite database); left unchanged");
}

void PreferenceStore::openConnection()
{
    std::error_code error;
    if (m_file.has_parent_path())
        std::filesystem::create_directories(m_file.parent_path(), error);
    if (error)
        throw StoreError(m_file, "cannot create folder: " + error.message());
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(m_file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    m_db.reset(db);
    if (rc != SQLITE_OK)
        throw StoreError(m_file, db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_extended_result_codes(db, 1);
    // Another process (the game and `torvel prefs`) may hold the lock briefly.
    check(sqlite3_busy_timeout(db, 2000), "setting the busy timeout");
}

// Found out now rather than at the first write, which would end the game and
// lose the progress of the moment. access() also sees a read-only mount, which
// binds root too; SQLite itself opens a file it cannot write read-only.
void PreferenceStore::refuseUnwritable() const
{
    const std::filesystem::path folder = m_file.has_parent_path() ? m_file.parent_path() : ".";
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        throw StoreError(m_file, "the folder cannot be written (" + std::string(std::strerror(errno))
                                     + "); progress could not be saved");
    if (sqlite3_db_readonly(m_db.get(), "main") == 1 || ::access(m_file.c_str(), W_OK) != 0)
        throw StoreError(m_file, "the file cannot be written (read-only); progress could not be saved");
}

// A damaged page would be accepted and written to, and fail later; SQLite's
// quick check reads every page of the file without changing any.
void PreferenceStore::refuseDamaged() const
{
    const Statement quickCheck = prepare("PRAGMA quick_check");
    StatementUse use(quickCheck.get());
    const int rc = sqlite3_step(quickCheck.get());
    if (rc == SQLITE_ROW && columnText(quickCheck.get(), 0) == "ok")
        return;
    const std::string finding = rc == SQLITE_ROW ? columnText(quickCheck.get(), 0) : sqlite3_errmsg(m_db.get());
    throw StoreError(m_file, "a damaged preference store (" + finding + "); left unchanged");
}

// Only reads happen until the file is known to be ours: an empty database is
// given our table, a database of anything else is refused untouched.
void PreferenceStore::checkOrCreateSchema()
{
    const Statement count = prepare("SELECT count(*) FROM sqlite_master");
    int objects = 0;
    {
        StatementUse use(count.get());
        runStep(count.get(), "reading the schema");
        objects = sqlite3_column_int(count.get(), 0);
    }
    const Layout layout = tableLayout();
    m_needsSums = layout == Layout::WithoutSums;
    if (layout != Layout::None)
        return;
    if (objects != 0)
        throw StoreError(m_file, "an SQLite database but not a preference store (no table 'prefs' with "
                                 "columns key, kind, value); left unchanged");
    check(sqlite3_exec(m_db.get(), kCreateTable, nullptr, nullptr, nullptr), "creating the table");
}

PreferenceStore::Layout PreferenceStore::tableLayout() const
{
    const Statement columns = prepare("SELECT name, pk FROM pragma_table_info(?1)");
    StatementUse use(columns.get());
    check(sqlite3_bind_text(columns.get(), 1, kTableName, -1, SQLITE_STATIC), "binding");
    std::vector<std::string> names;
    bool keyIsPrimary = false;
    for (int rc = sqlite3_step(columns.get()); rc != SQLITE_DONE; rc = sqlite3_step(columns.get())) {
        if (rc != SQLITE_ROW)
            check(rc, "reading the table layout");
        names.push_back(columnText(columns.get(), 0));
        if (names.back() == "key")
            keyIsPrimary = sqlite3_column_int(columns.get(), 1) == 1;
    }
    if (names.empty())
        return Layout::None;
    if (names == std::vector<std::string> {"key", "kind", "value", "sum"} && keyIsPrimary)
        return Layout::Current;
    if (names == std::vector<std::string> {"key", "kind", "value"} && keyIsPrimary)
        return Layout::WithoutSums;
    throw StoreError(m_file, "table 'prefs' has an unexpected layout; left unchanged");
}

// Gives every entry of an older store its checksum, trusting what it holds now.
// An entry whose value does not fit its kind gets none, and so counts as damaged.
void PreferenceStore::addSums()
{
    inOneBatch([this] {
        check(sqlite3_exec(m_db.get(), kAddSumColumn, nullptr, nullptr, nullptr), "adding checksums");
        const Statement rows = prepare("SELECT key, kind, value FROM prefs");
        const Statement update = prepare("UPDATE prefs SET sum = ?2 WHERE key = ?1");
        forEachRow(rows.get(), "adding checksums", [&](sqlite3_stmt* row) {
            const std::string key = columnText(row, 0);
            if (const auto value = rowValue(row, 1, 2)) {
                StatementUse set(update.get());
                bindKey(update.get(), key);
                check(sqlite3_bind_int64(update.get(), 2, entrySum(key, *value)), "binding");
                runStep(update.get(), "adding checksums");
            }
        });
    });
}

// An entry whose checksum does not match (a flipped byte in the file) is moved
// under KEY.damaged as the text it now holds, so it is neither lost nor read as
// progress: play sees the default, `prefs show` lists both the backup and the
// finding.
void PreferenceStore::setAsideDamagedEntries()
{
    std::vector<std::pair<std::string, std::string>> damaged;  // key, stored value as text
    {
        const Statement rows = prepare("SELECT key, kind, value, sum FROM prefs");
        forEachRow(rows.get(), "checking entries", [&](sqlite3_stmt* row) {
            const std::string key = columnText(row, 0);
            if (!verifiedValue(row, key, 1))
                damaged.emplace_back(key, columnText(row, 2));
        });
    }
    if (damaged.empty())
        return;
    inOneBatch([&] {
        for (const auto& [key, text] : damaged) {
            deleteEntry(key);
            writeEntry(key + kDamagedSuffix, PrefValue(text));
            m_damaged.push_back(key);
            Log::warning("damaged preference entry '" + key + "' (its checksum does not match); kept as '" + key
                             + kDamagedSuffix + "', the default is used",
                         m_file.string());
        }
    });
}

// The value of a row whose columns start at `kindColumn` (kind, value, sum),
// or nothing when it does not fit its kind or its checksum.
std::optional<PrefValue> PreferenceStore::verifiedValue(sqlite3_stmt* statement, const std::string& key,
                                                        int kindColumn) const
{
    auto value = rowValue(statement, kindColumn, kindColumn + 1);
    if (!value || sqlite3_column_type(statement, kindColumn + 2) != SQLITE_INTEGER
        || sqlite3_column_int64(statement, kindColumn + 2) != entrySum(key, *value))
        return std::nullopt;
    return value;
}

void PreferenceStore::forEachRow(sqlite3_stmt* statement, const char* what,
                                 const std::function<void(sqlite3_stmt*)>& visit) const
{
    StatementUse use(statement);
    for (int rc = sqlite3_step(statement); rc != SQLITE_DONE; rc = sqlite3_step(statement)) {
        if (rc != SQLITE_ROW)
            check(rc, what);
        visit(statement);
    }
}

void PreferenceStore::bindKey(sqlite3_stmt* statement, const std::string& key) const
{
    check(sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT), "binding");
}

void PreferenceStore::configure()
{
    check(sqlite3_exec(m_db.get(), "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr), "setting the journal");
    check(sqlite3_exec(m_db.get(), "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr), "setting synchronous");
}

void PreferenceStore::prepareStatements()
{
    m_set = prepare("INSERT INTO prefs(key, kind, value, sum) VALUES(?1, ?2, ?3, ?4) "
                    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value, sum = excluded.sum");
    m_get = prepare("SELECT kind, value, sum FROM prefs WHERE key = ?1");
    m_delete = prepare("DELETE FROM prefs WHERE key = ?1");
    m_all = prepare("SELECT key, kind, value, sum FROM prefs ORDER BY key");
}

PreferenceStore::Statement PreferenceStore::prepare(const char* sql) const
{
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v3(m_db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    Statement prepared(statement);
    if ((rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB)
        throw StoreError(m_file, std::string("a damaged preference store (") + sqlite3_errmsg(m_db.get())
                                     + "); left unchanged");
    check(rc, sql);
    return prepared;
}

void PreferenceStore::check(int rc, const char* what) const
{
    if (rc != SQLITE_OK)
        throw StoreError(m_file, std::string(what) + ": " + sqlite3_errmsg(m_db.get()));
}

void PreferenceStore::runStep(sqlite3_stmt* statement, const char* what) const
{
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        check(rc, what);
}

void PreferenceStore::setInt(const std::string& key, std::int32_t value) { set(key, PrefValue(value)); }

void PreferenceStore::setFloat(const std::string& key, float value) { set(key, PrefValue(value)); }

void PreferenceStore::setText(const std::string& key, const std::string& value) { set(key, PrefValue(value)); }

// The listener hears the write once its statement is reset, so it may read
// the store again.
void PreferenceStore::set(const std::string& key, const PrefValue& value)
{
    writeEntry(key, value);
    m_changed.insert(key);
    if (m_writeListener)
        m_writeListener(key, value);
}

void PreferenceStore::writeEntry(const std::string& key, const PrefValue& value)
{
    sqlite3_stmt* statement = m_set.get();
    StatementUse use(statement);
    bindKey(statement, key);
    check(sqlite3_bind_int(statement, 2, static_cast<int>(value.index())), "binding");
    check(sqlite3_bind_int64(statement, 4, entrySum(key, value)), "binding");
    if (const auto* number = std::get_if<std::int32_t>(&value))
        check(sqlite3_bind_int(statement, 3, *number), "binding");
    else if (const auto* real = std::get_if<float>(&value))
        check(sqlite3_bind_double(statement, 3, static_cast<double>(*real)), "binding");
    else {
        const auto& text = std::get<std::string>(value);
        check(sqlite3_bind_text(statement, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT),
              "binding");
    }
    runStep(statement, "writing an entry");
}

std::optional<PrefValue> PreferenceStore::get(const std::string& key) const
{
    sqlite3_stmt* statement = m_get.get();
    StatementUse use(statement);
    bindKey(statement, key);
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE)
        return std::nullopt;
    if (rc != SQLITE_ROW)
        check(rc, "reading an entry");
    return verifiedValue(statement, key, 0);
}

std::int32_t PreferenceStore::getInt(const std::string& key, std::int32_t defaultValue) const
{
    const auto value = get(key);
    const auto* number = value ? std::get_if<std::int32_t>(&*value) : nullptr;
    return number != nullptr ? *number : defaultValue;
}

float PreferenceStore::getFloat(const std::string& key, float defaultValue) const
{
    const auto value = get(key);
    const auto* real = value ? std::get_if<float>(&*value) : nullptr;
    return real != nullptr ? *real : defaultValue;
}

std::string PreferenceStore::getText(const std::string& key, const std::string& defaultValue) const
{
    const auto value = get(key);
    const auto* text = value ? std::get_if<std::string>(&*value) : nullptr;
    return text != nullptr ? *text : defaultValue;
}

bool PreferenceStore::hasKey(const std::string& key) const { return get(key).has_value(); }

void PreferenceStore::deleteKey(const std::string& key)
{
    deleteEntry(key);
    m_changed.insert(key);
    if (m_writeListener)
        m_writeListener(key, std::nullopt);
}

void PreferenceStore::deleteEntry(const std::string& key)
{
    sqlite3_stmt* statement = m_delete.get();
    StatementUse use(statement);
    bindKey(statement, key);
    runStep(statement, "deleting an entry");
}

void PreferenceStore::beginBatch()
{
    if (m_batchDepth == 0)
        check(sqlite3_exec(m_db.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), "starting a batch");
    ++m_batchDepth;
}

void PreferenceStore::commitBatch()
{
    if (m_batchDepth == 0 || --m_batchDepth > 0)
        return;
    const int rc = sqlite3_exec(m_db.get(), "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_exec(m_db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        check(rc, "committing a batch");
    }
}

void PreferenceStore::inOneBatch(const std::function<void()>& writes)
{
    beginBatch();
    try {
        writes();
    } catch (...) {
        rollbackBatch();
        throw;
    }
    commitBatch();
}

void PreferenceStore::rollbackBatch() noexcept
{
    if (m_batchDepth == 0)
        return;
    m_batchDepth = 0;
    sqlite3_exec(m_db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
}

std::vector<PrefEntry> PreferenceStore::entries() const
{
    std::vector<PrefEntry> result;
    forEachRow(m_all.get(), "listing entries", [&](sqlite3_stmt* row) {
        std::string key = columnText(row, 0);
        if (auto value = verifiedValue(row, key, 1))
            result.push_back(PrefEntry {std::move(key), std::move(*value)});
    });
    return result;
}

std::vector<std::string> PreferenceStore::changedKeys() const
{
    return std::vector<std::string>(m_changed.begin(), m_changed.end());
}

} // namespace torvel
