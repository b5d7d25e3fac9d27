#pragma once

// Independent pieces of one piece of work, run on a few threads at once. One pool of threads serves the process,
// started when it is first needed; the thread that asks for the work runs pieces too and returns once every piece
// has run, so nothing outlives the call and a call made from inside a piece cannot wait on itself.

#include <cstddef>
#include <exception>
#include <type_traits>
#include <vector>

namespace ormivast::cekirdek::paralel {

// How many threads work on one call, the caller's included (1: the caller alone).
std::size_t is_parcacigi_sayisi() noexcept;

// How many pieces to cut work over `miktar` code points of text into: 1 when it is too little to be worth a
// thread's while, else a few per thread, none much smaller than the least worth a thread.
std::size_t parca_sayisi(std::size_t miktar) noexcept;
// The least worth a thread, in code points (or bytes, for work over bytes).
std::size_t en_kucuk_parca() noexcept;

// Into how many stretches to cut the reading of `adet` pieces of text holding `okunacak` code points in all, which
// lie apart in the text: a thread's while for each, and a few hundred pieces at least.
std::size_t okuma_parcasi(std::size_t okunacak, std::size_t adet) noexcept;

namespace detail {
void calistir(std::size_t n, void (*parca)(void*, std::size_t), void* baglam);

// For tests that compare the work on one thread and on several, small texts included: how many threads a call may
// use (0: as many as the machine has cores) and the least text a piece gets (0: the usual). Gives the previous.
struct Ayar {
    std::size_t is_parcacigi = 0;
    std::size_t en_kucuk_parca = 0;
};
Ayar ayarla(Ayar ayar) noexcept;

// The same for as long as it lives.
class AyarKapsami {
public:
    explicit AyarKapsami(Ayar ayar) noexcept : eski_(ayarla(ayar)) {}
    ~AyarKapsami() { ayarla(eski_); }
    AyarKapsami(const AyarKapsami&) = delete;
    AyarKapsami& operator=(const AyarKapsami&) = delete;

private:
    Ayar eski_;
};
} // namespace detail

// Calls parca(0) .. parca(n - 1), each once, on the pool's threads and the caller's, in any order and at the same
// time. When pieces throw, the exception of the lowest-numbered one is thrown once all have run.
template <class Parca> void her_biri(std::size_t n, Parca&& parca) {
    if (n == 0)
        return;
    if (n == 1 || is_parcacigi_sayisi() == 1) {
        for (std::size_t i = 0; i < n; ++i)
            parca(i);
        return;
    }
    struct Baglam {
        std::remove_reference_t<Parca>* parca;
        std::vector<std::exception_ptr> hatalar;
    } baglam{&parca, std::vector<std::exception_ptr>(n)};
    detail::calistir(
        n,
        [](void* b, std::size_t i) {
            auto& bg = *static_cast<Baglam*>(b);
            try {
                (*bg.parca)(i);
            } catch (...) {
                bg.hatalar[i] = std::current_exception();
            }
        },
        &baglam);
    for (const std::exception_ptr& h : baglam.hatalar)
        if (h)
            std::rethrow_exception(h);
}

// Calls f(k, bas, son) for each k below `parca`, side by side, where [bas, son) is the k-th of `parca` stretches
// that cut [0, n) into nearly equal parts.
template <class F> void dilim_dilim(std::size_t n, std::size_t parca, F&& f) {
    her_biri(parca, [&](std::size_t k) { f(k, n * k / parca, n * (k + 1) / parca); });
}

// The pieces' results one after the other, in the pieces' order.
template <class T> std::vector<T> birlestir(std::vector<std::vector<T>> parcalar) {
    if (parcalar.size() == 1)
        return std::move(parcalar[0]);
    std::size_t toplam = 0;
    for (const std::vector<T>& p : parcalar)
        toplam += p.size();
    std::vector<T> hepsi;
    hepsi.reserve(toplam);
    for (const std::vector<T>& p : parcalar)
        hepsi.insert(hepsi.end(), p.begin(), p.end());
    return hepsi;
}

// The results of f(bas, son) over the pieces of [0, n) that parca_sayisi(n) gives, worked out side by side and
// joined in order: for work over a text whose results in a stretch depend on that stretch alone.
template <class T, class F> std::vector<T> parca_parca(std::size_t n, F&& f) {
    const std::size_t parca = parca_sayisi(n);
    if (parca == 1)
        return f(std::size_t{0}, n);
    std::vector<std::vector<T>> parcalar(parca);
    dilim_dilim(n, parca, [&](std::size_t k, std::size_t bas, std::size_t son) { parcalar[k] = f(bas, son); });
    return birlestir(std::move(parcalar));
}

} // namespace ormivast::cekirdek::paralel
