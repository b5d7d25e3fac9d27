#pragma once

// The built-in help and the What's-new window. Help topics are Markdown files beside the program, in
// "ormivast/yardim/<language>/<stem>.md"; the first line of each is its title as a Markdown heading, and topics link
// to each other by relative file names. The toolkit's text browser renders them: no scripting, no compiled format.
// The What's-new notes lie in the same folders under the stem `YENILIKLER` and are never listed as a topic.
//
// The build copies ormivast/yardim beside every executable that calls `ormivast_yardim_yanina`
// (ormivast/CMakeLists.txt), and the delivered program carries it in the same place.

#include <QDialog>
#include <QString>
#include <QWidget>
#include <filesystem>
#include <string_view>
#include <vector>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QTextBrowser;
class QUrl;

namespace ormivast::arayuz::yardim {

// The stem of the What's-new notes.
inline constexpr std::string_view YENILIKLER = "yenilikler";

// The help folder (KLASOR): "ormivast/yardim" in the executable's folder, absolute, symbolic links resolved as far
// as the path exists. Needs the application object; never the working directory.
std::filesystem::path yardim_klasoru();

// The folder of the language `dil` (empty: the interface language in force) when it is a folder, else the "en"
// folder, which is not checked.
std::filesystem::path klasor(std::string_view dil = {});

// One help topic: the file name without its last extension, and the title shown in the list.
struct Konu {
    QString stem;
    QString baslik;

    friend bool operator==(const Konu&, const Konu&) = default;
};

// The topics of `klasor(dil)`: every "*.md" file directly in it (the ending's case ignored) but `YENILIKLER`
// (exactly), sorted by the lower-cased file name in code-point order, each titled by its first line. Read afresh
// on every call; a missing folder gives none. Raises OsHatasi for a file that cannot be read and DegerHatasi for
// one that is not UTF-8.
std::vector<Konu> konular(std::string_view dil = {});

// The title a topic's first line gives: leading "#" and spaces stripped (any number, any mix), then whitespace
// trimmed at both ends; hash signs after the text stay.
QString baslik_cikar(QStringView ilk_satir);

// The help window: topics on the left, the current topic's text on the right, a line linking to the online guide
// below it. A top-level window of its own; closing it only hides it, and it keeps its topic and history for the
// next request. Relative links between topics are followed inside, and the list follows the topic shown without
// loading it again; web and mail links open outside through `baglanti_ac`.
class YardimPenceresi : public QWidget {
    Q_OBJECT
public:
    // Builds the window without showing it and without a current topic. Reads the topic list once; raises what
    // `konular` raises, leaving nothing behind.
    YardimPenceresi();

    // Makes the topic `stem` current (loading it), or the first topic when no topic has that stem; the current topic
    // again changes nothing. Does not show the window.
    void konu_ac(const QString& stem);

    QListWidget* liste() const noexcept { return liste_; }
    QTextBrowser* metin() const noexcept { return metin_; }
    QLabel* cevrimici() const noexcept { return cevrimici_; }

private:
    void secildi(QListWidgetItem* oge);
    void kaynak_degisti(const QUrl& adres);
    void baglanti_tiklandi(const QUrl& adres);

    QListWidget* liste_;
    QTextBrowser* metin_;
    QLabel* cevrimici_;
};

// What changed in the running version: the notes file of `klasor()` rendered as Markdown, and a Close button. The
// caller decides how it is shown. A missing notes file gives an empty view; one that cannot be read or is not UTF-8
// gives an empty view too and a logged warning, so building the window never fails for the notes.
class YeniliklerPenceresi : public QDialog {
    Q_OBJECT
public:
    explicit YeniliklerPenceresi(const QString& surum, QWidget* ebeveyn = nullptr);

    QTextBrowser* notlar() const noexcept { return notlar_; }

private:
    QTextBrowser* notlar_;
};

namespace detail {
// Points the help folder elsewhere (tests, the screenshot tool); an empty path goes back to the one beside the
// executable.
void yardim_klasoru_ayarla(std::filesystem::path yol);
} // namespace detail

} // namespace ormivast::arayuz::yardim
