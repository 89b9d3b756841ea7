// First the records into a table of objects by id, then the typed view of the
// root object, so references may point forwards or backwards.
#include "game/frame/dotnet/NrbfReader.h"

#include "game/frame/dotnet/NrbfFormat.h"
#include "game/frame/dotnet/PrefsDecodeError.h"

#include <algorithm>
#include <bit>
#include <map>
#include <memory>
#include <string>

namespace torvel {

using namespace nrbf;

namespace {

// A collection this large is not one of ours; refusing it bounds what a hostile
// entry can make us allocate (a null run of five bytes may claim 2^31 slots).
constexpr std::int32_t kMaxElements = 1 << 20;
// Records nest by recursion, so this bounds the stack a message can use: record() accepts depths 0
// to 32 and throws at 33.
constexpr int kMaxDepth = 32;
// Each array is bounded, and so is their sum: a null run of two bytes stands for
// up to 255 elements, so a message cannot honestly hold more than about 128 a
// byte. Without the total, many runs of a few bytes each add up to gigabytes.
constexpr std::size_t kElementsPerByte = 128;
// Text copied out of string records: one long string referenced by many
// elements would otherwise be copied once per reference.
constexpr std::size_t kMaxDecodedText = std::size_t {1} << 26;

// The position of a type's alternative in NrbfScalar. scalarAt compares it with the variant's
// index(), so these numbers must follow the order in which the variant lists its alternatives.
std::size_t scalarIndex(NrbfType type)
{
    switch (type) {
    case NrbfType::Boolean: return 0;
    case NrbfType::Byte: return 1;
    case NrbfType::SByte: return 2;
    case NrbfType::Int16: return 3;
    case NrbfType::UInt16: return 4;
    case NrbfType::Int32: return 5;
    case NrbfType::UInt32: return 6;
    case NrbfType::Int64: return 7;
    case NrbfType::UInt64: return 8;
    case NrbfType::Single: return 9;
    case NrbfType::Double: return 10;
    case NrbfType::String: return 11;
    }
    return 11;
}

// A pointer to an object by id, left unresolved while parsing because the target may come later in
// the stream.
struct Reference {
    std::int32_t id = 0;
};
struct Null {};
using Member = std::variant<Null, NrbfScalar, Reference>;

// One instance as read: values[i] belongs to names[i], and the lookup helpers below rely on the
// two having the same length.
struct ClassObject {
    std::string name;
    std::vector<std::string> names;
    std::vector<Member> values;
};

struct ArrayObject {
    // Left empty for arrays whose elements are records, so readList can tell the two kinds apart.
    std::optional<std::uint8_t> primitive;  // set for arrays of raw primitives
    std::vector<Member> elements;
};

using Object = std::variant<ClassObject, ArrayObject, std::string>;

// The metadata of a class, sent in full once and reused by later ClassWithId records. types and
// primitives run parallel to names, one entry per member.
struct ClassLayout {
    std::string name;
    std::vector<std::string> names;
    std::vector<std::uint8_t> types;
    std::vector<std::uint8_t> primitives;  // additional info of Primitive and PrimitiveArray members
};

[[noreturn]] void fail(const std::string& message) { throw PrefsDecodeError("serialized object: " + message); }

// A cursor over the message that fills the object table. parse() has to run first; object() and
// root() then answer from what it collected. Each read checks the bytes left before it moves the
// cursor, and throws on a short message.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes)
        : m_bytes(bytes), m_elementsLeft(std::min<std::size_t>(kMaxElements, bytes.size() * kElementsPerByte))
    {
    }

    void parse()
    {
        if (byte() != SerializedStreamHeader)
            fail("does not start with a stream header");
        m_root = int32();
        // The header id is read only to move past it; the two numbers after it are the major and
        // minor version, accepted only as 1 and 0.
        int32();
        if (int32() != 1 || int32() != 0)
            fail("unknown format version");
        // The result of a top-level record is dropped, since whatever has an id is already in the
        // table. Bytes after the end marker are not looked at, and a message without the marker
        // ends in "truncated".
        for (;;) {
            if (peek() == MessageEnd)
                break;
            record(0);
        }
    }

    // The returned reference points into the table and stays good as long as the Reader lives,
    // because map entries do not move.
    const Object& object(std::int32_t id) const
    {
        const auto found = m_objects.find(id);
        if (found == m_objects.end())
            fail("reference to a missing object " + std::to_string(id));
        return found->second;
    }

    std::int32_t root() const { return m_root; }

private:
    std::uint8_t peek() const
    {
        if (m_at >= m_bytes.size())
            fail("truncated");
        return m_bytes[m_at];
    }

    std::uint8_t byte()
    {
        const std::uint8_t value = peek();
        ++m_at;
        return value;
    }

    // Puts the value together byte by byte, lowest first, so the host's byte order does not
    // matter: 01 02 00 00 gives 1 + 2 * 256 = 513.
    std::uint64_t little(std::size_t size)
    {
        need(size);
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < size; ++i)
            value |= std::uint64_t {m_bytes[m_at + i]} << (8 * i);
        m_at += size;
        return value;
    }

    std::int32_t int32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(little(4))); }

    void need(std::size_t size) const
    {
        // Compares with the bytes left instead of adding to m_at, so a huge size cannot wrap
        // around. The subtraction holds because m_at never passes the end.
        if (size > m_bytes.size() - m_at)
            fail("truncated");
    }

    // Takes an array's length from the whole message's allowance before any of it is made.
    void charge(std::int32_t length)
    {
        if (static_cast<std::size_t>(length) > m_elementsLeft)
            fail("more array elements than the message can hold");
        m_elementsLeft -= static_cast<std::size_t>(length);
    }

    // For lengths and member counts: negative or above kMaxElements throws before a caller loops
    // or allocates by it.
    std::int32_t count(const char* what)
    {
        const std::int32_t value = int32();
        if (value < 0 || value > kMaxElements)
            fail(std::string("bad ") + what + " " + std::to_string(value));
        return value;
    }

    std::string text()
    {
        // The length comes in groups of 7 bits, lowest first, with the top bit set while more
        // follow: AC 02 is 0x2C + (2 << 7) = 300. The fifth group may add only 3 bits, which keeps
        // the length below 2^31, and the same test refuses a sixth group.
        std::uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            const std::uint8_t group = byte();
            if (shift == 28 && group > 0x07)
                fail("bad string length");
            length |= std::uint32_t {group & 0x7Fu} << shift;
            if ((group & 0x80) == 0)
                break;
        }
        // Checked before the string is made, so a false length costs no allocation.
        need(length);
        std::string value(reinterpret_cast<const char*>(m_bytes.data() + m_at), length);
        m_at += length;
        return value;
    }

    // Reads one raw value. The casts decide which alternative of NrbfScalar is filled, and
    // scalarAt later insists on exactly that alternative, so dropping or changing one makes valid
    // data fail.
    NrbfScalar scalar(std::uint8_t type)
    {
        switch (type) {
        case 1: {
            const std::uint8_t value = byte();
            if (value > 1)
                fail("bad boolean");
            return value == 1;
        }
        case 2: return static_cast<std::uint8_t>(little(1));
        case 6: return std::bit_cast<double>(little(8));
        case 7: return static_cast<std::int16_t>(little(2));
        case 8: return static_cast<std::int32_t>(little(4));
        case 9:
        case 12:  // TimeSpan and DateTime are 64-bit ticks
        case 13: return static_cast<std::int64_t>(little(8));
        case 10: return static_cast<std::int8_t>(little(1));
        case 11: return std::bit_cast<float>(static_cast<std::uint32_t>(little(4)));
        case 14: return static_cast<std::uint16_t>(little(2));
        case 15: return static_cast<std::uint32_t>(little(4));
        case 16: return little(8);
        default: fail("unsupported primitive type " + std::to_string(type));
        }
    }

    // Has to agree with the widths scalar() reads, since arrays use it to check their whole
    // payload in advance. An unsupported type throws here even for an array of length 0.
    std::size_t scalarSize(std::uint8_t type) const
    {
        switch (type) {
        case 1: case 2: case 10: return 1;
        case 7: case 14: return 2;
        case 8: case 11: case 15: return 4;
        case 6: case 9: case 12: case 13: case 16: return 8;
        default: fail("unsupported primitive type " + std::to_string(type));
        }
    }

    void store(std::int32_t id, Object object)
    {
        // emplace leaves an existing entry alone and reports it, so a second object with the same
        // id throws instead of replacing the one that references may already mean.
        if (id == 0 || !m_objects.emplace(id, std::move(object)).second)
            fail("bad or repeated object id " + std::to_string(id));
    }

    // Reads one record with all that is nested in it. Objects, arrays and strings go into the
    // table and come back as a Reference, while primitives and null come back as they are.
    Member record(int depth)
    {
        if (depth > kMaxDepth)
            fail("nested too deeply");
        const std::uint8_t type = byte();
        switch (type) {
        case ClassWithId: return classWithId(depth);
        case SystemClassWithMembersAndTypes: return classRecord(depth, false);
        case ClassWithMembersAndTypes: return classRecord(depth, true);
        case BinaryObjectString: {
            // The id precedes the text in the stream, and C++ does not fix the order in which
            // arguments are evaluated, so it is read in a statement of its own.
            const std::int32_t id = int32();
            store(id, text());
            return Reference {id};
        }
        case BinaryArray: return binaryArray(depth);
        case MemberPrimitiveTyped: return scalar(byte());
        case MemberReference: return Reference {int32()};
        case ObjectNull: return Null {};
        // A library record stands in front of the record that needs it, so it is skipped and the
        // next one returned in its place. Counting it as a level keeps a long chain of them from
        // recursing without limit.
        case BinaryLibrary:
            int32();
            text();
            return record(depth + 1);
        case ArraySinglePrimitive: return primitiveArray();
        case ArraySingleObject:
        case ArraySingleString: {
            const std::int32_t id = int32();
            const std::int32_t length = count("array length");
            // Charged before elements() runs, since a null run there can fill the whole length
            // from a few bytes.
            charge(length);
            store(id, ArrayObject {std::nullopt, elements(length, depth)});
            return Reference {id};
        }
        default: fail("unexpected record type " + std::to_string(type));
        }
    }

    // The stream gives all names, then all type codes, then the extra information of those types
    // that have some, hence three loops. Type names and library ids are read only to get past
    // them.
    ClassLayout layout(bool withLibrary)
    {
        ClassLayout layout;
        layout.name = text();
        const std::int32_t members = count("member count");
        for (std::int32_t i = 0; i < members; ++i)
            layout.names.push_back(text());
        for (std::int32_t i = 0; i < members; ++i)
            layout.types.push_back(byte());
        for (std::uint8_t type : layout.types) {
            if (type == PrimitiveType || type == PrimitiveArrayType)
                layout.primitives.push_back(byte());
            else if (type == SystemClassType)
                text();
            else if (type == ClassType) {
                text();
                int32();
            } else if (type > PrimitiveArrayType)
                fail("bad member type " + std::to_string(type));
            // A filler that keeps primitives in step with types: for a primitive, a string and a
            // primitive member, both primitives with code 8, the result is 8, 0, 8.
            if (type != PrimitiveType && type != PrimitiveArrayType)
                layout.primitives.push_back(0);
        }
        if (withLibrary)
            int32();
        return layout;
    }

    Member classRecord(int depth, bool withLibrary)
    {
        const std::int32_t id = int32();
        auto shared = std::make_shared<ClassLayout>(layout(withLibrary));
        // Registered before the values are read, because a nested member may already be a
        // ClassWithId that uses this layout. The shared pointer keeps the layout alive for
        // classValues should a nested record with the same id replace the map entry.
        m_layouts[id] = shared;
        return classValues(id, *shared, depth);
    }

    Member classWithId(int depth)
    {
        const std::int32_t id = int32();
        const std::int32_t layoutId = int32();
        const auto found = m_layouts.find(layoutId);
        if (found == m_layouts.end())
            fail("class record refers to unknown metadata " + std::to_string(layoutId));
        // A copy of the pointer, not a reference into the map, for the same reason as in
        // classRecord. The new id is not registered as metadata, so later records must name the
        // class record that carried the layout.
        const std::shared_ptr<ClassLayout> shared = found->second;
        return classValues(id, *shared, depth);
    }

    Member classValues(std::int32_t id, const ClassLayout& layout, int depth)
    {
        ClassObject object {layout.name, layout.names, {}};
        for (std::size_t i = 0; i < layout.types.size(); ++i) {
            // A primitive member is a bare value with no record byte in front, its type known from
            // the layout alone. Other members are full records.
            if (layout.types[i] == PrimitiveType)
                object.values.emplace_back(scalar(layout.primitives[i]));
            else
                object.values.push_back(memberRecord(depth));
        }
        // Stored only after its members, so a member that points back to this object finds no
        // entry yet; that is fine, as references are looked up only after parse().
        store(id, std::move(object));
        return Reference {id};
    }

    // Reads the one record that fills one slot. A null run would stand for several slots, so it is
    // refused here; elements() takes runs itself before it calls this.
    Member memberRecord(int depth)
    {
        const std::uint8_t next = peek();
        if (next == ObjectNullMultiple256 || next == ObjectNullMultiple || next == MessageEnd)
            fail("unexpected record type " + std::to_string(next));
        return record(depth + 1);
    }

    Member primitiveArray()
    {
        const std::int32_t id = int32();
        const std::int32_t length = int32();
        if (length < 0)
            fail("negative array length");
        const std::uint8_t type = byte();
        // Both checks come before reserve: the payload must really be there, and the length must
        // fit the message's allowance. Together they take the place of count() for this length.
        need(scalarSize(type) * static_cast<std::size_t>(length));
        charge(length);
        ArrayObject array {type, {}};
        array.elements.reserve(static_cast<std::size_t>(length));
        for (std::int32_t i = 0; i < length; ++i)
            array.elements.emplace_back(scalar(type));
        store(id, std::move(array));
        return Reference {id};
    }

    Member binaryArray(int depth)
    {
        const std::int32_t id = int32();
        // The array kind and then the rank, read in that order because || evaluates its left side
        // first.
        if (byte() != 0 || int32() != 1)
            fail("only single-dimension arrays are supported");
        const std::int32_t length = count("array length");
        charge(length);
        const std::uint8_t elementType = byte();
        std::uint8_t primitive = 0;
        if (elementType == PrimitiveType || elementType == PrimitiveArrayType)
            primitive = byte();
        else if (elementType == SystemClassType)
            text();
        else if (elementType == ClassType) {
            text();
            int32();
        } else if (elementType > PrimitiveArrayType)
            fail("bad array element type");
        // Primitive elements are packed as raw values, and their code is kept for readList to
        // check. Other element types, arrays of primitives included, follow as one record each or
        // as null runs.
        if (elementType == PrimitiveType) {
            need(scalarSize(primitive) * static_cast<std::size_t>(length));
            ArrayObject array {primitive, {}};
            for (std::int32_t i = 0; i < length; ++i)
                array.elements.emplace_back(scalar(primitive));
            store(id, std::move(array));
        } else {
            store(id, ArrayObject {std::nullopt, elements(length, depth)});
        }
        return Reference {id};
    }

    std::vector<Member> elements(std::int32_t length, int depth)
    {
        std::vector<Member> result;
        while (static_cast<std::int32_t>(result.size()) < length) {
            const std::uint8_t next = peek();
            if (next == ObjectNullMultiple256 || next == ObjectNullMultiple) {
                // Steps over the type byte that was only peeked at; the run length follows, as one
                // byte or as four.
                ++m_at;
                const std::int32_t run = next == ObjectNullMultiple256 ? byte() : int32();
                // With length 4 and two elements read, a run of 2 is accepted and 3 throws. A run
                // of 0 is refused as well. The result thus never outgrows the length already
                // charged.
                if (run <= 0 || run > length - static_cast<std::int32_t>(result.size()))
                    fail("null run does not fit the array");
                result.insert(result.end(), static_cast<std::size_t>(run), Null {});
            } else {
                result.push_back(memberRecord(depth));
            }
        }
        return result;
    }

    std::span<const std::uint8_t> m_bytes;
    std::size_t m_elementsLeft;
    // Never greater than m_bytes.size(); need() depends on it.
    std::size_t m_at = 0;
    std::int32_t m_root = 0;
    std::map<std::int32_t, Object> m_objects;
    // Keyed by the id of the class record that brought the layout.
    std::map<std::int32_t, std::shared_ptr<ClassLayout>> m_layouts;
};

// Follows a reference to a class instance; null, an inline value or another kind of object throws,
// with what naming the place. The result belongs to the reader, so member may be a temporary.
const ClassObject& classAt(const Reader& reader, const Member& member, const char* what)
{
    const auto* reference = std::get_if<Reference>(&member);
    const auto* object = reference ? std::get_if<ClassObject>(&reader.object(reference->id)) : nullptr;
    if (object == nullptr)
        fail(std::string(what) + " is not an object");
    return *object;
}

const ArrayObject& arrayAt(const Reader& reader, const Member& member, const char* what)
{
    const auto* reference = std::get_if<Reference>(&member);
    const auto* array = reference ? std::get_if<ArrayObject>(&reader.object(reference->id)) : nullptr;
    if (array == nullptr)
        fail(std::string(what) + " is not an array");
    return *array;
}

// The first match wins. A missing name throws, and as fail() does not return, no value is needed
// at the end.
const Member& memberNamed(const ClassObject& object, const std::string& name)
{
    for (std::size_t i = 0; i < object.names.size(); ++i)
        if (object.names[i] == name)
            return object.values[i];
    fail(object.name + " has no member " + name);
}

const Member* optionalMember(const ClassObject& object, const std::string& name)
{
    for (std::size_t i = 0; i < object.names.size(); ++i)
        if (object.names[i] == name)
            return &object.values[i];
    return nullptr;
}

// Takes only a value stored as Int32; another integer width throws even if the number would fit.
std::int32_t int32Member(const ClassObject& object, const std::string& name)
{
    const auto* scalar = std::get_if<NrbfScalar>(&memberNamed(object, name));
    const auto* value = scalar ? std::get_if<std::int32_t>(scalar) : nullptr;
    if (value == nullptr)
        fail(object.name + "." + name + " is not a 32-bit integer");
    return *value;
}

// Counts the text that decoding copies out, against kMaxDecodedText.
class TextAllowance {
public:
    void take(std::size_t length)
    {
        // Tested before subtracting, so the unsigned count cannot wrap. The limit is 64 MiB: a 1
        // MiB string can be taken 64 times, and the 65th throws.
        if (length > m_left)
            fail("more text than an entry may hold");
        m_left -= length;
    }

private:
    std::size_t m_left = kMaxDecodedText;
};

// A string element may be null in .NET; we have no null strings and read it as "".
NrbfScalar scalarAt(const Reader& reader, const Member& member, NrbfType type, TextAllowance& allowance)
{
    if (type == NrbfType::String) {
        if (std::holds_alternative<Null>(member))
            return std::string();
        const auto* reference = std::get_if<Reference>(&member);
        const auto* text = reference ? std::get_if<std::string>(&reader.object(reference->id)) : nullptr;
        if (text == nullptr)
            fail("element is not a string");
        allowance.take(text->size());
        return *text;
    }
    const auto* scalar = std::get_if<NrbfScalar>(&member);
    // No conversion between types: an Int16 value where Int32 is asked for throws.
    if (scalar == nullptr || scalar->index() != scalarIndex(type))
        fail("element is not a " + typeName(type));
    return *scalar;
}

// Cuts the element type out of a list's class name:
// "System.Collections.Generic.List`1[[System.Int32, mscorlib, ...]]" loses its assembly part, then
// the prefix and the closing "]]", leaving "System.Int32". Empty for another class or an element
// type outside the table, such as a nested list.
std::optional<NrbfType> listElementType(const std::string& className)
{
    const std::string bare = withoutAssemblies(className);
    const std::string prefix = std::string(kListPrefix) + "[[";
    // The length test keeps prefix and "]]" from overlapping, so the subtraction in the last line
    // cannot go below zero.
    if (bare.rfind(prefix, 0) != 0 || bare.size() < prefix.size() + 2 || bare.substr(bare.size() - 2) != "]]")
        return std::nullopt;
    return typeFromName(bare.substr(prefix.size(), bare.size() - prefix.size() - 2));
}

} // namespace

// With no element type given, a list of any supported type is accepted and the result says which
// one was found.
NrbfList NrbfReader::readList(std::span<const std::uint8_t> bytes, std::optional<NrbfType> element)
{
    Reader reader(bytes);
    reader.parse();
    const ClassObject& root = classAt(reader, Reference {reader.root()}, "the root");
    const std::optional<NrbfType> found = listElementType(root.name);
    if (!found || (element && *found != *element))
        fail("expected " + (element ? genericName(kListPrefix, {*element}) : std::string("a list")) + ", found "
             + root.name);
    NrbfList list {*found, {}, int32Member(root, "_size"), int32Member(root, "_version")};
    const ArrayObject& items = arrayAt(reader, memberNamed(root, "_items"), "_items");
    // The code must match exactly, because TimeSpan and DateTime values also decode to 64-bit
    // integers and scalarAt could not tell them from Int64. An array of records has no code and is
    // refused too. Strings are checked one by one in scalarAt.
    if (*found != NrbfType::String && items.primitive != static_cast<std::uint8_t>(*found))
        fail("_items is not an array of " + typeName(*found));
    TextAllowance allowance;
    for (const Member& item : items.elements)
        list.items.push_back(scalarAt(reader, item, *found, allowance));
    // items holds the whole backing array, so its length is the capacity: four slots with _size 3
    // pass, _size 5 throws.
    if (list.size < 0 || static_cast<std::size_t>(list.size) > list.items.size())
        fail("_size " + std::to_string(list.size) + " does not fit the capacity");
    return list;
}

// Checks types and structure only. Repeated keys and a HashSize smaller than the number of pairs
// are left to DotNetDictionary::fromStorage.
NrbfDictionary NrbfReader::readDictionary(std::span<const std::uint8_t> bytes, NrbfType key, NrbfType value)
{
    Reader reader(bytes);
    reader.parse();
    const ClassObject& root = classAt(reader, Reference {reader.root()}, "the root");
    const std::string expected = genericName(kDictionaryPrefix, {key, value});
    if (withoutAssemblies(root.name) != withoutAssemblies(expected))
        fail("expected " + expected + ", found " + root.name);
    NrbfDictionary dictionary {key, value, {}, int32Member(root, "Version"), int32Member(root, "HashSize")};
    if (dictionary.hashSize < 0)
        fail("negative HashSize");
    const Member* pairs = optionalMember(root, "KeyValuePairs");
    // No pairs means an empty dictionary, which still carries its version and HashSize.
    if (pairs == nullptr || std::holds_alternative<Null>(*pairs))
        return dictionary;
    // One allowance for keys and values together, so the limit covers the whole entry.
    TextAllowance allowance;
    for (const Member& element : arrayAt(reader, *pairs, "KeyValuePairs").elements) {
        // A null element throws here, unlike a null string inside a pair, which reads as "".
        const ClassObject& pair = classAt(reader, element, "a key-value pair");
        if (withoutAssemblies(pair.name) != withoutAssemblies(genericName(kPairPrefix, {key, value})))
            fail("unexpected pair type " + pair.name);
        dictionary.pairs.emplace_back(scalarAt(reader, memberNamed(pair, "key"), key, allowance),
                                      scalarAt(reader, memberNamed(pair, "value"), value, allowance));
    }
    return dictionary;
}

} // namespace torvel
