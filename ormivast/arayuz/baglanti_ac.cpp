/*
 * Routes a URL to the replacement function when one is installed, else to QDesktopServices; both
 * functions below share one function-local static that starts out empty.
 */
#include "ormivast/arayuz/baglanti_ac.h"

#include <QDesktopServices>
#include <QUrl>
#include <utility>

namespace ormivast::arayuz {

namespace {
std::function<void(const QUrl&)>& yerine_gecen() {
    static std::function<void(const QUrl&)> f;
    return f;
}
} // namespace

void baglanti_ac(const QUrl& adres) {
    if (const auto& f = yerine_gecen())
        f(adres);
    else
        QDesktopServices::openUrl(adres);
}

void baglanti_ac_yerine(std::function<void(const QUrl&)> yerine) {
    yerine_gecen() = std::move(yerine);
}

} // namespace ormivast::arayuz
