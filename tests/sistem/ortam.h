#pragma once

// A fresh, empty stand-in desktop for every test of the Windows layer.

#include "ormivast/sistem/masaustu.h"

#include <gtest/gtest.h>

namespace ormivast::sistem::test {

class Masaustu : public ::testing::Test {
protected:
    void SetUp() override { masaustu::kur({}); }
    void TearDown() override { masaustu::kur({}); }
    static void duzenle(const std::function<void(masaustu::Masaustu&)>& f) { masaustu::duzenle(f); }
};

} // namespace ormivast::sistem::test
