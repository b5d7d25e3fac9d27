#include "ormivast/mcp/metin_hazirligi.h"

#include "ormivast/cekirdek/metin.h"

#include <algorithm>
#include <new>

namespace ormivast::mcp {

std::optional<MetinHazirligi::Hazir> MetinHazirligi::al(std::string_view text) noexcept {
    if (kaynak_ == nullptr || text.data() != kaynak_ || text.size() != boy_)
        return std::nullopt;
    kaynak_ = nullptr;
    return Hazir{std::u32string_view(metin_.data(), kod_noktasi_), std::move(dar_)};
}

void MetinHazirligi::birak() noexcept {
    kaynak_ = nullptr;
    std::u32string().swap(metin_);
    dar_.reset();
}

void MetinHazirligi::unut() noexcept {
    kaynak_ = nullptr;
}

void MetinHazirligi::metin_basladi(std::size_t kod_noktasi, std::size_t bayt) {
    kaynak_ = nullptr;
    odali_ = false;
    dogru_.store(false, std::memory_order_relaxed);
    // Room for a code point and a narrow byte per byte, so even a stretch that decoded to more than it was said to
    // hold would write inside the buffers. The stretches are well-formed, though, and each fills exactly its own
    // place.
    try {
        if (metin_.size() < bayt)
            metin_.resize(bayt);
        dar_.reset(new unsigned char[std::max<std::size_t>(bayt, 1)]);
    } catch (const std::bad_alloc&) {
        // Too large to prepare beside the message: the tool decodes the text itself, where running short of
        // memory is its own failure.
        birak();
        return;
    }
    odali_ = true;
    kod_noktasi_ = kod_noktasi;
    dogru_.store(true, std::memory_order_relaxed);
}

void MetinHazirligi::parca(std::size_t yer, std::string_view utf8, std::size_t kod_noktasi) noexcept {
    if (!odali_)
        return;
    if (cekirdek::metin::utf8_den_dar_yaz(utf8, metin_.data() + yer, dar_.get() + yer) != kod_noktasi)
        dogru_.store(false, std::memory_order_relaxed);
}

void MetinHazirligi::metin_bitti(std::string_view metin) noexcept {
    if (dogru_.load(std::memory_order_relaxed)) {
        kaynak_ = metin.data();
        boy_ = metin.size();
    }
}

std::u32string_view MetinHazirligi::kod_noktalari(MetinHazirligi* hazirlik, std::string_view text,
                                                  std::u32string& yedek) {
    if (std::optional<Hazir> hazir = hazirlik ? hazirlik->al(text) : std::nullopt)
        return hazir->metin;
    yedek = cekirdek::metin::utf8_den(text);
    return yedek;
}

} // namespace ormivast::mcp
