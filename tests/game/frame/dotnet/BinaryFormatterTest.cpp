/*
 * Holds the C++ encoder and decoder of .NET collections against fixture bytes. Encoding has to
 * reproduce them exactly, which includes capacity, change counter and entry order as well as the
 * visible elements; decoding has to recover the same state. The remaining tests cut, alter or
 * hand-build streams and require a PrefsDecodeError wherever the data cannot be a collection of
 * the requested type. Some of them call NrbfReader directly, below the typed functions of
 * BinaryFormatter.
 */
#include "game/frame/dotnet/BinaryFormatter.h"

#include "game/frame/dotnet/Base64.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace torvel {
namespace {

using Bytes = BinaryFormatter::Bytes;

// The fixtures are what the .NET formatter wrote; see tests/data/prefs/README.md.
Bytes fixture(const std::string& name)
{
    std::ifstream in(std::string(TORVEL_TEST_DATA_DIR) + "/prefs/" + name + ".b64");
    std::string text(std::istreambuf_iterator<char>(in), {});
    auto bytes = Base64::decode(text);
    // An EXPECT is used because the function returns a value, which the ASSERT macros do not
    // allow; after a failure the test goes on with empty bytes.
    EXPECT_TRUE(bytes.has_value()) << name;
    return bytes.value_or(Bytes {});
}

// Returns the first match, so a pattern must be long enough not to occur earlier in the stream.
std::size_t offsetOf(const Bytes& bytes, std::initializer_list<std::uint8_t> pattern)
{
    const auto found = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
    EXPECT_NE(found, bytes.end());
    return static_cast<std::size_t>(found - bytes.begin());
}

// Overwrites four existing bytes, lowest first, and never grows the buffer. 1000 is 0x3E8 and
// becomes E8 03 00 00; the unsigned cast makes -1 come out as four FF bytes.
void putInt32(Bytes& bytes, std::size_t at, std::int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
}

TEST(BinaryFormatterTest, IntListsMatchDotNetByteForByte)
{
    EXPECT_EQ(BinaryFormatter::serialize(DotNetList<std::int32_t> {3, 7}), fixture("list_int_3_7"));
    EXPECT_EQ(BinaryFormatter::serialize(DotNetList<std::int32_t> {}), fixture("list_int_empty"));
}

TEST(BinaryFormatterTest, DotNetIntListsDecodeWithCapacityAndCounter)
{
    const auto list = BinaryFormatter::deserializeList<std::int32_t>(fixture("list_int_3_7"));
    EXPECT_EQ(list.toVector(), (std::vector<std::int32_t> {3, 7}));
    // Two adds take the capacity from 0 to 4 and the counter to 2.
    EXPECT_EQ(list.capacity(), 4);
    EXPECT_EQ(list.version(), 2);

    // Building the list counts as five adds, which grow the capacity to 4 and then 8; the remove
    // is the sixth change. The decoded list must therefore show capacity 8 and counter 6 as well.
    DotNetList<std::int32_t> ours {10, 20, 30, 40, 50};
    ours.remove(20);
    const auto theirs = BinaryFormatter::deserializeList<std::int32_t>(fixture("list_int_add5_remove"));
    EXPECT_EQ(theirs.toVector(), ours.toVector());
    EXPECT_EQ(theirs.capacity(), ours.capacity());
    EXPECT_EQ(theirs.version(), ours.version());
}

// Decoding and encoding again gives back exactly the bytes .NET wrote, whatever
// the capacity and whatever sits in the unused slots.
TEST(BinaryFormatterTest, DotNetListsRoundTripExactly)
{
    // The second argument only carries the element type; its value is not used.
    const auto check = [](const std::string& name, auto element) {
        using T = decltype(element);
        const Bytes bytes = fixture(name);
        EXPECT_EQ(BinaryFormatter::serialize(BinaryFormatter::deserializeList<T>(bytes)), bytes) << name;
    };
    check("list_int_add5_remove", std::int32_t {});
    check("list_int_clear", std::int32_t {});
    check("list_float", float {});
    check("list_double", double {});
    check("list_bool", bool {});
    check("list_long", std::int64_t {});
}

TEST(BinaryFormatterTest, StringListsReadNullAsEmpty)
{
    const auto list = BinaryFormatter::deserializeList<std::string>(fixture("list_string"));
    // The null in the fixture becomes an empty string, so that difference is lost after decoding.
    // This is why the test compares lists after a second pass and not bytes with the fixture. The
    // accented letter takes two bytes in UTF-8.
    EXPECT_EQ(list.toVector(), (std::vector<std::string> {"a", "h\xc3\xa9llo", ""}));
    EXPECT_EQ(list.capacity(), 4);
    const auto again = BinaryFormatter::deserializeList<std::string>(BinaryFormatter::serialize(list));
    EXPECT_EQ(again, list);
}

TEST(BinaryFormatterTest, DictionariesMatchDotNetByteForByte)
{
    DotNetDictionary<std::string, std::int32_t> words;
    words.set("one", 1);
    words.set("two", 2);
    EXPECT_EQ(BinaryFormatter::serialize(words), fixture("dict_string_int"));
    EXPECT_EQ(BinaryFormatter::serialize(DotNetDictionary<std::string, std::int32_t> {}),
              fixture("dict_string_int_empty"));

    DotNetDictionary<std::int32_t, std::int32_t> numbers;
    for (std::int32_t key : {5, 6, 7, 8})
        numbers.set(key, key * 10);
    // Removing 6 frees the second slot and the next new key, 9, takes it over. The entry order
    // becomes 5, 9, 7, 8, which the encoded bytes must repeat.
    numbers.remove(6);
    numbers.set(9, 90);
    EXPECT_EQ(BinaryFormatter::serialize(numbers), fixture("dict_int_int"));

    // A set and a remove leave no entries but are still two changes, so this is not the same state
    // as a dictionary that was never filled.
    DotNetDictionary<std::int32_t, std::int32_t> emptied;
    emptied.set(1, 1);
    emptied.remove(1);
    EXPECT_EQ(BinaryFormatter::serialize(emptied), fixture("dict_int_int_emptied"));
}

TEST(BinaryFormatterTest, DotNetDictionariesDecode)
{
    const auto numbers = BinaryFormatter::deserializeDictionary<std::int32_t, std::int32_t>(fixture("dict_int_int"));
    EXPECT_EQ(numbers.entries(), (std::vector<std::pair<std::int32_t, std::int32_t>> {{5, 50}, {9, 90}, {7, 70}, {8, 80}}));
    EXPECT_EQ(numbers.hashSize(), 7);
    // Five sets and one remove make six changes.
    EXPECT_EQ(numbers.version(), 6);
    // The same string object twice: the second value is a reference to the first.
    const auto shared = BinaryFormatter::deserializeDictionary<std::int32_t, std::string>(fixture("dict_int_string"));
    EXPECT_EQ(shared.entries(), (std::vector<std::pair<std::int32_t, std::string>> {{1, "x"}, {2, "x"}}));
}

TEST(BinaryFormatterTest, BytesAfterTheEndRecordAreIgnored)
{
    Bytes bytes = fixture("list_int_3_7");
    bytes.insert(bytes.end(), {0xde, 0xad, 0x00, 0xff});
    EXPECT_EQ(BinaryFormatter::deserializeList<std::int32_t>(bytes).toVector(), (std::vector<std::int32_t> {3, 7}));
}

TEST(BinaryFormatterTest, EveryTruncationIsAnError)
{
    for (const char* name : {"list_int_3_7", "list_string", "dict_string_int"}) {
        const Bytes bytes = fixture(name);
        // The full length is left out on purpose, so the longest cut lacks just the final byte.
        for (std::size_t length = 0; length < bytes.size(); ++length) {
            // The span shortens the view without copying, so the vector must stay alive while it
            // is read.
            const std::span<const std::uint8_t> cut(bytes.data(), length);
            // Both readers get every cut, including those of the other kind of collection, and
            // neither may return a partial result.
            EXPECT_THROW(NrbfReader::readList(cut, std::nullopt), PrefsDecodeError) << name << " at " << length;
            EXPECT_THROW((NrbfReader::readDictionary(cut, NrbfType::String, NrbfType::Int32)), PrefsDecodeError)
                << name << " at " << length;
        }
    }
}

// One way to damage a sound list. The name becomes part of the test name, so it must be unique and
// hold only letters, digits or underscores. The function is a plain pointer, so the lambdas cannot
// capture anything.
struct Corruption {
    const char* name;
    void (*apply)(Bytes&);
};

class BinaryFormatterMalformedTest : public ::testing::TestWithParam<Corruption> {};

// Every case damages its own fresh copy. A record's type byte and four-byte id put the next field
// at +5: there the array has its length and the member reference is followed by _size. Writing 5
// as the size exceeds the capacity of 4. The element type is renamed in two steps, Int32 to Int62
// and then to Int64, leaving a valid name that is not the one requested.
TEST_P(BinaryFormatterMalformedTest, IsADecodeError)
{
    Bytes bytes = fixture("list_int_3_7");
    GetParam().apply(bytes);
    EXPECT_THROW(BinaryFormatter::deserializeList<std::int32_t>(bytes), PrefsDecodeError);
}

// Offsets are found in the .NET bytes: the array record starts 0F 02 00 00 00,
// its length follows; the member reference is 09 02 00 00 00, then _size, _version.
INSTANTIATE_TEST_SUITE_P(
    Cases, BinaryFormatterMalformedTest,
    ::testing::Values(
        Corruption {"NoHeader", [](Bytes& b) { b[0] = 0x04; }},
        Corruption {"BadRecordType", [](Bytes& b) { b[17] = 0x63; }},
        Corruption {"BadFormatVersion", [](Bytes& b) { b[13] = 2; }},
        Corruption {"ArrayLongerThanData",
                    [](Bytes& b) { putInt32(b, offsetOf(b, {0x0f, 2, 0, 0, 0}) + 5, 1000); }},
        Corruption {"NegativeArrayLength",
                    [](Bytes& b) { putInt32(b, offsetOf(b, {0x0f, 2, 0, 0, 0}) + 5, -1); }},
        Corruption {"NameLengthBeyondData", [](Bytes& b) { b[22] = 0xff; }},
        Corruption {"NegativeMemberCount", [](Bytes& b) { putInt32(b, offsetOf(b, {6, '_', 'i'}) - 4, -3); }},
        Corruption {"WrongElementTypeName",
                    [](Bytes& b) { b[offsetOf(b, {'I', 'n', 't', '3', '2'}) + 3] = '6'; b[offsetOf(b, {'I', 'n', 't', '6', '2'}) + 4] = '4'; }},
        Corruption {"WrongClassName", [](Bytes& b) { b[offsetOf(b, {'L', 'i', 's', 't'})] = 'M'; }},
        Corruption {"SizeBeyondCapacity", [](Bytes& b) { putInt32(b, offsetOf(b, {9, 2, 0, 0, 0}) + 5, 5); }},
        Corruption {"NegativeSize", [](Bytes& b) { putInt32(b, offsetOf(b, {9, 2, 0, 0, 0}) + 5, -1); }},
        Corruption {"ReferenceToMissingObject", [](Bytes& b) { b[offsetOf(b, {9, 2, 0, 0, 0}) + 1] = 7; }},
        Corruption {"RepeatedObjectId", [](Bytes& b) { b[offsetOf(b, {0x0f, 2, 0, 0, 0}) + 1] = 1; }},
        Corruption {"ArrayOfAnotherType", [](Bytes& b) { b[offsetOf(b, {0x0f, 2, 0, 0, 0}) + 9] = 9; }},
        Corruption {"NoEndRecord", [](Bytes& b) { b.pop_back(); }}),
    [](const auto& info) { return info.param.name; });

TEST(BinaryFormatterTest, NullRunBeyondTheArrayIsAnError)
{
    Bytes bytes = fixture("list_string");
    // The pattern is a run of two nulls followed by the end record. The array has four slots and
    // two are already filled, so a run of nine passes its end.
    bytes[offsetOf(bytes, {0x0d, 0x02, 0x0b}) + 1] = 9;
    EXPECT_THROW(BinaryFormatter::deserializeList<std::string>(bytes), PrefsDecodeError);
}

// About seventy records of 14 bytes, each an object array of 2^20 elements
// made of one null run: every array is within the bound, their sum would be
// gigabytes.
TEST(BinaryFormatterTest, SmallEntriesCannotClaimHugeCollections)
{
    // The stream is a 17-byte header, 70 records with ids 2 to 71 and one end byte: 17 + 70 * 14 +
    // 1 = 998 bytes. Together they claim 70 * 1048576 = 73400320 slots.
    Bytes nullRuns {0, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 1, 0, 0, 0, 0, 0, 0, 0};
    for (std::int32_t id = 2; id < 72; ++id) {
        const std::size_t at = nullRuns.size();
        // Room is made first because putInt32 only overwrites. The 14 bytes are a type, a
        // four-byte id, a four-byte length, the null-run type and its four-byte count.
        nullRuns.resize(at + 14);
        nullRuns[at] = 16;  // ArraySingleObject
        putInt32(nullRuns, at + 1, id);
        putInt32(nullRuns, at + 5, 1 << 20);
        nullRuns[at + 9] = 14;  // ObjectNullMultiple
        putInt32(nullRuns, at + 10, 1 << 20);
    }
    nullRuns.push_back(11);
    EXPECT_THROW(NrbfReader::readList(nullRuns, std::nullopt), PrefsDecodeError);
}

TEST(BinaryFormatterTest, ACollectionOfAnotherTypeIsAnError)
{
    // Three kinds of mismatch: a dictionary read as a list, a list with another integer width, and
    // a dictionary with another key type.
    EXPECT_THROW(BinaryFormatter::deserializeList<std::int32_t>(fixture("dict_int_int")), PrefsDecodeError);
    EXPECT_THROW(BinaryFormatter::deserializeList<std::int64_t>(fixture("list_int_3_7")), PrefsDecodeError);
    EXPECT_THROW((BinaryFormatter::deserializeDictionary<std::int32_t, std::int32_t>(fixture("dict_string_int"))),
                 PrefsDecodeError);
}

// Every single-byte change either still decodes or is a PrefsDecodeError; under
// the sanitizers this also shows no read past the buffer.
TEST(BinaryFormatterTest, AnyByteFlipDecodesOrThrowsCleanly)
{
    for (const char* name : {"list_int_3_7", "list_string", "dict_string_int", "dict_int_int"}) {
        const Bytes original = fixture(name);
        for (std::size_t at = 0; at < original.size(); ++at) {
            // The masks flip the lowest bit, the highest bit and all bits, so a count can shift by
            // one, turn negative or change completely.
            for (std::uint8_t mask : {0x01, 0x80, 0xff}) {
                // Starting from the original each time keeps the changes from adding up.
                Bytes bytes = original;
                bytes[at] ^= mask;
                try {
                    // The result is not checked, since some changes still give a valid list. An
                    // exception of another type is not caught here and fails the test.
                    NrbfReader::readList(bytes, std::nullopt);
                } catch (const PrefsDecodeError&) {
                }
                try {
                    NrbfReader::readDictionary(bytes, NrbfType::String, NrbfType::Int32);
                } catch (const PrefsDecodeError&) {
                }
            }
        }
    }
}

} // namespace
} // namespace torvel
