// The tray controller behind the start-up's seam.

#include "ormivast/arayuz/tepsi.h"
#include "ormivast/main.h"

namespace ormivast::main::detail {

namespace {

class Denetim : public TepsiDenetcisi {
public:
    explicit Denetim(const std::filesystem::path& dizin) : denetci_(dizin) {}
    void one_getir() override { denetci_.one_getir(); }

private:
    arayuz::tepsi::Denetci denetci_;
};

} // namespace

std::unique_ptr<TepsiDenetcisi> gercek_denetci(const std::filesystem::path& dizin) {
    return std::make_unique<Denetim>(dizin);
}

} // namespace ormivast::main::detail
