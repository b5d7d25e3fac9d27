#pragma once

// The tray role: its start-up from nothing to a running event loop and back to an exit status, the single-instance
// lock, and the hand-over of a second start to the copy that already runs.
//
// One tray process runs per data folder, so per Windows user. It holds "calisiyor.lock" in the data folder for the
// life of its event loop and listens on a local channel named after that folder. A second start finds the lock
// taken, sends "goster" over the channel (the running copy brings its settings window forward) and ends with
// status 0. A message is the raw bytes of one connection, ended by the sender's disconnection.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

class QLocalServer;

namespace ormivast::main {

// The tray role's main function, called once by the entry point with the whole command line (the toolkit takes its
// own standard options from it; the role reads none of its own). Returns the exit status: 0 after a hand-over, 1
// when the system offers no tray, else the event loop's result. An error that escapes it records the exit reason
// "hata" and ends the process with status 1 through the handler of uncaught errors, which logs its type and frames.
int main(int& argc, char** argv);

// The message of a second start.
inline constexpr QByteArrayView GOSTER = "goster";

// What the start-up and the channel need of the tray controller.
class TepsiDenetcisi {
public:
    virtual ~TepsiDenetcisi() = default;
    // Opens the settings window (building it on first use), restores, raises and activates it.
    virtual void one_getir() = 0;
};

// One complete message of the channel: exactly "goster" brings the settings window forward; anything else is
// ignored without a word.
void ileti_isle(const QByteArray& ileti, TepsiDenetcisi& denetci);

namespace detail {

inline constexpr qsizetype AZAMI_ILETI = 8192; // the largest message the running copy accepts, in bytes

// The channel's name: the product name, "-" and the first 16 hexadecimal digits of the SHA-256 of the data
// folder's native path, fully lower-cased and in UTF-8; so the same folder written in another letter case gives the
// same name.
QString kanal_adi(const std::filesystem::path& dizin);

// The second start's sender: connects to `ad` (within 1 s, else false with no log line), lets the running copy
// take the foreground, writes `ileti` and waits up to 2 s for it to leave, then disconnects. True when the whole
// message left; false with a warning when it did not. Blocks the calling thread; needs no event loop.
bool ilk_ornege_haber_ver(const QString& ad, QByteArrayView ileti = GOSTER);

// The running copy's receiver for one new connection of `kanal`: gathers the connection's bytes and, when the
// sender disconnects, hands them to `ileti_isle` unless there were more than AZAMI_ILETI (then the connection was
// aborted as soon as the limit was passed). `denetci` must outlive the server.
void mesaj_al(QLocalServer& kanal, TepsiDenetcisi& denetci);

// The start-up's message boxes: no parent, the product name as title; they return when the user has closed them.
enum class Kutu { bilgi, kritik };

// What tests put in place of the parts of the start-up that need a user or a desktop. An empty member keeps the
// real one: the message box, the system tray check, and the tray controller built for the data folder.
struct Yerine {
    std::function<void(Kutu, const QString& metin)> mesaj_kutusu;
    std::function<bool()> tepsi_var;
    std::function<std::unique_ptr<TepsiDenetcisi>(const std::filesystem::path& dizin)> denetci;
};
void yerine_koy(Yerine yerine);

} // namespace detail

} // namespace ormivast::main
