#pragma once
// A component with a designer field of every codec kind, for loader and clone
// tests. It counts created hooks across all instances, so a test can see that a
// failed load ran none, and notes whether its references were already bound
// when created ran.
#include "platform/scene/ComponentType.h"
#include "platform/scene/SceneObject.h"

#include <cstdint>
#include <string>
#include <vector>

namespace torvel::test {

enum class TestMood { Calm, Angry, Scared };

class TestFields : public Component {
public:
    bool flag = false;
    int count = 0;
    float speed = 0.0f;
    std::string label;
    Vec2 size{0.0f};
    Vec3 offset{0.0f};
    Vec4 colour{0.0f};
    Quat turn = kIdentityRotation;
    TestMood mood = TestMood::Calm;
    Ref<SceneObject> target;
    Ref<TestFields> partner;
    std::vector<float> weights;
    std::vector<Ref<SceneObject>> targets;
    std::uint32_t layers = 0;  // a layer mask
    int home = -1;             // one layer

    static inline int createdCount = 0;
    bool targetBoundAtCreated = false;

protected:
    void created() override
    {
        ++createdCount;
        targetBoundAtCreated = static_cast<bool>(target);
    }
};

inline const bool kTestFieldsRegistered = [] {
    registerEnum<TestMood>("TestMood", {{"Calm", 0}, {"Angry", 1}, {"Scared", 2}});
    ComponentType<TestFields>("TestFields")
        .field("flag", &TestFields::flag)
        .field("count", &TestFields::count)
        .field("speed", &TestFields::speed)
        .field("label", &TestFields::label)
        .field("size", &TestFields::size)
        .field("offset", &TestFields::offset)
        .field("colour", &TestFields::colour)
        .field("turn", &TestFields::turn)
        .field("mood", &TestFields::mood)
        .field("target", &TestFields::target)
        .field("partner", &TestFields::partner)
        .field("weights", &TestFields::weights)
        .field("targets", &TestFields::targets)
        .layerMaskField("layers", &TestFields::layers)
        .layerField("home", &TestFields::home);
    return true;
}();

} // namespace torvel::test
