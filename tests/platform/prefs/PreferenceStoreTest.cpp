/*
 * Checks the SQLite-backed preference store at three levels: the values it gives back, the file it
 * leaves on disk, and the files it refuses to open. The value tests go through a fixture that can
 * reopen the store at each access. The file tests work on raw bytes or plain SQL beside the store,
 * so they must let a store close before they change its file. Tests that need a killed or less
 * privileged process fork a child and judge it by its exit status. The last test covers the choice
 * of the default directory from the environment.
 */
#include "platform/prefs/PreferenceStore.h"

#include "platform/prefs/StoreError.h"
#include "support/TempStoreDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

namespace torvel {
namespace {

std::string readBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::filesystem::path& file, const std::string& bytes)
{
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // when the function returns. Opening it this way also drops any earlier content.
    std::ofstream(file, std::ios::binary) << bytes;
}

// A failing ASSERT here leaves this helper but not the calling test, which goes on and reports its
// own failures too.
void runSql(const std::filesystem::path& file, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// Every behaviour runs twice: against one store object kept for the whole test,
// and against a store reopened from the file before each read, which is what
// proves the values were on disk and not in our object.
class PreferenceStoreTest : public ::testing::TestWithParam<bool> {
protected:
    // With the parameter true, each call destroys the previous object and opens the file again,
    // for writes as well as reads. A reference kept from an earlier call would then dangle, so
    // tests call store() afresh for each operation.
    PreferenceStore& store()
    {
        if (!m_store || GetParam()) {
            m_store.reset();
            m_store.emplace(m_dir.file());
        }
        return *m_store;
    }

    // Declared before m_store: members are destroyed in reverse order, so the store closes before
    // its directory object goes.
    test::TempStoreDir m_dir;
    std::optional<PreferenceStore> m_store;
};

TEST_P(PreferenceStoreTest, ValuesComeBackExactlyAsWritten)
{
    // Edge values of each kind, compared exactly. The key "text.with nul" passes a length of 3,
    // since the string constructor would otherwise stop at the zero byte and test only "a".
    const std::vector<PrefEntry> written = {
        {"int.max", std::numeric_limits<std::int32_t>::max()},
        {"int.min", std::numeric_limits<std::int32_t>::min()},
        {"int.zero", std::int32_t {0}},
        {"float.tenth", 0.1f},
        {"float.negative", -2.5e-30f},
        {"float.infinity", std::numeric_limits<float>::infinity()},
        {"text.empty", std::string()},
        {"text.japanese", std::string("\xe3\x81\x8a\xe9\x87\x91")},
        {"text.with nul", std::string("a\0b", 3)},
    };
    for (const PrefEntry& entry : written)
        store().set(entry.key, entry.value);
    for (const PrefEntry& entry : written)
        EXPECT_EQ(store().get(entry.key), entry.value) << entry.key;
    // SQLite turns a NaN into NULL; the store must still hand back a NaN, not the default.
    store().setFloat("float.nan", std::numeric_limits<float>::quiet_NaN());
    // A NaN equals nothing, itself included, so it can't go through the comparison loop above. The
    // default of 1.0 makes a fallback visible.
    EXPECT_TRUE(std::isnan(store().getFloat("float.nan", 1.0f)));
}

// Kinds are not converted into each other: Money holds the integer 12, yet asking for a float
// gives the default 1.5 and not 12.0, and asking for text gives "d" and not "12".
TEST_P(PreferenceStoreTest, MissingOrOtherKindGivesTheDefault)
{
    store().setInt("Money", 12);
    store().setText("Name", "x");
    EXPECT_EQ(store().getInt("Absent", 5), 5);
    EXPECT_EQ(store().getFloat("Money", 1.5f), 1.5f);
    EXPECT_EQ(store().getText("Money", "d"), "d");
    EXPECT_EQ(store().getInt("Name", 7), 7);
    EXPECT_EQ(store().getInt("Money", 7), 12);
}

TEST_P(PreferenceStoreTest, SettingAnotherKindReplacesTheEntry)
{
    store().setInt("k", 1);
    store().setText("k", "one");
    EXPECT_EQ(store().getText("k"), "one");
    EXPECT_EQ(store().getInt("k", -1), -1);
    // One entry, not two: a key has a single value whatever its kind, so writing text over the
    // integer leaves no integer behind.
    EXPECT_EQ(store().entries().size(), 1u);
}

TEST_P(PreferenceStoreTest, DeleteRemovesOnlyThatKey)
{
    store().setInt("a", 1);
    store().setInt("b", 2);
    store().deleteKey("a");
    // Deleting an absent key is allowed and must not throw.
    store().deleteKey("never-there");
    EXPECT_FALSE(store().hasKey("a"));
    EXPECT_TRUE(store().hasKey("b"));
}

// Written in the order b, c, a, so a list in order of insertion would fail.
TEST_P(PreferenceStoreTest, EntriesAreSortedByKeyWithTheirKinds)
{
    store().setText("b", "t");
    store().setFloat("c", 0.5f);
    store().setInt("a", 3);
    const std::vector<PrefEntry> expected = {{"a", std::int32_t {3}}, {"b", std::string("t")}, {"c", 0.5f}};
    EXPECT_EQ(store().entries(), expected);
    EXPECT_EQ(store().entries()[2].kind(), PrefKind::Float);
}

INSTANTIATE_TEST_SUITE_P(ReusedAndReopened, PreferenceStoreTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Reopened" : "Reused"; });

// SIGKILL runs no destructors, so nothing can be saved on the way out: both values must have left
// the process by the time their set call returned. Data handed to the system outlives a killed
// process, so this says nothing about a power cut.
TEST(PreferenceStoreFileTest, SetSurvivesAKillRightAfterItReturns)
{
    test::TempStoreDir dir;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        PreferenceStore store(dir.file());
        store.setInt("Money", 4321);
        store.setText("SaveData_OwnCostumes", "list");
        kill(getpid(), SIGKILL);
        _exit(0);  // not reached
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Makes sure the child died by the signal. Had it ended earlier, for instance through an
    // exception, the reads below would fail for a different reason.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    PreferenceStore reopened(dir.file());
    EXPECT_EQ(reopened.getInt("Money"), 4321);
    EXPECT_EQ(reopened.getText("SaveData_OwnCostumes"), "list");
}

TEST(PreferenceStoreFileTest, CreatesTheFileAndItsFolders)
{
    test::TempStoreDir dir;
    const auto file = dir.path() / "a" / "b" / "prefs.sqlite";
    // The temporary store is closed at the end of the statement, so the next line reads through a
    // fresh one.
    PreferenceStore(file).setInt("x", 1);
    EXPECT_EQ(PreferenceStore(file).getInt("x"), 1);
}

// The first key is written by an earlier store object, so it can be in the list only through its
// deletion. "z" is set twice and listed once.
TEST(PreferenceStoreFileTest, ChangedKeysListsSetsAndDeletesSinceOpening)
{
    test::TempStoreDir dir;
    PreferenceStore(dir.file()).setInt("before", 1);
    PreferenceStore store(dir.file());
    store.setInt("z", 1);
    store.deleteKey("before");
    store.setInt("z", 2);
    EXPECT_EQ(store.changedKeys(), (std::vector<std::string> {"before", "z"}));
}

// A test case that fills the given path with a file the store must refuse. The name becomes part
// of the test's name.
struct ForeignFile {
    const char* name;
    void (*make)(const std::filesystem::path&);
};

class PreferenceStoreForeignFileTest : public ::testing::TestWithParam<ForeignFile> {};

TEST_P(PreferenceStoreForeignFileTest, IsRefusedAndLeftByteForByte)
{
    test::TempStoreDir dir;
    // Runs before the bytes are recorded, so the comparison below covers what the refused open did
    // and not how the file was made.
    GetParam().make(dir.file());
    const std::string before = readBytes(dir.file());
    EXPECT_THROW(PreferenceStore {dir.file()}, StoreError);
    EXPECT_EQ(readBytes(dir.file()), before);
    // SQLite names its rollback journal after the database with "-journal" added; one left here
    // would mean that the refused open had begun to write.
    EXPECT_FALSE(std::filesystem::exists(dir.file("prefs.sqlite-journal")));
}

// The cases go from files that aren't databases at all to valid databases with the wrong content,
// so a check of the file header alone would not pass them all.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PreferenceStoreForeignFileTest,
    ::testing::Values(
        ForeignFile {"RandomBytes",
                     [](const std::filesystem::path& file) {
                         // Scrambled but the same on each run, so a failure can be repeated: byte
                         // 0 is 0x00 and byte 1 is 0xBB.
                         std::string bytes(4096, '\0');
                         for (std::size_t i = 0; i < bytes.size(); ++i)
                             bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
                         writeBytes(file, bytes);
                     }},
        ForeignFile {"ShortText", [](const std::filesystem::path& file) { writeBytes(file, "Money=12\n"); }},
        ForeignFile {"HeaderOnly",
                     [](const std::filesystem::path& file) { writeBytes(file, std::string("SQLite format 3\0", 16)); }},
        ForeignFile {"DatabaseWithForeignTable",
                     [](const std::filesystem::path& file) {
                         runSql(file, "CREATE TABLE scores (name TEXT, points INTEGER);"
                                      "INSERT INTO scores VALUES ('a', 1);");
                     }},
        // A store of ours whose table pages were overwritten: accepted before,
        // and written to, until a later read failed on it.
        ForeignFile {"DamagedTablePage",
                     [](const std::filesystem::path& file) {
                         {
                             // 300 values of 100 characters are at least 30,000 bytes, enough to
                             // spread the table over several pages. The inner block closes the
                             // store before the file is read and overwritten.
                             PreferenceStore store(file);
                             for (int i = 0; i < 300; ++i)
                                 store.setText("Key" + std::to_string(i), std::string(100, 'v'));
                         }
                         std::string bytes = readBytes(file);
                         ASSERT_GT(bytes.size(), 4u * 4096u);
                         // Overwrites bytes 8192 to 8255, the start of the third page when pages
                         // are 4096 bytes. The file header in the first page stays intact, so the
                         // damage shows only when the table itself is examined.
                         for (std::size_t at = 2 * 4096; at < 2 * 4096 + 64; ++at)
                             bytes[at] = '\xff';
                         writeBytes(file, bytes);
                     }},
        ForeignFile {"DatabaseWithWrongLayout",
                     [](const std::filesystem::path& file) {
                         // The table has the right name but no kind column, so a check for the
                         // name alone would accept it.
                         runSql(file, "CREATE TABLE prefs (key TEXT PRIMARY KEY, value TEXT);"
                                      "INSERT INTO prefs VALUES ('a', '1');");
                     }}),
    [](const auto& info) { return info.param.name; });

// A byte flipped inside a stored value leaves a valid file with a different
// value; the checksum finds it, the entry is set aside under KEY.damaged and
// reads as absent, and the other entries are untouched.
TEST(PreferenceStoreFileTest, AFlippedByteInAValueIsSetAsideNotRead)
{
    // SQLite keeps a fractional number as an 8-byte double, so the float is widened first to get
    // the bytes to search for. Reversing them below assumes a little-endian machine.
    double volume = static_cast<double>(0.123456f);
    std::string volumeBytes(8, '\0');
    std::memcpy(volumeBytes.data(), &volume, 8);
    std::reverse(volumeBytes.begin(), volumeBytes.end());  // SQLite writes numbers big-endian
    // Each value leaves a byte pattern that can be found in the file. 0x12345678 needs four bytes,
    // so SQLite stores it as 12 34 56 78; a small number would be stored shorter and match in many
    // places.
    const struct {
        const char* key;
        PrefValue value;
        std::string storedBytes;
    } cases[] = {
        {"Money", PrefValue(std::int32_t {0x12345678}), std::string("\x12\x34\x56\x78")},
        {"Name", PrefValue(std::string("DistinctText")), std::string("DistinctText")},
        {"Volume", PrefValue(0.123456f), volumeBytes},
    };
    for (const auto& c : cases) {
        test::TempStoreDir dir;
        {
            PreferenceStore store(dir.file());
            store.set(c.key, c.value);
            store.setInt("Other", 7);
        }
        std::string bytes = readBytes(dir.file());
        const std::size_t at = bytes.find(c.storedBytes);
        ASSERT_NE(at, std::string::npos) << c.key;
        // Flips the lowest bit of the second byte: 0x34 becomes 0x35 in Money, and "DistinctText"
        // becomes "DhstinctText". The length is unchanged, so SQLite itself still sees a
        // well-formed file.
        bytes[at + 1] = static_cast<char>(bytes[at + 1] ^ 0x01);
        writeBytes(dir.file(), bytes);

        PreferenceStore store(dir.file());
        EXPECT_EQ(store.damagedKeys(), std::vector<std::string> {c.key});
        EXPECT_FALSE(store.get(c.key).has_value()) << c.key;
        // The set-aside copy is read as text whatever kind the entry had, so this one check serves
        // all three cases.
        EXPECT_NE(store.getText(std::string(c.key) + ".damaged"), "") << c.key;
        EXPECT_EQ(store.getInt("Other"), 7);
        // A second store on the same file finds nothing damaged, which shows that the first one
        // recorded the move on disk and that the copy doesn't count as damage.
        EXPECT_TRUE(PreferenceStore(dir.file()).damagedKeys().empty()) << "set aside once, not again";
    }
}

// A store written before entries had checksums opens with its values trusted.
TEST(PreferenceStoreFileTest, AnOlderStoreIsGivenChecksums)
{
    test::TempStoreDir dir;
    // The layout has no checksum column. The reads below show the kinds as 0 for integer, 1 for
    // float and 2 for text.
    runSql(dir.file(), "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
                       "INSERT INTO prefs VALUES ('Money', 0, 1500), ('Name', 2, 'Ren'), ('Volume', 1, 0.5);");
    {
        PreferenceStore store(dir.file());
        EXPECT_TRUE(store.damagedKeys().empty());
    }
    // Opened a second time, so the values are read after whatever the first open changed in the
    // file and must still be accepted.
    PreferenceStore store(dir.file());
    EXPECT_EQ(store.getInt("Money"), 1500);
    EXPECT_EQ(store.getText("Name"), "Ren");
    EXPECT_EQ(store.getFloat("Volume"), 0.5f);
}

// Runs `body` in a child process that cannot write where the test can: as an
// unprivileged user when the test runs as root (root ignores file modes).
// Returns the child's exit code.
int runUnprivileged(const std::function<int()>& body)
{
    const pid_t child = fork();
    if (child == 0) {
        // The group is changed first, because after giving up root the process could no longer
        // change it. Exit code 99 keeps a failure here apart from the codes that the body returns.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(99);
        // _exit ends the child without running exit handlers or returning into the test framework,
        // which would otherwise carry on with the tests in a second process.
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child that was killed has no exit code, so it gives -1, which no caller can mistake for
    // success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Found at open, so the game never starts play it cannot save.
TEST(PreferenceStoreFileTest, AStoreThatCannotBeWrittenIsRefusedWhenOpened)
{
    test::TempStoreDir dir;
    // Lets the unprivileged child pass through the directory, so that a refusal comes from the
    // modes set below and not from an unreachable path.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    const auto readOnlyFile = dir.file("file") / PreferenceStore::fileName;
    const auto readOnlyFolder = dir.file("folder") / PreferenceStore::fileName;
    using std::filesystem::perms;
    // Two ways to be unwritable: a read-only file (0444) in an open folder, and a writable file
    // (0666) in a read-only folder (0555). The second counts because SQLite must create its
    // journal beside the database. The folder keeps its execute bits, without which the file could
    // not be reached at all.
    const struct {
        std::filesystem::path file;
        perms fileMode;
        perms folderMode;
    } cases[] = {
        {readOnlyFile, perms::owner_read | perms::group_read | perms::others_read, perms::all},
        {readOnlyFolder, perms::owner_read | perms::owner_write | perms::group_read | perms::group_write
                             | perms::others_read | perms::others_write,
         perms::owner_read | perms::owner_exec | perms::group_read | perms::group_exec | perms::others_read
             | perms::others_exec},
    };
    for (const auto& c : cases) {
        std::filesystem::create_directory(c.file.parent_path());
        // The store must exist and be valid before the modes are tightened, or the open would fail
        // for another reason.
        PreferenceStore(c.file).setInt("Money", 10);
        std::filesystem::permissions(c.file, c.fileMode);
        std::filesystem::permissions(c.file.parent_path(), c.folderMode);
    }
    for (const auto& file : {readOnlyFile, readOnlyFolder}) {
        // The child can report only a number: 0 for a refusal with the expected message, 1 if the
        // store opened, 2 for a StoreError with another message.
        const int code = runUnprivileged([&file] {
            try {
                PreferenceStore store(file);
                return 1;
            } catch (const StoreError& error) {
                return std::string(error.what()).find("cannot be written") != std::string::npos ? 0 : 2;
            }
        });
        EXPECT_EQ(code, 0) << file;
    }
    std::filesystem::permissions(readOnlyFolder.parent_path(), perms::all);  // so the folder can be removed
}

TEST(PreferenceStoreFileTest, ErrorNamesTheFile)
{
    test::TempStoreDir dir;
    writeBytes(dir.file(), "not a database at all, just some text that is long enough");
    try {
        PreferenceStore store(dir.file());
        FAIL() << "opened a foreign file";
    } catch (const StoreError& error) {
        EXPECT_EQ(error.file(), dir.file());
        EXPECT_NE(std::string(error.what()).find(dir.file().string()), std::string::npos);
    }
}

// Restores one environment variable when the test ends.
class ScopedEnv {
public:
    // Keeps the name pointer without copying the text, so the name must outlive the object, as a
    // string literal does. A null value unsets the variable.
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        // The old value is copied before the change, since the pointer from getenv may not survive
        // setenv.
        if (const char* old = std::getenv(name))
            m_old = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // A variable that was absent is removed again, not left behind as an empty one.
    ~ScopedEnv() { m_old ? setenv(m_name, m_old->c_str(), 1) : unsetenv(m_name); }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(PreferenceStoreDefaultDirectoryTest, FollowsTheXdgRule)
{
    // HOME holds for the whole test while each block sets XDG_DATA_HOME anew. An absolute path is
    // used as it is; a relative or unset one falls back to .local/share under HOME, and "torvel"
    // is appended in all three cases.
    ScopedEnv home("HOME", "/home/player");
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
        EXPECT_EQ(PreferenceStore::defaultDirectory(), "/data/xdg/torvel");
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", "relative/dir");
        EXPECT_EQ(PreferenceStore::defaultDirectory(), "/home/player/.local/share/torvel");
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(PreferenceStore::defaultDirectory(), "/home/player/.local/share/torvel");
    }
}

} // namespace
} // namespace torvel
