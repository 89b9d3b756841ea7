#pragma once
// Reads a plain record of a designer field (a level, a name, a set of parts)
// from a JSON object key by key with the field codecs, so that errors name
// "field[i].key". Absent keys keep their defaults; a key the record does not
// know fails the load like an unknown field.
#include "platform/scene/FieldCodec.h"

#include <set>
#include <string>

namespace torvel {

class RecordReader {
public:
    RecordReader(const nlohmann::json& data, LoadContext& ctx) : m_data(data), m_ctx(ctx), m_field(ctx.field())
    {
        ctx.expect(data.is_object(), "expected an object, got " + std::string(data.type_name()));
    }

    template <class T>
    RecordReader& read(const char* key, T& out)
    {
        m_known.insert(key);
        if (auto it = m_data.find(key); it != m_data.end()) {
            m_ctx.setField(m_field + "." + key);
            FieldCodec<T>::load(*it, out, m_ctx);
            m_ctx.setField(m_field);
        }
        return *this;
    }

    void finish() const
    {
        for (auto it = m_data.begin(); it != m_data.end(); ++it)
            m_ctx.expect(m_known.count(it.key()) > 0, "unknown key \"" + it.key() + "\"");
    }

private:
    const nlohmann::json& m_data;
    LoadContext& m_ctx;
    std::string m_field;
    std::set<std::string> m_known;
};

} // namespace torvel
