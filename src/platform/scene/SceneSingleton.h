#pragma once
// A component type of which one instance registers itself when it is created
// and is reached through T::instance(). The handle reads empty once that
// instance is removed; a later one replaces it. Derived types that override
// created() call SceneSingleton<T>::created() first.
#include "platform/scene/Component.h"

namespace torvel {

template <class T>
class SceneSingleton : public Component {
public:
    static T* instance() { return s_instance.get(); }

protected:
    void created() override { s_instance = this->template ref<T>(); }

private:
    static inline Ref<T> s_instance;
};

} // namespace torvel
