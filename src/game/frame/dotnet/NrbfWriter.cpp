// Object ids follow the .NET writer: one counter for every object in the order
// it is first met, negated for value types (the key-value pairs of a
// dictionary), and each referenced object is written after the object that
// refers to it.
#include "game/frame/dotnet/NrbfWriter.h"

#include "game/frame/dotnet/NrbfFormat.h"

#include <bit>
#include <string>
#include <type_traits>

namespace torvel {

using namespace nrbf;

namespace {

// Collects the stream in memory, one byte at a time or in whole values. Numbers go out low byte
// first whatever the byte order of the machine.
class ByteWriter {
public:
    void byte(std::uint8_t value) { m_bytes.push_back(value); }

    void int32(std::int32_t value) { little(static_cast<std::uint32_t>(value), 4); }

    void text(const std::string& value)
    {
        // Length as 7-bit groups, low group first, high bit set on all but the last.
        auto length = static_cast<std::uint32_t>(value.size());
        // Runs at least once, so an empty string still gets its length byte 0. A length of 200
        // goes out as 0xC8 0x01: the low group 0x48 with the high bit set, then the remaining 1.
        do {
            const auto group = static_cast<std::uint8_t>(length & 0x7F);
            length >>= 7;
            byte(length != 0 ? static_cast<std::uint8_t>(group | 0x80) : group);
        } while (length != 0);
        // The length above counts these bytes, not characters, so the two must come from the same
        // unconverted string.
        m_bytes.insert(m_bytes.end(), value.begin(), value.end());
    }

    void scalar(const NrbfScalar& value)
    {
        // The alternative the variant holds decides the layout, not the element type the
        // collection declares. The two must agree, or the bytes will not match the type codes
        // written earlier.
        std::visit(
            [this](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::string>)
                    text(v);
                else if constexpr (std::is_same_v<T, bool>)
                    byte(v ? 1 : 0);
                else if constexpr (std::is_same_v<T, float>)
                    little(std::bit_cast<std::uint32_t>(v), 4);
                else if constexpr (std::is_same_v<T, double>)
                    little(std::bit_cast<std::uint64_t>(v), 8);
                else
                    little(static_cast<std::uint64_t>(v), sizeof(T));
            },
            value);
    }

    // The root id 1 written here has to match the id that writeList and writeDictionary give their
    // first object.
    void header()
    {
        byte(SerializedStreamHeader);
        int32(1);   // root object id
        int32(-1);  // header id
        // Format version: major 1, then minor 0.
        int32(1);
        int32(0);
    }

    // Packs a run of null slots into the shortest record: one null has its own record, 2 to 255
    // take a one-byte count, and 256 or more a four-byte count. A count of 0 writes nothing, which
    // is the case of a full list.
    void nulls(std::int32_t count)
    {
        if (count == 1) {
            byte(ObjectNull);
        } else if (count > 1 && count < 256) {
            byte(ObjectNullMultiple256);
            byte(static_cast<std::uint8_t>(count));
        } else if (count >= 256) {
            byte(ObjectNullMultiple);
            int32(count);
        }
    }

    // Moves the buffer out, so this is the last call on a writer.
    NrbfWriter::Bytes take() { return std::move(m_bytes); }

private:
    // Signed values arrive sign-extended to 64 bits and `size` cuts them back: an Int16 of -2
    // becomes 0xFF...FE and goes out as FE FF.
    void little(std::uint64_t value, std::size_t size)
    {
        for (std::size_t i = 0; i < size; ++i)
            byte(static_cast<std::uint8_t>(value >> (8 * i)));
    }

    NrbfWriter::Bytes m_bytes;
};

// Writes the backing array as object 2, the id that the _items reference in writeList names.
void writeListItems(ByteWriter& out, const NrbfList& list)
{
    const auto capacity = static_cast<std::int32_t>(list.items.size());
    if (list.element != NrbfType::String) {
        out.byte(ArraySinglePrimitive);
        out.int32(2);
        out.int32(capacity);
        out.byte(static_cast<std::uint8_t>(list.element));
        // A primitive array cannot hold nulls, so the spare slots are written too: with size 3 and
        // capacity 4, four values follow.
        for (const NrbfScalar& item : list.items)
            out.scalar(item);
        return;
    }
    out.byte(ArraySingleString);
    out.int32(2);
    out.int32(capacity);
    std::int32_t nextId = 3;
    // Only the first `size` slots go out as strings, with ids from 3 up; the spare ones become
    // nulls. This needs size to be no more than the number of items.
    for (std::int32_t i = 0; i < list.size; ++i) {
        out.byte(BinaryObjectString);
        out.int32(nextId++);
        out.scalar(list.items[static_cast<std::size_t>(i)]);
    }
    out.nulls(capacity - list.size);
}

// A string is an object of its own and takes a record code and the next id. A primitive is just
// its bytes, because the pair's layout already gives its type.
void writePairValue(ByteWriter& out, const NrbfScalar& value, std::int32_t& nextId)
{
    if (std::holds_alternative<std::string>(value)) {
        out.byte(BinaryObjectString);
        out.int32(nextId++);
    }
    out.scalar(value);
}

// Writes the pairs array as object 3, then each pair inline. Pairs and their strings share one
// counter: for string keys and Int32 values the first pair is -4 with key 5, the second -6 with
// key 7.
void writePairs(ByteWriter& out, const NrbfDictionary& dictionary)
{
    const std::string pairName = genericName(kPairPrefix, {dictionary.key, dictionary.value});
    out.byte(BinaryArray);
    out.int32(3);
    out.byte(0);  // single dimension
    out.int32(1);
    out.int32(static_cast<std::int32_t>(dictionary.pairs.size()));
    out.byte(SystemClassType);
    out.text(pairName);
    std::int32_t nextId = 4;
    // Fixed before the loop moves the counter on, since every later pair points back to the first
    // pair's id, -4.
    const std::int32_t layoutId = -nextId;
    for (std::size_t i = 0; i < dictionary.pairs.size(); ++i) {
        const std::int32_t id = -nextId++;
        // Only the first pair spells out the class name, members and types. With no pairs the
        // array has length 0 and no layout is written.
        if (i == 0) {
            out.byte(SystemClassWithMembersAndTypes);
            out.int32(id);
            out.text(pairName);
            out.int32(2);
            out.text("key");
            out.text("value");
            for (NrbfType type : {dictionary.key, dictionary.value})
                out.byte(type == NrbfType::String ? StringType : PrimitiveType);
            // The extra type information follows all the type kinds, and strings have none, so a
            // string key adds no byte here.
            for (NrbfType type : {dictionary.key, dictionary.value})
                if (type != NrbfType::String)
                    out.byte(static_cast<std::uint8_t>(type));
        } else {
            out.byte(ClassWithId);
            out.int32(id);
            out.int32(layoutId);
        }
        writePairValue(out, dictionary.pairs[i].first, nextId);
        writePairValue(out, dictionary.pairs[i].second, nextId);
    }
}

} // namespace

// Writes the root as object 1: member names, then type kinds, then extra type information, then
// values. All four groups keep the same member order, so a new member has to be added to each.
NrbfWriter::Bytes NrbfWriter::writeList(const NrbfList& list)
{
    ByteWriter out;
    out.header();
    out.byte(SystemClassWithMembersAndTypes);
    out.int32(1);
    out.text(genericName(kListPrefix, {list.element}));
    out.int32(3);
    out.text("_items");
    out.text("_size");
    out.text("_version");
    const bool strings = list.element == NrbfType::String;
    out.byte(strings ? StringArrayType : PrimitiveArrayType);
    out.byte(PrimitiveType);
    out.byte(PrimitiveType);
    // A string array needs no extra type byte; a primitive array names its element type.
    if (!strings)
        out.byte(static_cast<std::uint8_t>(list.element));
    out.byte(static_cast<std::uint8_t>(NrbfType::Int32));
    out.byte(static_cast<std::uint8_t>(NrbfType::Int32));
    // Refers ahead to object 2, which writeListItems writes once the root's values are done.
    out.byte(MemberReference);
    out.int32(2);
    out.int32(list.size);
    out.int32(list.version);
    writeListItems(out, list);
    out.byte(MessageEnd);
    return out.take();
}

// Ids are fixed by position: 1 is the dictionary, 2 the comparer and 3 the pairs array, with the
// pairs from 4. With a hashSize of 0 any pairs in the argument are not written.
NrbfWriter::Bytes NrbfWriter::writeDictionary(const NrbfDictionary& dictionary)
{
    // .NET leaves out the pairs member altogether while the table was never built.
    const bool withPairs = dictionary.hashSize != 0;
    const std::string comparerName = genericName(kComparerPrefix, {dictionary.key});
    ByteWriter out;
    out.header();
    out.byte(SystemClassWithMembersAndTypes);
    out.int32(1);
    out.text(genericName(kDictionaryPrefix, {dictionary.key, dictionary.value}));
    // The count has to match the names below; each later `withPairs` test adds the matching part
    // for the fourth member.
    out.int32(withPairs ? 4 : 3);
    for (const char* name : {"Version", "Comparer", "HashSize"})
        out.text(name);
    if (withPairs)
        out.text("KeyValuePairs");
    out.byte(PrimitiveType);
    out.byte(SystemClassType);
    out.byte(PrimitiveType);
    if (withPairs)
        out.byte(SystemClassType);
    out.byte(static_cast<std::uint8_t>(NrbfType::Int32));
    out.text(comparerName);
    out.byte(static_cast<std::uint8_t>(NrbfType::Int32));
    if (withPairs)
        out.text(genericName(kPairPrefix, {dictionary.key, dictionary.value}) + "[]");
    out.int32(dictionary.version);
    out.byte(MemberReference);
    out.int32(2);
    out.int32(dictionary.hashSize);
    if (withPairs) {
        out.byte(MemberReference);
        out.int32(3);
    }
    out.byte(SystemClassWithMembersAndTypes);
    out.int32(2);
    out.text(comparerName);
    // The comparer has no members, so neither types nor values follow.
    out.int32(0);
    if (withPairs)
        writePairs(out, dictionary);
    out.byte(MessageEnd);
    return out.take();
}

} // namespace torvel
