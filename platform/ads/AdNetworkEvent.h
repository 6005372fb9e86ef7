#pragma once
// An event of a simulated ad (loaded, failed to load, opening, closed...). Handlers may
// be tied to an owner and are then skipped once the owner is destroyed. The network
// raises events between frames, never from inside the call that caused them.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Object.h"

namespace quarry {

template <typename... Args>
class AdNetworkEvent {
public:
    using Handler = std::function<void(Args...)>;

    /// Adds a handler; returns an id for Unsubscribe.
    int Subscribe(Handler fn) { return add(nullptr, std::move(fn)); }
    /// Adds a handler that stops being called once `owner` is destroyed.
    int Subscribe(const Object& owner, Handler fn) { return add(owner.lifeline(), std::move(fn)); }
    void Unsubscribe(int id) {
        std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
    }
    void UnsubscribeAll() { handlers_.clear(); }
    /// Handlers whose owner (if any) is still alive.
    int handlerCount() const {
        int n = 0;
        for (const Entry& e : handlers_) n += live(e) ? 1 : 0;
        return n;
    }

    /// Calls every live handler in the order added. `source` is the ad this event belongs
    /// to: a handler may destroy it (an interstitial replaced from its own closed
    /// handler), and then the remaining handlers are not called.
    void Raise(const Object& source, Args... args) {
        std::shared_ptr<Lifeline> sourceLife = source.lifeline();
        // A copy: handlers may subscribe, unsubscribe or destroy this event while it runs.
        std::vector<Entry> handlers = handlers_;
        for (const Entry& e : handlers) {
            if (!live(e) || !e.fn) continue;
            e.fn(args...);
            if (!sourceLife->alive) return;
        }
        std::erase_if(handlers_, [](const Entry& e) { return !live(e); });
    }

private:
    struct Entry {
        int id;
        std::shared_ptr<Lifeline> owner;  // null: no owner
        Handler fn;
    };
    static bool live(const Entry& e) { return !e.owner || e.owner->alive; }
    int add(std::shared_ptr<Lifeline> owner, Handler fn) {
        handlers_.push_back({nextId_, std::move(owner), std::move(fn)});
        return nextId_++;
    }

    std::vector<Entry> handlers_;
    int nextId_ = 1;
};

}  // namespace quarry
