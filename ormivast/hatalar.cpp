/*
 * Turns an exception into a fixed name by testing its dynamic type, derived classes before their
 * bases; the catch-block variant rethrows the current exception to reach it, then uses the same
 * chain.
 */
#include "ormivast/hatalar.h"

#include <new>
#include <system_error>

namespace ormivast {

const char* hata_turu(const std::exception& e) noexcept {
    if (auto* h = dynamic_cast<const Hata*>(&e))
        return h->tur_adi();
    if (dynamic_cast<const std::bad_alloc*>(&e))
        return "bad_alloc";
    if (dynamic_cast<const std::system_error*>(&e))
        return "system_error";
    if (dynamic_cast<const std::invalid_argument*>(&e))
        return "invalid_argument";
    if (dynamic_cast<const std::out_of_range*>(&e))
        return "out_of_range";
    if (dynamic_cast<const std::length_error*>(&e))
        return "length_error";
    // Base of the three types tested just above; moved ahead of them, it would hide their names.
    if (dynamic_cast<const std::logic_error*>(&e))
        return "logic_error";
    if (dynamic_cast<const std::runtime_error*>(&e))
        return "runtime_error";
    return "exception";
}

const char* yakalanan_tur() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        return hata_turu(e);
    } catch (...) {
        return "unknown";
    }
}

} // namespace ormivast
