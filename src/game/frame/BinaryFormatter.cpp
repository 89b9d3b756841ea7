// Record layout follows MS-NRBF. Object ids follow the .NET writer: one counter
// for every object in the order it is first met, negated for value types (the
// key-value pairs of a dictionary), and each referenced object is written after
// the object that refers to it.
#include "game/frame/BinaryFormatter.h"

#include <bit>
#include <cstring>
#include <map>
#include <memory>

namespace torvel {

namespace {

// Follows each type argument in the names we write, by way of qualifiedName. The name comparisons
// on the reading side drop it again.
constexpr const char* kCoreLibrary = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
constexpr const char* kListPrefix = "System.Collections.Generic.List`1";
constexpr const char* kDictionaryPrefix = "System.Collections.Generic.Dictionary`2";
constexpr const char* kPairPrefix = "System.Collections.Generic.KeyValuePair`2";
constexpr const char* kComparerPrefix = "System.Collections.Generic.GenericEqualityComparer`1";

// A collection this large is not one of ours; refusing it bounds what a hostile
// entry can make us allocate (a null run of five bytes may claim 2^31 slots).
constexpr std::int32_t kMaxElements = 1 << 20;
// Nested records recurse, so this bounds the stack a stream can use. parse starts at depth 0, and
// a record at depth 33 is refused.
constexpr int kMaxDepth = 32;

// The first byte of each record. The reader takes only part of them: the two class records without
// type information, for example, end in "unexpected record type".
enum Record : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

// Describes class members and array elements. The reader's range checks use PrimitiveArrayType as
// the highest valid value, so it has to stay the last one.
enum BinaryType : std::uint8_t {
    PrimitiveType = 0,
    StringType = 1,
    ObjectType = 2,
    SystemClassType = 3,
    ClassType = 4,
    ObjectArrayType = 5,
    StringArrayType = 6,
    PrimitiveArrayType = 7,
};

// Also the source for typeFromName, which searches these names. A value outside the enumeration
// gives an empty string.
std::string typeName(NrbfType type)
{
    switch (type) {
    case NrbfType::Boolean: return "System.Boolean";
    case NrbfType::Byte: return "System.Byte";
    case NrbfType::Double: return "System.Double";
    case NrbfType::Int16: return "System.Int16";
    case NrbfType::Int32: return "System.Int32";
    case NrbfType::Int64: return "System.Int64";
    case NrbfType::SByte: return "System.SByte";
    case NrbfType::Single: return "System.Single";
    case NrbfType::UInt16: return "System.UInt16";
    case NrbfType::UInt32: return "System.UInt32";
    case NrbfType::UInt64: return "System.UInt64";
    case NrbfType::String: return "System.String";
    }
    return {};
}

// Inverts typeName by trying each type in turn. A type missing from this list cannot be recognised
// as a list element, even if typeName knows it.
std::optional<NrbfType> typeFromName(const std::string& name)
{
    for (auto type : {NrbfType::Boolean, NrbfType::Byte, NrbfType::Double, NrbfType::Int16, NrbfType::Int32,
                      NrbfType::Int64, NrbfType::SByte, NrbfType::Single, NrbfType::UInt16, NrbfType::UInt32,
                      NrbfType::UInt64, NrbfType::String})
        if (typeName(type) == name)
            return type;
    return std::nullopt;
}

// Position of the type's alternative in the NrbfScalar variant, which scalarAt compares with
// index(). The numbers have to follow the order in which the variant declares its alternatives.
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

// Each argument gets its own brackets inside an outer pair: prefix P with Int32 and String gives
// P[[System.Int32, ...],[System.String, ...]], where the dots stand for the core library's
// identity.
std::string genericName(const char* prefix, std::initializer_list<NrbfType> arguments)
{
    std::string name = std::string(prefix) + "[";
    bool first = true;
    for (NrbfType argument : arguments) {
        name += first ? "[" : ",[";
        name += BinaryFormatter::qualifiedName(argument) + "]";
        first = false;
    }
    return name + "]";
}

// Type names compared without their assembly identities, so a stream written by
// a runtime that names its core library differently still reads.
std::string withoutAssemblies(const std::string& name)
{
    std::string result;
    int depth = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        // The outer bracket is depth 1 and an argument's own bracket depth 2. The comma between
        // two arguments is therefore kept, while the one after a type name starts the assembly
        // part: P[[System.Int32, mscorlib],[System.String, mscorlib]] becomes
        // P[[System.Int32],[System.String]].
        if (c == ',' && depth >= 2) {
            while (i < name.size() && name[i] != ']')
                ++i;
            // Steps back so that the loop's own increment lands on the closing bracket, which
            // still has to be copied and counted in depth.
            --i;
            continue;
        }
        depth += c == '[' ? 1 : c == ']' ? -1 : 0;
        result += c;
    }
    return result;
}

// ---- writing ----

class Writer {
public:
    void byte(std::uint8_t value) { m_bytes.push_back(value); }

    void int32(std::int32_t value) { little(static_cast<std::uint32_t>(value), 4); }

    void text(const std::string& value)
    {
        // Length as 7-bit groups, low group first, high bit set on all but the last.
        auto length = static_cast<std::uint32_t>(value.size());
        // A length of 300 goes out as AC 02. The body runs at least once, so an empty string still
        // gets its single zero byte.
        do {
            const auto group = static_cast<std::uint8_t>(length & 0x7F);
            length >>= 7;
            byte(length != 0 ? static_cast<std::uint8_t>(group | 0x80) : group);
        } while (length != 0);
        m_bytes.insert(m_bytes.end(), value.begin(), value.end());
    }

    // Writes the bare value only. For a string, the record byte and object id have to be written
    // by the caller beforehand. Floating-point values go out as their bit patterns, and a negative
    // integer is widened and then cut to its own size, so a 16-bit -2 becomes FE FF.
    void scalar(const NrbfScalar& value)
    {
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

    // Announces object 1 as the root, so the writers have to give their outermost object that id.
    // The closing 1 and 0 are the version pair that parse insists on.
    void header()
    {
        byte(SerializedStreamHeader);
        int32(1);   // root object id
        int32(-1);  // header id
        int32(1);
        int32(0);
    }

    // Picks the shortest record for the run: one byte for a single null, two bytes up to 255, five
    // bytes from 256 on. A count of zero or less writes nothing.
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
    BinaryFormatter::Bytes take() { return std::move(m_bytes); }

private:
    // Shifts rather than copying memory, so the low byte comes first on any host: 0x12345678 in
    // four bytes is 78 56 34 12.
    void little(std::uint64_t value, std::size_t size)
    {
        for (std::size_t i = 0; i < size; ++i)
            byte(static_cast<std::uint8_t>(value >> (8 * i)));
    }

    BinaryFormatter::Bytes m_bytes;
};

// ---- reading: first the records into a table of objects, then the typed view ----

struct Reference {
    // May name an object that comes later in the stream, which is why ids are resolved only after
    // parsing.
    std::int32_t id = 0;
};
struct Null {};
using Member = std::variant<Null, NrbfScalar, Reference>;

// names and values run in parallel: the value of names[i] is values[i].
struct ClassObject {
    std::string name;
    std::vector<std::string> names;
    std::vector<Member> values;
};

struct ArrayObject {
    std::optional<std::uint8_t> primitive;  // set for arrays of raw primitives
    std::vector<Member> elements;
};

using Object = std::variant<ClassObject, ArrayObject, std::string>;

// types and primitives hold one entry per member, in the order of names. The layout is kept apart
// from the object because later ClassWithId records reuse it.
struct ClassLayout {
    std::string name;
    std::vector<std::string> names;
    std::vector<std::uint8_t> types;
    std::vector<std::uint8_t> primitives;  // additional info of Primitive and PrimitiveArray members
};

// Being noreturn, it can end a function or a switch branch that would otherwise have to return a
// value.
[[noreturn]] void fail(const std::string& message) { throw PrefsDecodeError("serialized object: " + message); }

// Call parse first, then resolve ids through object. The reader keeps only a view of the bytes, so
// they have to outlive the parsing, and the objects it hands out are references into its own
// table, so it has to outlive their use.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    void parse()
    {
        if (byte() != SerializedStreamHeader)
            fail("does not start with a stream header");
        m_root = int32();
        // The header id is read only to step over it.
        int32();
        if (int32() != 1 || int32() != 0)
            fail("unknown format version");
        // Results of top-level records are dropped, since the objects are already in the table by
        // then. Reading stops at MessageEnd and ignores what follows; a stream without it runs
        // into "truncated".
        for (;;) {
            if (peek() == MessageEnd)
                break;
            record(0);
        }
    }

    // An id without an object is an error, and that includes a root id no record has defined.
    const Object& object(std::int32_t id) const
    {
        const auto found = m_objects.find(id);
        if (found == m_objects.end())
            fail("reference to a missing object " + std::to_string(id));
        return found->second;
    }

    std::int32_t root() const { return m_root; }

private:
    // Looks without consuming, so that callers can spot MessageEnd and null runs, which record
    // would reject.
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
        // Compares with what is left instead of adding size to m_at, as that sum could wrap
        // around. The subtraction cannot, because m_at does not pass the end.
        if (size > m_bytes.size() - m_at)
            fail("truncated");
    }

    // Accepts 0 to 1048576. Checking here keeps a bad number from reaching the loops and
    // allocations that use it.
    std::int32_t count(const char* what)
    {
        const std::int32_t value = int32();
        if (value < 0 || value > kMaxElements)
            fail(std::string("bad ") + what + " " + std::to_string(value));
        return value;
    }

    std::string text()
    {
        std::uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            const std::uint8_t group = byte();
            // The fifth group starts at bit 28. The limit of 7 keeps the length within 31 bits and
            // also rules out a continuation bit, so the loop ends here at the latest.
            if (shift == 28 && group > 0x07)
                fail("bad string length");
            length |= std::uint32_t {group & 0x7Fu} << shift;
            if ((group & 0x80) == 0)
                break;
        }
        // Checked before the string is built, so a false length cannot allocate more than the
        // input holds.
        need(length);
        std::string value(reinterpret_cast<const char*>(m_bytes.data() + m_at), length);
        m_at += length;
        return value;
    }

    // The C++ type of each result selects the variant alternative, and scalarAt later checks that
    // alternative. The casts therefore decide which element type a value can be read as.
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

    // Has to agree with the bytes scalar consumes for the same code, since arrays check their
    // whole block with it before reading.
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
        // emplace leaves an existing entry alone and reports it, so one id cannot stand for two
        // objects. Negative ids are valid; key-value pairs use them.
        if (id == 0 || !m_objects.emplace(id, std::move(object)).second)
            fail("bad or repeated object id " + std::to_string(id));
    }

    // Reads one record and returns what a member or element slot should hold: a scalar, a null, or
    // a reference. Objects written in place go into the table first, so the slot receives their id
    // just as if they had been written elsewhere.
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
            const std::int32_t id = int32();
            store(id, text());
            return Reference {id};
        }
        case BinaryArray: return binaryArray(depth);
        case MemberPrimitiveTyped: return scalar(byte());
        case MemberReference: return Reference {int32()};
        case ObjectNull: return Null {};
        // A library record has no value of its own, so it is skipped and the record behind it
        // supplies the result. Going one level deeper makes a long chain of them hit the depth
        // limit.
        case BinaryLibrary:
            int32();
            text();
            return record(depth + 1);
        case ArraySinglePrimitive: return primitiveArray();
        case ArraySingleObject:
        case ArraySingleString: {
            const std::int32_t id = int32();
            const std::int32_t length = count("array length");
            store(id, ArrayObject {std::nullopt, elements(length, depth)});
            return Reference {id};
        }
        default: fail("unexpected record type " + std::to_string(type));
        }
    }

    // The stream holds all names, then all type bytes, then the additional information, so these
    // have to be three separate passes. Class names and library ids in the last part are read only
    // to get past them.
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
            // Fills the gap for members without a primitive code, so the index stays common to
            // both vectors. A String member followed by an Int32 one gives types 1, 0 and
            // primitives 0, 8.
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
        // Registered before the values are read, because a nested ClassWithId record may already
        // refer to it. The local shared pointer keeps the layout alive even if a nested record
        // replaces this entry.
        m_layouts[id] = shared;
        return classValues(id, *shared, depth);
    }

    // Reuses the layout of an earlier full class record, named by that object's id. The new
    // object's id is not registered as a layout, so later records have to name the original one
    // too.
    Member classWithId(int depth)
    {
        const std::int32_t id = int32();
        const std::int32_t layoutId = int32();
        const auto found = m_layouts.find(layoutId);
        if (found == m_layouts.end())
            fail("class record refers to unknown metadata " + std::to_string(layoutId));
        const std::shared_ptr<ClassLayout> shared = found->second;
        return classValues(id, *shared, depth);
    }

    // Primitive members are raw bytes without a record type, while the others are complete
    // records. The object enters the table after its members, which does no harm to references
    // back to it, as they are only ids.
    Member classValues(std::int32_t id, const ClassLayout& layout, int depth)
    {
        ClassObject object {layout.name, layout.names, {}};
        for (std::size_t i = 0; i < layout.types.size(); ++i) {
            if (layout.types[i] == PrimitiveType)
                object.values.emplace_back(scalar(layout.primitives[i]));
            else
                object.values.push_back(memberRecord(depth));
        }
        store(id, std::move(object));
        return Reference {id};
    }

    // One record for exactly one slot. Null runs may cover several slots, so only elements can
    // deal with them, and MessageEnd may not come in the middle of an object.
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
        // Stands in for the limit of count: each element takes at least one byte, so the length is
        // bounded by the remaining input before anything is reserved.
        need(scalarSize(type) * static_cast<std::size_t>(length));
        ArrayObject array {type, {}};
        array.elements.reserve(static_cast<std::size_t>(length));
        for (std::int32_t i = 0; i < length; ++i)
            array.elements.emplace_back(scalar(type));
        store(id, std::move(array));
        return Reference {id};
    }

    // The type description is read past and not kept; the typed readers check the elements
    // themselves. Only PrimitiveType elements are raw values. Elements that are primitive arrays
    // also carry a type code here, but follow as records.
    Member binaryArray(int depth)
    {
        const std::int32_t id = int32();
        if (byte() != 0 || int32() != 1)
            fail("only single-dimension arrays are supported");
        const std::int32_t length = count("array length");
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

    // Fills slots until length is reached. A null run takes several at once: with 8 slots and 3
    // filled, a run of 5 completes the array and a run of 6 is refused.
    std::vector<Member> elements(std::int32_t length, int depth)
    {
        std::vector<Member> result;
        while (static_cast<std::int32_t>(result.size()) < length) {
            const std::uint8_t next = peek();
            if (next == ObjectNullMultiple256 || next == ObjectNullMultiple) {
                ++m_at;
                const std::int32_t run = next == ObjectNullMultiple256 ? byte() : int32();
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
    // Stays at or below the size of m_bytes, which need relies on.
    std::size_t m_at = 0;
    std::int32_t m_root = 0;
    std::map<std::int32_t, Object> m_objects;
    // Keyed by the id of the object whose record carried the layout.
    std::map<std::int32_t, std::shared_ptr<ClassLayout>> m_layouts;
};

// Nulls, plain scalars and references to strings or arrays all fail here, with what naming the
// culprit in the message. The result lives in the reader's table.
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

// Takes the first match if a name occurs twice, and fails if there is none. optionalMember is the
// variant for members that may be absent.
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

// Accepts only a value stored as Int32; narrower integers are not widened.
std::int32_t int32Member(const ClassObject& object, const std::string& name)
{
    const auto* scalar = std::get_if<NrbfScalar>(&memberNamed(object, name));
    const auto* value = scalar ? std::get_if<std::int32_t>(scalar) : nullptr;
    if (value == nullptr)
        fail(object.name + "." + name + " is not a 32-bit integer");
    return *value;
}

// A string element may be null in .NET; we have no null strings and read it as "".
NrbfScalar scalarAt(const Reader& reader, const Member& member, NrbfType type)
{
    if (type == NrbfType::String) {
        if (std::holds_alternative<Null>(member))
            return std::string();
        // Strings are objects of their own, so the slot holds a reference to follow. The other
        // scalars sit directly in the slot.
        const auto* reference = std::get_if<Reference>(&member);
        const auto* text = reference ? std::get_if<std::string>(&reader.object(reference->id)) : nullptr;
        if (text == nullptr)
            fail("element is not a string");
        return *text;
    }
    const auto* scalar = std::get_if<NrbfScalar>(&member);
    // A different scalar type is refused rather than converted, so an Int64 cannot pass for an
    // Int32.
    if (scalar == nullptr || scalar->index() != scalarIndex(type))
        fail("element is not a " + typeName(type));
    return *scalar;
}

std::optional<NrbfType> listElementType(const std::string& className)
{
    const std::string bare = withoutAssemblies(className);
    const std::string prefix = std::string(kListPrefix) + "[[";
    // The length test makes sure that the closing brackets are not part of the prefix, which also
    // keeps the length passed to substr below from wrapping. An element type unknown to
    // typeFromName gives no result either.
    if (bare.rfind(prefix, 0) != 0 || bare.size() < prefix.size() + 2 || bare.substr(bare.size() - 2) != "]]")
        return std::nullopt;
    return typeFromName(bare.substr(prefix.size(), bare.size() - prefix.size() - 2));
}

// Writes the array as object 2, the id writeList has already referred to. Primitive lists write
// their whole capacity, unused slots included. String lists write the first size items and replace
// the rest with nulls, so size may not exceed the number of items.
void writeListItems(Writer& out, const NrbfList& list)
{
    const auto capacity = static_cast<std::int32_t>(list.items.size());
    if (list.element != NrbfType::String) {
        out.byte(ArraySinglePrimitive);
        out.int32(2);
        out.int32(capacity);
        out.byte(static_cast<std::uint8_t>(list.element));
        for (const NrbfScalar& item : list.items)
            out.scalar(item);
        return;
    }
    out.byte(ArraySingleString);
    out.int32(2);
    out.int32(capacity);
    // With a size of 2 and a capacity of 4, the strings get ids 3 and 4 and one run of two nulls
    // follows.
    std::int32_t nextId = 3;
    for (std::int32_t i = 0; i < list.size; ++i) {
        out.byte(BinaryObjectString);
        out.int32(nextId++);
        out.scalar(list.items[static_cast<std::size_t>(i)]);
    }
    out.nulls(capacity - list.size);
}

// Strings are objects and draw an id from the counter shared with the pairs; other values are
// written in place and use none.
void writePairValue(Writer& out, const NrbfScalar& value, std::int32_t& nextId)
{
    if (std::holds_alternative<std::string>(value)) {
        out.byte(BinaryObjectString);
        out.int32(nextId++);
    }
    out.scalar(value);
}

// Object 3 is the array, and the counter goes on from 4. With string keys and integer values, the
// first pair is -4 and its key 5, the second pair -6 and its key 7.
void writePairs(Writer& out, const NrbfDictionary& dictionary)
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
    // The id the first pair is about to get; it has to be taken before the loop advances the
    // counter. The later pairs name it to share the first one's layout.
    const std::int32_t layoutId = -nextId;
    for (std::size_t i = 0; i < dictionary.pairs.size(); ++i) {
        const std::int32_t id = -nextId++;
        if (i == 0) {
            out.byte(SystemClassWithMembersAndTypes);
            out.int32(id);
            out.text(pairName);
            out.int32(2);
            out.text("key");
            out.text("value");
            // Both type bytes have to come before any primitive code, and strings add no code.
            // Hence two loops over the same two types.
            for (NrbfType type : {dictionary.key, dictionary.value})
                out.byte(type == NrbfType::String ? StringType : PrimitiveType);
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

std::string BinaryFormatter::qualifiedName(NrbfType type) { return typeName(type) + ", " + kCoreLibrary; }

// Writes the root as object 1 with its layout and three values, then the array it refers to.
// Names, type bytes, additional information and values all have to keep the same member order, as
// the reader pairs them by position.
BinaryFormatter::Bytes BinaryFormatter::writeList(const NrbfList& list)
{
    Writer out;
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
    // A string array has no additional information, so a code written here would shift everything
    // after it.
    if (!strings)
        out.byte(static_cast<std::uint8_t>(list.element));
    out.byte(static_cast<std::uint8_t>(NrbfType::Int32));
    out.byte(static_cast<std::uint8_t>(NrbfType::Int32));
    out.byte(MemberReference);
    out.int32(2);
    out.int32(list.size);
    out.int32(list.version);
    writeListItems(out, list);
    out.byte(MessageEnd);
    return out.take();
}

// Ids are fixed: 1 for the dictionary, 2 for the comparer and 3 for the pair array. With a
// hashSize of 0 the array is left out, along with any pairs the caller supplied.
BinaryFormatter::Bytes BinaryFormatter::writeDictionary(const NrbfDictionary& dictionary)
{
    // .NET leaves out the pairs member altogether while the table was never built.
    const bool withPairs = dictionary.hashSize != 0;
    const std::string comparerName = genericName(kComparerPrefix, {dictionary.key});
    Writer out;
    out.header();
    out.byte(SystemClassWithMembersAndTypes);
    out.int32(1);
    out.text(genericName(kDictionaryPrefix, {dictionary.key, dictionary.value}));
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
    // Additional information in member order: a code for Version, a class name for Comparer, a
    // code for HashSize and, if present, the array's type name.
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
    // The comparer has no members, so no types or values follow the count.
    out.int32(0);
    if (withPairs)
        writePairs(out, dictionary);
    out.byte(MessageEnd);
    return out.take();
}

// Without element, the list type comes from the root's class name and any supported one is
// accepted. The result keeps the full capacity in items, with size telling how many are in use, so
// writeList can reproduce the unused slots.
NrbfList BinaryFormatter::readList(std::span<const std::uint8_t> bytes, std::optional<NrbfType> element)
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
    // An array of references has no primitive code and fails here as well. For strings the check
    // is left to scalarAt, element by element.
    if (*found != NrbfType::String && items.primitive != static_cast<std::uint8_t>(*found))
        fail("_items is not an array of " + typeName(*found));
    for (const Member& item : items.elements)
        list.items.push_back(scalarAt(reader, item, *found));
    // A capacity of 4 allows sizes from 0 to 4. Code that walks items up to size, as
    // writeListItems does, depends on this.
    if (list.size < 0 || static_cast<std::size_t>(list.size) > list.items.size())
        fail("_size " + std::to_string(list.size) + " does not fit the capacity");
    return list;
}

NrbfDictionary BinaryFormatter::readDictionary(std::span<const std::uint8_t> bytes, NrbfType key, NrbfType value)
{
    Reader reader(bytes);
    reader.parse();
    const ClassObject& root = classAt(reader, Reference {reader.root()}, "the root");
    const std::string expected = genericName(kDictionaryPrefix, {key, value});
    // Both names are stripped, so only the generic type and its arguments have to agree.
    if (withoutAssemblies(root.name) != withoutAssemblies(expected))
        fail("expected " + expected + ", found " + root.name);
    NrbfDictionary dictionary {key, value, {}, int32Member(root, "Version"), int32Member(root, "HashSize")};
    if (dictionary.hashSize < 0)
        fail("negative HashSize");
    // A table that was never built has no such member. That case and a null both give a dictionary
    // without pairs, with its version and hash size kept.
    const Member* pairs = optionalMember(root, "KeyValuePairs");
    if (pairs == nullptr || std::holds_alternative<Null>(*pairs))
        return dictionary;
    // Pairs stay in stream order. Each one's class name is checked as well, since the element type
    // in the array record was discarded during parsing.
    for (const Member& element : arrayAt(reader, *pairs, "KeyValuePairs").elements) {
        const ClassObject& pair = classAt(reader, element, "a key-value pair");
        if (withoutAssemblies(pair.name) != withoutAssemblies(genericName(kPairPrefix, {key, value})))
            fail("unexpected pair type " + pair.name);
        dictionary.pairs.emplace_back(scalarAt(reader, memberNamed(pair, "key"), key),
                                      scalarAt(reader, memberNamed(pair, "value"), value));
    }
    return dictionary;
}

} // namespace torvel
