// Failing writes: every file the library writes replaces a good one only whole. A write,
// the flush or the commit that fails (made to fail by the test switch at the named file,
// as a full disk does) gives the function's failure and leaves the file that was there
// as it was, and no work file beside it.
#include "Wspolne.h"

#include <sys/stat.h>
#include <zip.h>

#include <functional>

using namespace lorq32test;

namespace {

class Lorq32Zapis : public KatalogTestu {
protected:
    void SetUp() override {
        KatalogTestu::SetUp();
        ::mkdir(sciezka("wy").c_str(), 0777);
        ::mkdir(sciezka("we").c_str(), 0777);
        zapisz(sciezka("wy/PRZELEWY.DBF"), losowe(100000, 1));
        zapisz(sciezka("wy/skrypt.mem"), Bajty{'a', 'b', 'c'});
    }
    void TearDown() override {
        lorq32_awaria_zapisu(nullptr);
        KatalogTestu::TearDown();
    }
};

struct Pisarz {
    const char* nazwa;
    std::string cel;   // below the test folder
    std::function<bool(const std::string& katalog)> pisz;   // true on success
};

} // namespace

TEST_F(Lorq32Zapis, AFailedWriteFlushOrCommitLeavesTheGoodFileAsItWas) {
    ASSERT_EQ(ab_zip(sciezka("bank.zip").c_str(), sciezka("wy/*.*").c_str()), 2);
    const Pisarz pisarze[] = {
        {"ab_zip", "paczka.zip",
         [](const std::string& k) { return ab_zip((k + "/paczka.zip").c_str(), (k + "/wy/*.*").c_str()) > 0; }},
        {"ab_unzip", "we/PRZELEWY.DBF",
         [](const std::string& k) { return ab_unzip((k + "/bank.zip").c_str(), (k + "/we").c_str()) > 0; }},
        {"ab_copy", "kopia.dbf",
         [](const std::string& k) { return ab_copy((k + "/wy/PRZELEWY.DBF").c_str(), (k + "/kopia.dbf").c_str()) == 1; }},
    };
    for (const Pisarz& p : pisarze) {
        for (const char* etap : {"zapis", "oproznienie", "zatwierdzenie"}) {
            SCOPED_TRACE(std::string(p.nazwa) + " " + etap);
            const Bajty dobry = losowe(3000, 7);
            zapisz(sciezka(p.cel), dobry);
            const std::string nazwa = p.cel.substr(p.cel.find_last_of('/') + 1);
            lorq32_awaria_zapisu((nazwa + ":" + etap).c_str());
            EXPECT_FALSE(p.pisz(katalog_));
            EXPECT_EQ(czytaj(sciezka(p.cel)), dobry);
            // A folder named by its full path fails every file below it the same way.
            lorq32_awaria_zapisu((katalog_ + ":" + etap).c_str());
            EXPECT_FALSE(p.pisz(katalog_));
            EXPECT_EQ(czytaj(sciezka(p.cel)), dobry);
            lorq32_awaria_zapisu("");
            EXPECT_TRUE(p.pisz(katalog_));
            EXPECT_NE(czytaj(sciezka(p.cel)), dobry);
        }
    }
    // Nothing half-written lies beside the targets.
    for (const std::string& n : zawartosc()) EXPECT_EQ(n.find(".~"), std::string::npos) << n;
    for (const std::string& n : zawartosc("we")) EXPECT_EQ(n.find(".~"), std::string::npos) << n;
}

TEST_F(Lorq32Zapis, AnEntryNameNoFileMayBearIsRefusedBeforeAnythingIsWritten) {
    // A name of 300 characters cannot be made on this system: the archive is refused with
    // its own code, not as a failed write, and nothing of it lands in the target.
    int blad = 0;
    zip_t* za = zip_open(sciezka("dluga.zip").c_str(), ZIP_CREATE | ZIP_TRUNCATE, &blad);
    ASSERT_NE(za, nullptr);
    static const char tresc[] = "zawartosc";
    for (const std::string n : {std::string("skrypt.mem"), std::string(300, 'a') + ".txt"})
        ASSERT_GE(zip_file_add(za, n.c_str(), zip_source_buffer(za, tresc, sizeof tresc - 1, 0), ZIP_FL_ENC_RAW), 0);
    ASSERT_EQ(zip_close(za), 0);
    EXPECT_EQ(ab_unzip(sciezka("dluga.zip").c_str(), sciezka("we").c_str()), -101);
    EXPECT_TRUE(zawartosc("we").empty());
}

TEST_F(Lorq32Zapis, EveryEntryNameAFileMayBearIsExtractedWhole) {
    // Names up to the system's 255 bytes, in ASCII and in two-byte letters cut anywhere by
    // the work file's suffix, are extracted under their own names with their contents,
    // and no work file is left beside them; a file already there is replaced.
    const std::string lo = "\xc5\x82";   // "ł"
    std::vector<std::string> nazwy;
    for (const std::size_t n : {241u, 242u, 250u, 254u, 255u}) nazwy.push_back(std::string(n - 4, 'a') + ".txt");
    for (const std::size_t n : {242u, 243u, 255u}) {
        std::string s;
        while (s.size() + lo.size() <= n - 1) s += lo;
        nazwy.push_back(std::string(n - s.size(), 'b') + s);
    }
    int blad = 0;
    zip_t* za = zip_open(sciezka("dlugie.zip").c_str(), ZIP_CREATE | ZIP_TRUNCATE, &blad);
    ASSERT_NE(za, nullptr);
    for (const std::string& n : nazwy)
        ASSERT_GE(zip_file_add(za, n.c_str(), zip_source_buffer(za, n.data(), n.size(), 0), ZIP_FL_ENC_RAW), 0);
    ASSERT_EQ(zip_close(za), 0);
    zapisz(sciezka("we/" + nazwy.front()), Bajty{'s', 't', 'a', 'r', 'y'});
    ASSERT_EQ(ab_unzip(sciezka("dlugie.zip").c_str(), sciezka("we").c_str()), static_cast<int>(nazwy.size()));
    for (const std::string& n : nazwy) {
        SCOPED_TRACE(n.size());
        EXPECT_EQ(czytaj(sciezka("we/" + n)), Bajty(n.begin(), n.end()));
    }
    EXPECT_EQ(zawartosc("we").size(), nazwy.size());
}
