#pragma once
// Game time (scaled) and real time of the running scene. Headless both are
// virtual and move only by the frame step given to advance(), so runs repeat.
namespace torvel {

class Clock {
public:
    static constexpr float kFixedDeltaTime = 0.02f;
    // Waits are given in float seconds and clocks sum float frame steps in
    // double, so "the time has come" allows float rounding, far below a frame.
    static constexpr double kTimeTolerance = 1e-5;

    // Starts a frame that lasted realSeconds of real time.
    void advance(float realSeconds);

    float time() const { return m_time; }
    double exactTime() const { return m_gameTimeExact; }
    double exactRealtime() const { return m_realTimeExact; }
    float realtime() const { return m_realtime; }
    float deltaTime() const { return m_deltaTime; }
    float unscaledDeltaTime() const { return m_unscaledDeltaTime; }
    float fixedDeltaTime() const { return kFixedDeltaTime; }
    float timeScale() const { return m_timeScale; }
    void setTimeScale(float scale) { m_timeScale = scale < 0.0f ? 0.0f : scale; }
    long frameCount() const { return m_frameCount; }

    // Game time that the physics steps have consumed; the loop steps while it lags.
    double fixedTime() const { return m_fixedTime; }
    void consumeFixedStep() { m_fixedTime += kFixedDeltaTime; }

private:
    float m_time = 0.0f;
    float m_realtime = 0.0f;
    float m_deltaTime = 0.0f;
    float m_unscaledDeltaTime = 0.0f;
    float m_timeScale = 1.0f;
    double m_fixedTime = 0.0;
    double m_gameTimeExact = 0.0;
    double m_realTimeExact = 0.0;
    long m_frameCount = 0;
};

} // namespace torvel
