#include "platform/tween/ValueTween.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TweenService.h"

#include <memory>

namespace torvel {

ValueTween::ValueTween(SceneObject& target, Kind kind, const Vec3& value, float seconds)
    : m_target(target.ref()), m_kind(kind), m_value(value), m_seconds(seconds)
{
}

ValueTween ValueTween::scale(SceneObject& target, const Vec3& to, float seconds)
{
    return ValueTween(target, Kind::Scale, to, seconds);
}

ValueTween ValueTween::rotateAroundLocal(SceneObject& target, const Vec3& axis, float degrees, float seconds)
{
    ValueTween tween(target, Kind::Rotate, glm::normalize(axis), seconds);
    tween.m_degrees = degrees;
    return tween;
}

ValueTween ValueTween::moveLocalBy(SceneObject& target, const Vec3& offset, float seconds)
{
    return ValueTween(target, Kind::Move, offset, seconds);
}

ValueTween& ValueTween::ease(TweenEase curve)
{
    m_ease = curve;
    return *this;
}

ValueTween& ValueTween::loop(TweenLoop kind, int rounds)
{
    m_loop = kind;
    m_rounds = kind == TweenLoop::None ? 1 : rounds;
    return *this;
}

ValueTween& ValueTween::onComplete(std::function<void()> callback)
{
    m_onComplete = std::move(callback);
    return *this;
}

TweenHandle ValueTween::start() const
{
    SceneObject* target = m_target.get();
    if (!target)
        return {};
    auto started = std::make_shared<ValueTween>(*this);
    started->readStart();
    TweenService::ensure(target->scene()).add(started);
    return TweenHandle(started);
}

bool ValueTween::advance(float deltaTime)
{
    m_elapsed += deltaTime;
    // A round of no time ends at once, but only one a frame, so it cannot spin.
    if (m_seconds <= 0.0f) {
        m_elapsed = 0.0f;
        return endRound();
    }
    while (m_elapsed >= m_seconds) {
        m_elapsed -= m_seconds;
        if (endRound())
            return true;
    }
    const float share = m_elapsed / m_seconds;
    apply(m_backwards ? 1.0f - share : share);
    return false;
}

void ValueTween::complete() const
{
    if (m_onComplete)
        m_onComplete();
}

void ValueTween::readStart()
{
    const Transform& t = m_target.get()->transform();
    m_startVector = m_kind == Kind::Scale ? t.localScale() : t.localPosition();
    m_startRotation = t.localRotation();
}

// `share` is the place along the round, 0 at the start value and 1 at the end.
void ValueTween::apply(float share) const
{
    SceneObject* target = m_target.get();
    if (!target)
        return;
    const float e = easeValue(m_ease, share);
    Transform& t = target->transform();
    switch (m_kind) {
    case Kind::Scale: t.setLocalScale(glm::mix(m_startVector, m_value, e)); break;
    case Kind::Rotate: t.setLocalRotation(m_startRotation * glm::angleAxis(glm::radians(m_degrees * e), m_value)); break;
    case Kind::Move: t.setLocalPosition(m_startVector + m_value * e); break;
    }
}

// The end value itself is set only where the tween stops or a relative round
// goes on from it; a ping-pong turns at the frame's own place, so a pulse to a
// flat scale never sits exactly on it.
bool ValueTween::endRound()
{
    ++m_roundsDone;
    if (m_rounds != kForever && m_roundsDone >= m_rounds) {
        apply(m_backwards ? 0.0f : 1.0f);
        m_stopped = true;
        return true;
    }
    if (m_loop == TweenLoop::PingPong) {
        m_backwards = !m_backwards;
    } else if (m_kind != Kind::Scale) {
        apply(1.0f);
        readStart();  // a relative turn or move goes on from where it got to
    }
    return false;
}

} // namespace torvel
