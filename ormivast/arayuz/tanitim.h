#pragma once

// The first-start introduction: three short steps (start with Windows, the Windows clipboard history, a closing
// word) with Skip, Back and Next. The first step acts at once: its switch writes the Run value the moment it is
// flipped. What it shows of Windows is read once, while it is built. It reports nothing back and writes no setting;
// the tray controller makes it once, without a parent, and shows it non-modal.

#include <QDialog>
#include <QString>
#include <initializer_list>

class QLabel;
class QStackedWidget;

namespace ormivast::arayuz::bilesenler {
class Anahtar;
class Dugme;
} // namespace ormivast::arayuz::bilesenler

namespace ormivast::arayuz::tanitim {

// The number of steps.
inline constexpr int ADIM = 3;

// One step's page: a bold title (1.25 times the size, not wrapped), the wrapped body, then `ekler` in order, and a
// stretch below, so the content sits at the top. The page becomes the parent of `ekler`.
QWidget* sayfa(const QString& baslik, const QString& metin, std::initializer_list<QWidget*> ekler = {});

class TanitimPenceresi : public QDialog {
    Q_OBJECT
public:
    // Reads the Run value and the clipboard-history setting once; a failing read raises (OsHatasi) and leaves
    // nothing behind. Starts on step 1 with the focus on Next.
    explicit TanitimPenceresi(QWidget* ebeveyn = nullptr);

    // Moves by `yon` steps (+1 Next, −1 Back): past the last step the dialog is accepted, before the first it stays
    // on the first.
    void git(int yon);
    // Shows step `i` (0-based) and brings the step label and the buttons in line with it.
    void goster(int i);

    // The start-with-Windows switch of step 1. A flip writes the Run value at once; when that fails, the switch
    // goes back to what Windows reads back.
    bilesenler::Anahtar* baslangic() const noexcept { return baslangic_; }
    // The clipboard settings button of step 2; none when clipboard history was off.
    bilesenler::Dugme* gecmis_dugmesi() const noexcept { return gecmis_; }
    QStackedWidget* yigin() const noexcept { return yigin_; }
    QLabel* adim() const noexcept { return adim_; }
    bilesenler::Dugme* atla() const noexcept { return atla_; }
    bilesenler::Dugme* geri() const noexcept { return geri_; }
    bilesenler::Dugme* ileri() const noexcept { return ileri_; }

private:
    void baslangici_ayarla(bool acik);

    bilesenler::Anahtar* baslangic_;
    bilesenler::Dugme* gecmis_ = nullptr;
    QStackedWidget* yigin_;
    QLabel* adim_;
    bilesenler::Dugme* atla_;
    bilesenler::Dugme* geri_;
    bilesenler::Dugme* ileri_;
};

} // namespace ormivast::arayuz::tanitim
