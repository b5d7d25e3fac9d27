#pragma once

// The guard of every slot and event handler that can fail. An exception must never leave a Qt slot or event
// handler (Qt ends the process), so each such entry point runs its body through `korumali`: a failure is logged on
// "ormivast.hata" the way the handler for unhandled failures logs one (its type name and the frames, never its
// message), and the event loop goes on.

#include <utility>

namespace ormivast::arayuz {

namespace detail {
// Logs the exception being handled; called only from inside a catch block.
void yakalandi() noexcept;
} // namespace detail

// Runs `govde`; returns false when it failed (and was logged), true otherwise.
template <class F> bool korumali(F&& govde) noexcept {
    try {
        std::forward<F>(govde)();
        return true;
    } catch (...) {
        detail::yakalandi();
        return false;
    }
}

} // namespace ormivast::arayuz
