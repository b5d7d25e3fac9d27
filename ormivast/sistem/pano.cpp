/*
 * Bounds the wait for a busy clipboard: ten failed tries, each followed by 50 ms, before
 * PanoMesgul.
 */
#include "ormivast/sistem/pano.h"

#include <chrono>
#include <thread>

namespace ormivast::sistem::pano::detail {

void ac(const std::function<bool()>& dene, int deneme) {
    for (int i = 0; i < deneme; ++i) {
        if (dene())
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(BEKLEME_MS));
    }
    throw PanoMesgul();
}

} // namespace ormivast::sistem::pano::detail
