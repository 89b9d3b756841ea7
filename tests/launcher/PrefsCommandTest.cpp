// `torvel prefs` as a player runs it: the real binary on a store in a
// temporary folder, which the test fills and reads back directly.
#include "game/frame/PlayerPrefsUtility.h"
#include "platform/prefs/PreferenceStore.h"
#include "support/TempStoreDir.h"
#include "support/TorvelProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

namespace torvel {
namespace {

using nlohmann::json;

class PrefsCommandTest : public ::testing::Test {
protected:
    int run(const std::vector<std::string>& args)
    {
        std::vector<std::string> line {"prefs"};
        line.insert(line.end(), args.begin(), args.end());
        line.insert(line.end(), {"--data-dir", m_dir.path().string()});
        const test::TorvelOutput result = test::runTorvel(line, m_dir.file("stderr.txt"));
        m_out.str(result.out);
        m_err.str(result.err);
        return result.exitCode;
    }

    void fill()
    {
        m_store.setInt("Money", 1500);
        m_store.setFloat("Volume", 0.1f);
        m_store.setText("Name", "Ren");
        m_store.setText("SaveData_OwnCostumes", PlayerPrefsUtility::Serialize(DotNetList<std::int32_t> {0, 4}));
    }

    test::TempStoreDir m_dir;
    PreferenceStore m_store {m_dir.file(PreferenceStore::fileName)};
    std::ostringstream m_out;
    std::ostringstream m_err;
};

TEST_F(PrefsCommandTest, ShowPrintsEveryEntryWithListsDecoded)
{
    fill();
    ASSERT_EQ(run({"show"}), 0);
    const json expected = {
        {"Money", 1500},
        {"Name", "Ren"},
        {"SaveData_OwnCostumes", {{"list", {0, 4}}, {"capacity", 4}, {"version", 2}}},
        {"Volume", 0.1},
    };
    EXPECT_EQ(json::parse(m_out.str()), expected);
}

// JSON has no infinities or NaN, so show prints the words the store's own
// format uses, with the sign the stored value has.
TEST_F(PrefsCommandTest, ShowPrintsNonFiniteValuesAsStored)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    m_store.setFloat("Low", -std::numeric_limits<float>::infinity());
    m_store.setText("Extremes", PlayerPrefsUtility::Serialize(DotNetList<double> {-inf, inf, std::nan(""), 1.5}));
    ASSERT_EQ(run({"show"}), 0) << m_err.str();
    const json shown = json::parse(m_out.str());
    EXPECT_EQ(shown["Low"], "-Infinity");
    EXPECT_EQ(shown["Extremes"]["list"], json({"-Infinity", "Infinity", "NaN", 1.5}));
}

TEST_F(PrefsCommandTest, ExportThenImportRestoresKindsAndValues)
{
    fill();
    const auto file = m_dir.file("backup.json");
    ASSERT_EQ(run({"export", file.string()}), 0) << m_err.str();
    const auto before = m_store.entries();
    for (const PrefEntry& entry : before)
        m_store.deleteKey(entry.key);
    m_store.setText("Money", "overwritten");
    ASSERT_EQ(run({"import", file.string()}), 0) << m_err.str();
    EXPECT_EQ(m_store.entries(), before);
}

TEST_F(PrefsCommandTest, ABadImportFileChangesNothingAndSaysWhere)
{
    fill();
    const auto before = m_store.entries();
    const auto file = m_dir.file("bad.json");
    const std::pair<const char*, const char*> cases[] = {
        {"{ not json", "not JSON"},
        {R"({"format": "other", "version": 1, "entries": []})", "not a Torvel"},
        {R"({"format": "torvel-prefs", "version": 1, "entries": [
            {"key": "Money", "kind": "int", "value": 7},
            {"key": "Name", "kind": "int", "value": "seven"}]})", "\"Name\""},
        {R"({"format": "torvel-prefs", "version": 1, "entries": [
            {"key": "Money", "kind": "int", "value": 3000000000}]})", "\"Money\""},
        {R"({"format": "torvel-prefs", "version": 1, "entries": [
            {"key": "Money", "kind": "int", "value": 1}, {"key": "Money", "kind": "int", "value": 2}]})", "twice"},
    };
    for (const auto& [content, expectedMessage] : cases) {
        std::ofstream(file) << content;
        EXPECT_NE(run({"import", file.string()}), 0) << content;
        EXPECT_NE(m_err.str().find(file.string()), std::string::npos) << m_err.str();
        EXPECT_NE(m_err.str().find(expectedMessage), std::string::npos) << m_err.str();
        EXPECT_EQ(m_store.entries(), before) << content;
    }
    EXPECT_NE(run({"import", m_dir.file("missing.json").string()}), 0);
}

// Whatever the export path names, only a regular file or nothing is replaced:
// a link, a device or a folder stays as it was, and no temporary file is left.
TEST_F(PrefsCommandTest, ExportRefusesAnythingButARegularFile)
{
    fill();
    const auto target = m_dir.file("target.txt");
    std::ofstream(target) << "keep";
    const auto link = m_dir.file("link.json");
    std::filesystem::create_symlink(target, link);
    const auto folder = m_dir.file("folder");
    std::filesystem::create_directory(folder);
    for (const auto& path : {link, folder, std::filesystem::path("/dev/null")}) {
        EXPECT_EQ(run({"export", path.string()}), 1) << path;
        EXPECT_NE(m_err.str().find("not replaced"), std::string::npos) << m_err.str();
    }
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
    std::ifstream kept(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep");
}

// A write cut short (here by a file-size limit, as a full disk would) fails the
// export and leaves neither the file nor a temporary one beside it.
TEST_F(PrefsCommandTest, AFailedExportLeavesNoFileBehind)
{
    fill();
    m_store.setText("Large", std::string(4000, 'x'));
    std::filesystem::create_directory(m_dir.file("out"));
    const auto file = m_dir.file("out") / "backup.json";
    const std::string command = "trap '' XFSZ; ulimit -f 1; exec " + test::quoted(TORVEL_BINARY) + " prefs export "
                                + test::quoted(file.string()) + " --data-dir " + test::quoted(m_dir.path().string())
                                + " 2>/dev/null";
    int exitCode = 0;
    test::captureOutput("bash -c " + test::shellQuoted(command), &exitCode);
    EXPECT_EQ(exitCode, 1);
    EXPECT_TRUE(std::filesystem::is_empty(m_dir.file("out")));
}

// A store that fails in the middle of a restore (here a trigger refuses one
// key) keeps none of it, and the failure is the store's exit code.
TEST_F(PrefsCommandTest, AnImportIsOneTransaction)
{
    fill();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(m_dir.file(PreferenceStore::fileName).c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN new.key = 'Poison' "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    const auto before = m_store.entries();
    const auto file = m_dir.file("restore.json");
    std::ofstream(file) << R"({"format": "torvel-prefs", "version": 1, "entries": [
        {"key": "Money", "kind": "int", "value": 99999},
        {"key": "Poison", "kind": "int", "value": 1},
        {"key": "Zeta", "kind": "int", "value": 2}]})";
    EXPECT_EQ(run({"import", file.string()}), 3) << m_err.str();
    EXPECT_NE(m_err.str().find("refused"), std::string::npos) << m_err.str();
    EXPECT_EQ(m_store.entries(), before);
}

TEST_F(PrefsCommandTest, SetTextWritesOneEntryAndBadUsageIsRefused)
{
    EXPECT_EQ(run({"set-text", "Name", "Ai"}), 0);
    EXPECT_EQ(m_store.getText("Name"), "Ai");
    for (const auto& args : std::vector<std::vector<std::string>> {{"set-text", "k"}, {"wipe"}, {"show", "x"}})
        EXPECT_EQ(run(args), 2);
    EXPECT_NE(run({}), 0) << "the command line itself asks for a prefs command";
}

} // namespace
} // namespace torvel
