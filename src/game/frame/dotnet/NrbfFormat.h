#pragma once
// What the MS-NRBF reader and writer share: the record and member-type codes,
// and the .NET names of the collection types with their assembly identities.
#include "game/frame/dotnet/NrbfTypes.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

namespace torvel::nrbf {

inline constexpr const char* kCoreLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
inline constexpr const char* kListPrefix = "System.Collections.Generic.List`1";
inline constexpr const char* kDictionaryPrefix = "System.Collections.Generic.Dictionary`2";
inline constexpr const char* kPairPrefix = "System.Collections.Generic.KeyValuePair`2";
inline constexpr const char* kComparerPrefix = "System.Collections.Generic.GenericEqualityComparer`1";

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

// "System.Int32" and so on.
std::string typeName(NrbfType type);
std::optional<NrbfType> typeFromName(const std::string& name);

// The assembly-qualified .NET name of a type, e.g. "System.Int32, mscorlib, ...".
std::string qualifiedName(NrbfType type);

// A generic type's name with its arguments qualified, e.g. "...List`1[[System.Int32, mscorlib, ...]]".
std::string genericName(const char* prefix, std::initializer_list<NrbfType> arguments);

// Type names compared without their assembly identities, so a stream written by
// a runtime that names its core library differently still reads.
std::string withoutAssemblies(const std::string& name);

} // namespace torvel::nrbf
