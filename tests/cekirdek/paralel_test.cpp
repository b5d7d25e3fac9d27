#include "ormivast/cekirdek/paralel.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace paralel = ormivast::cekirdek::paralel;
using paralel::detail::AyarKapsami;

// Every piece runs once, on more than one thread when several are allowed, and the call returns after the last;
// a piece may split its own work again without waiting on itself.
TEST(Paralel, EveryPieceRunsOnceAndTheCallReturnsAfterTheLast) {
    for (const std::size_t is_parcacigi : {1, 2, 4, 8}) {
        const AyarKapsami ayar({is_parcacigi, 0});
        ASSERT_EQ(paralel::is_parcacigi_sayisi(), is_parcacigi);
        std::vector<std::atomic<int>> kez(2000);
        std::vector<std::thread::id> kimde(kez.size());
        paralel::her_biri(kez.size(), [&](std::size_t i) {
            if (i % 100 == 0)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            kimde[i] = std::this_thread::get_id();
            ++kez[i];
        });
        for (std::size_t i = 0; i < kez.size(); ++i)
            ASSERT_EQ(kez[i], 1) << i;
        const std::set<std::thread::id> iplikler(kimde.begin(), kimde.end());
        if (is_parcacigi == 1)
            EXPECT_EQ(iplikler, std::set{std::this_thread::get_id()});
        else
            EXPECT_LE(iplikler.size(), is_parcacigi);

        std::atomic<int> ic{0};
        paralel::her_biri(8, [&](std::size_t) { paralel::her_biri(50, [&](std::size_t) { ++ic; }); });
        EXPECT_EQ(ic, 400);
    }
}

// Calls that follow one another at once, made from several threads at the same time, each return only once every
// piece has run and what the pieces wrote can be read (the pieces write without any synchronisation of their own).
TEST(Paralel, CallsInQuickSuccessionFromSeveralThreadsEachWaitForTheirPieces) {
    const AyarKapsami ayar({8, 0});
    std::vector<std::thread> cagiranlar;
    std::atomic<int> hatali{0};
    for (int c = 0; c < 4; ++c)
        cagiranlar.emplace_back([&, c] {
            for (int tur = 0; tur < 300; ++tur) {
                std::vector<int> yazilan(16, 0);
                paralel::her_biri(yazilan.size(), [&](std::size_t i) {
                    if ((i + static_cast<std::size_t>(tur + c)) % 5 == 0)
                        std::this_thread::sleep_for(std::chrono::microseconds(20));
                    yazilan[i] = tur + 1;
                });
                for (const int y : yazilan)
                    hatali += y != tur + 1;
            }
        });
    for (std::thread& t : cagiranlar)
        t.join();
    EXPECT_EQ(hatali, 0);
}

TEST(Paralel, TheLowestFailingPieceFailsTheCallOnceAllHaveRun) {
    const AyarKapsami ayar({4, 0});
    std::atomic<int> calisan{0};
    try {
        paralel::her_biri(64, [&](std::size_t i) {
            ++calisan;
            if (i == 41 || i == 7 || i == 63)
                throw std::runtime_error("piece " + std::to_string(i));
        });
        FAIL() << "no exception";
    } catch (const std::runtime_error& h) {
        EXPECT_STREQ(h.what(), "piece 7");
    }
    EXPECT_EQ(calisan, 64);
}

TEST(Paralel, PiecesComeFromTheTextsLengthAndTheThreads) {
    {
        const AyarKapsami ayar({1, 0});
        EXPECT_EQ(paralel::parca_sayisi(std::size_t{1} << 30), 1u);
    }
    const AyarKapsami ayar({4, 100});
    EXPECT_EQ(paralel::parca_sayisi(0), 1u);
    EXPECT_EQ(paralel::parca_sayisi(199), 1u);
    EXPECT_EQ(paralel::parca_sayisi(1000), 10u);
    EXPECT_EQ(paralel::parca_sayisi(1'000'000), 16u); // a few per thread at most
    // The settings are put back.
    {
        const AyarKapsami ic({2, 0});
        EXPECT_EQ(paralel::is_parcacigi_sayisi(), 2u);
    }
    EXPECT_EQ(paralel::is_parcacigi_sayisi(), 4u);
}

} // namespace
