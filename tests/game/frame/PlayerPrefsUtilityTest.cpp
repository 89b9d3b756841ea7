/*
 * Checks how values travel between the save helpers and the text kept in a preference store. The
 * fixture installs a store in a temporary directory behind PlayerPrefs, so a test can save through
 * the helpers and read the raw text from the store, or plant raw text and load it. Scalars are
 * kept as readable text, while collections go through an encoded form that is checked when it is
 * decoded. A missing entry gives the default or an empty collection, but text that cannot be
 * decoded throws.
 */
#include "game/frame/PlayerPrefsUtility.h"

#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PreferenceStore.h"
#include "support/TempStoreDir.h"

#include <gtest/gtest.h>

#include <cmath>

namespace torvel {
namespace {

class PlayerPrefsUtilityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The directory member is declared before the store, so it is destroyed after the fixture
        // has let go of its pointer to the store.
        m_store = std::make_shared<PreferenceStore>(m_dir.file());
        // PlayerPrefs is shared by the whole process; the store that was installed before is kept
        // so that TearDown can put it back for later tests.
        m_previous = PlayerPrefs::install(m_store);
    }
    void TearDown() override { PlayerPrefs::install(m_previous); }

    test::TempStoreDir m_dir;
    std::shared_ptr<PreferenceStore> m_store;
    std::shared_ptr<PreferenceStore> m_previous;
};

TEST_F(PlayerPrefsUtilityTest, ScalarsAreStoredAsTheirText)
{
    PlayerPrefsUtility::Save("i", -42);
    PlayerPrefsUtility::Save("f", 0.1f);
    PlayerPrefsUtility::Save("big", 1e10f);
    PlayerPrefsUtility::Save("t", "hello");
    // True is stored as the name of its own key, which is why key "yes" is expected to hold "yes";
    // false is stored as empty text.
    PlayerPrefsUtility::Save("yes", true);
    PlayerPrefsUtility::Save("no", false);
    EXPECT_EQ(m_store->getText("i"), "-42");
    EXPECT_EQ(m_store->getText("f"), "0.1");
    EXPECT_EQ(m_store->getText("big"), "1e+10");
    EXPECT_EQ(m_store->getText("t"), "hello");
    EXPECT_EQ(m_store->getText("yes"), "yes");
    // The fallback "absent" would come back if there were no entry, so this shows that saving
    // false still writes one.
    EXPECT_EQ(m_store->getText("no", "absent"), "");
    // Exact comparison is intended: the short text "0.1" has to parse back to the very same float.
    EXPECT_EQ(PlayerPrefsUtility::Load("f", 0.0f), 0.1f);
}

TEST_F(PlayerPrefsUtilityTest, LoadFollowsTheStoredText)
{
    // Each row is one stored text, read once as an integer and once as text, with a separate
    // default for each reading.
    struct Case {
        const char* stored;  // nullptr: no entry
        std::int32_t intDefault;
        std::int32_t intExpected;
        const char* textDefault;
        const char* textExpected;
    };
    // Empty text counts as no value and gives the default in both readings. "+7" loses its sign as
    // a number but keeps it as text, and the last row is the lowest 32-bit integer.
    const Case cases[] = {
        {"12", 5, 12, "d", "12"},
        {"", 5, 5, "x", "x"},
        {nullptr, 5, 5, "x", "x"},
        {"+7", 0, 7, "", "+7"},
        {"-2147483648", 0, -2147483648, "", "-2147483648"},
    };
    for (const Case& c : cases) {
        // The rows share one key, so the entry of the previous row must go before the row that
        // expects none.
        m_store->deleteKey("k");
        if (c.stored)
            m_store->setText("k", c.stored);
        EXPECT_EQ(PlayerPrefsUtility::Load("k", c.intDefault), c.intExpected) << (c.stored ? c.stored : "(none)");
        EXPECT_EQ(PlayerPrefsUtility::Load("k", c.textDefault), c.textExpected) << (c.stored ? c.stored : "(none)");
    }
    EXPECT_FALSE(PlayerPrefsUtility::ExistsSaveData("never"));
    // Loading with a default must not write that default into the store.
    PlayerPrefsUtility::Load("never", 1);
    EXPECT_FALSE(m_store->hasKey("never"));
}

TEST_F(PlayerPrefsUtilityTest, BoolSavesReadBackAsTheKeyOrTheDefault)
{
    PlayerPrefsUtility::Save("Flag", true);
    // Read as text, a saved true gives the key's name; a saved false is empty text and so falls
    // back to the default.
    EXPECT_EQ(PlayerPrefsUtility::Load("Flag", ""), "Flag");
    PlayerPrefsUtility::Save("Flag", false);
    EXPECT_EQ(PlayerPrefsUtility::Load("Flag", "x"), "x");
}

TEST_F(PlayerPrefsUtilityTest, ScalarTextThatDoesNotParseReachesTheCaller)
{
    // The default does not hide bad text. The cases are trailing letters, no digits, a number
    // above 2147483647, a leading space and a fraction.
    for (const char* text : {"12abc", "abc", "99999999999", " 1", "1.5"}) {
        m_store->setText("k", text);
        EXPECT_THROW(PlayerPrefsUtility::Load("k", 0), PrefsDecodeError) << text;
    }
    m_store->setText("k", "zz");
    EXPECT_THROW(PlayerPrefsUtility::Load("k", 0.0f), PrefsDecodeError);
    m_store->setText("k", "Infinity");
    EXPECT_TRUE(std::isinf(PlayerPrefsUtility::Load("k", 0.0f)));
}

TEST_F(PlayerPrefsUtilityTest, ListsRoundTripWithCapacityAndCounter)
{
    EXPECT_TRUE(PlayerPrefsUtility::LoadList<std::int32_t>("SaveData_OwnCostumes").empty());
    EXPECT_FALSE(m_store->hasKey("SaveData_OwnCostumes"));

    DotNetList<std::int32_t> owned {3, 7};
    PlayerPrefsUtility::CleanSaveList("SaveData_OwnCostumes", owned);
    auto loaded = PlayerPrefsUtility::LoadList<std::int32_t>("SaveData_OwnCostumes");
    EXPECT_EQ(loaded, owned);
    EXPECT_EQ(loaded.toVector(), (std::vector<std::int32_t> {3, 7}));

    loaded.add(9);  // a loaded list is the caller's own; the store changes only on save
    EXPECT_EQ(PlayerPrefsUtility::LoadList<std::int32_t>("SaveData_OwnCostumes").count(), 2);
}

// The removal and the write of a clean save are one batch of the store, so a
// crash between them cannot lose the list.
TEST_F(PlayerPrefsUtilityTest, CleanSavesRemoveAndWriteInOneBatch)
{
    // Saved before the listener is set, so this write is not recorded and the list save below
    // replaces an existing entry.
    PlayerPrefsUtility::CleanSaveList("SaveData_OwnCostumes", DotNetList<std::int32_t> {0, 4});
    DotNetDictionary<std::int32_t, std::int32_t> pairs;
    pairs.set(1, 2);
    std::vector<bool> batched;
    m_store->setWriteListener(
        [this, &batched](const std::string&, const auto&) { batched.push_back(m_store->inBatch()); });
    PlayerPrefsUtility::CleanSaveList("SaveData_OwnCostumes", DotNetList<std::int32_t> {0, 4, 7});
    PlayerPrefsUtility::CleanSaveDict("Dict", pairs);
    // The listener holds a reference to the local vector, so it is removed before that vector goes
    // out of scope.
    m_store->setWriteListener({});
    // Two clean saves give four notices, and every one must arrive while the batch is open.
    EXPECT_EQ(batched, std::vector<bool>(4, true));
    EXPECT_FALSE(m_store->inBatch());
}

TEST_F(PlayerPrefsUtilityTest, EmptyListIsStoredAsNonEmptyText)
{
    PlayerPrefsUtility::SaveList("L", DotNetList<std::int32_t> {});
    // An empty list needs real text because empty text is refused when a collection is loaded.
    EXPECT_FALSE(m_store->getText("L").empty());
    EXPECT_TRUE(PlayerPrefsUtility::LoadList<std::int32_t>("L").empty());
}

TEST_F(PlayerPrefsUtilityTest, DictionariesRoundTrip)
{
    DotNetDictionary<std::string, float> volumes;
    volumes.set("music", 0.5f);
    volumes.set("voice", 1.0f);
    PlayerPrefsUtility::CleanSaveDict("D", volumes);
    EXPECT_EQ((PlayerPrefsUtility::LoadDict<std::string, float>("D")), volumes);
    EXPECT_EQ((PlayerPrefsUtility::LoadDict<std::string, float>("absent").count()), 0);
}

TEST_F(PlayerPrefsUtilityTest, UndecodableCollectionEntriesReachTheCaller)
{
    const std::string intList = PlayerPrefsUtility::Serialize(DotNetList<std::int32_t> {1});
    // In turn: empty text, text that is not Base64, valid Base64 whose three zero bytes are no
    // collection, and a sound list of another element type.
    for (const std::string& text : {std::string(), std::string("not base64!"), std::string("AAAA"), intList}) {
        m_store->setText("bad", text);
        EXPECT_THROW(PlayerPrefsUtility::LoadList<std::string>("bad"), PrefsDecodeError) << text;
    }
    EXPECT_THROW((PlayerPrefsUtility::Deserialize<DotNetDictionary<std::int32_t, std::int32_t>>(intList)),
                 PrefsDecodeError);
}

TEST_F(PlayerPrefsUtilityTest, TransformsAreIdentities)
{
    EXPECT_EQ(PlayerPrefsUtility::EncryptKey("k"), "k");
    EXPECT_EQ(PlayerPrefsUtility::EncryptValue("v"), "v");
    EXPECT_EQ(PlayerPrefsUtility::DecryptValue("v"), "v");
    m_store->setText("k", "v");
    EXPECT_EQ(PlayerPrefsUtility::LoadAndDecryptValue("k"), "v");
    EXPECT_EQ(PlayerPrefsUtility::LoadAndDecryptValue("missing"), "");
}

} // namespace
} // namespace torvel
