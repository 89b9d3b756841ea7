// Shipped scenes and prefabs name their layers: an object's layer and every
// layer or layer-mask field are written as names of the layer table, never as
// bare numbers, and each name loads (the loader refuses a name the table lacks,
// which the scene tests see).
#include "platform/scene/TypeRegistry.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

namespace torvel {
namespace {

using nlohmann::json;

// Walks one parsed file depth first, building the JSON path as it goes so a failure can say where
// the number sits. Failures are non-fatal, so one run reports them for the whole file.
class LayerNumberFinder {
public:
    explicit LayerNumberFinder(std::string file) : m_file(std::move(file)) {}

    void visit(const json& node, const std::string& path)
    {
        if (node.is_array())
            for (std::size_t i = 0; i < node.size(); ++i)
                visit(node[i], path + "[" + std::to_string(i) + "]");
        if (!node.is_object())
            return;
        if (node.contains("layer"))
            expectNamed(node["layer"], path + ".layer");
        // A typed component's fields are keyed by field name, while a prefab instance's are keyed
        // by override target, so each shape needs its own reader.
        if (node.contains("type") && node["type"].is_string() && node.contains("fields"))
            visitFields(node["type"].get<std::string>(), node["fields"], path + ".fields");
        else if (node.contains("prefab") && node.contains("fields"))
            visitOverrides(node["fields"], path + ".fields");
        // Keys under "fields" mean something only through the type's field table, so the plain
        // descent leaves them out.
        for (const auto& [key, value] : node.items())
            if (key != "fields")
                visit(value, path + "." + key);
    }

private:
    void visitOverrides(const json& overrides, const std::string& path)
    {
        // The type name follows the last colon of the key: "Body/Door:Hinge" looks up "Hinge", and
        // a key without a colon is taken whole as the type name.
        for (const auto& [target, fields] : overrides.items()) {
            const auto colon = target.rfind(':');
            visitFields(colon == std::string::npos ? target : target.substr(colon + 1), fields,
                        path + "[\"" + target + "\"]");
        }
    }

    void visitFields(const std::string& typeName, const json& fields, const std::string& path)
    {
        const TypeInfo* type = TypeRegistry::instance().byName(typeName);
        if (type == nullptr || !fields.is_object())
            return;  // the scene tests report unknown types and bad fields
        for (const auto& [name, value] : fields.items()) {
            // The registry decides which fields hold layers, so an ordinary numeric field passes,
            // as does a name the type doesn't have.
            const FieldInfo* field = type->field(name);
            if (field != nullptr && field->namesLayers)
                expectNamed(value, path + "." + name);
        }
    }

    void expectNamed(const json& value, const std::string& path)
    {
        EXPECT_FALSE(value.is_number()) << m_file << ": " << path << " is " << value.dump()
                                        << "; write the layer names of the scene's layer table instead";
    }

    std::string m_file;
};

TEST(DataLayerNamesTest, ScenesAndPrefabsWriteLayersByName)
{
    for (const char* folder : {"scenes", "prefabs"}) {
        const std::filesystem::path dir = std::filesystem::path(TORVEL_SOURCE_DATA_DIR) / folder;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (entry.path().extension() != ".json")
                continue;
            std::ifstream in(entry.path());
            // With exceptions off, bad JSON, or the empty stream of a file that did not open,
            // comes back as a discarded value. The assert below then ends the test before anything
            // walks it.
            const json document = json::parse(in, nullptr, false);
            const std::string file = std::string("data/") + folder + "/" + entry.path().filename().string();
            ASSERT_FALSE(document.is_discarded()) << file << " is not JSON";
            // The root path is empty, so a reported path starts with a dot, as in
            // ".objects[2].layer".
            LayerNumberFinder(file).visit(document, "");
        }
    }
}

} // namespace
} // namespace torvel
