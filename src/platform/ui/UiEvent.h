#pragma once
// Listeners added by code to a widget event (a button's click, a drop-down's
// change). A handler may add or remove listeners, or rebuild the widget, while
// the event runs: invoke works on a copy of the list taken when it starts.
#include <functional>
#include <utility>
#include <vector>

namespace torvel {

template <class... A>
class UiEvent {
public:
    using Listener = std::function<void(A...)>;
    using ListenerId = int;

    ListenerId addListener(Listener listener)
    {
        m_listeners.push_back(Entry{++m_lastId, std::move(listener)});
        return m_lastId;
    }
    void removeListener(ListenerId id)
    {
        std::erase_if(m_listeners, [id](const Entry& e) { return e.id == id; });
    }
    void removeAllListeners() { m_listeners.clear(); }
    std::size_t listenerCount() const { return m_listeners.size(); }

    void invoke(A... args) const
    {
        const auto listeners = m_listeners;
        for (const Entry& e : listeners)
            e.listener(args...);
    }

private:
    struct Entry {
        ListenerId id;
        Listener listener;
    };
    std::vector<Entry> m_listeners;
    ListenerId m_lastId = 0;
};

} // namespace torvel
