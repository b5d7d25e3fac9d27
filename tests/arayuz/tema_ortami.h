#pragma once

// For widget tests that need the theme installed: the system's colour scheme set from the test, and a fixture that
// installs the theme once per process and leaves the light scheme in force after each test.

#include "ormivast/arayuz/draventi_tema/tema.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace ormivast::arayuz::test {

// The system now reports `sema`, and says so as Windows would.
inline void sema_ol(draventi_tema::Sema sema) {
    draventi_tema::platform_ayarla({.windows_derlemesi = {}, .sema = [sema] { return sema; }});
    draventi_tema::RenkSemasi::nesne().sistem_degisti();
}

class TemaKurulu : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!draventi_tema::detail::stil_nesnesi())
            draventi_tema::uygula(*qApp);
    }
    void TearDown() override { sema_ol(draventi_tema::Sema::Acik); }
};

} // namespace ormivast::arayuz::test
