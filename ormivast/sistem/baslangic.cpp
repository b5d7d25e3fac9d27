/*
 * Builds the Run command; the quotes keep a path with spaces as one program name.
 */
#include "ormivast/sistem/baslangic.h"

#include "ormivast/sistem/derleme.h"

namespace ormivast::sistem::baslangic {

std::u16string komut() {
    std::u16string k = derleme::exe_yolu();
    k.insert(k.begin(), u'"');
    k.push_back(u'"');
    return k;
}

} // namespace ormivast::sistem::baslangic
