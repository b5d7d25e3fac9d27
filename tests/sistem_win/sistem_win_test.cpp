// The Windows layer's Win32 code against a real Windows API (wine here, Windows anywhere). GoogleTest is not built
// for mingw-w64, so this is a small program of its own: each check prints where it failed, every group ends with
// its result, and the exit status is 1 when anything failed.
//
// The checks change the current user's clipboard, clipboard-history, taskbar-theme, animation and Run values;
// every registry value and setting they touch is saved first and put back afterwards.

#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include "ormivast/isletim.h"
#include "ormivast/mcp/dosya_sistemi.h"
#include "ormivast/sistem/adres.h"
#include "ormivast/sistem/baslangic.h"
#include "ormivast/sistem/derleme.h"
#include "ormivast/sistem/oturum.h"
#include "ormivast/sistem/pano.h"
#include "ormivast/sistem/pencere.h"

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <objbase.h>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>
#include <windows.h>
#include <winioctl.h>

namespace {

using namespace std::chrono_literals;
namespace sis = ormivast::sistem;

int toplam_hata = 0;
int grup_hatasi = 0;

void denetle(bool kosul, const char* ifade, int satir) {
    if (!kosul) {
        ++grup_hatasi;
        std::printf("  FAILED line %d: %s\n", satir, ifade);
    }
}
#define DENETLE(kosul) denetle(static_cast<bool>(kosul), #kosul, __LINE__)

// Runs `f` and tells whether it raised E.
template <class E> bool atar(const std::function<void()>& f) {
    try {
        f();
    } catch (const E&) {
        return true;
    } catch (...) {
        return false;
    }
    return false;
}

void grup(const char* ad, const std::function<void()>& govde) {
    grup_hatasi = 0;
    try {
        govde();
    } catch (const std::exception& e) {
        ++grup_hatasi;
        std::printf("  FAILED: unexpected %s: %s\n", ormivast::hata_turu(e), e.what());
    }
    std::printf("[%s] %s\n", grup_hatasi ? "FAILED" : "  OK  ", ad);
    std::fflush(stdout);
    toplam_hata += grup_hatasi;
}

const wchar_t* w(const std::u16string& s) {
    return reinterpret_cast<const wchar_t*>(s.c_str());
}
std::u16string u(const wchar_t* s) {
    return reinterpret_cast<const char16_t*>(s);
}

// ---- registry helpers: the test's own writes, undone when the scope ends -------------------------------------

struct KayitYedegi {
    std::wstring anahtar, ad;
    bool anahtar_vardi = false, deger_vardi = false;
    DWORD tur = 0;
    std::vector<BYTE> veri;

    KayitYedegi(std::wstring a, std::wstring d) : anahtar(std::move(a)), ad(std::move(d)) {
        HKEY k;
        anahtar_vardi = RegOpenKeyExW(HKEY_CURRENT_USER, anahtar.c_str(), 0, KEY_READ, &k) == ERROR_SUCCESS;
        if (!anahtar_vardi)
            return;
        DWORD boyut = 0;
        if (RegQueryValueExW(k, ad.c_str(), nullptr, &tur, nullptr, &boyut) == ERROR_SUCCESS) {
            veri.resize(boyut);
            deger_vardi = RegQueryValueExW(k, ad.c_str(), nullptr, &tur, veri.data(), &boyut) == ERROR_SUCCESS;
        }
        RegCloseKey(k);
    }
    ~KayitYedegi() {
        if (deger_vardi) {
            yaz(tur, veri.data(), static_cast<DWORD>(veri.size()));
        } else if (anahtar_vardi) {
            sil();
        } else {
            RegDeleteKeyW(HKEY_CURRENT_USER, anahtar.c_str());
        }
    }
    void yaz(DWORD t, const void* v, DWORD boyut) const {
        HKEY k;
        RegCreateKeyExW(HKEY_CURRENT_USER, anahtar.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &k, nullptr);
        RegSetValueExW(k, ad.c_str(), 0, t, static_cast<const BYTE*>(v), boyut);
        RegCloseKey(k);
    }
    void dword(DWORD d) const { yaz(REG_DWORD, &d, sizeof d); }
    void qword(ULONGLONG q) const { yaz(REG_QWORD, &q, sizeof q); }
    void metin(DWORD t, const std::u16string& s) const {
        yaz(t, s.c_str(), static_cast<DWORD>((s.size() + 1) * sizeof(char16_t)));
    }
    void sil() const {
        HKEY k;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, anahtar.c_str(), 0, KEY_SET_VALUE, &k) == ERROR_SUCCESS) {
            RegDeleteValueW(k, ad.c_str());
            RegCloseKey(k);
        }
    }
    std::optional<std::u16string> oku_sz() const {
        wchar_t tampon[2048];
        DWORD boyut = sizeof tampon;
        DWORD t = 0;
        if (RegGetValueW(HKEY_CURRENT_USER, anahtar.c_str(), ad.c_str(), RRF_RT_ANY, &t, tampon, &boyut) !=
                ERROR_SUCCESS ||
            t != REG_SZ)
            return std::nullopt;
        return u(tampon);
    }
};

// ---- a second process that holds the clipboard open ------------------------------------------------------------

// Wine 8 lets a second OpenClipboard(NULL) through while another process holds the clipboard with no owner window,
// which Windows refuses; holding it with a window of our own is refused by both.
int panoyu_tut(const wchar_t* olay_adi, DWORD ms) {
    HWND sahip = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    if (!OpenClipboard(sahip))
        return 3;
    HANDLE olay = OpenEventW(EVENT_MODIFY_STATE, FALSE, olay_adi);
    if (olay)
        SetEvent(olay);
    Sleep(ms);
    CloseClipboard();
    return 0;
}

bool wine_altinda() {
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

struct PanoTutucu {
    PROCESS_INFORMATION pi{};
    bool hazir = false;
    explicit PanoTutucu(DWORD ms) {
        wchar_t olay_adi[64];
        swprintf(olay_adi, 64, L"ormivast-pano-%lu", GetCurrentProcessId());
        HANDLE olay = CreateEventW(nullptr, TRUE, FALSE, olay_adi);
        wchar_t exe[MAX_PATH];
        GetModuleFileNameW(nullptr, exe, MAX_PATH);
        std::wstring komut = L"\"" + std::wstring(exe) + L"\" --panoyu-tut " + olay_adi + L" " + std::to_wstring(ms);
        STARTUPINFOW si{};
        si.cb = sizeof si;
        if (CreateProcessW(nullptr, komut.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
            hazir = WaitForSingleObject(olay, 10000) == WAIT_OBJECT_0;
        CloseHandle(olay);
    }
    ~PanoTutucu() {
        if (pi.hProcess) {
            WaitForSingleObject(pi.hProcess, 10000);
            CloseHandle(pi.hProcess);
            CloseHandle(pi.hThread);
        }
    }
};

// Puts raw data of one format on the clipboard, for the cases `yaz` never produces.
bool ham_koy(UINT bicim, const void* veri, SIZE_T boyut) {
    if (!OpenClipboard(nullptr))
        return false;
    EmptyClipboard();
    HGLOBAL blok = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, boyut);
    void* p = GlobalLock(blok);
    CopyMemory(p, veri, boyut);
    GlobalUnlock(blok);
    const bool tamam = SetClipboardData(bicim, blok) != nullptr;
    CloseClipboard();
    return tamam;
}

// ---- the groups ------------------------------------------------------------------------------------------------

void pano_gidis_donus() {
    const std::u16string ornekler[] = {
        u"düz metin",
        u"emoji 😀 and 世界",
        u"",
        u"  spaces kept \r\nline two\r\n",
        u"tab\there",
        std::u16string(u"lone \xD800 surrogate"),
        std::u16string(u"trail \xDC00 too"),
        std::u16string(100000, u'x'),
    };
    for (const auto& metin : ornekler) {
        sis::pano::yaz(metin);
        DENETLE(sis::pano::oku() == metin);
    }
    // The block holds the text and one zero unit; an empty text is a 2-byte block.
    sis::pano::yaz(u"😀");
    OpenClipboard(nullptr);
    HANDLE blok = GetClipboardData(CF_UNICODETEXT);
    DENETLE(blok && GlobalSize(blok) == 3 * sizeof(char16_t));
    CloseClipboard();
    sis::pano::yaz(u"");
    OpenClipboard(nullptr);
    blok = GetClipboardData(CF_UNICODETEXT);
    DENETLE(blok && GlobalSize(blok) == sizeof(char16_t));
    CloseClipboard();
    DENETLE(sis::pano::oku() == u"");
    // Readers see a text only up to an inner U+0000.
    sis::pano::yaz(std::u16string(u"before\0after", 12));
    DENETLE(sis::pano::oku() == u"before");
}

void pano_metin_olmayan() {
    const UINT ozel = RegisterClipboardFormatW(L"ormivast-test-bytes");
    const char bayt[4] = {1, 2, 3, 4};
    DENETLE(ham_koy(ozel, bayt, sizeof bayt));
    DENETLE(!sis::pano::oku().has_value());
    // Text put there by another program without its terminating zero is read no further than its block.
    const char16_t sifirsiz[3] = {u'a', u'b', u'c'};
    DENETLE(ham_koy(CF_UNICODETEXT, sifirsiz, sizeof sifirsiz));
    // Wine hands such a block back with its last unit made the terminator; Windows hands it back as it was put.
    DENETLE(sis::pano::oku() == (wine_altinda() ? u"ab" : u"abc"));
}

void pano_mesgul() {
    sis::pano::yaz(u"before the lock");
    PanoTutucu tutucu(2500);
    DENETLE(tutucu.hazir);
    const auto bas = std::chrono::steady_clock::now();
    bool mesgul = false;
    try {
        sis::pano::yaz(u"must not arrive");
    } catch (const sis::pano::PanoMesgul& e) {
        mesgul = std::string(e.what()) == "clipboard is locked by another process" && e.kod() == 0 &&
                 std::string(e.tur_adi()) == "PanoMesgul";
    }
    const auto gecen = std::chrono::steady_clock::now() - bas;
    DENETLE(mesgul);
    // Ten attempts with a 50 ms wait after each: about half a second.
    DENETLE(gecen >= 450ms);
    DENETLE(atar<ormivast::OsHatasi>([] { sis::pano::oku(); }));
    WaitForSingleObject(tutucu.pi.hProcess, 10000);
    DENETLE(sis::pano::oku() == u"before the lock");
}

void kayit_ayarlari() {
    const std::wstring pano_anahtari = L"Software\\Microsoft\\Clipboard";
    const std::wstring tema_anahtari = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
    KayitYedegi gecmis(pano_anahtari, L"EnableClipboardHistory");
    KayitYedegi tema(tema_anahtari, L"SystemUsesLightTheme");
    KayitYedegi uygulamalar(tema_anahtari, L"AppsUseLightTheme");

    HKEY k;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, pano_anahtari.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS)
        DENETLE(!sis::pencere::pano_gecmisi_acik()); // missing key
    else
        RegCloseKey(k);
    if (RegOpenKeyExW(HKEY_CURRENT_USER, tema_anahtari.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS)
        DENETLE(sis::pencere::gorev_cubugu_koyu_mu()); // missing key
    else
        RegCloseKey(k);

    gecmis.dword(1);
    gecmis.sil(); // the key now exists without the value
    DENETLE(!sis::pencere::pano_gecmisi_acik());
    const std::pair<DWORD, bool> dwordlar[] = {{0, false}, {1, true}, {2, false}};
    for (const auto& [deger, beklenen] : dwordlar) {
        gecmis.dword(deger);
        DENETLE(sis::pencere::pano_gecmisi_acik() == beklenen);
    }
    gecmis.qword(1);
    DENETLE(sis::pencere::pano_gecmisi_acik());
    gecmis.metin(REG_SZ, u"1");
    DENETLE(!sis::pencere::pano_gecmisi_acik());
    const BYTE uzun[16] = {1};
    gecmis.yaz(REG_BINARY, uzun, sizeof uzun);
    DENETLE(!sis::pencere::pano_gecmisi_acik());

    tema.dword(0);
    tema.sil();
    DENETLE(sis::pencere::gorev_cubugu_koyu_mu());
    tema.dword(0);
    DENETLE(sis::pencere::gorev_cubugu_koyu_mu());
    tema.dword(1);
    DENETLE(!sis::pencere::gorev_cubugu_koyu_mu());
    tema.metin(REG_SZ, u"0");
    DENETLE(!sis::pencere::gorev_cubugu_koyu_mu());

    uygulamalar.dword(0);
    uygulamalar.sil();
    DENETLE(!sis::pencere::uygulamalar_koyu_mu()); // missing: light, the Windows default
    uygulamalar.dword(0);
    DENETLE(sis::pencere::uygulamalar_koyu_mu());
    uygulamalar.dword(1);
    DENETLE(!sis::pencere::uygulamalar_koyu_mu());
}

void derleme_numarasi() {
    // The true build, as the kernel reports it (wine plays Windows 10 or later by default).
    const unsigned long derleme = sis::pencere::windows_derlemesi();
    DENETLE(derleme >= 7600);
}

void animasyon_ayari() {
    constexpr UINT SPI_SET = 0x1043;
    BOOL onceki = TRUE;
    SystemParametersInfoW(0x1042, 0, &onceki, 0);
    DENETLE(SystemParametersInfoW(SPI_SET, 0, reinterpret_cast<void*>(static_cast<UINT_PTR>(FALSE)), 0));
    DENETLE(!sis::pencere::animasyonlar_acik());
    SystemParametersInfoW(SPI_SET, 0, reinterpret_cast<void*>(static_cast<UINT_PTR>(TRUE)), 0);
    DENETLE(sis::pencere::animasyonlar_acik());
    SystemParametersInfoW(SPI_SET, 0, reinterpret_cast<void*>(static_cast<UINT_PTR>(onceki)), 0);
    sis::pencere::one_gecmeye_izin_ver(); // its result is ignored; it must simply return
}

void kendi_yolu() {
    const std::u16string yol = sis::derleme::exe_yolu();
    DENETLE(yol.size() > 3 && yol[1] == u':' && yol[2] == u'\\');
    const std::u16string son = u"\\sistem_win_test.exe";
    DENETLE(yol.size() > son.size() && yol.compare(yol.size() - son.size(), son.size(), son) == 0);
    DENETLE(GetFileAttributesW(w(yol)) != INVALID_FILE_ATTRIBUTES);
    DENETLE(sis::baslangic::komut() == u"\"" + yol + u"\"");
}

void baslangic_degeri() {
    KayitYedegi run(L"Software\\Microsoft\\Windows\\CurrentVersion\\Run", L"Vantorel");
    const std::u16string komut = sis::baslangic::komut();
    sis::baslangic::ayarla(true);
    sis::baslangic::ayarla(true);
    DENETLE(run.oku_sz() == komut);
    DENETLE(sis::baslangic::acik_mi());

    std::u16string buyuk = komut;
    CharUpperBuffW(reinterpret_cast<wchar_t*>(buyuk.data()), static_cast<DWORD>(buyuk.size()));
    run.metin(REG_SZ, buyuk);
    DENETLE(buyuk != komut && sis::baslangic::acik_mi());
    run.metin(REG_EXPAND_SZ, komut);
    DENETLE(sis::baslangic::acik_mi());
    const std::u16string farkli[] = {komut.substr(1, komut.size() - 2), komut + u" --tray", u" " + komut};
    for (const auto& veri : farkli) {
        run.metin(REG_SZ, veri);
        DENETLE(!sis::baslangic::acik_mi());
    }
    run.dword(1);
    DENETLE(!sis::baslangic::acik_mi());

    sis::baslangic::ayarla(false);
    DENETLE(!run.oku_sz().has_value());
    DENETLE(!sis::baslangic::acik_mi());
    sis::baslangic::ayarla(false); // already missing: success
    DENETLE(!sis::baslangic::acik_mi());
}

// A top-level window on a thread of its own that pumps messages, as a browser's would.
struct Pencere {
    std::thread is;
    HWND hwnd = nullptr;
    HANDLE hazir = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    Pencere(const wchar_t* baslik, bool edit_kutusu, const wchar_t* adres) {
        is = std::thread([=, this] {
            hwnd = CreateWindowExW(0, L"STATIC", baslik, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200, nullptr,
                                   nullptr, GetModuleHandleW(nullptr), nullptr);
            if (hwnd && edit_kutusu)
                CreateWindowExW(0, L"EDIT", adres, WS_CHILD | WS_VISIBLE, 0, 0, 280, 24, hwnd, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
            SetEvent(hazir);
            MSG m;
            while (hwnd && GetMessageW(&m, nullptr, 0, 0) > 0) {
                TranslateMessage(&m);
                DispatchMessageW(&m);
            }
        });
        WaitForSingleObject(hazir, 10000);
    }
    ~Pencere() {
        if (hwnd)
            PostMessageW(hwnd, WM_QUIT, 0, 0);
        is.join();
        CloseHandle(hazir);
    }
};

void on_plan_penceresi() {
    const wchar_t* baslik = L"Ba\u015fl\u0131k \u00e9 \u2713 \U0001F600";
    Pencere p(baslik, false, nullptr);
    DENETLE(p.hwnd != nullptr);
    if (!p.hwnd)
        return;
    SetForegroundWindow(p.hwnd);
    sis::pencere::OnPlan o{u"", u"", 0};
    for (int i = 0; i < 50 && o.hwnd != reinterpret_cast<std::uintptr_t>(p.hwnd); ++i) {
        std::this_thread::sleep_for(20ms);
        o = sis::pencere::on_plan();
    }
    DENETLE(o.hwnd == reinterpret_cast<std::uintptr_t>(p.hwnd));
    DENETLE(o.baslik == u(baslik));
    DENETLE(o.yol == sis::derleme::exe_yolu());
    // A window without a title still has its process and handle.
    SetWindowTextW(p.hwnd, L"");
    o = sis::pencere::on_plan();
    DENETLE(o.baslik.empty() && o.hwnd == reinterpret_cast<std::uintptr_t>(p.hwnd) && !o.yol.empty());
}

// Runs `f` on a new thread and waits for it, so each COM check starts from an uninitialised thread.
void is_parcacigi(const std::function<void()>& f) {
    std::thread(f).join();
}

void com_sayimi() {
    // Load and com_baslat initialise twice; com_bitir balances both, so the thread can then enter the MTA.
    is_parcacigi([] {
        auto katman = sis::adres::yukle();
        katman->com_baslat();
        DENETLE(CoInitializeEx(nullptr, COINIT_MULTITHREADED) == RPC_E_CHANGED_MODE);
        katman->com_bitir();
        katman->com_bitir(); // does nothing more
        const HRESULT hr = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        DENETLE(hr == S_OK);
        if (SUCCEEDED(hr))
            CoUninitialize();
    });
    // On a thread already in the MTA nothing is counted, nothing raised, and com_bitir leaves the MTA alone.
    is_parcacigi([] {
        DENETLE(CoInitializeEx(nullptr, COINIT_MULTITHREADED) == S_OK);
        auto katman = sis::adres::yukle();
        katman->com_baslat();
        katman->com_bitir();
        const HRESULT hala = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        DENETLE(hala == S_FALSE);
        CoUninitialize();
        CoUninitialize();
    });
}

void adres_okuyucu() {
    is_parcacigi([] {
        auto katman = sis::adres::yukle();
        katman->com_baslat();
        std::unique_ptr<sis::adres::AdresOkuyucu> okuyucu;
        try {
            okuyucu = katman->okuyucu_yap();
        } catch (const sis::adres::UiaHatasi& e) {
            // wine has no UI Automation client class; the reads below need Windows.
            const auto kod = static_cast<unsigned long>(e.kod()) & 0xFFFFFFFFUL;
            DENETLE(kod == static_cast<unsigned long>(REGDB_E_CLASSNOTREG));
            std::printf("  note: UI Automation unavailable (0x%08lX): address reads not checked here\n", kod);
        }
        if (okuyucu) {
            Pencere tarayici(L"browser", true, L"https://claude.ai/new");
            Pencere bos(L"no edit", false, nullptr);
            Pencere bos_adres(L"empty", true, L"");
            DENETLE(okuyucu->oku(reinterpret_cast<std::uintptr_t>(tarayici.hwnd)) == u"https://claude.ai/new");
            DENETLE(!okuyucu->oku(reinterpret_cast<std::uintptr_t>(bos.hwnd)).has_value());
            DENETLE(okuyucu->oku(reinterpret_cast<std::uintptr_t>(bos_adres.hwnd)) == u"");
            DENETLE(atar<sis::adres::UiaHatasi>([&] { okuyucu->oku(0x7FFFFFF0); }));
        }
        okuyucu.reset();
        katman->com_bitir();
    });
}

// ---- the shared code's operating-system calls (ormivast/isletim_win.cpp) -------------------------------------

void isletim_cagrilari() {
    namespace fs = std::filesystem;
    namespace isletim = ormivast::isletim;
    const fs::path klasor = fs::temp_directory_path() / ("ormivast_isletim_" + std::to_string(GetCurrentProcessId()));
    fs::remove_all(klasor);
    fs::create_directories(klasor);

    // The lock conflicts between two opens in one process, waits its time, and is free once its holder goes.
    const fs::path kilit_yolu = klasor / L"olaylar.jsonl.lock";
    {
        const isletim::DosyaKilidi ilk(kilit_yolu, 0ms);
        DENETLE(ilk.tutuluyor());
        const auto bas = std::chrono::steady_clock::now();
        const isletim::DosyaKilidi ikinci(kilit_yolu, 100ms);
        DENETLE(!ikinci.tutuluyor());
        DENETLE(std::chrono::steady_clock::now() - bas >= 100ms);
    }
    DENETLE(isletim::DosyaKilidi(kilit_yolu, 0ms).tutuluyor());

    // A whole-file replace over an existing file keeps the bytes as they are (binary mode) and leaves one file.
    const fs::path hedef = klasor / L"ayarlar ç.json";
    const std::string icerik("a\r\nb\n\0c", 7);
    { std::ofstream(hedef, std::ios::binary) << "eski"; }
    DENETLE(!isletim::yerine_yaz(hedef, icerik, ".tmp"));
    std::ifstream okunan(hedef, std::ios::binary);
    DENETLE(std::string(std::istreambuf_iterator<char>(okunan), {}) == icerik);
    okunan.close();
    DENETLE(std::distance(fs::directory_iterator(klasor), fs::directory_iterator()) == 2); // with the lock file
    const auto aksama = isletim::yerine_yaz(klasor / L"yok" / L"a.json", "x", ".tmp");
    DENETLE(aksama && aksama->adim == isletim::Aksama::Adim::olustur && aksama->kod == ENOENT);

    // Appends through descriptors, and the size they report.
    const fs::path gunluk = klasor / L"uygulama.log";
    for (int i = 0; i < 2; ++i) {
        const int fd = isletim::ekleme_icin_ac(gunluk);
        DENETLE(fd >= 0);
        DENETLE(isletim::tam_yaz(fd, "12345\r\n", 7) == 0);
        DENETLE(isletim::boyut(fd) == 7 * (i + 1));
        DENETLE(isletim::kapat(fd) == 0);
    }

    // Environment values come through as UTF-16; an empty one counts as unset.
    DENETLE(_wputenv(L"ORMIVAST_ISLETIM=C:\\K\u00fc\u015f\u00fck") == 0);
    DENETLE(isletim::ortam("ORMIVAST_ISLETIM") == fs::path(L"C:\\K\u00fc\u015f\u00fck"));
    DENETLE(_wputenv(L"ORMIVAST_ISLETIM=") == 0);
    DENETLE(!isletim::ortam("ORMIVAST_ISLETIM"));
    DENETLE(isletim::ortam(isletim::EV_DEGISKENI).has_value());

    const std::tm yerel = isletim::yerel_zaman(std::time(nullptr));
    DENETLE(yerel.tm_year >= 124 && yerel.tm_mday >= 1);

    // A temporary file of its own, read back through a descriptor, and what the system tells of it.
    fs::path gecici;
    const int yeni = isletim::gecici_olustur(hedef, ".on", ".son", 0600, gecici);
    DENETLE(yeni >= 0 && gecici.parent_path() == klasor && gecici.filename().wstring().ends_with(L".son"));
    DENETLE(isletim::tam_yaz(yeni, "abc", 3) == 0 && isletim::kip_ver(yeni, 0600) == 0);
    DENETLE(isletim::kapat(yeni) == 0);
    const int okuma = isletim::beklemeden_ac(gecici);
    char tampon[8];
    DENETLE(okuma >= 0 && isletim::oku(okuma, tampon, sizeof tampon) == 3 && isletim::oku(okuma, tampon, 8) == 0);
    const auto bilgi = isletim::bilgi(okuma);
    DENETLE(bilgi && bilgi->duzenli && bilgi->boyut == 3);
    DENETLE(isletim::kapat(okuma) == 0);

    // Random bytes come in any number, not four at a time.
    unsigned char a[7] = {}, b[7] = {};
    DENETLE(isletim::rastgele_baytlar(a, sizeof a) == 0 && isletim::rastgele_baytlar(b, sizeof b) == 0);
    DENETLE(std::memcmp(a, b, sizeof a) != 0);

    // The standard streams are taken and given back.
    {
        const isletim::StandartAkislar akislar;
        DENETLE(akislar.giris() > 2 && akislar.cikis() > 2);
    }
    DENETLE(std::fflush(stdout) == 0);
    fs::remove_all(klasor);
}

// ---- the MCP role's file-system calls (ormivast/mcp/dosya_sistemi_win.cpp) --------------------------------------

bool wine_mi() {
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// Makes the empty folder `bag` a junction to `hedef` (which need not exist), as any user can with mklink /J.
bool kavsak_yap(const std::filesystem::path& bag, const std::filesystem::path& hedef) {
    if (!CreateDirectoryW(bag.c_str(), nullptr))
        return false;
    const HANDLE h = CreateFileW(bag.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    bool oldu = false;
    if (h != INVALID_HANDLE_VALUE) {
        // A mount-point reparse buffer: tag, data length, reserved, then the substitute and print names.
        const std::wstring yerine = L"\\??\\" + hedef.wstring(), gorunen = hedef.wstring();
        const auto uzunluk = [](const std::wstring& m) { return static_cast<USHORT>(m.size() * sizeof(wchar_t)); };
        std::vector<unsigned char> tampon(16 + uzunluk(yerine) + uzunluk(gorunen) + 4);
        const auto koy = [&](std::size_t yer, auto deger) { std::memcpy(tampon.data() + yer, &deger, sizeof deger); };
        koy(0, static_cast<DWORD>(IO_REPARSE_TAG_MOUNT_POINT));
        koy(4, static_cast<USHORT>(tampon.size() - 8));
        koy(8, USHORT{0});
        koy(10, uzunluk(yerine));
        koy(12, static_cast<USHORT>(uzunluk(yerine) + 2));
        koy(14, uzunluk(gorunen));
        std::memcpy(tampon.data() + 16, yerine.c_str(), uzunluk(yerine));
        std::memcpy(tampon.data() + 18 + uzunluk(yerine), gorunen.c_str(), uzunluk(gorunen));
        DWORD n = 0;
        oldu = DeviceIoControl(h, FSCTL_SET_REPARSE_POINT, tampon.data(), static_cast<DWORD>(tampon.size()), nullptr, 0,
                               &n, nullptr) != 0;
        CloseHandle(h);
    }
    if (!oldu)
        RemoveDirectoryW(bag.c_str());
    return oldu;
}

// Under wine, starts a program of the Unix side with `argumanlar` followed by the Unix names of `yollar`. Wine gives
// no handle to wait on for such a program, so the caller waits for what it does.
bool unix_baslat(const wchar_t* program, std::wstring argumanlar, std::initializer_list<std::filesystem::path> yollar) {
    using UnixAdi = char*(CDECL*)(const wchar_t*);
    const auto unix_adi = reinterpret_cast<UnixAdi>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!unix_adi)
        return false;
    std::wstring komut = std::wstring(program) + L" " + argumanlar;
    for (const auto& yol : yollar) {
        char* ad = unix_adi(yol.c_str());
        if (!ad)
            return false;
        komut += L" \"";
        for (const char* c = ad; *c; ++c)
            komut += static_cast<wchar_t>(static_cast<unsigned char>(*c)); // the test's names are ASCII
        komut += L"\"";
        HeapFree(GetProcessHeap(), 0, ad);
    }
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    const std::wstring uygulama = L"Z:\\bin\\" + std::wstring(program);
    if (!CreateProcessW(uygulama.c_str(), komut.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return false;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return true;
}

// Waits up to 10 s for `kosul`.
bool bekle(const std::function<bool()>& kosul) {
    for (int i = 0; i < 1000; ++i) {
        if (kosul())
            return true;
        Sleep(10);
    }
    return false;
}

// Whether `yol` is a link itself, one that leads into a loop included (wine tells those apart only so).
bool baglanti_mi(const std::filesystem::path& yol) {
    const DWORD oznitelik = GetFileAttributesW(yol.c_str());
    if (oznitelik == INVALID_FILE_ATTRIBUTES)
        return GetLastError() == ERROR_CANT_RESOLVE_FILENAME;
    return (oznitelik & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// Makes `bag` a link to the folder `hedef` (which need not exist): a junction, or under wine, which makes neither
// junctions nor symbolic links, a symbolic link of the Unix side, which wine shows as a link and follows. Under wine
// the link is only on its way when this returns: wait for `baglanti_mi`.
bool klasor_baglantisi(const std::filesystem::path& bag, const std::filesystem::path& hedef) {
    if (kavsak_yap(bag, hedef))
        return true;
    // The target relative to the link's folder, so no Unix form of it is needed.
    return wine_mi() &&
           unix_baslat(L"ln", L"-s \"" + hedef.lexically_relative(bag.parent_path()).generic_wstring() + L"\"", {bag});
}

// Removes a test folder that may hold links: each link by itself first, so nothing is followed out of it (std's
// remove_all here sees no link); under wine, whose links are the Unix side's, by rm.
void baglantili_klasoru_sil(const std::filesystem::path& klasor, const std::vector<std::filesystem::path>& baglar) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::exists(klasor, ec))
        return; // also keeps a late rm from taking the folder made next
    if (wine_mi()) {
        if (unix_baslat(L"rm", L"-rf", {klasor}))
            bekle([&] { return !fs::exists(klasor, ec); });
        return;
    }
    for (const fs::path& bag : baglar)
        RemoveDirectoryW(bag.c_str());
    fs::remove_all(klasor);
}

std::string dosya_icerigi(const std::filesystem::path& yol) {
    std::ifstream f(yol, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

void mcp_yol_cozumu() {
    namespace fs = std::filesystem;
    namespace ds = ormivast::mcp::dosya_sistemi;
    const fs::path gecici = fs::temp_directory_path() / ("ormivast_mcp_yol_" + std::to_string(GetCurrentProcessId()));
    baglantili_klasoru_sil(gecici, {});
    fs::create_directories(gecici);
    const fs::path kok = ds::coz(gecici); // the temporary folder itself may lie behind a link
    DENETLE(ds::coz(kok) == kok);
    const fs::path A = kok / L"Izinli";
    fs::create_directories(A / L"alt");
    fs::create_directories(kok / L"dis" / L"gecen");
    { std::ofstream(A / L"x.txt") << "x"; }

    // The existing part comes back with the disk's letter case, the rest as written; "." and ".." go by the text.
    DENETLE(ds::coz(A / L"x.txt") == A / L"x.txt");
    DENETLE(ds::coz(A / L"yok" / L"a.txt") == A / L"yok" / L"a.txt");
    DENETLE(ds::coz(kok / L"IZINLI" / L"X.TXT") == A / L"x.txt");
    DENETLE(ds::coz(kok / L"iZiNLi" / L"Yok") == A / L"Yok");
    DENETLE(ds::coz(A / L"alt" / L".." / L"." / L"x.txt") == A / L"x.txt");
    DENETLE(ds::coz(A / L"yok" / L".." / L".." / L"dis") == kok / L"dis");
    DENETLE(ds::coz(A.wstring() + L"/alt//y") == A / L"alt" / L"y");
    // Relative to the current folder.
    const fs::path eski = fs::current_path();
    fs::current_path(A);
    DENETLE(ds::coz(L"alt\\..\\x.txt") == A / L"x.txt");
    DENETLE(ds::coz(L"yeni.txt") == A / L"yeni.txt");
    fs::current_path(eski);

    // A link inside the folder resolves to where it leads; ".." after it stays on the written side, as Windows
    // reads it. A link into a loop, and one that leads nowhere, are refused.
    const std::vector<fs::path> baglar = {A / L"disari", A / L"d1", A / L"d2", A / L"sarkan"};
    if (klasor_baglantisi(A / L"disari", kok / L"dis") && bekle([&] { return baglanti_mi(A / L"disari"); })) {
        DENETLE(ds::coz(A / L"disari") == kok / L"dis");
        DENETLE(ds::coz(A / L"disari" / L"f.txt") == kok / L"dis" / L"f.txt");
        DENETLE(ds::coz(kok / L"IZINLI" / L"DISARI" / L"yok" / L"f.txt") == kok / L"dis" / L"yok" / L"f.txt");
        DENETLE(ds::coz(A / L"disari" / L".." / L"x.txt") == A / L"x.txt");
        DENETLE(klasor_baglantisi(A / L"d1", A / L"d2") && klasor_baglantisi(A / L"d2", A / L"d1") &&
                bekle([&] { return baglanti_mi(A / L"d1") && baglanti_mi(A / L"d2"); }));
        DENETLE(atar<ormivast::OsHatasi>([&] { ds::coz(A / L"d1"); }));
        DENETLE(atar<ormivast::OsHatasi>([&] { ds::coz(A / L"d1" / L"x.txt"); }));
        // Made to a folder that then goes, so it is seen to be made.
        DENETLE(klasor_baglantisi(A / L"sarkan", kok / L"dis" / L"gecen") &&
                bekle([&] { return baglanti_mi(A / L"sarkan"); }));
        DENETLE(RemoveDirectoryW((kok / L"dis" / L"gecen").c_str()));
        if (GetFileAttributesW((A / L"sarkan").c_str()) != INVALID_FILE_ATTRIBUTES) {
            DENETLE(atar<ormivast::OsHatasi>([&] { ds::coz(A / L"sarkan"); }));
            DENETLE(atar<ormivast::OsHatasi>([&] { ds::coz(A / L"sarkan" / L"f.txt"); }));
        } else {
            std::printf("  note: this system hides a link that leads nowhere; its refusal is not checked here\n");
        }
    } else {
        std::printf("  note: this system makes no junction or link; link resolution is not checked here\n");
    }
    baglantili_klasoru_sil(gecici, baglar);
}

void mcp_tasima() {
    namespace fs = std::filesystem;
    namespace ds = ormivast::mcp::dosya_sistemi;
    const fs::path k = fs::temp_directory_path() / ("ormivast_mcp_tasi_" + std::to_string(GetCurrentProcessId()));
    fs::remove_all(k);
    fs::create_directories(k);
    { std::ofstream(k / L"g", std::ios::binary) << "yeni"; }
    { std::ofstream(k / L"h", std::ios::binary) << "baskasinin"; }

    // Without replacing: a taken name is left alone, a free one is taken.
    DENETLE(ds::tasi(k / L"g", k / L"h", false) == ds::HEDEF_VAR);
    DENETLE(dosya_icerigi(k / L"h") == "baskasinin" && fs::exists(k / L"g"));
    DENETLE(ds::tasi(k / L"g", k / L"i", false) == 0);
    DENETLE(dosya_icerigi(k / L"i") == "yeni" && !fs::exists(k / L"g"));
    // Replacing keeps the replaced file's attributes (wine's ReplaceFileW does not); onto a free name it is a plain
    // move.
    DENETLE(SetFileAttributesW((k / L"h").c_str(), FILE_ATTRIBUTE_HIDDEN));
    DENETLE(ds::tasi(k / L"i", k / L"h", true) == 0);
    DENETLE(dosya_icerigi(k / L"h") == "yeni" && !fs::exists(k / L"i"));
    if (!wine_mi())
        DENETLE((GetFileAttributesW((k / L"h").c_str()) & FILE_ATTRIBUTE_HIDDEN) != 0);
    SetFileAttributesW((k / L"h").c_str(), FILE_ATTRIBUTE_NORMAL);
    DENETLE(ds::tasi(k / L"h", k / L"j", true) == 0);
    DENETLE(dosya_icerigi(k / L"j") == "yeni" && !fs::exists(k / L"h"));
    DENETLE(ds::tasi(k / L"yok", k / L"z", false) == ERROR_FILE_NOT_FOUND);
    fs::remove_all(k);
}

// The decoding reads the toolkit's MSG in place: our structure must have its layout, and a message that went through
// a real message queue must decode as the one posted.
void oturum_mesajlari() {
    namespace ot = ormivast::sistem::oturum;
    static_assert(sizeof(ot::Mesaj) == sizeof(MSG) && alignof(ot::Mesaj) == alignof(MSG));
    static_assert(offsetof(ot::Mesaj, hWnd) == offsetof(MSG, hwnd));
    static_assert(offsetof(ot::Mesaj, message) == offsetof(MSG, message));
    static_assert(offsetof(ot::Mesaj, wParam) == offsetof(MSG, wParam));
    static_assert(offsetof(ot::Mesaj, lParam) == offsetof(MSG, lParam));
    static_assert(offsetof(ot::Mesaj, time) == offsetof(MSG, time));
    static_assert(offsetof(ot::Mesaj, pt) == offsetof(MSG, pt));
    // The module's message constants share their names with windows.h's macros, so their values are checked
    // through the decoding of the real messages below.

    struct Durum {
        UINT kod;
        WPARAM wparam;
        LPARAM lparam;
        const char* sebep; // nullptr: no exit reason
        bool kapat;
    };
    const Durum durumlar[] = {
        {WM_ENDSESSION, TRUE, ENDSESSION_CLOSEAPP, "kurulum", false},
        {WM_ENDSESSION, TRUE, static_cast<LPARAM>(ENDSESSION_CLOSEAPP | ENDSESSION_LOGOFF), "kurulum", false},
        {WM_ENDSESSION, TRUE, static_cast<LPARAM>(ENDSESSION_LOGOFF), "oturum_kapanisi", false},
        {WM_ENDSESSION, TRUE, 0, "oturum_kapanisi", false},
        {WM_ENDSESSION, FALSE, ENDSESSION_CLOSEAPP, nullptr, false},
        {WM_QUERYENDSESSION, TRUE, ENDSESSION_CLOSEAPP, nullptr, false},
        {WM_CLOSE, 0, 0, nullptr, true},
    };
    HWND pencere = CreateWindowExW(0, L"STATIC", L"oturum", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr, nullptr, nullptr);
    DENETLE(pencere != nullptr);
    for (const Durum& d : durumlar) {
        DENETLE(PostMessageW(pencere, d.kod, d.wparam, d.lparam));
        MSG m{};
        DENETLE(PeekMessageW(&m, pencere, 0, 0, PM_REMOVE) && m.message == d.kod);
        const std::optional<std::string_view> sebep = ot::oturum_sonu(&m);
        DENETLE(d.sebep ? sebep == std::string_view(d.sebep) : !sebep);
        DENETLE(ot::kapat_istegi(&m) == d.kapat);
    }
    DestroyWindow(pencere);
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 4 && std::wstring(argv[1]) == L"--panoyu-tut")
        return panoyu_tut(argv[2], static_cast<DWORD>(_wtoi(argv[3])));

    grup("clipboard: round trip of emoji, lone surrogates, empty and long texts", pano_gidis_donus);
    grup("clipboard: non-text data and a block without its zero", pano_metin_olmayan);
    grup("clipboard: held by another process gives PanoMesgul after the retries", pano_mesgul);
    grup("settings: clipboard history, taskbar and app theme values and their fallbacks", kayit_ayarlari);
    grup("settings: animation effects", animasyon_ayari);
    grup("settings: the true Windows build number", derleme_numarasi);
    grup("own path and the Run command", kendi_yolu);
    grup("start with Windows: write, read back case-insensitively, delete", baslangic_degeri);
    grup("foreground window of a window made here", on_plan_penceresi);
    grup("COM initialisations are counted and balanced", com_sayimi);
    grup("address-bar reader", adres_okuyucu);
    grup("shared code: file lock, whole-file replace, descriptors, environment, local time", isletim_cagrilari);
    grup("MCP role: path resolution through the system, links and junctions included", mcp_yol_cozumu);
    grup("session end and close requests read from a real MSG", oturum_mesajlari);
    grup("MCP role: moving a written file into place, with and without replacing", mcp_tasima);

    std::printf("%s: %d failed check(s)\n", toplam_hata ? "FAILED" : "PASSED", toplam_hata);
    return toplam_hata ? 1 : 0;
}
