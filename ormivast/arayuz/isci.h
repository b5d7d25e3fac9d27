#pragma once

// The detection worker: one scan of one clipboard text on a thread of its own, so a large copy never freezes the
// user interface. The controller makes one worker per accepted clipboard change, hands it the job number, a copy of
// the text and the rule set in force, and learns the outcome from exactly one of the two signals, which carry the
// job number back. There is no pool and no cancelling: every worker runs its one scan to the end.

#include "ormivast/cekirdek/desenler.h"
#include "ormivast/cekirdek/tespit.h"

#include <QMetaType>
#include <QString>
#include <QThread>
#include <atomic>
#include <memory>
#include <vector>

namespace ormivast::arayuz {

// The findings of one scan, sorted by position.
using Bulgular = std::vector<cekirdek::tespit::Bulgu>;
// An active rule set. Never changed once built: a rebuild makes a new one, so a running worker keeps the set it
// was given while the controller moves on to the next.
using KuralKumesi = std::shared_ptr<const std::vector<cekirdek::desenler::Kural>>;

class TespitIscisi : public QThread {
    Q_OBJECT

public:
    // A worker for job `kimlik` over its own copy of `metin`; an empty rule set scans with the built-in rules.
    TespitIscisi(int kimlik, QString metin, KuralKumesi kurallar, QObject* ebeveyn = nullptr);

    int kimlik() const noexcept { return kimlik_; }

    // Starts the thread. False when the system could not make it: the scan never runs and neither signal comes, so
    // the caller handles the job as failed.
    bool baslat();

signals:
    // The scan is done: the job number, the scanned text itself and its findings (possibly none).
    void bitti(int no, const QString& metin, const ormivast::arayuz::Bulgular& bulgular);
    // The scan failed; the failure was logged by its type and frames.
    void hata(int no);

protected:
    void run() override;

private:
    const int kimlik_;
    const QString metin_;
    const KuralKumesi kurallar_;
};

namespace detail {
// For tests: the stack size every new worker asks for, 0 for the system's own. One the system refuses (1 byte)
// makes `baslat` fail.
void yigin_boyu(unsigned bayt) noexcept;
} // namespace detail

} // namespace ormivast::arayuz

Q_DECLARE_METATYPE(ormivast::arayuz::Bulgular)
