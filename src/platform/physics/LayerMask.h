#pragma once
// Physics layer masks: 32 bits, bit n for layer n, named through the scene's
// layer names.
#include <cstdint>
#include <initializer_list>
#include <string>

namespace torvel {

class Scene;

class LayerMask {
public:
    static constexpr std::uint32_t kAll = 0xFFFFFFFFu;

    static constexpr std::uint32_t bit(int layer)
    {
        return layer >= 0 && layer < 32 ? (1u << static_cast<unsigned>(layer)) : 0u;
    }
    static constexpr bool contains(std::uint32_t mask, int layer) { return (mask & bit(layer)) != 0; }
    // The mask of the named layers; names the scene does not know add nothing.
    static std::uint32_t ofNames(const Scene& scene, std::initializer_list<std::string> names);
};

} // namespace torvel
