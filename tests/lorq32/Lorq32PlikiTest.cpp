// The small file functions and the record reader.
#include "Wspolne.h"

#include <dlfcn.h>
#include <sys/stat.h>

using namespace lorq32test;

namespace {
using Lorq32Pliki = KatalogTestu;

// Bytes count up from wartosc, so rekord(30) runs from 30 to 159 and a byte taken from the wrong
// place shows in the comparison.
Bajty rekord(std::uint8_t wartosc) {
    Bajty jawny(130);
    for (int i = 0; i < 130; ++i) jawny[i] = static_cast<std::uint8_t>(wartosc + i);
    return jawny;
}

// A record as it lies in the file: the first 120 bytes enciphered under the record key.
Bajty zaszyfrowany(const Bajty& jawny) {
    // 120 bytes are fifteen whole DES blocks, so the unpadded CBC run keeps the length and the
    // clear tail still begins at offset 120.
    Bajty w = des(lorq32::kKluczRekordu, Bajty(jawny.begin(), jawny.begin() + 120), true, true);
    w.insert(w.end(), jawny.begin() + 120, jawny.end());
    return w;
}

std::vector<std::int32_t> slowa(const Bajty& b) {
    std::vector<std::int32_t> w(b.size() / 2);
    // Low byte first: bytes 10 and 11 become 10 | 11 << 8 = 2826. A record of 130 bytes gives 65
    // words.
    for (std::size_t i = 0; i < w.size(); ++i) w[i] = b[2 * i] | b[2 * i + 1] << 8;
    return w;
}
} // namespace

TEST_F(Lorq32Pliki, WriteAndReadWithoutTruncating) {
    const std::string plik = sciezka("a.bin");
    const Bajty sto = losowe(100, 1), dziesiec = losowe(10, 2);
    zapisz(plik, sto);
    // Only the first ten bytes are replaced; bytes 10 to 99 of the longer file must survive.
    EXPECT_EQ(ZapiszPlik(plik.c_str(), dziesiec.data(), 10), 10);
    Bajty oczekiwane = sto;
    std::copy(dziesiec.begin(), dziesiec.end(), oczekiwane.begin());
    EXPECT_EQ(czytaj(plik), oczekiwane);

    EXPECT_EQ(ZapiszPlik(sciezka("nowy.bin").c_str(), dziesiec.data(), 10), 10);
    EXPECT_EQ(czytaj(sciezka("nowy.bin")), dziesiec);
    EXPECT_EQ(ZapiszPlik(sciezka("brak/x.bin").c_str(), dziesiec.data(), 10), -1);

    Bajty bufor(10, 0);
    zapisz(plik, Bajty{1, 2, 3, 4, 5});
    // A file shorter than the request is no failure: the result is the count really read, here 5
    // of 10.
    EXPECT_EQ(CzytajPlik(plik.c_str(), bufor.data(), 10), 5);
    EXPECT_EQ(Bajty(bufor.begin(), bufor.begin() + 5), (Bajty{1, 2, 3, 4, 5}));
    EXPECT_EQ(CzytajPlik(sciezka("brak.bin").c_str(), bufor.data(), 10), -1);
}

TEST_F(Lorq32Pliki, CopyInPiecesAndRename) {
    const Bajty duzy = losowe(200000, 3);   // more than one piece of 65,280 bytes
    zapisz(sciezka("zrodlo"), duzy);
    // The old target is longer than the source, so a tail left over from it would make the
    // comparison below fail.
    zapisz(sciezka("cel"), losowe(300000, 4));
    EXPECT_EQ(ab_copy(sciezka("zrodlo").c_str(), sciezka("cel").c_str()), 1);
    EXPECT_EQ(czytaj(sciezka("cel")), duzy);

    zapisz(sciezka("pusty"), {});
    EXPECT_EQ(ab_copy(sciezka("pusty").c_str(), sciezka("kopia").c_str()), 1);
    EXPECT_TRUE(istnieje(sciezka("kopia")));
    EXPECT_TRUE(czytaj(sciezka("kopia")).empty());
    // A source that is not there gives 2, a target that cannot be created gives 0.
    EXPECT_EQ(ab_copy(sciezka("brak").c_str(), sciezka("kopia2").c_str()), 2);
    EXPECT_EQ(ab_copy(sciezka("zrodlo").c_str(), sciezka("brak/kopia").c_str()), 0);

    EXPECT_EQ(ab_rename(sciezka("kopia").c_str(), sciezka("inna").c_str()), 0);
    EXPECT_TRUE(istnieje(sciezka("inna")));
    EXPECT_EQ(ab_rename(sciezka("kopia").c_str(), sciezka("inna").c_str()), -1);
}

TEST_F(Lorq32Pliki, DeletingByMaskAndByFolder) {
    for (const char* n : {"a.tmp", "B.TMP", ".keep.tmp", "inny.txt", "tylko_do_odczytu.tmp"}) zapisz(sciezka(n), {1});
    ::chmod(sciezka("tylko_do_odczytu.tmp").c_str(), 0444);
    ::mkdir(sciezka("katalog.tmp").c_str(), 0777);
    zapisz(sciezka("katalog.tmp/c.tmp"), {1});
    // The mask matches without regard to case (B.TMP goes) and takes the read-only file too, but
    // passes over names beginning with a dot and over folders.
    EXPECT_EQ(ab_del(sciezka("*.tmp").c_str()), 1);
    EXPECT_EQ(zawartosc(), (std::vector<std::string>{".keep.tmp", "inny.txt", "katalog.tmp"}));
    EXPECT_EQ(zawartosc("katalog.tmp"), std::vector<std::string>{"c.tmp"});
    EXPECT_EQ(ab_del(sciezka("nic.*").c_str()), 1);

    // Unlike the mask, this also removes the file whose name begins with a dot. Subfolders stay,
    // and a folder that does not exist still gives 1.
    EXPECT_EQ(DeleteAllFiles(katalog_.c_str()), 1);
    EXPECT_EQ(zawartosc(), std::vector<std::string>{"katalog.tmp"});
    EXPECT_EQ(DeleteAllFiles(sciezka("brak").c_str()), 1);
    EXPECT_EQ(DeleteOneFile(sciezka("katalog.tmp/c.tmp").c_str()), 1);
    EXPECT_TRUE(zawartosc("katalog.tmp").empty());
}

TEST_F(Lorq32Pliki, RecordReaderDeciphersTheRecordsOfAnIndex) {
    // The reader is looked up by its exported name at run time, so a missing symbol has to stop
    // the test before the pointer is called.
    auto dajMut = reinterpret_cast<lorq32_daj_mut_t>(dlsym(RTLD_DEFAULT, LORQ32_DAJ_MUT));
    ASSERT_NE(dajMut, nullptr);
    Bajty plik;
    for (std::uint8_t r = 0; r < 4; ++r) {
        const Bajty z = zaszyfrowany(rekord(static_cast<std::uint8_t>(10 * r)));
        plik.insert(plik.end(), z.begin(), z.end());
    }
    zapisz(sciezka("mut.dat"), plik);

    // Filled with -1 so that words the reader leaves untouched cannot pass for zeros from the
    // file.
    std::vector<std::int32_t> a(65, -1), b(65, -1);
    ASSERT_EQ(dajMut(0, a.data(), b.data(), sciezka("mut.dat").c_str()), 1);
    EXPECT_EQ(a, slowa(rekord(0)));
    EXPECT_EQ(b, slowa(rekord(10)));

    // Index 2 is record 3, bytes 390 to 519; the second record stays zero.
    ASSERT_EQ(dajMut(2, a.data(), b.data(), sciezka("mut.dat").c_str()), 1);
    EXPECT_EQ(a, slowa(rekord(30)));
    // b still held rekord(10) from the call before, so zeros here mean the reader cleared it.
    EXPECT_EQ(b, std::vector<std::int32_t>(65, 0));

    // Bytes the file does not hold are zero before deciphering.
    ASSERT_EQ(dajMut(7, a.data(), b.data(), sciezka("mut.dat").c_str()), 1);
    Bajty zera(130, 0);
    // Deciphering 120 zero bytes does not give zeros, so the expected record is computed; only its
    // last ten bytes, which are never enciphered, stay zero.
    Bajty jawne = des(lorq32::kKluczRekordu, Bajty(120, 0), true, false);
    std::copy(jawne.begin(), jawne.end(), zera.begin());
    EXPECT_EQ(a, slowa(zera));

    EXPECT_EQ(dajMut(0, a.data(), b.data(), sciezka("brak.dat").c_str()), 0);
}
