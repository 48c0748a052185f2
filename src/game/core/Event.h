// Event.h — a small multicast event carrying one argument, with subscribe and unsubscribe.
#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace ui {

// Raising an event with no subscriber does nothing. A handler may unsubscribe itself (or others)
// while the event is being raised; handlers added during a raise are called from the next raise on.
template <class Arg>
class Event {
public:
    using Handler = std::function<void(Arg)>;

    int Subscribe(Handler handler)
    {
        int id = nextId++;
        handlers.push_back({ id, std::move(handler) });
        return id;
    }
    void Unsubscribe(int id)
    {
        for (auto& h : handlers)
            if (h.id == id)
                h.id = 0;
        if (raising == 0)
            Compact();
    }
    void UnsubscribeAll()
    {
        for (auto& h : handlers)
            h.id = 0;
        if (raising == 0)
            Compact();
    }
    std::size_t SubscriberCount() const
    {
        return static_cast<std::size_t>(
            std::count_if(handlers.begin(), handlers.end(), [](const Entry& e) { return e.id != 0; }));
    }
    void Raise(Arg arg)
    {
        ++raising;
        const std::size_t count = handlers.size();
        for (std::size_t i = 0; i < count && i < handlers.size(); ++i)
            if (handlers[i].id != 0) {
                Handler copy = handlers[i].handler; // The vector may grow while it runs.
                copy(arg);
            }
        if (--raising == 0)
            Compact();
    }

private:
    struct Entry {
        int id;
        Handler handler;
    };
    void Compact()
    {
        std::erase_if(handlers, [](const Entry& e) { return e.id == 0; });
    }
    std::vector<Entry> handlers;
    int nextId = 1;
    int raising = 0;
};

} // namespace ui
