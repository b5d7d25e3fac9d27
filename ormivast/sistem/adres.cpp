#include "ormivast/sistem/adres.h"

namespace ormivast::sistem::adres {

namespace {

// A failure is an HRESULT with its top bit set; S_FALSE (already initialised in the same mode) is a success that still
// needs its own CoUninitialize.
class ComKatmani final : public AdresKatmani {
public:
    ComKatmani() { com_baslat(); }
    ~ComKatmani() override { com_bitir(); }
    ComKatmani(const ComKatmani&) = delete;
    ComKatmani& operator=(const ComKatmani&) = delete;

    void com_baslat() override {
        const auto kod = static_cast<std::uint32_t>(detail::com_ilklendir());
        if ((kod & 0x80000000U) == 0) {
            ++baslatma_;
            return;
        }
        if (kod == DEGISMIS_KIP)
            return;
        throw ComHatasi(static_cast<long>(kod), detail::hata_metni(kod));
    }

    void com_bitir() override {
        for (; baslatma_ > 0; --baslatma_)
            detail::com_birak();
    }

    std::unique_ptr<AdresOkuyucu> okuyucu_yap() override { return detail::okuyucu_yap(); }

private:
    int baslatma_ = 0;
};

} // namespace

std::unique_ptr<AdresKatmani> yukle() {
    return std::make_unique<ComKatmani>();
}

} // namespace ormivast::sistem::adres
