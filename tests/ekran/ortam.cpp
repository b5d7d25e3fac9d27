// What each round of scenes is rendered in: the language, and the token set in force.

#include "ormivast/ceviri.h"
#include "sahne.h"

namespace ormivast::ekran {

void ortami_kur(const Ortam& ortam) {
    ceviri::yukle(ortam.dil);
}

} // namespace ormivast::ekran
