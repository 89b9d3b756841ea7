#pragma once
// Gives its object back to the object pool after `time` seconds, counted in
// steps of 0.5 s of real time, so never before 0.5 s. Uses started and a
// TimedRoutine, which ends if the object is hidden first.
#include "platform/routine/TimedRoutine.h"
#include "platform/scene/Component.h"

namespace torvel {

class AutoDestroyer final : public Component {
public:
    static constexpr float kStep = 0.5f;

    float time = 0.0f;
    float m_remainTime = 0.0f;

protected:
    void started() override;

private:
    TimedRoutine CountDown();
};

} // namespace torvel
