/*
 * Builds and takes apart the .NET type names that a serialized collection carries. typeName is the
 * one table: typeFromName searches it in reverse, and qualifiedName and genericName build on it,
 * so a new type needs both its case there and its entry in the search list.
 */
#include "game/frame/dotnet/NrbfFormat.h"

namespace torvel::nrbf {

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

std::optional<NrbfType> typeFromName(const std::string& name)
{
    for (auto type : {NrbfType::Boolean, NrbfType::Byte, NrbfType::Double, NrbfType::Int16, NrbfType::Int32,
                      NrbfType::Int64, NrbfType::SByte, NrbfType::Single, NrbfType::UInt16, NrbfType::UInt32,
                      NrbfType::UInt64, NrbfType::String})
        if (typeName(type) == name)
            return type;
    return std::nullopt;
}

std::string genericName(const char* prefix, std::initializer_list<NrbfType> arguments)
{
    std::string name = std::string(prefix) + "[";
    bool first = true;
    for (NrbfType argument : arguments) {
        name += first ? "[" : ",[";
        name += qualifiedName(argument) + "]";
        first = false;
    }
    return name + "]";
}

std::string withoutAssemblies(const std::string& name)
{
    std::string result;
    // Depth 2 is inside one argument's own brackets. In "X[[A, lib],[B, lib]]" the comma after A
    // is at depth 2 and starts an assembly identity, while the one between the arguments is at
    // depth 1 and stays, giving "X[[A],[B]]".
    int depth = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == ',' && depth >= 2) {
            while (i < name.size() && name[i] != ']')
                ++i;
            // Steps back so that the loop's increment lands on the "]", which must still be copied
            // and lower the depth.
            --i;
            continue;
        }
        depth += c == '[' ? 1 : c == ']' ? -1 : 0;
        result += c;
    }
    return result;
}

std::string qualifiedName(NrbfType type) { return typeName(type) + ", " + kCoreLibrary; }

} // namespace torvel::nrbf
