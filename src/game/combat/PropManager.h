#pragma once
// The player's props: the bare fist, and the holdable props that sit hidden
// in the hand until one is held. Its own scene object is the prop stash: a
// lying prop that is picked up waits under it, inactive, until it is dropped
// back into the world. The melee animation reads what is held and calls
// UnEquip on the drop button; pick-up triggers call Equip. Both are events of
// the gameplay trace ("propPickedUp", "propDropped"). Uses started.
#include "game/combat/PropExtend.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <vector>

namespace torvel {

class PropManager final : public Component {
public:
    static constexpr float kDropImpulse = 10.0f;  // upward, so a released prop hops clear of the player

    // Designer fields.
    Ref<PropExtend> propFist;
    std::vector<Ref<PropExtend>> props;
    bool isHavingProp = false;
    Ref<PropExtend> m_nowHavingProp;

    // Shows the hand's entries named as `prop` (the last becomes the held
    // one) and hides the fist and every other entry.
    void Equip(PropExtend& prop);
    // Hides every entry, releases everything in the stash into the world and
    // shows the fist again.
    void UnEquip();
    PropExtend* GetHavingProp() const { return m_nowHavingProp.get(); }
    // Only meaningful while a prop is held; Blunt1H otherwise.
    PropKind GetHavingPropKind() const;

    // The stash: where picked-up props wait.
    SceneObject& stash() const { return object(); }

protected:
    void started() override;

private:
    void ReleaseStash();
    void TraceProp(const char* event, const PropExtend& prop);
};

} // namespace torvel
