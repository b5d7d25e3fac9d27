#include "ormivast/mcp_protokol/json_metni.h"

#include "ormivast/cekirdek/bayt_arama.h"
#include "ormivast/cekirdek/metin.h"
#include "ormivast/cekirdek/paralel.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace ormivast::mcp::json_metni {

namespace {

namespace ba = cekirdek::bayt_arama;

// How a byte that cannot stand in a JSON string as it is gets written: in a string (as nlohmann writes it: the
// quote, the backslash, \b \t \n \f \r after a backslash, \u00XX for the other control characters), and in a
// string that is itself the content of another string, where each byte of that escape is escaped once more.
struct Kacis {
    unsigned char boy = 0; // 0: the byte stands as it is
    char metin[8] = {};
};
using KacisTablosu = std::array<Kacis, 256>;

constexpr KacisTablosu kacis_tablosu(bool icice) {
    KacisTablosu t{};
    for (int b = 0; b < 256; ++b) {
        if (!ba::JsonOzel::tutar(static_cast<unsigned char>(b)))
            continue;
        char tek[6] = {'\\'};
        unsigned char n = 2;
        switch (b) {
        case '"':
        case '\\':
            tek[1] = static_cast<char>(b);
            break;
        case '\b':
            tek[1] = 'b';
            break;
        case '\t':
            tek[1] = 't';
            break;
        case '\n':
            tek[1] = 'n';
            break;
        case '\f':
            tek[1] = 'f';
            break;
        case '\r':
            tek[1] = 'r';
            break;
        default: {
            constexpr char ONALTI[] = "0123456789abcdef";
            const char kod[] = {'\\', 'u', '0', '0', ONALTI[b >> 4], ONALTI[b & 0xF]};
            for (unsigned k = 0; k < 6; ++k)
                tek[k] = kod[k];
            n = 6;
        }
        }
        Kacis& k = t[static_cast<std::size_t>(b)];
        for (unsigned j = 0; j < n; ++j) {
            if (icice && (tek[j] == '\\' || tek[j] == '"'))
                k.metin[k.boy++] = '\\';
            k.metin[k.boy++] = tek[j];
        }
    }
    return t;
}

constexpr KacisTablosu KACIS = kacis_tablosu(false);
constexpr KacisTablosu ICICE_KACIS = kacis_tablosu(true);

// What the measuring below relies on: the quote and the backslash grow alike, so do the short control escapes, and
// so do the long ones.
constexpr bool olculebilir(const KacisTablosu& t) {
    for (int b = 0; b < 0x20; ++b) {
        const bool kisa = b == '\b' || b == '\t' || b == '\n' || b == '\f' || b == '\r';
        if (t[static_cast<std::size_t>(b)].boy != (kisa ? t['\n'].boy : t[0].boy))
            return false;
    }
    return t['"'].boy == t['\\'].boy;
}
static_assert(olculebilir(KACIS) && olculebilir(ICICE_KACIS));

// What the escapes of table `t` add to `s`, read off the table: as much for the backslash as for the quote, as much
// for each short control escape as for \n, and as much more again for \u00XX as it is longer than \n.
std::size_t kacis_eki(std::string_view s, const KacisTablosu& t) noexcept {
    const auto [tirnak, kontrol, uzun] = ba::say<ba::TirnakTersBolu, ba::Kontrol, ba::UzunKontrol>(s);
    return tirnak * (t['"'].boy - 1u) + kontrol * (t['\n'].boy - 1u) + uzun * (t[0].boy - t['\n'].boy);
}

// Writes `s` with its escapes at `p`, which has room for exactly that, and returns the end of what it wrote.
char* kacisli_yaz(char* p, std::string_view s, const KacisTablosu& t) noexcept {
    std::size_t i = 0;
#if ORMIVAST_SSE2
    // Sixty-four bytes at a time: their escapes are found as one mask and worked off bit by bit, so finding the next
    // escape waits on nothing but the mask. Runs are copied generously and each escape stored as a whole word; what
    // lands past a run's end is overwritten by what follows. The chunks stop thirty-two bytes short of the text's
    // end, so every read stays inside the text and every store inside the room (those bytes are still to come).
    for (std::size_t c = 0; c + 64 + 32 <= s.size(); c += 64) {
        for (std::uint64_t maske = ba::maske64<ba::JsonOzel>(s.data() + c); maske; maske &= maske - 1) {
            const std::size_t j = c + static_cast<std::size_t>(std::countr_zero(maske));
            ba::kopyala_fazlasiyla(p, s.data() + i, j - i);
            p += j - i;
            const Kacis& e = t[static_cast<unsigned char>(s[j])];
            std::memcpy(p, e.metin, 8);
            p += e.boy;
            i = j + 1;
        }
    }
#endif
    // The rest byte for byte, each escape its own length, so nothing is written past the room.
    for (;;) {
        const std::size_t j = ba::sonraki<ba::JsonOzel>(s, i);
        p = std::copy(s.data() + i, s.data() + j, p);
        if (j == s.size())
            break;
        const Kacis& k = t[static_cast<unsigned char>(s[j])];
        p = std::copy(k.metin, k.metin + k.boy, p);
        i = j + 1;
    }
    return p;
}

// Appends `s`, known to be UTF-8, with the escapes of table `t`. Measured first, then written in place: a text
// full of line ends costs one allocation, like one without, which leaves room for `sonrasi` bytes more. A long text
// goes in stretches side by side, each measured and written into its own part of the room.
void kacisli_ekle(std::string& o, std::string_view s, const KacisTablosu& t, std::size_t sonrasi = 0) {
    const std::size_t bas = o.size();
    const auto yer_ac = [&](std::size_t boy) {
        if (o.capacity() < bas + boy + sonrasi)
            o.reserve(bas + boy + sonrasi);
        o.resize(bas + boy);
    };
    const std::size_t parca = cekirdek::paralel::parca_sayisi(s.size());
    if (parca == 1) { // nearly every text a message holds
        yer_ac(s.size() + kacis_eki(s, t));
        kacisli_yaz(o.data() + bas, s, t);
        return;
    }
    const auto parcasi = [&](std::size_t k) {
        return s.substr(s.size() * k / parca, s.size() * (k + 1) / parca - s.size() * k / parca);
    };
    std::vector<std::size_t> yer(parca + 1, 0);
    cekirdek::paralel::her_biri(parca, [&](std::size_t k) {
        const std::string_view p = parcasi(k);
        yer[k + 1] = p.size() + kacis_eki(p, t);
    });
    for (std::size_t k = 0; k < parca; ++k)
        yer[k + 1] += yer[k];
    yer_ac(yer[parca]);
    cekirdek::paralel::her_biri(parca, [&](std::size_t k) { kacisli_yaz(o.data() + bas + yer[k], parcasi(k), t); });
}

// Where the value is written: as JSON, or as the content of a JSON string holding that JSON text (a tool's result
// travels so, and is escaped twice in one go instead of written, then escaped).
struct Bicim {
    int adim;   // indent step, negative for compact
    bool icice; // inside a string
};

void metin_yaz(std::string& o, std::string_view s, Bicim b, std::size_t sonrasi = 0) {
    const std::string_view tirnak = b.icice ? "\\\"" : "\"";
    if (!cekirdek::metin::utf8_gecerli_mi(s)) {
        // nlohmann's own replacement, so invalid bytes become exactly the U+FFFDs they always became.
        const std::string yazilis = Json(std::string(s)).dump(-1, ' ', false, Json::error_handler_t::replace);
        if (b.icice)
            kacisli_ekle(o, yazilis, KACIS, sonrasi);
        else
            o += yazilis;
        return;
    }
    o += tirnak;
    kacisli_ekle(o, s, b.icice ? ICICE_KACIS : KACIS, tirnak.size() + sonrasi);
    o += tirnak;
}

template <typename Sayi> void sayi_yaz(std::string& o, Sayi n) {
    char tampon[24];
    const auto [son, hata] = std::to_chars(tampon, tampon + sizeof tampon, n);
    o.append(tampon, son);
}

void deger_yaz(std::string& o, const Json& d, Bicim b, std::size_t girinti) {
    const std::string_view satir_sonu = b.icice ? "\\n" : "\n";
    switch (d.type()) {
    case Json::value_t::object:
    case Json::value_t::array: {
        const bool nesne = d.is_object();
        if (d.empty()) {
            o += nesne ? "{}" : "[]";
            return;
        }
        const std::size_t yeni = girinti + static_cast<std::size_t>(b.adim < 0 ? 0 : b.adim);
        o.push_back(nesne ? '{' : '[');
        if (b.adim >= 0)
            o += satir_sonu;
        bool ilk = true;
        for (auto it = d.begin(); it != d.end(); ++it) {
            if (!ilk) {
                o.push_back(',');
                if (b.adim >= 0)
                    o += satir_sonu;
            }
            ilk = false;
            if (b.adim >= 0)
                o.append(yeni, ' ');
            if (nesne) {
                metin_yaz(o, it.key(), b);
                o += b.adim >= 0 ? ": " : ":";
            }
            deger_yaz(o, *it, b, yeni);
        }
        if (b.adim >= 0) {
            o += satir_sonu;
            o.append(girinti, ' ');
        }
        o.push_back(nesne ? '}' : ']');
        return;
    }
    case Json::value_t::string:
        metin_yaz(o, d.get_ref<const std::string&>(), b);
        return;
    case Json::value_t::boolean:
        o += d.get<bool>() ? "true" : "false";
        return;
    case Json::value_t::null:
        o += "null";
        return;
    case Json::value_t::number_integer:
        sayi_yaz(o, d.get<std::int64_t>());
        return;
    case Json::value_t::number_unsigned:
        sayi_yaz(o, d.get<std::uint64_t>());
        return;
    default: {
        // Fractions, binary values and the discarded value, which messages do not carry: nlohmann writes them, and
        // an indented binary value is shifted to where it stands.
        std::string t;
        for (const char c : d.dump(b.adim, ' ', false, Json::error_handler_t::replace)) {
            t.push_back(c);
            if (c == '\n')
                t.append(girinti, ' ');
        }
        if (b.icice)
            kacisli_ekle(o, t, KACIS);
        else
            o += t;
    }
    }
}

// Reads the common shapes of JSON; `false` means "not decided here", never "invalid".
class Okuyucu {
public:
    Okuyucu(std::string_view s, UzunMetinGozcusu* gozcu) : s_(s), gozcu_(gozcu) {}

    bool oku(Json& sonuc) {
        bosluk();
        if (!deger(sonuc, 0))
            return false;
        bosluk();
        return i_ == s_.size();
    }

private:
    // Deeper values go to nlohmann's parser, which does not recurse.
    static constexpr int AZAMI_DERINLIK = 64;
    // Up to this many digits a whole number fits in 64 bits whatever they are.
    static constexpr std::size_t AZAMI_HANE = 18;

    bool var(char c) const { return i_ < s_.size() && s_[i_] == c; }

    void bosluk() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r'))
            ++i_;
    }

    bool deger(Json& d, int derinlik) {
        if (i_ >= s_.size())
            return false;
        switch (s_[i_]) {
        case '{':
            return nesne(d, derinlik + 1);
        case '[':
            return dizi(d, derinlik + 1);
        case '"': {
            std::string m;
            if (!metin(m))
                return false;
            d = std::move(m);
            return true;
        }
        case 't':
            return sabit("true", d, Json(true));
        case 'f':
            return sabit("false", d, Json(false));
        case 'n':
            return sabit("null", d, Json(nullptr));
        default:
            return sayi(d);
        }
    }

    bool sabit(std::string_view yazilis, Json& d, Json deger) {
        if (s_.substr(i_, yazilis.size()) != yazilis)
            return false;
        i_ += yazilis.size();
        d = std::move(deger);
        return true;
    }

    // A member at the end of object `d`; a repeated name takes the last value, at the first one's place. The room
    // grows by moving the members over: the object's own vector would copy them, values and all (a text megabytes
    // long), as its keys are const.
    static void uye_ekle(Json& d, std::string ad, Json oge) {
        Json::object_t& uyeler = d.get_ref<Json::object_t&>();
        if (const auto var_olan = uyeler.find(ad); var_olan != uyeler.end()) {
            var_olan->second = std::move(oge);
            return;
        }
        if (uyeler.size() == uyeler.capacity()) {
            Json::object_t genis;
            genis.reserve(std::max<std::size_t>(8, uyeler.capacity() * 2));
            for (auto& [anahtar, deger] : uyeler)
                genis.emplace_back(anahtar, std::move(deger));
            uyeler.swap(genis);
        }
        uyeler.emplace_back(std::move(ad), std::move(oge));
    }

    bool nesne(Json& d, int derinlik) {
        if (derinlik > AZAMI_DERINLIK)
            return false;
        ++i_;
        d = Json::object();
        bosluk();
        if (var('}')) {
            ++i_;
            return true;
        }
        for (;;) {
            std::string ad;
            if (!var('"') || !metin(ad))
                return false;
            bosluk();
            if (!var(':'))
                return false;
            ++i_;
            bosluk();
            Json oge;
            if (!deger(oge, derinlik))
                return false;
            uye_ekle(d, std::move(ad), std::move(oge));
            bosluk();
            if (var(',')) {
                ++i_;
                bosluk();
            } else if (var('}')) {
                ++i_;
                return true;
            } else {
                return false;
            }
        }
    }

    bool dizi(Json& d, int derinlik) {
        if (derinlik > AZAMI_DERINLIK)
            return false;
        ++i_;
        d = Json::array();
        bosluk();
        if (var(']')) {
            ++i_;
            return true;
        }
        for (;;) {
            Json oge;
            if (!deger(oge, derinlik))
                return false;
            d.get_ref<Json::array_t&>().push_back(std::move(oge));
            bosluk();
            if (var(',')) {
                ++i_;
                bosluk();
            } else if (var(']')) {
                ++i_;
                return true;
            } else {
                return false;
            }
        }
    }

    // A whole number; nlohmann reads one without a sign as unsigned.
    bool sayi(Json& d) {
        const bool eksi = var('-');
        const std::size_t bas = i_ + (eksi ? 1 : 0);
        std::size_t j = bas;
        while (j < s_.size() && s_[j] >= '0' && s_[j] <= '9')
            ++j;
        const std::size_t hane = j - bas;
        if (hane == 0 || hane > AZAMI_HANE || (hane > 1 && s_[bas] == '0'))
            return false;
        if (j < s_.size() && (s_[j] == '.' || s_[j] == 'e' || s_[j] == 'E'))
            return false;
        std::uint64_t n = 0;
        for (std::size_t k = bas; k < j; ++k)
            n = n * 10 + static_cast<std::uint64_t>(s_[k] - '0');
        i_ = j;
        if (eksi)
            d = -static_cast<std::int64_t>(n);
        else
            d = n;
        return true;
    }

    static int onaltilik(char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // Four hex digits at s_[j]; `j` moves past them.
    bool kod_birimi(std::size_t& j, char32_t& c) const {
        if (j + 4 > s_.size())
            return false;
        c = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const int h = onaltilik(s_[j + k]);
            if (h < 0)
                return false;
            c = (c << 4) | static_cast<char32_t>(h);
        }
        j += 4;
        return true;
    }

    static char* utf8_yaz(char* p, char32_t c) {
        if (c < 0x80) {
            *p++ = static_cast<char>(c);
        } else if (c < 0x800) {
            *p++ = static_cast<char>(0xC0 | (c >> 6));
            *p++ = static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            *p++ = static_cast<char>(0xE0 | (c >> 12));
            *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *p++ = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            *p++ = static_cast<char>(0xF0 | (c >> 18));
            *p++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *p++ = static_cast<char>(0x80 | (c & 0x3F));
        }
        return p;
    }

    // The place of the quote that closes the string whose body starts at `j`: the first quote after an even number
    // of backslashes, which is the first quote that is not the byte right after a backslash, when each byte after a
    // backslash is stepped over; npos when there is none before `son`.
    std::size_t kapanis(std::size_t j, std::size_t son) const {
#if ORMIVAST_SSE2
        // Sixty-four bytes at a time, without a branch per backslash (a text full of escaped line ends has one every
        // few bytes). A byte is escaped when the run of backslashes right before it is odd. Adding a run's first bit
        // to the run carries through it to the byte after it; a run from an even place is odd when that byte's place
        // is odd, one from an odd place when it is even. A run reaching the chunk's end from an odd place is odd, and
        // escapes the next chunk's first byte, whose own backslash then escapes nothing.
        constexpr std::uint64_t CIFT = 0x5555555555555555u; // the even places
        std::uint64_t kacik = 0;                            // the chunk's first byte is escaped: 1
        for (; j + 64 <= son; j += 64) {
            const std::uint64_t ters = ba::maske64<ba::TersBolu>(s_.data() + j) & ~kacik;
            const std::uint64_t bas = ters & ~(ters << 1);
            std::uint64_t tekten = 0;
            const bool tasti = __builtin_add_overflow(ters, bas & ~CIFT, &tekten);
            const std::uint64_t kacan = kacik | (((ters + (bas & CIFT)) & ~ters) & ~CIFT) | ((tekten & ~ters) & CIFT);
            if (const std::uint64_t tirnak = ba::maske64<ba::Tirnak>(s_.data() + j) & ~kacan)
                return j + static_cast<std::size_t>(std::countr_zero(tirnak));
            kacik = tasti;
        }
        j += kacik;
#endif
        const std::string_view s = s_.substr(0, son);
        for (;; j += 2) {
            j = ba::sonraki<ba::TirnakTersBolu>(s, j);
            if (j >= son)
                return std::string_view::npos;
            if (s_[j] == '"')
                return j;
        }
    }

    // How far past what counts the generous copies below write.
    static constexpr std::size_t TOPLU_PAYI = 32;

    // The body from `j` on decoded at `w` into a room, sixty-four bytes at a time, as in the writing: the mask of
    // their quotes, backslashes and control characters is worked off bit by bit, and runs are copied generously, up
    // to 32 bytes past what counts. A one-letter escape is decoded on the spot and clears the bit of the byte it
    // escapes (at a chunk's last place, the next chunk's first). Stops, `j` and `w` moved on, at the end of the
    // string, a control character, \u or what is no escape, which go the long way, and where less than a chunk is
    // left before `son`; the chunks also stop thirty-two bytes short of the text's end, so every read stays inside
    // it. `oda(boy)` gives the room's start, with room for its first `boy` bytes and TOPLU_PAYI beyond.
    template <class Oda> void toplu_coz(std::size_t& j, std::size_t son, std::size_t& w, Oda oda) const {
#if ORMIVAST_SSE2
        // The buffers are held in locals: through the references each store would have them read again.
        const char* const kaynak = s_.data();
        std::size_t jj = j, ww = w;
        const std::size_t sinir = std::min(son, s_.size() - std::min<std::size_t>(s_.size(), 32));
        for (std::size_t c = jj; c + 64 <= sinir; c += 64) {
            char* const hedef = oda(ww + (c + 64 - jj));
            std::uint64_t maske = ba::maske64<ba::JsonOzel>(kaynak + c);
            maske &= ~static_cast<std::uint64_t>(jj > c);
            while (maske) {
                const std::size_t yer = c + static_cast<std::size_t>(std::countr_zero(maske));
                const std::size_t boy = yer - jj;
                ba::kopyala_fazlasiyla(hedef + ww, kaynak + jj, boy);
                ww += boy;
                jj = yer;
                const char tek = KISA[static_cast<unsigned char>(kaynak[yer + 1])];
                if (kaynak[yer] != '\\' || tek == 0 || yer + 1 >= son) {
                    j = jj;
                    w = ww;
                    return;
                }
                hedef[ww++] = tek;
                jj = yer + 2;
                maske &= maske - 1;
                maske &= ~(2ull << (yer - c));
            }
        }
        j = jj;
        w = ww;
#else
        (void)j, (void)son, (void)w, (void)oda;
#endif
    }

    // The body s_[bas, son) decoded onto `m`, where no escape is cut at either end: `son`, or with `tirnakta_dur`
    // the place of a quote that ends the string, `m` holding what comes before it. Npos on what is not JSON or not
    // well-formed UTF-8 (before the quote).
    std::size_t govde_coz(std::size_t bas, std::size_t son, std::string& m, bool tirnakta_dur) const {
        constexpr std::size_t YOK = std::string_view::npos;
        // Checked here, on the stretch's own thread: it is one of the pieces side by side already.
        const std::size_t gecerli = bas + cekirdek::metin::utf8_gecerli_onek(s_.substr(bas, son - bas));
        if (gecerli != son && !tirnakta_dur)
            return YOK;
        m.resize(son - bas + TOPLU_PAYI); // never longer than its escapes, and the generous copies' margin
        char* const bas_p = m.data();
        char* p = bas_p;
        for (std::size_t j = bas; j < son;) {
            std::size_t w = static_cast<std::size_t>(p - bas_p);
            toplu_coz(j, son, w, [&](std::size_t) { return bas_p; });
            p = bas_p + w;
            const std::size_t e = ba::sonraki<ba::JsonOzel>(s_.substr(0, son), j);
            std::memcpy(p, s_.data() + j, e - j);
            p += e - j;
            j = e;
            if (j == son)
                break;
            if (s_[j] == '"' && tirnakta_dur) {
                if (j > gecerli)
                    return YOK;
                m.resize(static_cast<std::size_t>(p - bas_p));
                return j;
            }
            if (static_cast<unsigned char>(s_[j]) < 0x20 || s_[j] == '"' || !kacis_coz(j, p) || j > son)
                return YOK;
        }
        if (gecerli != son)
            return YOK;
        m.resize(static_cast<std::size_t>(p - bas_p));
        return son;
    }

    // A long string, `i_` on its opening quote, in stretches side by side. A stretch starts after a space, which no
    // escape holds, so each is decoded on its own; a string with too few spaces is cut less often. False, with
    // nothing read, for a short string and for one that is not well-formed (the reading from the start then
    // decides what it is).
    bool uzun_metin(std::string& m) {
        constexpr std::size_t YOK = std::string_view::npos;
        const std::size_t govde_basi = i_ + 1;
        if (cekirdek::paralel::parca_sayisi(s_.size() - govde_basi) == 1)
            return false;
        // The end is looked for one byte after another only over the first few pieces' worth, where most strings
        // end. A longer one is cut up to the end of the message, and each stretch reads up to a quote that ends a
        // string: the first stretch to meet one holds the end. That is done once a message, so a message of many
        // long strings is not read to its end for each; the others look for their end first.
        const std::size_t bakis = std::min(s_.size(), govde_basi + 4 * cekirdek::paralel::en_kucuk_parca());
        std::size_t q = kapanis(govde_basi, bakis);
        if (q == YOK && bakis == s_.size())
            return false;
        const bool sonu_aranir = q == YOK && !sona_kadar_kesildi_;
        if (q == YOK && !sonu_aranir && (q = kapanis(govde_basi, s_.size())) == YOK)
            return false;
        sona_kadar_kesildi_ = sona_kadar_kesildi_ || sonu_aranir;
        const std::size_t son = sonu_aranir ? s_.size() : q;
        const std::size_t boy = son - govde_basi, parca = cekirdek::paralel::parca_sayisi(boy);
        if (parca == 1)
            return false;
        std::vector<std::size_t> kesimler{govde_basi};
        for (std::size_t k = 1; k < parca; ++k) {
            const std::size_t sinir = govde_basi + (k + 1) * boy / parca;
            std::size_t c = std::max(govde_basi + k * boy / parca, kesimler.back() + 1);
            while (c < sinir && s_[c - 1] != ' ')
                ++c;
            if (c < sinir)
                kesimler.push_back(c);
        }
        kesimler.push_back(son);
        std::vector<std::string> parcalar(kesimler.size() - 1);
        std::vector<std::size_t> durdugu(parcalar.size(), YOK);
        std::vector<std::size_t> kod_noktasi(parcalar.size(), 0);
        // The string's room is made ready beside the stretches, as one piece more, the first to be taken: as long as
        // the bytes they cover, which the decoded string never outgrows, so once they are read it only has its end
        // cut. (Made ready afterwards, the room of a megabyte-long text was filled by one thread while the others
        // waited.)
        cekirdek::paralel::her_biri(parcalar.size() + 1, [&](std::size_t i) {
            if (i == 0) {
                m.resize(boy);
                return;
            }
            const std::size_t k = i - 1;
            durdugu[k] = govde_coz(kesimler[k], kesimler[k + 1], parcalar[k], sonu_aranir);
            // Well-formed: a code point for each byte that does not continue one.
            if (durdugu[k] != YOK && gozcu_)
                kod_noktasi[k] = parcalar[k].size() - ba::say<ba::Devam>(parcalar[k])[0];
        });
        // The stretches up to the first that did not read to its end; that one holds the end, or the string is not
        // one to read here.
        std::size_t n = 0;
        while (n < parcalar.size() && durdugu[n] == kesimler[n + 1])
            ++n;
        if (sonu_aranir) {
            if (n == parcalar.size() || durdugu[n] == YOK)
                return false;
            q = durdugu[n];
            parcalar.resize(++n);
            kod_noktasi.resize(n);
        } else if (n != parcalar.size()) {
            return false;
        }
        birlestir(parcalar, kod_noktasi, m);
        i_ = q + 1;
        return true;
    }

    // The stretches joined into `m` side by side, each shown to the watcher, when there is one, with its place while
    // it is in the cache.
    void birlestir(const std::vector<std::string>& parcalar, const std::vector<std::size_t>& kod_noktasi,
                   std::string& m) {
        std::vector<std::size_t> bayt_yeri(parcalar.size() + 1, 0), kod_yeri(parcalar.size() + 1, 0);
        for (std::size_t k = 0; k < parcalar.size(); ++k) {
            bayt_yeri[k + 1] = bayt_yeri[k] + parcalar[k].size();
            kod_yeri[k + 1] = kod_yeri[k] + kod_noktasi[k];
        }
        if (gozcu_)
            gozcu_->metin_basladi(kod_yeri.back(), bayt_yeri.back());
        // A string that ends well before the stretches did (they were cut to the message's end) gets a room of its
        // own size instead of keeping one as long as the rest of the message.
        if (bayt_yeri.back() < m.size() / 2)
            std::string().swap(m);
        m.resize(bayt_yeri.back());
        cekirdek::paralel::her_biri(parcalar.size(), [&](std::size_t k) {
            std::memcpy(m.data() + bayt_yeri[k], parcalar[k].data(), parcalar[k].size());
            if (gozcu_)
                gozcu_->parca(kod_yeri[k], parcalar[k], kod_noktasi[k]);
        });
        if (gozcu_) {
            gozcu_->metin_bitti(m);
            gozcuye_son_boy_ = m.size();
        }
    }

    // A string read the short way: one of the size last shown to the watcher may stand where a freed one stood.
    void kisa_metin_okundu(const std::string& m) noexcept {
        if (gozcu_ && m.size() == gozcuye_son_boy_) {
            gozcu_->unut();
            gozcuye_son_boy_ = std::string::npos;
        }
    }

    // A string, `i_` on its opening quote; false when its bytes are not well-formed UTF-8, which the reading of
    // everything else refuses anyway (no other byte past ASCII stands in JSON).
    bool metin(std::string& m) {
        if (uzun_metin(m))
            return true;
        const std::size_t n = s_.size();
        std::size_t j = i_ + 1;
        // Written in place into the scratch room, grown as needed and kept for the next string; the stores below may
        // run up to TOPLU_PAYI bytes past what counts.
        std::string& oda = oda_;
        if (oda.size() < 4096)
            oda.resize(4096);
        std::size_t w = 0;
        // The room's start, with room for its first `boy` bytes and the generous stores' margin.
        const auto oda_ac = [&](std::size_t boy) {
            if (oda.size() < boy + TOPLU_PAYI)
                oda.resize(std::max(oda.size() * 2, boy + TOPLU_PAYI));
            return oda.data();
        };
        for (;;) {
            toplu_coz(j, n, w, oda_ac);
            const std::size_t e = ba::sonraki<ba::JsonOzel>(s_, j);
            oda_ac(w + (e - j));
            std::copy(s_.data() + j, s_.data() + e, oda.data() + w);
            w += e - j;
            j = e;
            if (j >= n)
                return false;
            const auto c = static_cast<unsigned char>(s_[j]);
            if (c == '"') {
                if (!cekirdek::metin::utf8_gecerli_mi(s_.substr(i_ + 1, j - i_ - 1)))
                    return false;
                if (w < BUYUK) {
                    m.assign(oda.data(), w); // one allocation of the exact size
                } else {
                    // A large text takes the room itself rather than a copy of it; the next string starts afresh.
                    m = std::move(oda);
                    m.resize(w);
                    oda = std::string();
                }
                kisa_metin_okundu(m);
                i_ = j + 1;
                return true;
            }
            char* p = oda.data() + w;
            if (c < 0x20 || !kacis_coz(j, p))
                return false;
            w = static_cast<std::size_t>(p - oda.data());
        }
    }

    // The byte a one-letter escape stands for, by its letter; none for \u and for what is no escape.
    static constexpr std::array<char, 256> KISA = [] {
        std::array<char, 256> t{};
        t['"'] = '"';
        t['\\'] = '\\';
        t['/'] = '/';
        t['b'] = '\b';
        t['f'] = '\f';
        t['n'] = '\n';
        t['r'] = '\r';
        t['t'] = '\t';
        return t;
    }();

    // The escape whose backslash is at s_[j], written at `p`; `j` moves past it.
    bool kacis_coz(std::size_t& j, char*& p) const {
        if (j + 1 >= s_.size())
            return false;
        const auto e = static_cast<unsigned char>(s_[j + 1]);
        j += 2;
        if (const char tek = KISA[e]) {
            *p++ = tek;
            return true;
        }
        if (e != 'u')
            return false;
        char32_t c = 0;
        if (!kod_birimi(j, c))
            return false;
        // A lone surrogate (what a JavaScript client sends for an emoji cut in two) is one code point of its own;
        // UTF-8 cannot carry it, so it is read as the replacement character, as UTF-8 output writes one anyway.
        if (c >= 0xD800 && c <= 0xDBFF) {
            char32_t alt = 0;
            std::size_t k = j + 2;
            if (s_.substr(j, 2) == "\\u" && kod_birimi(k, alt) && alt >= 0xDC00 && alt <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (alt - 0xDC00);
                j = k;
            } else {
                c = cekirdek::metin::YERINE;
            }
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            c = cekirdek::metin::YERINE;
        }
        p = utf8_yaz(p, c);
        return true;
    }

    // From this length on a text read keeps its room instead of being copied out of it.
    static constexpr std::size_t BUYUK = 64 * 1024;

    std::string_view s_;
    UzunMetinGozcusu* gozcu_;
    bool sona_kadar_kesildi_ = false;                 // a string of the message was cut up to its end already
    std::size_t gozcuye_son_boy_ = std::string::npos; // the size of the last string shown to the watcher
    std::size_t i_ = 0;
    std::string oda_; // the strings' scratch room
};

} // namespace

void yaz(std::string& cikis, const Json& deger, int girinti) {
    deger_yaz(cikis, deger, {girinti, false}, 0);
}

std::string yazi(const Json& deger, int girinti) {
    std::string o;
    yaz(o, deger, girinti);
    return o;
}

void metin_olarak_yaz(std::string& cikis, const Json& deger, int girinti) {
    cikis.push_back('"');
    deger_yaz(cikis, deger, {girinti, true}, 0);
    cikis.push_back('"');
}

void icteki_metin_yaz(std::string& cikis, std::string_view metin, std::size_t sonrasi) {
    metin_yaz(cikis, metin, {-1, true}, sonrasi);
}

Json oku(std::string_view metin, UzunMetinGozcusu* gozcu) {
    if (gozcu)
        gozcu->unut();
    // Invalid UTF-8 is an error wherever it stands, and nlohmann says which: the reader leaves every text that is
    // not well-formed to it, each string checked as it is read.
    Json sonuc;
    if (Okuyucu(metin, gozcu).oku(sonuc))
        return sonuc;
    // What the reader told the watcher stands for a value that is now read again.
    if (gozcu)
        gozcu->unut();
    // nlohmann takes what the reader leaves to it; it would refuse a lone surrogate escape, which is read as
    // U+FFFD as the reader reads it.
    std::string vekilsiz(metin);
    cekirdek::metin::json_yalniz_vekilleri_degistir(vekilsiz);
    return Json::parse(vekilsiz.begin(), vekilsiz.end(), nullptr, false);
}

} // namespace ormivast::mcp::json_metni
