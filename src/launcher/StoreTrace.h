#pragma once
// While it lives, every write to the preference store is a "store" event of
// the scene's gameplay trace: the key and the value written (null for a
// delete). The run holds one for the scene it plays; the store outlives it.
namespace torvel {

class PreferenceStore;
class Scene;

class StoreTrace {
public:
    StoreTrace(PreferenceStore& store, const Scene& scene);
    ~StoreTrace();
    StoreTrace(const StoreTrace&) = delete;
    StoreTrace& operator=(const StoreTrace&) = delete;

private:
    PreferenceStore& m_store;
};

} // namespace torvel
