#pragma once

// The application object of the tray role. Every event handler and slot that can fail guards itself with
// `korumali`; this is the last net behind them: an exception that still leaves an event's delivery is logged by its
// type name (never its message) and the event counts as not handled, so the event loop goes on instead of Qt
// ending the process.

#include <QApplication>

namespace ormivast::arayuz {

class KorumaliUygulama : public QApplication {
    Q_OBJECT

public:
    KorumaliUygulama(int& argc, char** argv);

    bool notify(QObject* alici, QEvent* olay) override;
};

} // namespace ormivast::arayuz
