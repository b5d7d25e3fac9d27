#pragma once

// Shared by the tool tests: the role's log in a file of its own for a whole suite (the log is process-wide), and
// the text of a tool's refusal.

#include "ormivast/gunluk.h"
#include "ormivast/mcp_protokol/protokol.h"
#include "tests/gecici_klasor.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace ormivast::test {

class GunlukluTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        klasor_ = new GeciciKlasor;
        isleyici_ = gunluk::kur(*klasor_ / "mcp.log");
    }
    static void TearDownTestSuite() {
        gunluk::birak(isleyici_);
        delete klasor_;
        klasor_ = nullptr;
    }
    static std::string gunluk_metni() { return dosya_oku(*klasor_ / "mcp.log"); }

private:
    static inline GeciciKlasor* klasor_ = nullptr;
    static inline std::shared_ptr<gunluk::Isleyici> isleyici_;
};

// The message of the tool error `f` raises, or "(no refusal)".
template <class F> std::string ret(F&& f) {
    try {
        f();
    } catch (const mcp::AracHatasi& h) {
        return h.what();
    }
    return "(no refusal)";
}

} // namespace ormivast::test
