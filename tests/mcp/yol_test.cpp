/*
 * Checks which paths a client may reach: denetle takes the shared folders and a path as given, and
 * returns the resolved path or throws when that lies outside. The Yol tests work on a real folder
 * tree with links, because a written path and the place it leads to can differ. Their expected
 * values rely on coz and kokler giving resolved paths as well. The WindowsYol tests call functions
 * that take paths as text, so they run on other platforms too.
 */
#include "ormivast/hatalar.h"
#include "ormivast/mcp/yol.h"
#include "ormivast/mcp_protokol/protokol.h"
#include "tests/gecici_klasor.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace ormivast::mcp::yol {
namespace {

namespace fs = std::filesystem;

// The refusal text of `denetle`, or "" when it passes.
std::string ret(const std::vector<fs::path>& kokler, std::string_view verilen) {
    // Only AracHatasi becomes text; an exception of another type passes through and fails the
    // calling test.
    try {
        denetle(kokler, verilen);
        return "";
    } catch (const AracHatasi& h) {
        return h.what();
    }
}

// A-evil begins with the name of A, which would fool a check that compares paths as plain text.
// kok is resolved before A and B are built from it, since denetle returns resolved paths and the
// tests compare them for equality.
class Yol : public ::testing::Test {
protected:
    void SetUp() override {
        kok = coz(gecici.yol()); // the temporary folder itself may sit behind a link
        fs::create_directories(kok / "A" / "alt");
        fs::create_directories(kok / "A-evil");
        fs::create_directories(kok / "B");
        fs::create_directories(kok / "dis");
        test::dosya_yaz(kok / "A" / "x.txt", "x");
        A = kok / "A";
        B = kok / "B";
    }
    test::GeciciKlasor gecici;
    fs::path kok, A, B;
};

TEST_F(Yol, IcerideOlanlarCozulmusYoluylaGecer) {
    EXPECT_EQ(denetle({A}, yazi(A)), A);
    EXPECT_EQ(denetle({A}, yazi(A / "x.txt")), A / "x.txt");
    EXPECT_EQ(denetle({A}, "notes/a.txt"), A / "notes" / "a.txt"); // need not exist
    EXPECT_EQ(denetle({A}, "~/x"), A / "~" / "x");                 // no home-folder expansion
    EXPECT_EQ(denetle({A}, "alt/../x.txt"), A / "x.txt");
    // Where the path ends is what counts: the missing yok is stepped back out of, the next ..
    // leaves A for kok, and A/x.txt leads in again.
    EXPECT_EQ(denetle({A}, "yok/../../A/x.txt"), A / "x.txt");
    EXPECT_EQ(denetle({B, A}, yazi(A / "alt")), A / "alt");
    EXPECT_EQ(denetle({A}, "$HOME"), A / "$HOME");
}

TEST_F(Yol, UcRetMetniKelimesiKelimesine) {
    EXPECT_EQ(ret({}, yazi(A)), "No folders are shared with Vantorel. Start the server with --kok <folder>.");
    // With several folders a relative path has no single base and is refused; the list in the
    // message keeps order and repeats.
    EXPECT_EQ(ret({A, B, A}, "x.txt"),
              "Use an absolute path; allowed folders: " + yazi(A) + ", " + yazi(B) + ", " + yazi(A));
    EXPECT_EQ(ret({A}, "../x"), "Path is outside the allowed folders: " + yazi(A));
    EXPECT_EQ(ret({A, B}, yazi(kok / "A-evil" / "x")),
              "Path is outside the allowed folders: " + yazi(A) + ", " + yazi(B));
    EXPECT_EQ(ret({A}, yazi(kok)), "Path is outside the allowed folders: " + yazi(A));
    EXPECT_EQ(ret({A}, yazi(A) + "/../A-evil"), "Path is outside the allowed folders: " + yazi(A));
}

TEST_F(Yol, NulKarakterliYolDosyaSistemineUlasmaz) {
    // The length 16 is given because a string built from the bare literal would end at the NUL and
    // be just x.txt, which passes.
    EXPECT_THROW(denetle({A}, std::string("x.txt\0/../../etc", 16)), DegerHatasi);
    EXPECT_THROW(denetle({}, std::string("a\0", 2)), AracHatasi); // the empty folder list is told first
}

// Symbolic links made here are POSIX ones; the Windows program's links and junctions are tried in tests/sistem_win.
#ifndef _WIN32
TEST_F(Yol, BaglantilarHedefleriyleDenetlenir) {
    fs::create_directory_symlink(kok / "dis", A / "disari");
    fs::create_symlink(kok / "dis" / "henuz_yok.txt", A / "sarkan");       // dangling, pointing outside
    // A relative target counts from the link's own folder, so two steps up from A/alt lead to kok
    // and then to dis/yok/yok2.
    fs::create_symlink("../../dis/yok/yok2", A / "alt" / "goreli_sarkan"); // relative and dangling
    fs::create_symlink("sarkan", A / "zincir");                            // a link to a dangling link
    fs::create_directory_symlink(A / "alt", kok / "dis" / "iceri");        // outside, pointing inside
    fs::create_symlink("x.txt", A / "ic_bag");                             // inside, pointing inside
    const std::string disari = "Path is outside the allowed folders: " + yazi(A);
    EXPECT_EQ(ret({A}, "disari/f.txt"), disari);
    EXPECT_EQ(ret({A}, "sarkan"), disari);
    EXPECT_EQ(ret({A}, "alt/goreli_sarkan"), disari);
    EXPECT_EQ(ret({A}, "zincir"), disari);
    // ".." after a link climbs from its target, not back up the written path.
    EXPECT_EQ(ret({A}, "disari/../B/x"), disari);
    // disari leads to kok/dis, whose parent is kok, so the path ends at A/x.txt; striking
    // disari/.. from the text would give A/A/x.txt.
    EXPECT_EQ(denetle({A}, "disari/../A/x.txt"), A / "x.txt");
    EXPECT_EQ(denetle({A}, yazi(kok / "dis" / "iceri" / "y")), A / "alt" / "y");
    EXPECT_EQ(denetle({A}, "ic_bag"), A / "x.txt");
    EXPECT_EQ(coz(A / "sarkan"), kok / "dis" / "henuz_yok.txt");
    EXPECT_EQ(coz(A / "alt" / "goreli_sarkan"), kok / "dis" / "yok" / "yok2");
}

TEST_F(Yol, BaglantiDongusuGenelBirHatadir) {
    fs::create_symlink("d2", A / "d1");
    fs::create_symlink("d1", A / "d2");
    EXPECT_THROW(denetle({A}, "d1/x"), OsHatasi);
    // EXPECT_THROW above would also accept a type derived from OsHatasi, so AracHatasi is caught
    // first here to rule it out.
    try {
        coz(A / "d1");
    } catch (const AracHatasi&) {
        ADD_FAILURE() << "a loop is no refusal the client reads";
    } catch (const OsHatasi&) {
    }
}
#endif

TEST_F(Yol, KokKlasorlerCozulurSiraVeTekrarKorunur) {
#ifdef _WIN32
    const fs::path bag = A;
#else
    const fs::path bag = kok / "A_bag";
    fs::create_directory_symlink(A, bag);
#endif
    const fs::path eski = fs::current_path();
    // The current folder belongs to the whole process, so it is put back before the comparison.
    // While it is kok, the entries "A" and "" resolve to A and to kok itself.
    fs::current_path(kok);
    const std::vector<fs::path> k = kokler({"A", yazi(bag), "", "A", "yok/klasor"});
    fs::current_path(eski);
    EXPECT_EQ(k, (std::vector<fs::path>{A, A, kok, A, kok / "yok" / "klasor"}));
}

TEST(WindowsYol, Siniflandirma) {
    struct Durum {
        std::string_view yol;
        bool mutlak;
    };
    for (const Durum& d : std::vector<Durum>{{R"(D:\Work\A)", true},
                                             {"D:/Work", true},
                                             {R"(\\server\share\x)", true},
                                             {R"(\\server\share)", true},
                                             {R"(\Work\A\x.txt)", false},
                                             {"D:x.txt", false},
                                             {"D:", false},
                                             {"notes\\a.txt", false},
                                             {"/etc/passwd", false},
                                             {"~\\x", false}})
        EXPECT_EQ(windows::mutlak_mu(d.yol), d.mutlak) << d.yol;
}

TEST(WindowsYol, BirlestirmeVeKapsam) {
    struct Durum {
        std::string_view kok, verilen, birlesik;
        bool icinde;
    };
    // \Work\A\x.txt takes D: from the folder, D:x.txt goes under the folder, and E:x.txt stays as
    // given. Dots survive the join and are worked off by the inside check, so ..\A\y is in and
    // ..\x is out. Letter case is ignored, É matching é, but ß does not match SS, nor İ a plain i.
    for (const Durum& d : std::vector<Durum>{
             {R"(D:\Work\A)", R"(\Work\A\x.txt)", R"(D:\Work\A\x.txt)", true},
             {R"(D:\Work\A)", "x.txt", R"(D:\Work\A\x.txt)", true},
             {R"(D:\Work\A)", "D:x.txt", R"(D:\Work\A\x.txt)", true},
             {R"(D:\Work\A)", "d:sub/x.txt", R"(D:\Work\A\sub\x.txt)", true},
             {R"(D:\Work\A)", "E:x.txt", "E:x.txt", false},
             {R"(D:\Work\A)", R"(E:\Work\A\x)", R"(E:\Work\A\x)", false},
             {R"(D:\Work\A)", R"(\Other\x)", R"(D:\Other\x)", false},
             {R"(D:\Work\A)", R"(..\x)", R"(D:\Work\A\..\x)", false},
             {R"(D:\Work\A)", R"(..\A\y)", R"(D:\Work\A\..\A\y)", true},
             {R"(D:\Work\A)", R"(d:\work\a\X.TXT)", R"(d:\work\a\X.TXT)", true},
             {R"(D:\Work\A)", R"(D:\Work\AB\x)", R"(D:\Work\AB\x)", false},
             {R"(D:\Work\A)", R"(D:\Work)", R"(D:\Work)", false},
             {R"(D:\Work\A)", R"(\\server\share\Work\A)", R"(\\server\share\Work\A)", false},
             {R"(\\Server\Share\A)", R"(\\server\SHARE\a\x)", R"(\\server\SHARE\a\x)", true},
             {R"(\\Server\Share\A)", R"(\x)", R"(\\Server\Share\x)", false},
             {R"(D:\Work\Straße)", R"(D:\Work\STRASSE\x)", R"(D:\Work\STRASSE\x)", false},
             {R"(D:\Work\İ)", R"(D:\Work\i\x)", R"(D:\Work\i\x)", false},
             {R"(D:\Work\É)", R"(D:\work\é\x)", R"(D:\work\é\x)", true},
         }) {
        const std::string birlesik = windows::birlestir(d.kok, d.verilen);
        EXPECT_EQ(birlesik, d.birlesik) << d.kok << " + " << d.verilen;
        EXPECT_EQ(windows::icinde_mi(d.kok, birlesik), d.icinde) << d.kok << " + " << d.verilen;
    }
    // The single dot goes, the first two .. remove b and a, and the third has nothing left to
    // climb above C:\. A relative path keeps its leading .. instead, as nothing before it can be
    // removed.
    EXPECT_EQ(windows::sadelestir(R"(C:\a\.\b\..\..\..\c/d)"), R"(C:\c\d)");
    EXPECT_EQ(windows::sadelestir(R"(..\a)"), R"(..\a)");
}

} // namespace
} // namespace ormivast::mcp::yol
