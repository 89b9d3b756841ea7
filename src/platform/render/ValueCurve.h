#pragma once
// A curve of one number over normalised time, given by keys and read with
// linear interpolation between them; before the first key and after the last
// it holds the end value. Particle settings use it for values over a cycle.
#include <vector>

namespace torvel {

struct CurveKey {
    float time = 0.0f;
    float value = 0.0f;
};

class ValueCurve {
public:
    ValueCurve() = default;
    explicit ValueCurve(std::vector<CurveKey> keys);

    float evaluate(float time) const;
    const std::vector<CurveKey>& keys() const { return m_keys; }
    bool empty() const { return m_keys.empty(); }

private:
    std::vector<CurveKey> m_keys;  // sorted by time
};

} // namespace torvel
