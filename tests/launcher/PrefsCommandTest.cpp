// `torvel prefs` as a player runs it: the real binary on a store in a
// temporary folder, which the test fills and reads back directly.
#include "game/frame/PlayerPrefsUtility.h"
#include "platform/prefs/PreferenceStore.h"
#include "support/TempStoreDir.h"
#include "support/TorvelProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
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
