#pragma once

// The program's error types. Each type has a fixed name (`tur_adi`) that logs and tool errors may carry;
// `what()` can hold details such as paths or values and is never logged.

#include <stdexcept>
#include <string>

namespace ormivast {

class Hata : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    virtual const char* tur_adi() const noexcept { return "Hata"; }
};

// A wrong argument or a malformed value; the message is the user-facing text where one is fixed.
class DegerHatasi : public Hata {
public:
    using Hata::Hata;
    const char* tur_adi() const noexcept override { return "DegerHatasi"; }
};

// A failing operating-system call, with the Windows error code or errno captured right after it.
class OsHatasi : public Hata {
public:
    OsHatasi(long kod, const std::string& mesaj) : Hata(mesaj), kod_(kod) {}
    long kod() const noexcept { return kod_; }
    const char* tur_adi() const noexcept override { return "OsHatasi"; }

private:
    long kod_;
};

// The name to log for any exception: our own types give their fixed name, others a generic one.
const char* hata_turu(const std::exception& e) noexcept;
// `hata_turu` of the exception being handled, "unknown" for one that is no std::exception; never its message (which
// may hold a title, an address or a path). Call it only inside a catch block.
const char* yakalanan_tur() noexcept;

} // namespace ormivast
