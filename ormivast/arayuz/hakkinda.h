#pragma once

// The About box: the application icon, name and version, a short description, three links that open outside the
// program (the support mail, the privacy page and the component licences page, both pages in the interface
// language), a note on data, a rights notice, and two buttons: open the log folder, and Close. It changes no
// setting and reports nothing back; the tray controller makes a new one per request and runs it with exec().

#include <QDialog>
#include <QString>
#include <filesystem>

class QLabel;

namespace ormivast::arayuz::bilesenler {
class Dugme;
}

namespace ormivast::arayuz::hakkinda {

// A new label without a parent showing `metin` as one link to `adres`: the anchor is made of both unescaped, so
// they must be markup-safe. The link is reached by Tab and opened by a click or Enter through `baglanti_ac`.
QLabel* baglanti(const QString& metin, const QString& adres);

class HakkindaPenceresi : public QDialog {
    Q_OBJECT
public:
    // `log_klasoru`: the folder the open-log-folder button opens. Close accepts; Esc and the title bar's close
    // button reject. The Close button has the keyboard focus when the box is shown.
    explicit HakkindaPenceresi(std::filesystem::path log_klasoru, QWidget* ebeveyn = nullptr);

    // The parts, for tests: the three links top to bottom, and the two buttons.
    QLabel* destek() const noexcept { return destek_; }
    QLabel* gizlilik() const noexcept { return gizlilik_; }
    QLabel* lisanslar() const noexcept { return lisanslar_; }
    bilesenler::Dugme* log_dugmesi() const noexcept { return log_; }
    bilesenler::Dugme* kapat() const noexcept { return kapat_; }

private:
    QLabel* destek_;
    QLabel* gizlilik_;
    QLabel* lisanslar_;
    bilesenler::Dugme* log_;
    bilesenler::Dugme* kapat_;
};

} // namespace ormivast::arayuz::hakkinda
