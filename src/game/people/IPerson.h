#pragma once
// What a caller may command of a simple townsperson without knowing its class:
// a behaviour tree, a trigger or a test speaks to any person through this.
// PersonController is the one implementation; the operations keep this order.
#include <cstdint>
#include <string>

namespace torvel {

enum class Sex : std::int32_t { Man = 0, Woman = 1 };

enum class NowStatus : std::int32_t { Free = 0, Follow = 1, RunAway = 2 };

class IPerson {
public:
    virtual ~IPerson() = default;

    virtual Sex GetSex() const = 0;
    virtual NowStatus GetNowStatus() const = 0;
    virtual std::string GetName() const = 0;
    virtual std::string GetGreeting() const = 0;
    virtual std::string GetPositiveReply() const = 0;
    virtual std::string GetNegativeReply() const = 0;
    virtual void Idle() = 0;
    virtual void Stop() = 0;
    virtual void Scream() = 0;
    virtual void Escape() = 0;
    virtual void Chase() = 0;
    virtual void AttackIdle() = 0;
    virtual void Attack() = 0;
    virtual void Damage(int dmg) = 0;
    virtual void Damage() = 0;
    virtual void KnockOut() = 0;
    virtual void ChangeRagdoll() = 0;
    virtual bool IsTalking() const = 0;
    virtual void StartTalking() = 0;
    virtual void ExitTalking() = 0;
    virtual bool IsUnderAttacking() const = 0;

protected:
    IPerson() = default;
    IPerson(const IPerson&) = default;
    IPerson& operator=(const IPerson&) = default;
};

// "Man" or "Woman", as the fallback name spells it.
const char* sexName(Sex value);

} // namespace torvel
