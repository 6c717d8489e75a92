// ZIP archives: what the library packs passes `unzip -t`, what `zip` packs the
// library extracts, and entries that would leave the target folder are refused.
#include "Wspolne.h"

#include <sys/stat.h>
#include <zip.h>

#include <cstdlib>

using namespace lorq32test;

namespace {

class Lorq32Zip : public KatalogTestu {
protected:
    // Three files lie directly in "wy", one of them empty, and a fourth lies in a subfolder, so
    // the counts below tell whether a mask descends into folders.
    void SetUp() override {
        KatalogTestu::SetUp();
        ::mkdir(sciezka("wy").c_str(), 0777);
        ::mkdir(sciezka("wy/podkatalog").c_str(), 0777);
        zapisz(sciezka("wy/PRZELEWY.DBF"), losowe(5000, 1));
        zapisz(sciezka("wy/skrypt.mem"), Bajty{'a', 'b', 'c'});
        zapisz(sciezka("wy/pusty.txt"), Bajty{});
        zapisz(sciezka("wy/podkatalog/ukryty.txt"), Bajty{'x'});
    }
    // The command runs inside the test folder, so its file names can be relative. The result is 0
    // only if both the cd and the command succeed.
    int polecenie(const std::string& p) const { return std::system(("cd '" + katalog_ + "' && " + p).c_str()); }
};

// An archive whose entry names are taken as they stand.
void archiwumZNazwami(const std::string& plik, const std::vector<std::string>& nazwy) {
    int blad = 0;
    zip_t* za = zip_open(plik.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &blad);
    ASSERT_NE(za, nullptr);
    // libzip reads a buffer source only in zip_close, so the text must live until then; being
    // static, it does. The 0 passed to zip_source_buffer tells libzip not to free it.
    static const char tresc[] = "zawartosc";
    for (const auto& n : nazwy) {
        zip_source_t* z = zip_source_buffer(za, tresc, sizeof tresc - 1, 0);
        // ZIP_FL_ENC_RAW stores the name's bytes unconverted. Once added, the source belongs to
        // the archive and must not be freed here.
        ASSERT_GE(zip_file_add(za, n.c_str(), z, ZIP_FL_ENC_RAW), 0) << n;
    }
    ASSERT_EQ(zip_close(za), 0);
}

} // namespace

TEST_F(Lorq32Zip, ArchivesOfAMaskAListAndAListFilePassUnzipTest) {
    // The empty file counts and the subfolder is left out. Entries carry bare names, without
    // "wy/".
    ASSERT_EQ(ab_zip(sciezka("pakiet.zip").c_str(), sciezka("wy/*.*").c_str()), 3);
    EXPECT_EQ(polecenie("unzip -tq pakiet.zip > /dev/null"), 0);
    EXPECT_EQ(polecenie("unzip -Z1 pakiet.zip | sort | tr '\\n' ' ' > lista.txt"), 0);
    const Bajty lista = czytaj(sciezka("lista.txt"));
    EXPECT_EQ(std::string(lista.begin(), lista.end()), "PRZELEWY.DBF pusty.txt skrypt.mem ");

    // Paths in a list are separated by "|".
    const std::string pliki = sciezka("wy/skrypt.mem") + "|" + sciezka("wy/PRZELEWY.DBF");
    EXPECT_EQ(ab_zip(sciezka("wolne.zip").c_str(), pliki.c_str()), 2);
    EXPECT_EQ(polecenie("unzip -tq wolne.zip > /dev/null"), 0);

    // "@" names a list file; the "@" itself is not part of the path.
    zapisz(sciezka("lista.lst"), Bajty{'w', 'y', '/', 's', 'k', 'r', 'y', 'p', 't', '.', 'm', 'e', 'm', '\r', '\n'});
    // The line ends in CR LF, and neither may become part of the name. The relative path is
    // resolved against the third argument and, unlike with a mask, the entry keeps its folder.
    EXPECT_EQ(ab_zip2(sciezka("z_listy.zip").c_str(), ("@" + sciezka("lista.lst")).c_str(), katalog_.c_str()), 1);
    EXPECT_EQ(polecenie("unzip -Z1 z_listy.zip > lista.txt"), 0);
    const Bajty nazwa = czytaj(sciezka("lista.txt"));
    EXPECT_EQ(std::string(nazwa.begin(), nazwa.end()), "wy/skrypt.mem\n");
}

TEST_F(Lorq32Zip, ArchiveMadeByZipExtractsEveryFileIntoTheTarget) {
    ASSERT_EQ(polecenie("cd wy && zip -qr ../bank.zip PRZELEWY.DBF skrypt.mem podkatalog"), 0);
    ASSERT_GE(ab_unzip(sciezka("bank.zip").c_str(), sciezka("we").c_str()), 1);
    // Extraction is flat: podkatalog/ukryty.txt lands directly in "we", and no subfolder is made.
    // The target did not exist before the call.
    EXPECT_EQ(zawartosc("we"), (std::vector<std::string>{"PRZELEWY.DBF", "skrypt.mem", "ukryty.txt"}));
    EXPECT_EQ(czytaj(sciezka("we/PRZELEWY.DBF")), czytaj(sciezka("wy/PRZELEWY.DBF")));
    EXPECT_EQ(czytaj(sciezka("we/ukryty.txt")), Bajty{'x'});

    // Extracting again overwrites what is there.
    zapisz(sciezka("we/skrypt.mem"), Bajty{'z'});
    ASSERT_GE(ab_unzip2(sciezka("bank.zip").c_str(), sciezka("we").c_str(), 0), 1);
    EXPECT_EQ(czytaj(sciezka("we/skrypt.mem")), (Bajty{'a', 'b', 'c'}));

    EXPECT_LT(ab_unzip(sciezka("brak.zip").c_str(), sciezka("we").c_str()), 0);
    // An existing file that is no archive fails with a negative code, just as a missing one does.
    EXPECT_LT(ab_unzip(sciezka("wy/PRZELEWY.DBF").c_str(), sciezka("we").c_str()), 0);
}

TEST_F(Lorq32Zip, EntriesLeavingTheTargetAreRefusedBeforeAnythingIsWritten) {
    for (const std::string zla : {"../wyciek.txt", "/tmp/wyciek.txt", "a/../../wyciek.txt", "..\\wyciek.txt",
                                  "C:\\wyciek.txt", "a/.."}) {
        // The good entry comes first, so its absence after the refusal shows that the names are
        // checked before the first file is written.
        archiwumZNazwami(sciezka("zly.zip"), {"dobry.txt", zla});
        // The target lies two levels down, so "../wyciek.txt" and "a/../../wyciek.txt" would both
        // land in "we", still inside the test folder. Backslashes count as separators too, and
        // "a/.." is refused though it only leads back to the target.
        EXPECT_EQ(ab_unzip(sciezka("zly.zip").c_str(), sciezka("we/cel").c_str()), -100) << zla;
        EXPECT_FALSE(istnieje(sciezka("we/cel/dobry.txt"))) << zla;
        EXPECT_FALSE(istnieje(sciezka("we/wyciek.txt"))) << zla;
        EXPECT_FALSE(istnieje(sciezka("wyciek.txt"))) << zla;
    }
    // Dots inside a name are no danger.
    archiwumZNazwami(sciezka("dobry.zip"), {"a..b.txt", "./c.txt"});
    EXPECT_EQ(ab_unzip(sciezka("dobry.zip").c_str(), sciezka("we").c_str()), 2);
    // A leading "./" is dropped from the name.
    EXPECT_EQ(zawartosc("we"), (std::vector<std::string>{"a..b.txt", "c.txt"}));
}

TEST_F(Lorq32Zip, ListingShowsEveryEntry) {
    archiwumZNazwami(sciezka("a.zip"), {"jeden.txt", "dwa.txt"});
    // The listing goes to stderr, so capturing has to begin before the call; GetCapturedStderr
    // ends it and hands over the text.
    testing::internal::CaptureStderr();
    EXPECT_EQ(ab_zipview(sciezka("a.zip").c_str()), 2);
    const std::string wyjscie = testing::internal::GetCapturedStderr();
    EXPECT_NE(wyjscie.find("view"), std::string::npos);
    EXPECT_NE(wyjscie.find("jeden.txt"), std::string::npos);
    EXPECT_NE(wyjscie.find("dwa.txt"), std::string::npos);
}
