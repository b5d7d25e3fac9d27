#include "ormivast/hatalar.h"

#include <functional>
#include <gtest/gtest.h>
#include <new>
#include <string>
#include <system_error>

namespace {

using ormivast::yakalanan_tur;

// The name logged for what is being handled: our types by their fixed name, the standard ones by a generic name,
// anything else as "unknown", and never the message.
TEST(YakalananTur, NamesTheTypeOfTheErrorBeingHandledNeverItsMessage) {
    const struct {
        std::function<void()> at;
        std::string ad;
    } durumlar[] = {
        {[] { throw ormivast::OsHatasi(2, "C:\\Users\\a\\secret.txt"); }, "OsHatasi"},
        {[] { throw ormivast::DegerHatasi("value"); }, "DegerHatasi"},
        {[] { throw std::bad_alloc(); }, "bad_alloc"},
        {[] { throw std::system_error(std::make_error_code(std::errc::io_error), "path"); }, "system_error"},
        {[] { throw std::out_of_range("index"); }, "out_of_range"},
        {[] { throw std::runtime_error("text"); }, "runtime_error"},
        {[] { throw 42; }, "unknown"},
    };
    for (const auto& d : durumlar) {
        try {
            d.at();
            FAIL() << d.ad;
        } catch (...) {
            EXPECT_EQ(std::string(yakalanan_tur()), d.ad);
        }
    }
}

} // namespace
