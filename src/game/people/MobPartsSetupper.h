#pragma once
// Gives a townsperson a random look: of its sets of appearance parts it shows
// one set, or none (the bare look), each with the same chance.
// Uses started; Init and PartsRandomSetup may be called again at any time.
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <vector>

namespace torvel {

class MobPartsSetupper final : public Component {
public:
    struct SetupParts {
        std::vector<Ref<SceneObject>> parts;  // together they make one look
    };

    bool isRandom = false;
    std::vector<SetupParts> setPartses;

    void Init();
    void PartsRandomSetup();

protected:
    void started() override;

private:
    static void SetPartsActive(const SetupParts& set, bool active);
};

} // namespace torvel
