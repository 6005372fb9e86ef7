#pragma once
// Timed sequences as C++20 coroutines.
//
//   Routine TextTyper::TypeText() {
//       for (char c : message) { text += c; co_await Wait(letterPause); }
//   }
//   StartCoroutine(TypeText());
//
// A routine may await another routine; the inner one runs to completion first.
// The engine owns running routines and resumes them once a frame after Update
// (end-of-frame waits after rendering), using one clock sample per frame.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace quarry {

/// What a suspended routine is waiting for.
struct RoutineWait {
    enum class Kind { None, GameTime, RealTime, NextFrame, EndOfFrame, Until };
    Kind kind = Kind::None;
    double until = 0;               // GameTime / RealTime: resume when the clock reaches it
    std::int64_t afterFrame = 0;    // NextFrame / EndOfFrame: resume in a later frame than this
    std::function<bool()> predicate;  // Until
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        RoutineWait wait;
        Handle continuation;      // the routine awaiting this one
        promise_type* root = this;
        Handle leaf;              // on the root: the innermost routine to resume

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept {
                promise_type& p = h.promise();
                if (p.continuation) {
                    p.root->leaf = p.continuation;
                    return p.continuation;
                }
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { destroy(); }

    bool valid() const { return static_cast<bool>(h_); }
    bool done() const { return !h_ || h_.done(); }
    Handle handle() const { return h_; }

    /// Awaiting a routine runs it inside the awaiting one.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        template <typename P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
            promise_type& pp = Handle::from_address(parent.address()).promise();
            promise_type& cp = child.promise();
            cp.continuation = Handle::from_address(parent.address());
            cp.root = pp.root;
            pp.root->leaf = child;
            return child;
        }
        void await_resume() noexcept {}
    };
    Awaiter operator co_await() const& noexcept { return {h_}; }

private:
    void destroy() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

/// Identifies a started routine, for StopCoroutine.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

namespace detail {
double RoutineClockGame();
double RoutineClockReal();
std::int64_t RoutineFrame();

struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        h.promise().wait = std::move(wait);
        h.promise().root->leaf = h;
    }
    void await_resume() noexcept {}
};
}  // namespace detail

/// Waits `seconds` of game time (scaled; never ends while the time scale is 0).
inline detail::WaitAwaiter Wait(double seconds) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::GameTime;
    w.until = detail::RoutineClockGame() + seconds;
    return {std::move(w)};
}
/// Waits `seconds` of real time, whatever the time scale.
inline detail::WaitAwaiter WaitRealtime(double seconds) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::RealTime;
    w.until = detail::RoutineClockReal() + seconds;
    return {std::move(w)};
}
/// Resumes in the next frame's routine pass.
inline detail::WaitAwaiter NextFrame() {
    RoutineWait w;
    w.kind = RoutineWait::Kind::NextFrame;
    w.afterFrame = detail::RoutineFrame();
    return {std::move(w)};
}
/// Resumes after this frame has been rendered.
inline detail::WaitAwaiter EndOfFrame() {
    RoutineWait w;
    w.kind = RoutineWait::Kind::EndOfFrame;
    w.afterFrame = detail::RoutineFrame() - 1;
    return {std::move(w)};
}
/// Resumes in the first routine pass where `condition` holds.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Until;
    w.predicate = std::move(condition);
    return {std::move(w)};
}

}  // namespace quarry
