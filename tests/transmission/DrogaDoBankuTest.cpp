// The road to the bank as the program runs it: the main window's transmission command
// with the program's own services (UstawUslugiSesji), the real outgoing package and its
// packing, the TCP link against the test bank and the processing of its answer. Only
// the bridge library's enciphering is a stand-in, one that refuses a wrong PIN and opens
// an answer only with the key file that enciphered the package it answers.
#include "../answers/BazaOdpowiedzi.h"
#include "BankTestowy.h"
#include "BazaPakietu.h"
#include "PelnyDysk.h"
#include "ProcesTerminala.h"
#include "ScriptedDialogs.h"

#include "common/ArchiwumPakietow.h"
#include "common/NumerTransmisji.h"
#include "common/Parametry.h"
#include "common/Szyfrowanie.h"
#include "common/base/Bledy.h"
#include "common/base/Lorq32.h"
#include "common/base/StronyKodowe.h"
#include "common/base/ObslugaBledu.h"
#include "common/base/ZapisPliku.h"
#include "common/formy/Kontrolki.h"
#include "common/formy/Modalne.h"
#include "db/PunktPrzerwania.h"
#include "db/Recordset.h"
#include "transfers/AutoryzacjaPrzelewu.h"
#include "transfers/Blokada.h"
#include "transfers/PrzelewyDoPliku.h"
#include "transmission/ArchiwumTransmisji.h"
#include "transmission/OdpowiedzZachowana.h"
#include "transmission/PlikiDodatkowe.h"
#include "transmission/StanWysylki.h"
#include "transmission/UslugiTransmisji.h"
#include "transmission/UstawieniaSesji.h"
#include "transmission/formy/Polecenia.h"
#include "transmission/formy/UslugiSesji.h"
#include "transmission/formy/frmTransmisjeArchiwalne.h"
#include "mail/formy/Polecenia.h"
#include "orders/ZlecenieDewizowePlik.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QApplication>
#include <QDirIterator>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <cstdio>
#include <iostream>
#include <optional>
#include <string_view>

using namespace klient;
using namespace klient::test;
using namespace klient::transmisja;

namespace {

const QString DobryPin = QStringLiteral("DOBRY");

// The first package of the database carries currency order 801 too, added to the prepared
// package as the orders' writer leaves it (at -1).
void ZlecenieWPierwszejPaczce() {
    const auto przygotuj = uslugiTransmisji().PrzygotowanieDanych;
    uslugiTransmisji().PrzygotowanieDanych = [przygotuj] {
        const bool ok = przygotuj();
        db::Polaczenie& baza = db::Env().dbBaza();
        if (ok && baza.wartosc(QStringLiteral("SELECT COUNT(*) FROM Zlecenia")).toInt() == 0) {
            WstawWiersz(baza, QStringLiteral("Zlecenia"),
                        {{"Numer_przelewu", 801}, {"Numer_transmisji", -1}, {"Statut", 1}, {"Wyslij", true},
                         {"Numer_transmisji_2", 0}, {"Kraj", "PL"}, {"Data_przygotowania", "2026-03-14"}});
            zlecenia::LiczbaZlecenWPaczce() = 1;
        }
        return ok;
    };
}

// A file system without hard links (vfat, many network shares): every link() fails.
void bezDowiazanTwardych() {
    DrugaNazwaPliku() = [](const QByteArray&, const QByteArray&) {
        errno = EPERM;
        return -1;
    };
}

// A busy machine delays the fake modem's replies and the session's ticks by seconds: the
// limits after which a reply counts as missing (the modem's "AT" ends the session, a block
// or the header is sent again, an attempt is lost) are wide in the sessions of this file,
// this terminal's and the other's, as none of its tests waits for them to pass.
void szerokieLimity() {
    uslugiTransmisji().UstawSesje = [](UstawieniaSesji& u) { u.limitOdpowiedziModemu = u.limitNaglowka = 300000; };
}

// The bridge library as the tests see it: a package it enciphers names the key file's
// contents (BankTestowy.h, szyfr), so that the bank's answer to it opens with that key file
// alone, as with the real library. A key file that is not there is refused with the
// library's -11, any PIN but the right one with "Zły PIN."; an answer enciphered for
// another key fails its signature (-4) and is removed, as the library removes it; a
// damaged one (`odmowDeszyfrowania`, or not enciphered at all) is -3.
class BibliotekaZPinem final : public BibliotekaPaczek {
public:
    int VBSzyfruj(const QString& paczka, const QString& plikKlucza, const QString& pin) override {
        ++szyfrowan;
        return praca(paczka, plikKlucza, pin, [](const QByteArray& klucz, QByteArray& dane) {
            dane = szyfr::zaszyfruj(klucz, dane);
            return 1;
        });
    }
    int VBDeSzyfruj(const QString& paczka, const QString& plikKlucza, const QString& pin) override {
        return praca(paczka, plikKlucza, pin, [&](const QByteArray& klucz, QByteArray& dane) {
            const auto r = szyfr::rozszyfruj(dane);
            if (!r || odmowDeszyfrowania) return -3;
            if (r->first != klucz) {
                QFile::remove(paczka);
                return -4;
            }
            dane = r->second;
            return 0;
        });
    }
    int szyfrowan = 0;
    bool odmowDeszyfrowania = false;   // the bank's answer is damaged

private:
    // The key file read, the PIN checked, the package rewritten in place with what `f` made of it.
    template <class F>
    static int praca(const QString& paczka, const QString& plikKlucza, const QString& pin, F f) {
        QFile k(plikKlucza);
        if (!k.open(QIODevice::ReadOnly)) return -11;
        if (pin != DobryPin) return -13;
        QFile p(paczka);
        if (!p.open(QIODevice::ReadOnly)) return -2;
        QByteArray dane = p.readAll();
        p.close();
        const int wynik = f(k.readAll(), dane);
        if (wynik < 0) return wynik;
        if (!p.open(QIODevice::WriteOnly | QIODevice::Truncate) || p.write(dane) != dane.size()) return -2;
        return wynik;
    }
};

class DrogaDoBanku : public BazaTransmisjiTest {
protected:
    void SetUp() override {
        BazaTransmisjiTest::SetUp();
        dialogi = &zainstalujDialogi();
        auto b = std::make_unique<BibliotekaZPinem>();
        biblioteka = b.get();
        installBibliotekaPaczek(std::move(b));
        UstawUslugiSesji();
        szerokieLimity();

        wysylkaOperatora2();
        baza().wykonaj(QStringLiteral("UPDATE Hasla SET Prawo9 = 1 WHERE Numer = 2"));
        bank(QStringLiteral("10201026"), QStringLiteral("PKO BP"));
        bank(QStringLiteral("10501012"), QStringLiteral("ING BANK ŚLĄSKI"));
        zapisz(QStringLiteral("klucz.dat"), "klucz klienta");
        ZapiszParametr(QStringLiteral("Plik RSA"), plik(QStringLiteral("klucz.dat")));
        ZapiszParametr(QStringLiteral("TCP enabled"), QStringLiteral("1"));
        ZapiszParametr(QStringLiteral("TCP adres"), QStringLiteral("127.0.0.1"));
        ZapiszParametr(QStringLiteral("TCP port"), QString::number(bankTcp.port()));
        ZapiszParametr(QStringLiteral("Automatyczny wyciag"), QStringLiteral("0"));
        ZapiszParametr(QStringLiteral("Wybieranie numeru time-out"), QStringLiteral("0"));
        odpowiedzBanku();

        // The PIN prompt takes the PIN queued for it; every other form runs for real.
        formy::ustawObslugeModalna([this](QDialog& d) {
            if (d.objectName() != QLatin1String("frmPinRSA")) return d.exec();
            ++pytanOPin;
            if (piny.isEmpty()) return static_cast<int>(QDialog::Rejected);
            formy::kontrolka<QLineEdit>(d, QStringLiteral("txtPIN")).setText(piny.takeFirst());
            formy::kontrolka<QPushButton>(d, QStringLiteral("OKButton")).click();
            return d.result();
        });
    }
    void TearDown() override {
        formy::ustawObslugeModalna({});
        installBibliotekaPaczek(nullptr);
        resetUslugTransmisji();
        DrugaNazwaPliku() = {};
        BazaTransmisjiTest::TearDown();
    }

    // A transfer of the queue, signed by person 3 as the signing dialog leaves it.
    void przelewDoWyslania(int numer) {
        wstaw(QStringLiteral("Przelewy"), przelew({{"Numer_przelewu", numer},
                                                   {"Tytul_1", QStringLiteral("TYTUL-%1").arg(numer)},
                                                   {"Bank_nadawca", 0}, {"Bank_odbiorca", 0}}));
        db::Recordset rs;
        rs.Open(baza(), QStringLiteral("SELECT * FROM Przelewy WHERE Numer_przelewu = %1").arg(numer));
        rs.setValue(QStringLiteral("Podpis_1"), przelewy::DajAutoryzacje(rs, 3));
        rs.setValue(QStringLiteral("Autoryzacje"), QStringLiteral("03/  "));
        rs.UpdateBatch();
        rs.Close();
    }

    // The bank's answer: its script and the balances of the account, and `dodatkowe`
    // files, zipped.
    void odpowiedzBanku(const QMap<QString, QByteArray>& dodatkowe = {}) {
        QTemporaryDir d;
        const auto pisz = [&](const char* nazwa, const QByteArray& tresc) {
            QFile f(d.filePath(QLatin1String(nazwa)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(tresc);
        };
        pisz("skrypt.mem", "\"ODP\",13,\"20260314\",\"10:15:02\",\r\n");
        QStringList pola(30);
        pola[0] = QStringLiteral("0042");
        pola[1] = QStringLiteral("11102010260000042270201111");
        pola[2] = pola[3] = QStringLiteral("20260313");
        pola[6] = pola[7] = QStringLiteral("100.00");
        pola[11] = QStringLiteral("RACHUNEK");
        pola[13] = QStringLiteral("R");
        pola[16] = pola[17] = QStringLiteral("?");
        pola[18] = QStringLiteral("PLN");
        pola[21] = QStringLiteral("T");
        pola[22] = QStringLiteral("\"\"");
        pola[23] = QStringLiteral("1");
        pisz("rachiban.lrq", doWin1250(pola.join(QLatin1Char(',')) + QLatin1Char(',')) + "\r\n");
        for (auto it = dodatkowe.cbegin(); it != dodatkowe.cend(); ++it) pisz(it.key().toLatin1().constData(), it.value());
        const QString zip = plik(QStringLiteral("odpowiedz.zip"));
        ASSERT_GE(lorq32::ab_zip(QFile::encodeName(zip).constData(), QFile::encodeName(d.filePath(QStringLiteral("*.*"))).constData()), 1);
        zipOdpowiedzi = zawartosc(QStringLiteral("odpowiedz.zip"));
        bankTcp.ustawOdpowiedz(zipOdpowiedzi);
        QFile::remove(zip);
    }

    // A file of a package the bank received; empty when it is not there.
    QByteArray plikWPaczce(const QByteArray& paczka, const QString& nazwa) {
        QTemporaryDir d;
        QFile f(d.filePath(QStringLiteral("paczka.zip")));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(paczka);
        f.close();
        QDir().mkpath(d.filePath(QStringLiteral("pliki")));
        EXPECT_GE(RozpakujLorq(f.fileName(), d.filePath(QStringLiteral("pliki"))), 1);
        QFile plik(d.filePath(QStringLiteral("pliki/") + nazwa));
        return plik.open(QIODevice::ReadOnly) ? plik.readAll() : QByteArray();
    }

    // The titles of the transfers a package the bank received carries.
    QStringList tytulyWPaczce(const QByteArray& paczka) {
        QStringList tytuly;
        const QString tresc = zWin1250(plikWPaczce(paczka, QStringLiteral("PRZELEWY.DBF")));
        for (int numer = 100; numer < 110; ++numer)
            for (int i = 0; i < tresc.count(QStringLiteral("TYTUL-%1").arg(numer)); ++i) tytuly << QStringLiteral("TYTUL-%1").arg(numer);
        return tytuly;
    }

    qint64 numerPrzelewu(int numer) {
        return wartosc(QStringLiteral("SELECT Numer_transmisji FROM Przelewy WHERE Numer_przelewu = ?"), {numer}).toLongLong();
    }

    // The modem road as the settings give it: TCP off, the port and the bank's number, no
    // modem list yet (it is made from the settings at the next load).
    void modemWUstawieniach(const QString& port) {
        ZapiszParametr(QStringLiteral("TCP enabled"), QStringLiteral("0"));
        ZapiszParametr(QStringLiteral("Port"), port);
        ZapiszParametr(QStringLiteral("Telefon1"), QStringLiteral("0225551234"));
        sql(QStringLiteral("DELETE FROM Modemy"));
    }

    void transmisja() {
        QWidget okno;
        mnuTransmisja(okno);
    }

    BankTcp bankTcp{Zachowanie::Wzorowe, QByteArray()};
    QByteArray zipOdpowiedzi;   // the bank's answer
    ScriptedDialogs* dialogi = nullptr;
    BibliotekaZPinem* biblioteka = nullptr;
    QStringList piny;
    int pytanOPin = 0;
};

// Two transmissions in a row in one run of the program, the first with a mistyped PIN
// first: the same transmission goes with the right one, the second package holds
// exactly what was marked after the first, and the bank receives every transfer once.
// Nothing the program wrote in its folder is readable by others, whatever the umask.
TEST_F(DrogaDoBanku, TwoTransmissionsInARowSendEachTransferOnce) {
    const mode_t dawnaMaska = ::umask(022);
    przelewDoWyslania(101);
    przelewDoWyslania(102);
    piny = QStringList{QStringLiteral("ZLY"), DobryPin};
    transmisja();
    EXPECT_EQ(pytanOPin, 2);
    EXPECT_EQ(bankTcp.paczki.size(), 1);
    const qint64 pierwsza = numerPrzelewu(101);
    EXPECT_GT(pierwsza, 0);
    EXPECT_EQ(numerPrzelewu(102), pierwsza);
    EXPECT_EQ(wartosc(QStringLiteral("SELECT Opis FROM Transmisje WHERE Numer_transmisji = ?"), {pierwsza}).toString(),
              QStringLiteral("OK"));
    for (const QString& t : dialogi->teksty()) EXPECT_FALSE(t.startsWith(QStringLiteral("Kopia pakietu"))) << t.toStdString();

    przelewDoWyslania(103);
    piny = QStringList{DobryPin};
    transmisja();
    ASSERT_EQ(bankTcp.paczki.size(), 2);
    const qint64 druga = numerPrzelewu(103);
    EXPECT_GT(druga, pierwsza);
    EXPECT_EQ(numerPrzelewu(101), pierwsza);
    EXPECT_EQ(tytulyWPaczce(bankTcp.paczki.at(0)), (QStringList{QStringLiteral("TYTUL-101"), QStringLiteral("TYTUL-102")}));
    EXPECT_EQ(tytulyWPaczce(bankTcp.paczki.at(1)), QStringList{QStringLiteral("TYTUL-103")});
    EXPECT_EQ(wartosc(QStringLiteral("SELECT COUNT(*) FROM Przelewy WHERE Numer_transmisji = -1")).toInt(), 0);
    EXPECT_EQ(TransmisjaWToku(baza()), 0);

    // The answers are applied: `we` is empty, the copies are enciphered and private.
    EXPECT_TRUE(QDir(plik(QStringLiteral("we"))).entryList(QDir::Files).isEmpty());
    for (qint64 n : {pierwsza, druga})
        for (const char* litera : {"k", "b"}) {
            const QString kopia = plik(QStringLiteral("archiwum/%1%2.zip").arg(QLatin1String(litera)).arg(n));
            ASSERT_TRUE(QFile::exists(kopia)) << kopia.toStdString();
            QFile f(kopia);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_TRUE(f.read(8).startsWith("KLARCH")) << kopia.toStdString();
        }
    const QString nazwy[] = {QStringLiteral("wy"), QStringLiteral("we"), QStringLiteral("archiwum"), QStringLiteral("$klient.lrq")};
    for (const QString& nazwa : nazwy) {
        QDirIterator it(plik(nazwa), QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString p = it.next();
            EXPECT_FALSE(QFile::permissions(p) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther)) << p.toStdString();
        }
    }
    ::umask(dawnaMaska);
}

// The program folder and its database as a kill leaves them at one moment, put back as
// the next start finds them: the database is closed and opened again from the copy.
class Migawka {
public:
    void zrob(const QString& katalog) {
        QDir(kopia_.path()).removeRecursively();
        kopiuj(katalog, kopia_.path());
    }
    void przywroc(const QString& katalog) {
        db::Env().reset();
        QDir(katalog).removeRecursively();
        kopiuj(kopia_.path(), katalog);
        otworzBaze(katalog);
    }
    // The database as a new run of the program opens it.
    static void otworzBaze(const QString& katalog) {
        db::Env().reset();
        db::Env().ustawBaze(QDir(katalog).filePath(QStringLiteral("tqklient.mdb")), kluczTestowy());
    }

private:
    static void kopiuj(const QString& z, const QString& do_) {
        QDir().mkpath(do_);
        QDirIterator it(z, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString sciezka = it.next();
            const QString cel = QDir(do_).filePath(QDir(z).relativeFilePath(sciezka));
            if (it.fileInfo().isDir()) QDir().mkpath(cel);
            else ASSERT_TRUE(QFile::copy(sciezka, cel)) << sciezka.toStdString();
        }
    }
    QTemporaryDir kopia_;
};

// Line builders of the bank's status files.
struct LinieBanku : BazaOdpowiedziTest {
    using BazaOdpowiedziTest::liniaStatusu;
    using BazaOdpowiedziTest::liniaZlecenia;
};

// A processing of the bank's answer stopped at a step boundary (Escape and OK) or killed
// there (the folder and database as they were at that moment, the program started
// again), then finished: by the start's Tak; by the start's Nie and the archive's run
// again; or by the start's Nie, the next transmission (Nie again) and the archive's run
// again. Each ends as one clean run of the same two transmissions: the transfers and the
// order with their stamps and statuses, the transmissions' rows with their counts and the
// mail that went, the request row, what the bank received (the mail once, each transfer
// once), no transmission left in progress, and no word of a package without its answer.
// Step -1 is a kill while the answer is unpacked, before any step; -2 a kill once the
// whole answer is received, before it is deciphered (the start asks the key's PIN); -3,
// -4 and -5 kills between the answer's last byte and its processing: once the answer is
// kept, once the session hands the answer over (after the pause before the processing),
// and before the processing copies it into the archive; -6 and -7 the steps of keeping it:
// the last byte on the disk under the session's name only, and renamed under the
// transmission's number before it has the session's name again.
class PrzerwanaObrobka : public DrogaDoBanku, public ::testing::WithParamInterface<int> {
protected:
    static constexpr int Rozpakowanie = -1;
    static constexpr int Deszyfrowanie = -2;
    static constexpr std::pair<const char*, int> PunktyOdpowiedzi[] = {
        {"odpowiedz-zachowana", -3}, {"obrobka-odpowiedzi", -4}, {"odpowiedz-do-archiwum", -5},
        {"odpowiedz-utrwalona", -6}, {"odpowiedz-pod-numerem", -7}};
    enum class Dokonczenie { Tak, NieIArchiwum, NieNastepnaIArchiwum };

    void SetUp() override {
        DrogaDoBanku::SetUp();
        przelewDoWyslania(101);
        przelewDoWyslania(102);
        sql(QStringLiteral("UPDATE Skrypt SET Poczta = ?, SaPrzelewy = 1, SaWyciagi = 1"),
            {QStringLiteral("Prośba o wyciąg za luty")});
        // 101 realized, the order rejected; neither found by its text, only by its stamp.
        QMap<QString, QByteArray> pliki;
        pliki[QStringLiteral("zrealiz.dbf")] =
            WindowsNaMazovia(LinieBanku::liniaStatusu(101, QStringLiteral("1.00"), QString(), QString(), 0, QString())) + "\r\n";
        pliki[QStringLiteral("zwrzle.dbf")] = WindowsNaMazovia(LinieBanku::liniaZlecenia(801, 3, QStringLiteral("ZŁY KOD SWIFT"))) + "\r\n";
        odpowiedzBanku(pliki);
        pelnaOdpowiedz = zipOdpowiedzi;
        odpowiedzBanku();
        prostaOdpowiedz = zipOdpowiedzi;

        // The operator enciphers with a key file of his own, not the settings' "Plik RSA": a
        // kept answer is opened with his, whoever finishes it and however.
        zapisz(QStringLiteral("klucz_operatora.dat"), "klucz operatora 2");
        sql(QStringLiteral("UPDATE Hasla SET PlikKlucza = ? WHERE Numer = 2"), {plik(QStringLiteral("klucz_operatora.dat"))});

        ZlecenieWPierwszejPaczce();
        // The stop or the kill at the step's boundary, through the session's own hooks.
        const auto obrob = uslugiTransmisji().ObrobDaneZwrotne;
        uslugiTransmisji().ObrobDaneZwrotne = [this, obrob](const KontekstObrobki& k) {
            KontekstObrobki z = k;
            z.przedKrokiem = [this, k](int nr) {
                if (naGranicy) naGranicy();
                if (nr == krokStopu) przerwij();
                if (k.przedKrokiem) k.przedKrokiem(nr);
            };
            z.status = [this, k](const QString& t) {
                if (k.status) k.status(t);
                // The waits after the deciphering and around the unpacking let events run too.
                if (naGranicy && (t == QLatin1String("Deszyfrowanie danych") || t == QLatin1String("Rozpakowanie danych")))
                    naGranicy();
                if (krokStopu == Rozpakowanie && t == QLatin1String("Rozpakowanie danych")) przerwij();
                if (krokStopu == Deszyfrowanie && t == QLatin1String("Deszyfrowanie danych")) przerwij();
            };
            return obrob(z);
        };
        for (const auto& [punkt, krok] : PunktyOdpowiedzi)
            db::ustawAkcjePunktu(punkt, [this, krok = krok] {
                if (krokStopu == krok) przerwij();
            });
        poczatek.zrob(katalog());
    }
    void TearDown() override {
        for (const auto& punkt : PunktyOdpowiedzi) db::ustawAkcjePunktu(punkt.first, {});
        DrogaDoBanku::TearDown();
    }

    void przerwij() {
        krokStopu = -100;
        if (zabij) {
            // The program dies here: what it does afterwards is thrown away.
            zabicie.zrob(katalog());
            return;
        }
        // The key or the click waits in the queue, as one pressed during a step does: the
        // window reads it when its events run between the steps.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmTransmisja") && w->isVisible()) {
                if (anulujKlawiszem)
                    QMetaObject::invokeMethod(w, [w] { QTest::keyClick(w, Qt::Key_A, Qt::AltModifier); }, Qt::QueuedConnection);
                else if (anulujPrzyciskiem)
                    QMetaObject::invokeMethod(w->findChild<QPushButton*>(QStringLiteral("cmdCancel")), "click",
                                              Qt::QueuedConnection);
                else
                    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
                dialogi->odpowiedzi.push_back(Odpowiedz::OK);
            }
    }

    void transmisjaZ(const QByteArray& odpowiedz) {
        bankTcp.ustawOdpowiedz(odpowiedz);
        piny = QStringList{DobryPin};
        transmisja();
        EXPECT_TRUE(dialogi->odpowiedzi.empty());
    }
    // The program started again, its settings loaded (the settings' key file in PlikRSA).
    void start(Odpowiedz odpowiedz) {
        if (zabij) zabicie.przywroc(katalog());
        else Migawka::otworzBaze(katalog());
        WczytajParametry(false);
        G().PinKlucza.clear();
        piny = QStringList{DobryPin};
        dialogi->odpowiedzi.push_back(odpowiedz);
        QWidget okno;
        DokonczPrzerwanaPrzyStarcie(&okno);
        EXPECT_TRUE(dialogi->odpowiedzi.empty());
    }
    // The archive's run again of the first transmission; a start's Tak where the answer
    // never reached its row.
    void zArchiwum(qint64 numer) {
        piny = QStringList{DobryPin};
        if (!liczba(QStringLiteral("SELECT COUNT(*) FROM Transmisje WHERE Numer_transmisji = ?"), {numer})) {
            QWidget okno;
            dialogi->odpowiedzi.push_back(Odpowiedz::Tak);
            DokonczPrzerwanaTransmisje(&okno);
            return;
        }
        frmTransmisjeArchiwalne okno(OknaArchiwum{});
        auto& siatka = formy::kontrolka<QTableView>(okno, QStringLiteral("DataGrid1"));
        siatka.setCurrentIndex(siatka.model()->index(0, 0));
        QAction* ponownie = okno.findChild<QAction*>(QStringLiteral("mnuObrobkaPonowna"));
        ASSERT_NE(ponownie, nullptr);
        ASSERT_TRUE(ponownie->isEnabled());
        ponownie->trigger();
        EXPECT_FALSE(ponownie->isEnabled());
    }

    // A package the bank received: its transfers' titles, its mail and its request.
    QString opisPaczki(const QByteArray& p) {
        return tytulyWPaczce(p).join(QLatin1Char(',')) + QLatin1Char('|') + zWin1250(plikWPaczce(p, QStringLiteral("do_banku.mem"))) +
               QLatin1Char('|') + zWin1250(plikWPaczce(p, QStringLiteral("skrypt.mem"))).section(QLatin1Char(','), 3, 3);
    }

    QStringList stan() {
        QStringList s;
        const auto wiersze = [&](const QString& sql) {
            auto z = baza().przygotuj(sql);
            while (z.krok()) {
                QStringList w;
                for (int i = 0; i < z.liczbaKolumn(); ++i) w << z.wartosc(i).toString();
                s << w.join(QLatin1Char('|'));
            }
        };
        wiersze(QStringLiteral("SELECT Numer_przelewu, Numer_transmisji, Numer_transmisji_2, Statut, Data_dotarcia, Czas, Opis "
                               "FROM Przelewy ORDER BY Numer_przelewu"));
        wiersze(QStringLiteral("SELECT Numer_przelewu, Numer_transmisji, Numer_transmisji_2, Statut, Data_wyslania, Czas, Opis "
                               "FROM Zlecenia ORDER BY Numer_przelewu"));
        wiersze(QStringLiteral("SELECT Numer_transmisji, Przelewy, Zlecenia, Przelewy_zrealizowane, Przelewy_odrzucone, "
                               "Zlecenia_zrealizowane, Zlecenia_odrzucone, Jest_Poczta_do_banku, Poczta_do_banku, Opis, "
                               "Jest_Poczta_z_banku, Poczta_z_banku FROM Transmisje ORDER BY Numer_transmisji"));
        wiersze(QStringLiteral("SELECT Gielda, Kursy, Baza_bankow, Poczta, SaZlecenia, SaPrzelewy, SaPliki, SaWyciagi FROM Skrypt"));
        wiersze(QStringLiteral("SELECT Parametr, Wartosc FROM Parametry WHERE Parametr LIKE 'Transmisja w toku%'"));
        for (const QByteArray& p : bankTcp.paczki) s << opisPaczki(p);
        s << QString::number(dialogi->teksty().filter(QStringLiteral("bez jego odpowiedzi")).size());
        return s;
    }

    // stan() with the notices of a package without its answer counted from `tekstow` on.
    QStringList stanOd(qsizetype tekstow) {
        QStringList s = stan();
        s.last() = QString::number(dialogi->teksty().mid(tekstow).filter(QStringLiteral("bez jego odpowiedzi")).size());
        return s;
    }

    void czystyPrzebieg() {
        transmisjaZ(pelnaOdpowiedz);
        przelewDoWyslania(103);
        transmisjaZ(prostaOdpowiedz);
    }

    // One stopped or killed first transmission finished one way, then the second.
    void przerwanyPrzebieg(Dokonczenie d) {
        poczatek.przywroc(katalog());
        bankTcp.paczki.clear();
        krokStopu = GetParam();
        transmisjaZ(pelnaOdpowiedz);
        ASSERT_EQ(krokStopu, -100) << "the stop was never reached";
        const qint64 pierwsza = numerPrzelewu(101);
        if (!zabij) EXPECT_TRUE(JestWToku(baza(), pierwsza));
        start(d == Dokonczenie::Tak ? Odpowiedz::Tak : Odpowiedz::Nie);
        if (d == Dokonczenie::NieIArchiwum) zArchiwum(pierwsza);
        przelewDoWyslania(103);
        if (d == Dokonczenie::NieNastepnaIArchiwum) dialogi->odpowiedzi.push_back(Odpowiedz::Nie);
        transmisjaZ(prostaOdpowiedz);
        if (d == Dokonczenie::NieNastepnaIArchiwum) zArchiwum(pierwsza);
    }

    QStringList archiwum() const { return QDir(plik(QStringLiteral("archiwum"))).entryList(QDir::Files, QDir::Name); }

    // The first transmission from the beginning, the program killed once the whole answer
    // is received, before it is deciphered, and its folder and database put back as the
    // next start finds them. The transmission's number.
    qint64 zabitaPrzedDeszyfrowaniem() {
        poczatek.przywroc(katalog());
        bankTcp.paczki.clear();
        krokStopu = Deszyfrowanie;
        zabij = true;
        transmisjaZ(pelnaOdpowiedz);
        EXPECT_EQ(krokStopu, -100) << "the kill was never reached";
        zabicie.przywroc(katalog());
        zabij = false;
        return numerPrzelewu(101);
    }

    // At a boundary of the processing "&Kolejna próba" is hidden; a click on it, its signal
    // (as a press of its key a moment earlier gives it) and its key Alt+K wait in the queue.
    // The number of session windows met.
    int ponowNaGranicy() {
        int okien = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmTransmisja") && w->isVisible()) {
                auto* ponow = w->findChild<QPushButton*>(QStringLiteral("cmdRetry"));
                EXPECT_FALSE(ponow->isVisible());
                QMetaObject::invokeMethod(ponow, "click", Qt::QueuedConnection);
                QMetaObject::invokeMethod(ponow, "clicked", Qt::QueuedConnection);
                QMetaObject::invokeMethod(w, [w] { QTest::keyClick(w, Qt::Key_K, Qt::AltModifier); }, Qt::QueuedConnection);
                ++okien;
            }
        return okien;
    }

    Migawka poczatek, zabicie;
    QByteArray pelnaOdpowiedz, prostaOdpowiedz;
    int krokStopu = -100;
    bool zabij = false;
    bool anulujPrzyciskiem = false;   // the stop by "&Anuluj" (else Escape)
    bool anulujKlawiszem = false;     // the stop by its key Alt+A
    std::function<void()> naGranicy;  // at every boundary of the processing

    // The session window stays open after a processing that did not apply the answer:
    // the operator closes it once the box holding `fragment` is read.
    void zamknijOknoPo(const QString& fragment) {
        dialogi->przyPokazaniu = [fragment](const Komunikat& k) {
            if (!k.tekst.contains(fragment)) return;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("frmTransmisja"))
                    QMetaObject::invokeMethod(w->findChild<QPushButton*>(QStringLiteral("cmdCancel")), "click",
                                              Qt::QueuedConnection);
        };
    }
};

TEST_P(PrzerwanaObrobka, EndsAsOneCleanRun) {
    czystyPrzebieg();
    const QStringList czysta = stan();
    ASSERT_EQ(bankTcp.paczki.size(), 2);
    for (const bool k : {true, false}) {
        if (GetParam() < 0 && !k) continue;   // no step boundary to stop at
        zabij = k;
        for (const Dokonczenie d : {Dokonczenie::Tak, Dokonczenie::NieIArchiwum, Dokonczenie::NieNastepnaIArchiwum}) {
            if (k && d == Dokonczenie::NieIArchiwum) continue;   // the stop covers it
            SCOPED_TRACE(testing::Message() << (k ? "killed" : "stopped") << " then " << static_cast<int>(d));
            anulujPrzyciskiem = d != Dokonczenie::Tak;
            const qsizetype tekstow = dialogi->teksty().size();
            przerwanyPrzebieg(d);
            QStringList s = stanOd(tekstow);
            EXPECT_EQ(s, czysta);
        }
    }
}

// Alt+A ("&Anuluj") pressed while the answer is processed asks what Escape and a click
// ask, at the next boundary; OK stops there, and the start's Tak ends it as one clean run.
TEST_P(PrzerwanaObrobka, AltAAsksAsEscapeDoes) {
    if (GetParam() < 0) GTEST_SKIP() << "no step boundary to stop at";
    czystyPrzebieg();
    const QStringList czysta = stan();
    anulujKlawiszem = true;
    const qsizetype tekstow = dialogi->teksty().size();
    przerwanyPrzebieg(Dokonczenie::Tak);
    QStringList s = stan();
    s.last() = QString::number(dialogi->teksty().mid(tekstow).filter(QStringLiteral("bez jego odpowiedzi")).size());
    EXPECT_EQ(s, czysta);
    EXPECT_EQ(dialogi->teksty().mid(tekstow).filter(QStringLiteral("Uwaga trwa obróbka danych.")).size(), 1);
}

// Once the whole answer has come nothing starts another attempt or another processing:
// at every boundary of the processing "&Kolejna próba" is hidden, and its click, its
// signal and its key wait in the queue. The bank is called once for each transmission and
// receives each package once; all ends as one clean run, the archive included.
TEST_F(PrzerwanaObrobka, NothingStartsAnotherAttemptWhileTheAnswerIsProcessed) {
    czystyPrzebieg();
    const QStringList czysta = stan() << archiwum();
    const int polaczen = bankTcp.polaczen;

    poczatek.przywroc(katalog());
    bankTcp.paczki.clear();
    const qsizetype tekstow = dialogi->teksty().size();
    int granic = 0;
    naGranicy = [&] { granic += ponowNaGranicy(); };
    czystyPrzebieg();
    naGranicy = nullptr;
    QStringList s = stan();
    s.last() = QString::number(dialogi->teksty().mid(tekstow).filter(QStringLiteral("bez jego odpowiedzi")).size());
    EXPECT_EQ(s << archiwum(), czysta);
    EXPECT_EQ(bankTcp.polaczen - polaczen, 2);
    EXPECT_GT(granic, 20);
}

// The same on the test modem: the program does not dial again while the answer is processed.
TEST_F(PrzerwanaObrobka, NothingDialsAgainWhileTheAnswerIsProcessed) {
    const auto przebieg = [&](bool klikniecia) {
        poczatek.przywroc(katalog());
        BankModem modem(Zachowanie::Wzorowe, pelnaOdpowiedz);
        modemWUstawieniach(modem.sciezka);
        const qsizetype tekstow = dialogi->teksty().size();
        int granic = 0;
        if (klikniecia) naGranicy = [&] { granic += ponowNaGranicy(); };
        transmisjaZ(pelnaOdpowiedz);
        naGranicy = nullptr;
        if (klikniecia) {
            EXPECT_GT(granic, 10);
        }
        QStringList s = stan();
        s.last() = QString::number(dialogi->teksty().mid(tekstow).filter(QStringLiteral("bez jego odpowiedzi")).size());
        for (const QByteArray& p : modem.paczki()) s << opisPaczki(p);
        return s << QString::number(modem.polaczen) << archiwum();
    };
    const QStringList czysta = przebieg(false);
    EXPECT_EQ(przebieg(true), czysta);
}

// The first transmission's processing stops before its stamping. A second terminal (its
// own program folder, the same database) starts: the transmission is not its own, it
// neither settles it nor asks. Back here, the start's Nie; the next transmission
// prepares its package (103 at -1) and the program is killed before it goes out. At the
// next start 103 goes back to the queue, untouched by the first transmission's finish,
// and the first one is finished as it should be.
TEST_F(PrzerwanaObrobka, APackageThatNeverLeftIsNotTheStoppedOnes) {
    krokStopu = 3;
    transmisjaZ(pelnaOdpowiedz);
    const qint64 pierwsza = numerPrzelewu(101);
    ASSERT_TRUE(JestWToku(baza(), pierwsza));

    const QString tutaj = G().KatalogProgramu;
    QTemporaryDir drugi;
    for (const char* k : {"wy", "we", "archiwum", "tmp"}) QDir(drugi.path()).mkpath(QLatin1String(k));
    G().KatalogProgramu = drugi.path();
    const qsizetype tekstow = dialogi->teksty().size();
    {
        QWidget okno;
        DokonczPrzerwanaPrzyStarcie(&okno);
    }
    EXPECT_EQ(dialogi->teksty().size(), tekstow);
    EXPECT_TRUE(JestWToku(baza(), pierwsza));
    G().KatalogProgramu = tutaj;

    przelewDoWyslania(103);
    dialogi->odpowiedzi.push_back(Odpowiedz::Nie);
    const auto przygotuj = uslugiTransmisji().PrzygotowanieDanych;
    uslugiTransmisji().PrzygotowanieDanych = [&] {
        EXPECT_TRUE(przygotuj());
        zabicie.zrob(katalog());
        return false;   // the rest of this launch never happens
    };
    transmisjaZ(prostaOdpowiedz);
    uslugiTransmisji().PrzygotowanieDanych = przygotuj;
    zabij = true;
    start(Odpowiedz::Tak);
    EXPECT_EQ(numerPrzelewu(103), 0);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Przelewy WHERE Numer_transmisji = ? AND Data_dotarcia = '2026-03-14'"),
                     {pierwsza}),
              2);
    EXPECT_EQ(tekst(QStringLiteral("SELECT Opis FROM Przelewy WHERE Numer_przelewu = 101")), QStringLiteral("ZREALIZOWANY"));
    EXPECT_EQ(liczba(QStringLiteral("SELECT Statut FROM Zlecenia WHERE Numer_przelewu = 801")), 3);
    EXPECT_FALSE(JestWToku(baza(), pierwsza));
    EXPECT_TRUE(dialogi->teksty().filter(QStringLiteral("bez jego odpowiedzi")).isEmpty());
}

// The program is killed once the whole answer is received, before it is deciphered. The
// next run is operator 1's, whose key file is the settings' "Plik RSA"; the answer is
// operator 2's, enciphered for his own key file. At that start, with his key file gone,
// then replaced by another key, then with a wrong PIN, the start's Tak leaves the answer
// kept and offered, the box naming his key file and what to do (no PIN asked for a file
// that is not there; settling offered and declined for a key that does not open it); a
// Nie leaves it so too. The next Tak, his key file back, finishes it with his key file
// and all ends as one clean run, nothing of the received package left behind.
TEST_F(PrzerwanaObrobka, AReceivedAnswerWaitsForItsKeyFileAndPin) {
    czystyPrzebieg();
    const QStringList czysta = stan();
    const qsizetype tekstow = dialogi->teksty().size();
    const qint64 pierwsza = zabitaPrzedDeszyfrowaniem();
    const QString odebrana = plik(QStringLiteral("archiwum/o%1.lrq").arg(pierwsza));
    ASSERT_TRUE(QFile::exists(odebrana));
    EXPECT_FALSE(QFile::exists(plik(QStringLiteral("archiwum/b%1.zip").arg(pierwsza))));

    const QString klucz = plik(QStringLiteral("klucz_operatora.dat"));
    const QString klucze = QDir::toNativeSeparators(klucz);
    const auto podmien = [&](const QByteArray& tresc) {
        QFile f(klucz);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(tresc);
    };
    struct Przypadek {
        const char* co;
        std::function<void()> przygotuj, cofnij;
        QStringList piny;
        QString wPudelku;
        bool rozliczenie;   // settling is offered (and declined)
    };
    const Przypadek przypadki[] = {
        {"no key file", [&] { ASSERT_TRUE(QFile::rename(klucz, klucz + QStringLiteral(".bak"))); },
         [&] { ASSERT_TRUE(QFile::rename(klucz + QStringLiteral(".bak"), klucz)); }, {},
         QStringLiteral("Nie można odczytać odpowiedzi banku na transmisję nr %1: plik z kluczem %2 nie istnieje.\r"
                        "Odpowiedź otwiera tylko klucz, którym zaszyfrowano paczkę tej transmisji: jeżeli ten plik jest "
                        "na innym nośniku albo w kopii, odpowiedz Nie").arg(pierwsza).arg(klucze),
         true},
        {"another key", [&] { podmien("klucz klienta"); }, [&] { podmien("klucz operatora 2"); }, {DobryPin},
         QStringLiteral("Nie można odczytać odpowiedzi banku na transmisję nr %1: plik z kluczem %2 jej nie otwiera "
                        "(Błędny podpis elektroniczny).\rOdpowiedź otwiera tylko klucz, którym zaszyfrowano paczkę tej "
                        "transmisji: jeżeli w tym miejscu jest dziś inny plik z kluczem, odpowiedz Nie, przywróć tamten "
                        "plik i dokończ obróbkę ponownie").arg(pierwsza).arg(klucze),
         true},
        {"wrong PIN", [] {}, [] {}, {QStringLiteral("ZLY")},
         QStringLiteral("Plik z kluczem %1: zły PIN. Przy ponownej obróbce podaj PIN tego pliku z kluczem").arg(klucze), false},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.co);
        Migawka::otworzBaze(katalog());
        WczytajParametry(false);
        G().NumerOperatora = 1;
        G().PinKlucza.clear();
        p.przygotuj();
        piny = p.piny;
        const int pytan = pytanOPin;
        const qsizetype przed = dialogi->teksty().size();
        dialogi->odpowiedzi.push_back(Odpowiedz::Tak);
        if (p.rozliczenie) dialogi->odpowiedzi.push_back(Odpowiedz::Nie);
        {
            QWidget okno;
            DokonczPrzerwanaPrzyStarcie(&okno);
        }
        EXPECT_TRUE(dialogi->odpowiedzi.empty());
        EXPECT_EQ(pytanOPin - pytan, p.piny.size());
        const QStringList powiedziane = dialogi->teksty().mid(przed);
        EXPECT_EQ(powiedziane.filter(p.wPudelku).size(), 1) << powiedziane.join(u'|').toStdString();
        EXPECT_EQ(powiedziane.filter(QStringLiteral("pozostaje do obróbki")).size(), p.rozliczenie ? 0 : 1)
            << powiedziane.join(u'|').toStdString();
        for (const QString& zle : {QStringLiteral("błąd w czasie"), QStringLiteral("bez jego odpowiedzi")})
            EXPECT_TRUE(powiedziane.filter(zle).isEmpty()) << powiedziane.join(u'|').toStdString();
        EXPECT_TRUE(JestWToku(baza(), pierwsza));
        EXPECT_TRUE(QFile::exists(odebrana));
        // Declined, it stays offered.
        dialogi->odpowiedzi.push_back(Odpowiedz::Nie);
        {
            QWidget okno;
            DokonczPrzerwanaPrzyStarcie(&okno);
        }
        EXPECT_TRUE(JestWToku(baza(), pierwsza));
        p.cofnij();
    }

    start(Odpowiedz::Tak);
    EXPECT_FALSE(JestWToku(baza(), pierwsza));
    EXPECT_FALSE(QFile::exists(odebrana));
    EXPECT_FALSE(QFile::exists(plik(QStringLiteral("$bank.lrq"))));
    G().NumerOperatora = 2;
    przelewDoWyslania(103);
    transmisjaZ(prostaOdpowiedz);
    EXPECT_EQ(stanOd(tekstow), czysta);
}

// The program is killed before the deciphering and the operator's key file that enciphered
// the package is then gone for good. The start's Tak names that file and offers to settle
// the transmission without its answer: a Nie leaves it kept and offered, a Tak settles it,
// so that a lost key file never holds the transmission and its transfers for ever.
TEST_F(PrzerwanaObrobka, AReceivedAnswerWhoseKeyFileIsGoneMayBeSettled) {
    czystyPrzebieg();
    const qint64 n = zabitaPrzedDeszyfrowaniem();
    const QString klucz = plik(QStringLiteral("klucz_operatora.dat"));
    ASSERT_TRUE(QFile::remove(klucz));
    for (const Odpowiedz rozliczyc : {Odpowiedz::Nie, Odpowiedz::Tak}) {
        SCOPED_TRACE(rozliczyc == Odpowiedz::Tak ? "settled" : "kept");
        Migawka::otworzBaze(katalog());
        WczytajParametry(false);
        G().NumerOperatora = 1;
        const qsizetype przed = dialogi->teksty().size();
        dialogi->odpowiedzi.push_back(Odpowiedz::Tak);
        dialogi->odpowiedzi.push_back(rozliczyc);
        {
            QWidget okno;
            DokonczPrzerwanaPrzyStarcie(&okno);
        }
        EXPECT_TRUE(dialogi->odpowiedzi.empty());
        const QStringList powiedziane = dialogi->teksty().mid(przed);
        EXPECT_EQ(powiedziane.filter(QStringLiteral("Nie można odczytać odpowiedzi banku na transmisję nr %1: plik z kluczem "
                                                    "%2 nie istnieje.")
                                         .arg(n)
                                         .arg(QDir::toNativeSeparators(klucz)))
                      .filter(QStringLiteral("Czy rozliczyć tę transmisję bez odpowiedzi banku ?"))
                      .size(),
                  1)
            << powiedziane.join(u'|').toStdString();
        EXPECT_EQ(JestWToku(baza(), n), rozliczyc == Odpowiedz::Nie);
    }
}

// A kept answer is said so, and how it will be applied, when "&Anuluj" ends the session in
// the pause between the answer's last byte and its processing, and when it stops the
// processing (OK to the question, at the stamping): one box, no call for a new connection.
// The next transmission of the same run finishes it (Tak) with the key file that
// enciphered its package, though the settings name another, and all ends as one clean run.
TEST_F(PrzerwanaObrobka, AnAnswerKeptAfterAnulujIsSaidSoAndFinishedByTheNextTransmission) {
    czystyPrzebieg();
    const QStringList czysta = stan();
    for (const bool wPauzie : {true, false}) {
        SCOPED_TRACE(wPauzie ? "in the pause" : "in the processing");
        poczatek.przywroc(katalog());
        bankTcp.paczki.clear();
        const qsizetype tekstow = dialogi->teksty().size();
        anulujPrzyciskiem = true;
        if (wPauzie)
            db::ustawAkcjePunktu("odpowiedz-zachowana", [] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->objectName() == QLatin1String("frmTransmisja") && w->isVisible())
                        w->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
            });
        else
            krokStopu = 3;
        int granic = 0;   // boundaries of the processing met
        naGranicy = [&] { ++granic; };
        transmisjaZ(pelnaOdpowiedz);
        db::ustawAkcjePunktu("odpowiedz-zachowana", {});
        naGranicy = nullptr;
        const qint64 pierwsza = numerPrzelewu(101);
        ASSERT_TRUE(JestWToku(baza(), pierwsza));
        EXPECT_EQ(granic == 0, wPauzie) << granic;
        const QStringList powiedziane = dialogi->teksty().mid(tekstow);
        EXPECT_EQ(powiedziane.filter(QStringLiteral("Bank otrzymał paczkę transmisji nr %1, a jego odpowiedź jest zachowana, "
                                                    "ale nie została jeszcze obrobiona.\r\nProgram zaproponuje dokończenie "
                                                    "obróbki przy następnym uruchomieniu").arg(pierwsza)).size(),
                  1)
            << powiedziane.join(u'|').toStdString();
        for (const QString& zle : {QStringLiteral("Połącz się jeszcze raz"), QStringLiteral("bez jego odpowiedzi")})
            EXPECT_TRUE(powiedziane.filter(zle).isEmpty()) << powiedziane.join(u'|').toStdString();

        przelewDoWyslania(103);
        dialogi->odpowiedzi.push_back(Odpowiedz::Tak);   // finish the kept answer first
        bankTcp.ustawOdpowiedz(prostaOdpowiedz);
        piny = QStringList{DobryPin, DobryPin};
        transmisja();
        EXPECT_TRUE(dialogi->odpowiedzi.empty());
        EXPECT_EQ(stanOd(tekstow), czysta);
    }
}

// The received answer is kept twice until it is deciphered: archiwum/o<n>.lrq and o<n>.lrq
// in the program folder. The program is killed before the deciphering and the archive
// copy is found damaged: the start's Tak finishes the transmission from the other copy, as
// one clean run. Without the other copy the box names the damaged one and offers to
// settle the transmission without its answer, as for a damaged deciphered copy.
TEST_F(PrzerwanaObrobka, ADamagedCopyOfTheReceivedAnswerIsPassedOver) {
    czystyPrzebieg();
    const QStringList czysta = stan();
    for (const bool drugaKopia : {true, false}) {
        SCOPED_TRACE(drugaKopia ? "an intact copy beside" : "no other copy");
        const qsizetype tekstow = dialogi->teksty().size();
        const qint64 n = zabitaPrzedDeszyfrowaniem();
        const QString kopia = plik(QStringLiteral("archiwum/o%1.lrq").arg(n));
        const QString druga = plik(QStringLiteral("o%1.lrq").arg(n));
        ASSERT_TRUE(QFile::exists(druga));
        {
            QFile f(kopia);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            f.seek(f.size() / 2);
            f.write("\xff\xff\xff\xff", 4);
        }
        if (!drugaKopia) {
            ASSERT_TRUE(QFile::remove(druga));
            // Tak to finish it now, then Tak to settle it without the answer.
            dialogi->odpowiedzi.push_back(Odpowiedz::Tak);
        }
        start(Odpowiedz::Tak);
        const QStringList powiedziane = dialogi->teksty().mid(tekstow);
        if (drugaKopia) {
            EXPECT_TRUE(powiedziane.filter(QStringLiteral("uszkodzona")).isEmpty()) << powiedziane.join(u'|').toStdString();
            przelewDoWyslania(103);
            transmisjaZ(prostaOdpowiedz);
            EXPECT_EQ(stanOd(tekstow), czysta);
            continue;
        }
        EXPECT_EQ(powiedziane.filter(QStringLiteral("Nie można odczytać odpowiedzi banku na transmisję nr %1: zapisana kopia "
                                                    "odebranej odpowiedzi %2 jest uszkodzona, a innej jej kopii nie ma.\r"
                                                    "Czy rozliczyć tę transmisję bez odpowiedzi banku ?")
                                         .arg(n)
                                         .arg(QDir::toNativeSeparators(kopia)))
                      .size(),
                  1)
            << powiedziane.join(u'|').toStdString();
        EXPECT_EQ(powiedziane.filter(QStringLiteral("Paczka transmisji nr %1 mogła dotrzeć do banku bez jego odpowiedzi.").arg(n)).size(), 1)
            << powiedziane.join(u'|').toStdString();
        EXPECT_FALSE(JestWToku(baza(), n));
    }
}

// The first transmission carries the mail and the request for currency rates; its
// processing stops (Anuluj) before its stamping. While it waits, the operator writes a new
// mail. The next transmission carries that mail, and neither the first mail nor the
// request again (nothing is said to be held back); the archive then finishes the first.
// All ends as one clean run: each mail once and in its own transmission's row, the rates
// asked once, the request row empty.
// The same when the stop comes after the transmission's row was completed (the bank's
// tables, 17): the mail that went is recorded, the new one was never sent and goes.
TEST_F(PrzerwanaObrobka, AMailWrittenWhileAStoppedTransmissionWaitsGoesInTheNextPackage) {
    const QString nowa = QStringLiteral("Proszę o zmianę adresu korespondencyjnego.\r\n");
    sql(QStringLiteral("UPDATE Skrypt SET Kursy = 1"));
    poczatek.zrob(katalog());
    transmisjaZ(pelnaOdpowiedz);
    sql(QStringLiteral("UPDATE Skrypt SET Poczta = ?"), {nowa});
    przelewDoWyslania(103);
    transmisjaZ(prostaOdpowiedz);
    const QStringList czysta = stan();
    ASSERT_EQ(bankTcp.paczki.size(), 2);
    EXPECT_EQ(zWin1250(plikWPaczce(bankTcp.paczki.at(1), QStringLiteral("do_banku.mem"))), zWin1250(WindowsNaMazovia(nowa)));

    for (const int stop : {3, 17}) {
        SCOPED_TRACE(stop);
        poczatek.przywroc(katalog());
        bankTcp.paczki.clear();
        const qsizetype tekstow = dialogi->teksty().size();
        krokStopu = stop;
        anulujPrzyciskiem = true;
        transmisjaZ(pelnaOdpowiedz);
        const qint64 pierwsza = numerPrzelewu(101);
        ASSERT_TRUE(JestWToku(baza(), pierwsza));
        // The mail that went left the request row with its package; the request waits for
        // the answer, or is done once the row is completed.
        EXPECT_EQ(tekst(QStringLiteral("SELECT Poczta || '|' || Kursy FROM Skrypt")),
                  stop == 3 ? QStringLiteral("|1") : QStringLiteral("|0"));
        sql(QStringLiteral("UPDATE Skrypt SET Poczta = ?"), {nowa});
        start(Odpowiedz::Nie);
        przelewDoWyslania(103);
        dialogi->odpowiedzi.push_back(Odpowiedz::Nie);
        transmisjaZ(prostaOdpowiedz);
        zArchiwum(pierwsza);
        QStringList s = stanOd(tekstow);
        EXPECT_EQ(s, czysta);
        EXPECT_TRUE(dialogi->teksty().mid(tekstow).filter(QStringLiteral("Poczta do banku poszła już")).isEmpty());
    }
}

// A package that may have reached the bank without its answer: the answer does not
// decipher; the bank drops the line once the last piece of the package is handed over,
// before it takes it; the program is killed while the answer comes, before it is whole,
// and the next start settles the transmission; the program is killed just after the last
// byte of an answer that does not decipher, and the next start's Tak (the key's PIN
// right) settles it, its kept copy gone. Each way the transfers stay in realization and the mail
// that went stays in the transmission's row, which the archive shows (made when there is
// none), the box says that the mail may have reached the bank too, and the next package
// carries neither it nor the transfers again. The three end alike.
TEST_F(PrzerwanaObrobka, AMailThatMayHaveReachedTheBankStaysInTheArchive) {
    enum class Sposob { Deszyfrowanie, Zerwanie, Zabicie, ZabicieZOdpowiedzia };
    QStringList pierwszy;
    for (const Sposob sposob : {Sposob::Deszyfrowanie, Sposob::Zerwanie, Sposob::Zabicie, Sposob::ZabicieZOdpowiedzia}) {
        SCOPED_TRACE(static_cast<int>(sposob));
        poczatek.przywroc(katalog());
        bankTcp.paczki.clear();
        qsizetype tekstow = dialogi->teksty().size();
        if (sposob == Sposob::ZabicieZOdpowiedzia) {
            biblioteka->odmowDeszyfrowania = true;
            zamknijOknoPo(QStringLiteral("błąd w czasie deszyfrowania"));
            krokStopu = PunktyOdpowiedzi[0].second;
            zabij = true;
        }
        if (sposob == Sposob::Deszyfrowanie) {
            biblioteka->odmowDeszyfrowania = true;
            zamknijOknoPo(QStringLiteral("błąd w czasie deszyfrowania"));
        }
        if (sposob == Sposob::Zerwanie) {
            // Every attempt loses its line; the operator closes the window after the last.
            bankTcp.ustawZachowanie(Zachowanie::ZrywaPrzedKoncem);
            zamknijOknoPo(QStringLiteral("Połączenie nieudane !"));
        }
        if (sposob == Sposob::Zabicie)
            db::ustawAkcjePunktu("odpowiedz-nadchodzi", [&] {
                db::ustawAkcjePunktu("odpowiedz-nadchodzi", {});
                zabicie.zrob(katalog());
            });
        transmisjaZ(pelnaOdpowiedz);
        dialogi->przyPokazaniu = nullptr;
        bankTcp.ustawZachowanie(Zachowanie::Wzorowe);
        if (sposob == Sposob::Zabicie) {
            zabicie.przywroc(katalog());
            QWidget okno;
            DokonczPrzerwanaPrzyStarcie(&okno);
        }
        if (sposob == Sposob::ZabicieZOdpowiedzia) {
            ASSERT_EQ(krokStopu, -100) << "the kill was never reached";
            // What the killed program went on to say is thrown away with it; the start's
            // Tak answers that the transmission's processing was not finished.
            tekstow = dialogi->teksty().size();
            start(Odpowiedz::Tak);
            zabij = false;
            const qint64 n = numerPrzelewu(101);
            EXPECT_EQ(dialogi->teksty().mid(tekstow).filter(QStringLiteral("błąd w czasie deszyfrowania")).size(), 1);
            EXPECT_EQ(QDir(katalog()).entryList({QStringLiteral("*.lrq")}, QDir::Files), QStringList());
            EXPECT_FALSE(QFile::exists(plik(QStringLiteral("archiwum/o%1.lrq").arg(n))));
        }
        biblioteka->odmowDeszyfrowania = false;
        const qint64 numer = numerPrzelewu(101);
        ASSERT_GT(numer, 0);
        EXPECT_FALSE(JestWToku(baza(), numer));
        EXPECT_EQ(bankTcp.paczki.size(), sposob == Sposob::Zerwanie ? 0 : 1);
        const QStringList bez = dialogi->teksty().mid(tekstow).filter(QStringLiteral("bez jego odpowiedzi"));
        ASSERT_EQ(bez.size(), 1);
        EXPECT_EQ(bez.first(), QStringLiteral("Paczka transmisji nr %1 mogła dotrzeć do banku bez jego odpowiedzi.\r\n"
                                              "Wysłane w niej przelewy i zlecenia (3) pozostają w realizacji; następna "
                                              "transmisja potwierdzi je albo zwróci do kolejki.\r\n"
                                              "Wysłana w niej poczta do banku także mogła do niego dotrzeć: nie zostanie "
                                              "wysłana ponownie, jest w archiwum transmisji (\"Transmisje archiwalne\", "
                                              "transmisja nr %1).").arg(numer));
        // The archive lists the transmission and opens the mail that went in it.
        {
            frmTransmisjeArchiwalne okno(OknaArchiwum{});
            db::Recordset& rs = db::Env().rsdatTransmisje();
            ASSERT_TRUE(rs.Find(QStringLiteral("Numer_transmisji = ?"), {numer}));
            EXPECT_EQ(rs.tekst(QStringLiteral("Opis")), QStringLiteral("Brak odpowiedzi banku"));
            const SzczegolyTransmisji poczta = Szczegoly(rs, 8);
            EXPECT_EQ(poczta.rodzaj, SzczegolyTransmisji::Rodzaj::Tekst);
            EXPECT_EQ(poczta.tekst, QStringLiteral("Prośba o wyciąg za luty"));
        }
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM SkryptWyslany")), 0);

        przelewDoWyslania(103);
        transmisjaZ(prostaOdpowiedz);
        ASSERT_FALSE(bankTcp.paczki.isEmpty());
        EXPECT_TRUE(plikWPaczce(bankTcp.paczki.last(), QStringLiteral("do_banku.mem")).isEmpty());
        EXPECT_EQ(tytulyWPaczce(bankTcp.paczki.last()), QStringList{QStringLiteral("TYTUL-103")});
        if (bankTcp.paczki.size() == 2) bankTcp.paczki.removeFirst();
        QStringList s = stanOd(tekstow);
        // The order's sending time is the clock's at its leaving, which the ways reach
        // after pauses of their own.
        for (QString& w : s)
            if (w.startsWith(QStringLiteral("801|"))) w = w.section(QLatin1Char('|'), 0, 3) + QLatin1Char('|') + w.section(QLatin1Char('|'), 6);
        if (pierwszy.isEmpty()) pierwszy = s;
        else EXPECT_EQ(s, pierwszy);
    }
}

// A kept answer that cannot be read (its copy damaged, or an answer without the
// balances) or cannot be applied here (a sound copy holding a file whose name of 300
// characters no file may bear) is said so in plain words after the start's Tak, a sound
// copy not called damaged, and the transmission may be settled as one that got no
// answer: its transfers stay in realization, nothing is offered at the next start, and
// the next package carries neither them nor the mail.
TEST_F(PrzerwanaObrobka, AKeptAnswerThatCannotBeReadMayBeSettledWithoutIt) {
    enum class Kopia { Uszkodzona, BezSald, DlugaNazwa };
    for (const Kopia rodzaj : {Kopia::Uszkodzona, Kopia::BezSald, Kopia::DlugaNazwa}) {
        SCOPED_TRACE(static_cast<int>(rodzaj));
        const bool uszkodzona = rodzaj == Kopia::Uszkodzona;
        poczatek.przywroc(katalog());
        bankTcp.paczki.clear();
        krokStopu = 3;
        zabij = true;
        transmisjaZ(pelnaOdpowiedz);
        const qint64 pierwsza = numerPrzelewu(101);
        zabicie.przywroc(katalog());
        const QString kopia = plik(QStringLiteral("archiwum/b%1.zip").arg(pierwsza));
        ASSERT_TRUE(QFile::exists(kopia));
        if (uszkodzona) {
            QFile f(kopia);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            f.seek(f.size() / 2);
            f.write("\xff\xff\xff\xff", 4);
        } else if (rodzaj == Kopia::DlugaNazwa) {
            // The whole answer and one more file of a name too long for any file system here.
            const QString zip = plik(QStringLiteral("dluga.zip"));
            {
                QFile f(zip);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(pelnaOdpowiedz);
            }
            int blad = 0;
            zip_t* za = zip_open(QFile::encodeName(zip).constData(), 0, &blad);
            ASSERT_NE(za, nullptr);
            static const char tresc[] = "tresc";
            ASSERT_GE(zip_file_add(za, (std::string(300, 'a') + ".txt").c_str(),
                                   zip_source_buffer(za, tresc, sizeof tresc - 1, 0), ZIP_FL_ENC_RAW),
                      0);
            ASSERT_EQ(zip_close(za), 0);
            ZapiszWArchiwum(zip, kopia);
        } else {
            // The bank's script without the balances file.
            QTemporaryDir d;
            QFile skrypt(d.filePath(QStringLiteral("skrypt.mem")));
            ASSERT_TRUE(skrypt.open(QIODevice::WriteOnly));
            skrypt.write("\"ODP\",13,\"20260314\",\"10:15:02\",\r\n");
            skrypt.close();
            const QString zip = plik(QStringLiteral("niepelna.zip"));
            ASSERT_GE(lorq32::ab_zip(QFile::encodeName(zip).constData(), QFile::encodeName(d.filePath(QStringLiteral("*.*"))).constData()), 1);
            ZapiszWArchiwum(zip, kopia);
        }
        // The archive window offers the run again, which the processing's row invites.
        frmTransmisjeArchiwalne archiwum(OknaArchiwum{});
        auto& siatka = formy::kontrolka<QTableView>(archiwum, QStringLiteral("DataGrid1"));
        siatka.setCurrentIndex(siatka.model()->index(0, 0));
        QAction* ponownie = archiwum.findChild<QAction*>(QStringLiteral("mnuObrobkaPonowna"));
        ASSERT_NE(ponownie, nullptr);
        EXPECT_EQ(tekst(QStringLiteral("SELECT Opis FROM Transmisje WHERE Numer_transmisji = ?"), {pierwsza}),
                  QStringLiteral("Błąd obróbki danych"));
        EXPECT_TRUE(ponownie->isEnabled());

        const qsizetype tekstow = dialogi->teksty().size();
        dialogi->odpowiedzi.push_back(Odpowiedz::Tak);   // finish it now
        dialogi->odpowiedzi.push_back(Odpowiedz::Tak);   // settle it without the answer
        {
            QWidget okno;
            DokonczPrzerwanaTransmisje(&okno);
        }
        EXPECT_TRUE(dialogi->odpowiedzi.empty());
        const QStringList powiedziane = dialogi->teksty().mid(tekstow);
        ASSERT_EQ(powiedziane.size(), 3) << powiedziane.join(u'|').toStdString();
        EXPECT_TRUE(powiedziane.at(0).contains(QStringLiteral("nie została dokończona")));
        EXPECT_EQ(powiedziane.at(1), QStringLiteral("Nie można odczytać odpowiedzi banku na transmisję nr %1: %2.\rCzy rozliczyć tę "
                                                    "transmisję bez odpowiedzi banku ?")
                                         .arg(pierwsza)
                                         .arg(rodzaj == Kopia::DlugaNazwa
                                                  ? QStringLiteral("odpowiedź zawiera plik o nazwie, której nie można nadać "
                                                                   "plikowi na tym komputerze")
                                                  : QStringLiteral("zapisana kopia odpowiedzi jest uszkodzona albo niepełna")));
        EXPECT_TRUE(powiedziane.at(2).startsWith(QStringLiteral("Paczka transmisji nr %1 mogła dotrzeć do banku bez jego odpowiedzi.").arg(pierwsza)));
        EXPECT_TRUE(powiedziane.at(2).contains(QStringLiteral("poczta do banku także mogła do niego dotrzeć")));
        EXPECT_EQ(tekst(QStringLiteral("SELECT Poczta_do_banku FROM Transmisje WHERE Numer_transmisji = ?"), {pierwsza}),
                  QStringLiteral("Prośba o wyciąg za luty"));
        EXPECT_FALSE(JestWToku(baza(), pierwsza));
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Przelewy WHERE Numer_transmisji = ? AND Statut = 1 "
                                        "AND Numer_transmisji_2 = 0"), {pierwsza}),
                  2);
        // The row made by the stopped processing says the transmission got no answer. The
        // run again, still offered by the window opened before, says why it cannot run and
        // is offered no more.
        EXPECT_EQ(tekst(QStringLiteral("SELECT Opis FROM Transmisje WHERE Numer_transmisji = ?"), {pierwsza}),
                  OpisBezOdpowiedzi());
        const QString dlaczego = QStringLiteral("Transmisja nr %1 nie czeka na obróbkę: odpowiedź banku jest już zapisana "
                                                "w bazie albo transmisja została rozliczona bez niej.").arg(pierwsza);
        ponownie->trigger();
        EXPECT_EQ(dialogi->teksty().last(), dlaczego);
        EXPECT_FALSE(ponownie->isEnabled());
        EXPECT_EQ(formy::kontrolka<QLabel>(archiwum, QStringLiteral("lblObrobkaPonowna")).text(),
                  QStringLiteral("Obróbka ponowna: ") + dlaczego);
        EXPECT_EQ(tekst(QStringLiteral("SELECT Opis FROM Transmisje WHERE Numer_transmisji = ?"), {pierwsza}),
                  OpisBezOdpowiedzi());

        // Nothing is offered any more; the next package carries only what was marked since.
        const qsizetype dalej = dialogi->teksty().size();
        {
            QWidget okno;
            DokonczPrzerwanaPrzyStarcie(&okno);
        }
        EXPECT_EQ(dialogi->teksty().size(), dalej);
        przelewDoWyslania(103);
        transmisjaZ(prostaOdpowiedz);
        ASSERT_EQ(bankTcp.paczki.size(), 2);
        EXPECT_EQ(tytulyWPaczce(bankTcp.paczki.at(1)), QStringList{QStringLiteral("TYTUL-103")});
        EXPECT_TRUE(plikWPaczce(bankTcp.paczki.at(1), QStringLiteral("do_banku.mem")).isEmpty());
        zabij = false;
    }
}

// A stopped processing had stamped the package and applied the bank's statuses (101
// realized, the order rejected) when the program was killed; its kept copy is then found
// damaged and the transmission settled without it. What was applied stays, and the row
// and the box say so: the row "Odpowiedź zapisana w części" with the counts applied, the
// box that the package reached the bank, what was applied, that the rest was not, and
// that the transfer without a status (102) stays in realization; no word of a package
// that may have reached the bank without its answer.
TEST_F(PrzerwanaObrobka, ASettledTransmissionSaysWhatOfItsAnswerWasApplied) {
    krokStopu = 9;
    zabij = true;
    transmisjaZ(pelnaOdpowiedz);
    zabij = false;
    const qint64 n = numerPrzelewu(101);
    zabicie.przywroc(katalog());
    QFile f(plik(QStringLiteral("archiwum/b%1.zip").arg(n)));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(f.size() / 2);
    f.write("\xff\xff\xff\xff", 4);
    f.close();
    const qsizetype tekstow = dialogi->teksty().size();
    dialogi->odpowiedzi.push_back(Odpowiedz::Tak);   // finish it now
    dialogi->odpowiedzi.push_back(Odpowiedz::Tak);   // settle it without the answer
    {
        QWidget okno;
        DokonczPrzerwanaTransmisje(&okno);
    }
    const QStringList powiedziane = dialogi->teksty().mid(tekstow);
    ASSERT_EQ(powiedziane.size(), 3) << powiedziane.join(u'|').toStdString();
    const QString pudelko = powiedziane.at(2);
    EXPECT_TRUE(pudelko.startsWith(QStringLiteral("Paczka transmisji nr %1 dotarła do banku, ale jego odpowiedź została "
                                                  "zapisana tylko w części").arg(n)))
        << pudelko.toStdString();
    for (const QString& jest : {QStringLiteral("przelewy zrealizowane 1, przelewy odrzucone 0, zlecenia zrealizowane 0, "
                                               "zlecenia odrzucone 1"),
                                QStringLiteral("nie została zapisana"), QStringLiteral("(1) pozostają w realizacji"),
                                QStringLiteral("poczta do banku nie zostanie wysłana ponownie")})
        EXPECT_TRUE(pudelko.contains(jest)) << jest.toStdString() << " | " << pudelko.toStdString();
    EXPECT_FALSE(pudelko.contains(QStringLiteral("bez jego odpowiedzi"))) << pudelko.toStdString();
    EXPECT_FALSE(JestWToku(baza(), n));
    EXPECT_EQ(tekst(QStringLiteral("SELECT Opis || '|' || Przelewy || '|' || Zlecenia || '|' || Przelewy_zrealizowane || '|' || "
                                   "Przelewy_odrzucone || '|' || Zlecenia_zrealizowane || '|' || Zlecenia_odrzucone || '|' || "
                                   "Poczta_do_banku FROM Transmisje WHERE Numer_transmisji = ?"),
                   {n}),
              OpisCzesciOdpowiedzi() + QStringLiteral("|2|1|1|0|0|1|Prośba o wyciąg za luty"));
    EXPECT_EQ(tekst(QStringLiteral("SELECT group_concat(Numer_przelewu || ':' || Statut, ',') FROM "
                                   "(SELECT Numer_przelewu, Statut FROM Przelewy UNION ALL SELECT Numer_przelewu, Statut "
                                   "FROM Zlecenia ORDER BY 1)")),
              QStringLiteral("101:0,102:1,801:3"));
}

// The line drops in the middle of the bank's answer: one box says what happened (with
// the system's words where it gave any) and what follows, once the launch has settled the
// package; the window's own reminder and the session's box say it no more. Over TCP and
// the modem.
TEST_F(PrzerwanaObrobka, ALineLostInTheMiddleOfTheAnswerShowsOneBox) {
    for (const bool przezModem : {false, true}) {
        SCOPED_TRACE(przezModem ? "modem" : "TCP");
        poczatek.przywroc(katalog());
        bankTcp.paczki.clear();
        BankModem modem(Zachowanie::ZrywaWPolowieOdpowiedzi, prostaOdpowiedz);
        if (przezModem) modemWUstawieniach(modem.sciezka);
        else bankTcp.ustawZachowanie(Zachowanie::ZrywaWPolowieOdpowiedzi);
        const qsizetype tekstow = dialogi->teksty().size();
        transmisjaZ(pelnaOdpowiedz);
        bankTcp.ustawZachowanie(Zachowanie::Wzorowe);
        QStringList powiedziane = dialogi->teksty().mid(tekstow);
        powiedziane.removeAll(QStringLiteral("Wysłać przelewy zaznaczone do wysłania"));
        ASSERT_EQ(powiedziane.size(), 1) << powiedziane.join(u'|').toStdString();
        const QString pudelko = powiedziane.first();
        EXPECT_TRUE(pudelko.startsWith(QStringLiteral("Połączenie z bankiem zostało przerwane w czasie odbioru jego odpowiedzi")))
            << pudelko.toStdString();
        for (const QString& jest : {QStringLiteral("nie zostanie ona wysłana ponownie"),
                                    QStringLiteral("Paczka transmisji nr %1 mogła dotrzeć do banku bez jego odpowiedzi.")
                                        .arg(numerPrzelewu(101)),
                                    QStringLiteral("(3) pozostają w realizacji"), QStringLiteral("poczta do banku także mogła")})
            EXPECT_TRUE(pudelko.contains(jest)) << jest.toStdString() << " | " << pudelko.toStdString();
    }
}

// The bank begins to answer and the line drops, right after its announcement (its header
// on the modem) or in the middle of its answer. Nothing sends the package again: the
// transmission ends as one that may have reached the bank, as one whose whole answer came
// but could not be stored (the clean run compared with): the bank received the package
// once, its transfers and order stay in realization, its mail stays in its row of the
// archive, the box says so, and the next package carries only the transfer marked since,
// with the reminders of the others. Over TCP and the modem.
TEST_F(PrzerwanaObrobka, AnAnswerCutShortSendsNothingAgain) {
    for (const bool przezModem : {false, true}) {
        SCOPED_TRACE(przezModem ? "modem" : "TCP");
        BankModem drugi(Zachowanie::Wzorowe, prostaOdpowiedz);
        const auto przebieg = [&](Zachowanie pierwszy) {
            poczatek.przywroc(katalog());
            bankTcp.paczki.clear();
            const qsizetype tekstow = dialogi->teksty().size();
            const QString plikBanku = plik(QStringLiteral("$bank.lrq"));
            if (pierwszy == Zachowanie::Wzorowe)
                db::ustawAkcjePunktu("paczka-wychodzi", [&] { QDir().mkdir(plikBanku); });
            BankModem modem(pierwszy, prostaOdpowiedz);
            if (przezModem) modemWUstawieniach(modem.sciezka);
            else bankTcp.ustawZachowanie(pierwszy);
            transmisjaZ(przezModem ? prostaOdpowiedz : pelnaOdpowiedz);
            db::ustawAkcjePunktu("paczka-wychodzi", {});
            QDir().rmdir(plikBanku);
            bankTcp.ustawZachowanie(Zachowanie::Wzorowe);
            if (przezModem) modemWUstawieniach(drugi.sciezka);
            const qsizetype drugiePrzed = drugi.paczki().size();
            przelewDoWyslania(103);
            transmisjaZ(prostaOdpowiedz);
            QStringList w = stanOd(tekstow) << archiwum();
            // An order's sending time is the moment its package left, which the runs' pauses move.
            for (QString& r : w)
                if (r.startsWith(QLatin1String("801|"))) r = r.section(QLatin1Char('|'), 0, 3);
            QList<QByteArray> paczki = przezModem ? modem.paczki() + drugi.paczki().mid(drugiePrzed) : bankTcp.paczki;
            for (const QByteArray& p : std::as_const(paczki)) w << opisPaczki(p) << zWin1250(plikWPaczce(p, QStringLiteral("ponaglen.txt")));
            EXPECT_EQ(paczki.size(), 2) << w.join(u'|').toStdString();
            EXPECT_FALSE(dialogi->teksty().mid(tekstow).contains(QStringLiteral("Połączenie nieudane !")));
            return w;
        };
        const QStringList czysta = przebieg(Zachowanie::Wzorowe);
        EXPECT_EQ(czysta.filter(QStringLiteral("Brak odpowiedzi banku")).size(), 1) << czysta.join(u'|').toStdString();
        for (const Zachowanie z : {Zachowanie::ZrywaPoZapowiedzi, Zachowanie::ZrywaWPolowieOdpowiedzi}) {
            SCOPED_TRACE(static_cast<int>(z));
            EXPECT_EQ(przebieg(z), czysta);
        }
    }
}

// An earlier transmission waits with its kept answer (the start's Nie, the next launch's Nie
// again); the next one is killed with its whole answer on the disk under the session's name
// only. A run again of the earlier one, at the next start (Tak for both) or from the archive
// before any start took the later answer, never takes the later answer with it: both end as
// one clean run, nothing settled without its answer.
TEST_F(PrzerwanaObrobka, ARunAgainOfAnEarlierAnswerKeepsALaterOneLeftUnderTheSessionsName) {
    czystyPrzebieg();
    const QStringList czysta = stan();
    for (const bool zArchiwum : {false, true}) {
        SCOPED_TRACE(zArchiwum ? "from the archive" : "at the start");
        poczatek.przywroc(katalog());
        bankTcp.paczki.clear();
        const qsizetype tekstow = dialogi->teksty().size();
        zabij = true;
        krokStopu = -3;
        transmisjaZ(pelnaOdpowiedz);
        ASSERT_EQ(krokStopu, -100);
        const qint64 pierwsza = numerPrzelewu(101);
        start(Odpowiedz::Nie);
        przelewDoWyslania(103);
        dialogi->odpowiedzi.push_back(Odpowiedz::Nie);
        krokStopu = -6;
        transmisjaZ(prostaOdpowiedz);
        ASSERT_EQ(krokStopu, -100);
        zabij = false;
        zabicie.przywroc(katalog());
        ASSERT_TRUE(JestWToku(baza(), numerPrzelewu(103)));
        G().PinKlucza.clear();
        piny = QStringList{DobryPin, DobryPin};
        QWidget okno;
        if (zArchiwum) ObrobPonownieTransmisje(&okno, pierwsza);
        dialogi->odpowiedzi.push_back(Odpowiedz::Tak);
        if (!zArchiwum) dialogi->odpowiedzi.push_back(Odpowiedz::Tak);
        DokonczPrzerwanaPrzyStarcie(&okno);
        EXPECT_TRUE(dialogi->odpowiedzi.empty());
        EXPECT_EQ(stanOd(tekstow), czysta);
    }
}

// A step whose write fails: another terminal holds the database for writing while the
// orders' statuses are stored (step 8), or while the package's rows are stamped (step 3),
// past the wait. The step is undone, the operator is told which part is not recorded,
// and the transmission stays offered; the start's Tak runs it again and all ends as one
// clean run, the transmission's mail from the bank included (a failed stamping leaves
// the confirmation of 101 unfound in the first run: its notice is not the bank's mail).
TEST_F(PrzerwanaObrobka, AStepWhoseWriteFailsStaysOfferedAndEndsAsOneCleanRun) {
    czystyPrzebieg();
    const QStringList czysta = stan();

    struct Przypadek {
        int krok;
        const char* czesc;
    };
    for (const Przypadek& przypadek : {Przypadek{8, "Zlecenia potwierdzenie"}, Przypadek{3, "Przelewy wysłane"}}) {
        SCOPED_TRACE(przypadek.krok);
        poczatek.przywroc(katalog());
        bankTcp.paczki.clear();
        db::Env().dbBaza().ustawLimitOczekiwania(50);
        db::Polaczenie inny;
        inny.otworz(db::Env().sciezkaBazy(), kluczTestowy());
        const auto obrob = uslugiTransmisji().ObrobDaneZwrotne;
        uslugiTransmisji().ObrobDaneZwrotne = [&](const KontekstObrobki& k) {
            KontekstObrobki z = k;
            z.przedKrokiem = [&, k](int nr) {
                if (nr == przypadek.krok) inny.BeginTrans();
                else if (inny.poziomTransakcji() > 0) inny.RollbackTrans();
                if (k.przedKrokiem) k.przedKrokiem(nr);
            };
            return obrob(z);
        };
        zamknijOknoPo(QStringLiteral("nie została zapisana w całości"));
        const qsizetype tekstow = dialogi->teksty().size();
        transmisjaZ(pelnaOdpowiedz);
        uslugiTransmisji().ObrobDaneZwrotne = obrob;
        dialogi->przyPokazaniu = nullptr;
        db::Env().dbBaza().ustawLimitOczekiwania(30000);
        const qint64 pierwsza = numerPrzelewu(101);
        const QStringList powiedziane = dialogi->teksty().mid(tekstow);
        EXPECT_EQ(powiedziane.filter(QStringLiteral("Nie zapisano: %1.").arg(QString::fromUtf8(przypadek.czesc))).size(), 1)
            << powiedziane.join(u'|').toStdString();
        EXPECT_TRUE(JestWToku(baza(), pierwsza));
        EXPECT_EQ(tekst(QStringLiteral("SELECT Opis FROM Transmisje WHERE Numer_transmisji = ?"), {pierwsza}),
                  QStringLiteral("Obróbka niepełna"));
        if (przypadek.krok == 8) {
            EXPECT_EQ(liczba(QStringLiteral("SELECT Statut FROM Zlecenia WHERE Numer_przelewu = 801")), 1);
            // The transfers' statuses of the step before are in.
            EXPECT_EQ(tekst(QStringLiteral("SELECT Opis FROM Przelewy WHERE Numer_przelewu = 101")), QStringLiteral("ZREALIZOWANY"));
        }

        start(Odpowiedz::Tak);
        przelewDoWyslania(103);
        transmisjaZ(prostaOdpowiedz);
        QStringList s = stanOd(tekstow);
        EXPECT_EQ(s, czysta);
    }
}

// The kept answer is taken out again while a file on the way cannot be written: its work
// copy archiwum/b<n>.tmp (a folder stands in its place), or a file it unpacks into `we`.
// The copy itself is sound: the operator is told which file and why, nothing is offered
// to be settled, and the transmission stays offered; once the file can be written the
// start's Tak finishes it, and all ends as one clean run.
TEST_F(PrzerwanaObrobka, AKeptAnswerThatCannotBeWrittenOutStaysOffered) {
    czystyPrzebieg();
    const QStringList czysta = stan();
    for (const bool robocza : {true, false}) {
        SCOPED_TRACE(robocza);
        poczatek.przywroc(katalog());
        bankTcp.paczki.clear();
        krokStopu = 3;
        zabij = true;
        const qsizetype tekstow = dialogi->teksty().size();
        transmisjaZ(pelnaOdpowiedz);
        const qint64 pierwsza = numerPrzelewu(101);
        zabicie.przywroc(katalog());
        zabij = false;
        const QString zawada = robocza ? plik(QStringLiteral("archiwum/b%1.tmp").arg(pierwsza)) : plik(QStringLiteral("we/skrypt.mem"));
        QFile::remove(zawada);   // the killed run's unpacked file
        ASSERT_TRUE(QDir().mkpath(zawada + QStringLiteral("/zawada")));
        start(Odpowiedz::Tak);
        const QStringList powiedziane = dialogi->teksty().mid(tekstow);
        EXPECT_TRUE(powiedziane.filter(QStringLiteral("uszkodzona")).isEmpty()) << powiedziane.join(u'|').toStdString();
        const QStringList nieodczytana = powiedziane.filter(QStringLiteral("Nie można odczytać zapisanej odpowiedzi banku na transmisję nr %1").arg(pierwsza));
        ASSERT_EQ(nieodczytana.size(), 1) << powiedziane.join(u'|').toStdString();
        EXPECT_TRUE(nieodczytana.first().contains(robocza ? zawada : plik(QStringLiteral("we")))) << nieodczytana.first().toStdString();
        EXPECT_TRUE(JestWToku(baza(), pierwsza));
        EXPECT_TRUE(MoznaDokonczyc(baza(), pierwsza));
        EXPECT_EQ(liczba(QStringLiteral("SELECT Statut FROM Zlecenia WHERE Numer_przelewu = 801")), 1);

        ASSERT_TRUE(QDir(zawada).removeRecursively());
        start(Odpowiedz::Tak);
        przelewDoWyslania(103);
        transmisjaZ(prostaOdpowiedz);
        QStringList s = stanOd(tekstow);
        EXPECT_EQ(s, czysta);
    }
}

// The disk of the archive folder or of `we` is full while the bank's answer is kept and
// taken out: the received package's copy archiwum/o<n>.lrq, the deciphered answer's copy
// archiwum/b<n>.zip, the answer's files unpacked into `we`, and the work copy
// archiwum/b<n>.tmp when a kept answer is run again. Each time the box names the file (or
// the folder) and the reason, nothing is called damaged, nothing is settled without the
// answer, and the transmission stays offered; the program closed or killed at the box,
// the disk freed and the start's Tak, all ends as one clean run, the archive folder
// included, and nothing of the answer is left beside it.
TEST_F(PrzerwanaObrobka, AFullDiskNeverLosesTheAnswer) {
    czystyPrzebieg();
    const QStringList czysta = stan() << archiwum();
    const qint64 n = numerPrzelewu(101);
    const QString archiwumFolder = plik(QStringLiteral("archiwum")), weFolder = plik(QStringLiteral("we"));
    struct Przypadek {
        const char* nazwa;
        QByteArray awaria;     // what is full
        QString wPudelku;      // the file or folder the box names
        bool wStarcie;         // the disk is full at the start that runs a kept answer again
    };
    const Przypadek przypadki[] = {
        {"odebrana", QStringLiteral("o%1.lrq:zapis").arg(n).toUtf8(), QStringLiteral("archiwum/o%1.lrq").arg(n), false},
        {"odszyfrowana", QStringLiteral("b%1.zip:zatwierdzenie").arg(n).toUtf8(), QStringLiteral("archiwum/b%1.zip").arg(n), false},
        {"archiwum", test::awariaFolderu(archiwumFolder), QStringLiteral("archiwum/o%1.lrq").arg(n), false},
        {"we", test::awariaFolderu(weFolder), QStringLiteral("we"), false},
        {"robocza", QStringLiteral("b%1.tmp:oproznienie").arg(n).toUtf8(), QStringLiteral("archiwum/b%1.tmp").arg(n), true},
    };
    for (const Przypadek& p : przypadki) {
        for (const bool zabity : {false, true}) {
            SCOPED_TRACE(testing::Message() << p.nazwa << (zabity ? " killed" : " closed"));
            poczatek.przywroc(katalog());
            bankTcp.paczki.clear();
            const qsizetype tekstow = dialogi->teksty().size();
            if (p.wStarcie) {
                // The first run is killed once its answer is kept; the start meets the full disk.
                krokStopu = 3;
                zabij = true;
                transmisjaZ(pelnaOdpowiedz);
                zabij = false;
                zabicie.przywroc(katalog());
                awariaZapisuW(p.awaria);
                if (zabity) dialogi->przyPokazaniu = [&](const Komunikat& k) {
                    if (k.tekst.contains(QStringLiteral("pozostaje do obróbki"))) zabicie.zrob(katalog());
                };
                start(Odpowiedz::Tak);
            } else {
                // The disk fills up once the package has gone (its copy k<n>.zip is written).
                db::ustawAkcjePunktu("paczka-wychodzi", [&] {
                    db::ustawAkcjePunktu("paczka-wychodzi", {});
                    awariaZapisuW(p.awaria);
                });
                dialogi->przyPokazaniu = [&](const Komunikat& k) {
                    if (!k.tekst.contains(QStringLiteral("pozostaje do obróbki"))) return;
                    if (zabity) zabicie.zrob(katalog());
                    for (QWidget* w : QApplication::topLevelWidgets())
                        if (w->objectName() == QLatin1String("frmTransmisja"))
                            QMetaObject::invokeMethod(w->findChild<QPushButton*>(QStringLiteral("cmdCancel")), "click",
                                                      Qt::QueuedConnection);
                };
                transmisjaZ(pelnaOdpowiedz);
            }
            dialogi->przyPokazaniu = nullptr;
            awariaZapisuW({});   // the disk freed
            if (zabity) zabicie.przywroc(katalog());
            const QStringList powiedziane = dialogi->teksty().mid(tekstow);
            const QStringList pudelko = powiedziane.filter(QStringLiteral("pozostaje do obróbki"));
            ASSERT_EQ(pudelko.size(), 1) << powiedziane.join(u'|').toStdString();
            EXPECT_TRUE(pudelko.first().contains(plik(p.wPudelku))) << pudelko.first().toStdString();
            if (QByteArray(p.nazwa) != "we")
                EXPECT_TRUE(pudelko.first().contains(QStringLiteral("brak miejsca na dysku"))) << pudelko.first().toStdString();
            for (const QString& zle : {QStringLiteral("uszkodzona"), QStringLiteral("błąd w czasie"), QStringLiteral("bez jego odpowiedzi"),
                                       QStringLiteral("rozliczyć")})
                EXPECT_TRUE(powiedziane.filter(zle).isEmpty()) << powiedziane.join(u'|').toStdString();
            EXPECT_TRUE(JestWToku(baza(), n));
            EXPECT_TRUE(MoznaDokonczyc(baza(), n));
            for (const QString& d : QDir(archiwumFolder).entryList(QDir::Files | QDir::Hidden))
                EXPECT_GT(QFileInfo(QDir(archiwumFolder).filePath(d)).size(), 0) << d.toStdString();

            start(Odpowiedz::Tak);
            przelewDoWyslania(103);
            transmisjaZ(prostaOdpowiedz);
            EXPECT_EQ(stanOd(tekstow) << archiwum(), czysta);
            EXPECT_EQ(QDir(katalog()).entryList({QStringLiteral("*.lrq")}, QDir::Files), QStringList());
        }
    }
}

// The archive folder or `we` on a small file system that fills up once the package has
// gone: after the box that names the file and the full disk, the session window says that
// the session is over, that the answer is kept and how it will be applied (the whole text,
// within a 1024 x 768 screen), and its one button closes it from the keyboard ("&Kolejna
// próba" hidden); nothing is settled without the answer.
TEST_F(PrzerwanaObrobka, AfterAFullDiskTheWindowSaysTheSessionEndedAndTheAnswerIsKept) {
    for (const char* folder : {"archiwum", "we"}) {
        SCOPED_TRACE(folder);
        poczatek.przywroc(katalog());
        bankTcp.paczki.clear();
        const qsizetype tekstow = dialogi->teksty().size();
        test::PelnyDysk dysk(plik(QLatin1String(folder)));
        db::ustawAkcjePunktu("paczka-wychodzi", [&] {
            db::ustawAkcjePunktu("paczka-wychodzi", {});
            dysk.zapelnij();
        });
        QStringList widok;
        bool calyTekst = false;
        dialogi->przyPokazaniu = [&](const Komunikat& k) {
            if (!k.tekst.contains(QStringLiteral("pozostaje do obróbki"))) return;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("frmTransmisja"))
                    // Read once the processing has returned and the window waits for the operator.
                    QTimer::singleShot(0, w, [&widok, &calyTekst, w] {
                        // The explanation is shown whole: its label has the height its text
                        // needs at its width, and the window still fits a 1024 x 768 screen.
                        auto* koniec = w->findChild<QLabel*>(QStringLiteral("lblKoniec"));
                        calyTekst = koniec && koniec->height() >= koniec->heightForWidth(koniec->width()) &&
                                    w->height() + 40 <= 768 && w->width() + 10 <= 1024;
                        for (const char* nazwa : {"Label3", "Status", "lblKoniec"}) {
                            auto* l = w->findChild<QLabel*>(QLatin1String(nazwa));
                            widok << (l && l->isVisible() ? l->text() : QString());
                        }
                        auto* anuluj = w->findChild<QPushButton*>(QStringLiteral("cmdCancel"));
                        widok << anuluj->text() << QString::number(w->findChild<QPushButton*>(QStringLiteral("cmdRetry"))->isVisible());
                        // Closed from the keyboard by its button's key.
                        QTest::keyClick(w, Qt::Key_Z, Qt::AltModifier);
                        widok << QString::number(w->isVisible());
                        if (w->isVisible()) anuluj->click();
                    });
        };
        transmisjaZ(pelnaOdpowiedz);
        dialogi->przyPokazaniu = nullptr;
        const qint64 n = numerPrzelewu(101);
        const QStringList powiedziane = dialogi->teksty().mid(tekstow);
        ASSERT_EQ(powiedziane.filter(QStringLiteral("pozostaje do obróbki")).size(), 1) << powiedziane.join(u'|').toStdString();
        if (dysk.prawdziwy() || QByteArray(folder) != "we")
            EXPECT_EQ(powiedziane.filter(QStringLiteral("brak miejsca na dysku")).size(), 1) << powiedziane.join(u'|').toStdString();
        // Only the unpacking wanted room: nothing says that the kept answer cannot be read.
        if (dysk.prawdziwy() && QByteArray(folder) == "we")
            EXPECT_EQ(powiedziane.filter(QStringLiteral("Brak miejsca na dysku do rozpakowania odpowiedzi banku")).size(), 1)
                << powiedziane.join(u'|').toStdString();
        EXPECT_TRUE(powiedziane.filter(QStringLiteral("odczytać")).isEmpty()) << powiedziane.join(u'|').toStdString();
        ASSERT_EQ(widok.size(), 6) << "the window was not read";
        EXPECT_EQ(widok.at(0), QStringLiteral("Sesja zakończona"));
        EXPECT_EQ(widok.at(1), QStringLiteral("Sesja zakończona: odpowiedź banku jest zachowana"));
        EXPECT_TRUE(widok.at(2).startsWith(QStringLiteral("Połączenie z bankiem jest zakończone, a jego odpowiedź na "
                                                          "transmisję nr %1 jest zachowana i czeka na obróbkę.").arg(n)))
            << widok.at(2).toStdString();
        EXPECT_TRUE(widok.at(2).contains(QStringLiteral("przy następnym uruchomieniu"))) << widok.at(2).toStdString();
        EXPECT_EQ(widok.at(3), QStringLiteral("&Zamknij"));
        EXPECT_EQ(widok.at(4), QStringLiteral("0"));
        EXPECT_EQ(widok.at(5), QStringLiteral("0")) << "Alt+Z did not close the window";
        EXPECT_TRUE(calyTekst) << "the explanation is cut";
        EXPECT_TRUE(powiedziane.filter(QStringLiteral("bez jego odpowiedzi")).isEmpty()) << powiedziane.join(u'|').toStdString();
        // The window said what becomes of the kept answer: closing it asks for no new connection.
        EXPECT_TRUE(powiedziane.filter(QStringLiteral("Połącz się jeszcze raz")).isEmpty()) << powiedziane.join(u'|').toStdString();
        EXPECT_TRUE(JestWToku(baza(), n));
        EXPECT_TRUE(MoznaDokonczyc(baza(), n));
    }
}

// Boundaries in the order they come: the answer's last byte and the moments before its
// processing keeps it in the archive, the deciphering, the unpacking, the stamping (3), the orders'
// statuses after the transfers' (8), the transmission's row (0) and the bank's tables
// after it (17). One suite each, so that they run side by side.
INSTANTIATE_TEST_SUITE_P(Deszyfrowanie, PrzerwanaObrobka, ::testing::Values(-2));
INSTANTIATE_TEST_SUITE_P(Rozpakowanie, PrzerwanaObrobka, ::testing::Values(-1));
INSTANTIATE_TEST_SUITE_P(PoOdpowiedzi, PrzerwanaObrobka, ::testing::Values(-3, -4, -5, -6, -7));
INSTANTIATE_TEST_SUITE_P(Stemplowanie, PrzerwanaObrobka, ::testing::Values(3));
INSTANTIATE_TEST_SUITE_P(Zlecenia, PrzerwanaObrobka, ::testing::Values(8));
INSTANTIATE_TEST_SUITE_P(WierszTransmisji, PrzerwanaObrobka, ::testing::Values(0));
INSTANTIATE_TEST_SUITE_P(TabeleBanku, PrzerwanaObrobka, ::testing::Values(17));

// The package file is there enciphered or not at all: not while "Zły PIN." is read, and
// not after its transmission ended. One that a killed program left behind (plain, under
// either name) goes at the next start.
TEST_F(DrogaDoBanku, ThePackageIsNeverLeftPlain) {
    przelewDoWyslania(101);
    const QStringList pliki{plik(QStringLiteral("$klient.lrq")), plik(QStringLiteral("$klient.tmp"))};
    QStringList widoczne;
    dialogi->przyPokazaniu = [&](const Komunikat& k) {
        for (const QString& p : pliki)
            if (QFile::exists(p)) widoczne << k.tekst + QStringLiteral(": ") + p;
    };
    piny = QStringList{QStringLiteral("ZLY"), DobryPin};
    transmisja();
    ASSERT_EQ(bankTcp.paczki.size(), 1);
    EXPECT_TRUE(dialogi->teksty().contains(QStringLiteral("Zły PIN.")));
    EXPECT_TRUE(widoczne.isEmpty()) << widoczne.join(u'|').toStdString();
    for (const QString& p : pliki) EXPECT_FALSE(QFile::exists(p)) << p.toStdString();

    for (const QString& p : pliki) zapisz(QFileInfo(p).fileName(), "PK\x03\x04 przelewy");
    DokonczPrzerwanaPrzyStarcie(nullptr);
    for (const QString& p : pliki) EXPECT_FALSE(QFile::exists(p)) << p.toStdString();
    EXPECT_FALSE(QFile::exists(przelewy::PlikBlokady()));
}

// The disk is full while the package is made: its files in `wy` (the transfers' file),
// or the archive's copy k<n>.zip. The box names the file and the reason, no file is left
// short, no transfer goes to the bank (without its copy nothing goes; without its
// transfers' file the package goes without them), and the transfers stay in the queue;
// with the disk freed the next transmission sends each of them once.
TEST_F(DrogaDoBanku, AFullDiskWhileThePackageIsMadeSendsEachTransferOnce) {
    przelewDoWyslania(101);
    przelewDoWyslania(102);
    struct Przypadek {
        QByteArray awaria;
        QString plik;
    };
    for (const Przypadek& p : {Przypadek{"PRZELEWY.DBF:zapis", QStringLiteral("wy/PRZELEWY.DBF")},
                               Przypadek{test::awariaFolderu(plik(QStringLiteral("archiwum"))), QStringLiteral("archiwum/k")}}) {
        SCOPED_TRACE(p.awaria.constData());
        awariaZapisuW(p.awaria);
        const qsizetype tekstow = dialogi->teksty().size();
        piny = QStringList{DobryPin};
        transmisja();
        awariaZapisuW({});
        const QStringList powiedziane = dialogi->teksty().mid(tekstow);
        EXPECT_EQ(powiedziane.filter(QStringLiteral("Nie można zapisać pliku %1").arg(plik(p.plik))).size(), 1)
            << powiedziane.join(u'|').toStdString();
        EXPECT_EQ(powiedziane.filter(QStringLiteral("brak miejsca na dysku")).size(), 1);
        for (const QByteArray& paczka : bankTcp.paczki) EXPECT_TRUE(tytulyWPaczce(paczka).isEmpty());
        bankTcp.paczki.clear();
        EXPECT_EQ(numerPrzelewu(101), 0);
        for (const QString& folder : {QStringLiteral("wy"), QStringLiteral("archiwum")})
            for (const QFileInfo& f : QDir(plik(folder)).entryInfoList(QDir::Files | QDir::Hidden))
                EXPECT_GT(f.size(), 0) << f.filePath().toStdString();
    }
    piny = QStringList{DobryPin};
    transmisja();
    ASSERT_EQ(bankTcp.paczki.size(), 1);
    EXPECT_EQ(tytulyWPaczce(bankTcp.paczki.at(0)), (QStringList{QStringLiteral("TYTUL-101"), QStringLiteral("TYTUL-102")}));
    EXPECT_GT(numerPrzelewu(101), 0);
}

// The bank's answer cannot be stored ($bank.lrq is a folder): the call ends at once with
// the file and the reason named, the window closes, the package went once and its
// transfers stay in realization under the transmission, as after a line dropped at the
// end. The next transmission carries only the new transfer: each went once.
TEST_F(DrogaDoBanku, AnAnswerThatCannotBeStoredSendsNothingAgain) {
    przelewDoWyslania(101);
    przelewDoWyslania(102);
    const QString plikBanku = plik(QStringLiteral("$bank.lrq"));
    // Planted once the package is packed (the packing clears the name first).
    db::ustawAkcjePunktu("paczka-wychodzi", [&] { QDir().mkdir(plikBanku); });
    piny = QStringList{DobryPin};
    transmisja();
    db::ustawAkcjePunktu("paczka-wychodzi", {});
    ASSERT_EQ(bankTcp.paczki.size(), 1);
    const qint64 pierwsza = numerPrzelewu(101);
    EXPECT_GT(pierwsza, 0);
    EXPECT_EQ(numerPrzelewu(102), pierwsza);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Przelewy WHERE Statut = 1 AND Numer_transmisji = ?"), {pierwsza}), 2);
    const QStringList teksty = dialogi->teksty();
    const auto powiedziano = [&](const QString& poczatek) {
        return std::any_of(teksty.begin(), teksty.end(), [&](const QString& t) { return t.startsWith(poczatek); });
    };
    EXPECT_TRUE(powiedziano(QStringLiteral("Nie można zapisać odpowiedzi banku w pliku %1: w jego miejscu jest folder").arg(plikBanku)))
        << teksty.join(u'|').toStdString();
    EXPECT_TRUE(powiedziano(QStringLiteral("Paczka transmisji nr %1 mogła dotrzeć do banku bez jego odpowiedzi.").arg(pierwsza)));
    EXPECT_FALSE(powiedziano(QStringLiteral("Połączenie nieudane !")));

    ASSERT_TRUE(QDir().rmdir(plikBanku));
    przelewDoWyslania(103);
    piny = QStringList{DobryPin};
    transmisja();
    ASSERT_EQ(bankTcp.paczki.size(), 2);
    EXPECT_EQ(tytulyWPaczce(bankTcp.paczki.at(0)), (QStringList{QStringLiteral("TYTUL-101"), QStringLiteral("TYTUL-102")}));
    EXPECT_EQ(tytulyWPaczce(bankTcp.paczki.at(1)), QStringList{QStringLiteral("TYTUL-103")});
    EXPECT_EQ(numerPrzelewu(101), pierwsza);
}

// Five marked transfers, the second a ZUS transfer to an ordinary account: the package
// carries the first alone, the box names the refused one with the check's own words and
// says that four marked transfers were not sent and stay in the queue, and they do.
TEST_F(DrogaDoBanku, ARefusedTransferSaysWhatStaysInTheQueue) {
    for (int numer = 101; numer <= 105; ++numer) przelewDoWyslania(numer);
    sql(QStringLiteral("UPDATE Przelewy SET Zus = 'Z' WHERE Numer_przelewu = 102"));
    piny = QStringList{DobryPin};
    transmisja();
    ASSERT_EQ(bankTcp.paczki.size(), 1);
    EXPECT_EQ(tytulyWPaczce(bankTcp.paczki.at(0)), QStringList{QStringLiteral("TYTUL-101")});
    EXPECT_GT(numerPrzelewu(101), 0);
    const QString odmowa = QStringLiteral("ZUS od 1 stycznia 2018 roku obowiązują rachunki indywidualne\r\n"
                                          "Przelew numer:102\r\n\r\n"
                                          "Nie wysłano przelewów zaznaczonych do wysłania: 4\r\n"
                                          "Pozostają w kolejce do wysłania.");
    EXPECT_EQ(dialogi->teksty().count(odmowa), 1) << dialogi->teksty().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Przelewy WHERE Numer_przelewu BETWEEN 102 AND 105 "
                                    "AND Numer_transmisji = 0 AND Wyslij = 1")),
              4);
}

// The client-terminal edition with "Max przelewów" 2 and five marked transfers: each of
// three transmissions in one run of the program carries two of them (the last one the
// fifth), and its row counts its own; each that leaves some behind says how many stay in the
// queue and why, the last says nothing of it.
TEST_F(DrogaDoBanku, TheLimitOfTransfersHoldsForEachTransmission) {
    G().TerminalKlienta = true;
    ZapiszParametr(QStringLiteral("Max przelewów"), QStringLiteral("2"));
    for (int numer = 101; numer <= 105; ++numer) przelewDoWyslania(numer);
    const auto limit = [](int zostaje) {
        return QStringLiteral("Jedna wysyłka obejmuje najwyżej tyle przelewów, ile podaje \"Max przelewów\" w parametrach "
                              "programu: 2.\r\n\r\n"
                              "Nie wysłano przelewów zaznaczonych do wysłania: %1\r\nPozostają w kolejce do wysłania.")
            .arg(zostaje);
    };
    QStringList limity;
    for (int i = 0; i < 3; ++i) {
        piny = QStringList{DobryPin};
        const qsizetype tekstow = dialogi->teksty().size();
        transmisja();
        limity << dialogi->teksty().mid(tekstow).filter(QStringLiteral("Max przelewów"));
    }
    EXPECT_EQ(limity, (QStringList{limit(3), limit(1)}));
    ASSERT_EQ(bankTcp.paczki.size(), 3);
    EXPECT_EQ(tytulyWPaczce(bankTcp.paczki.at(2)), QStringList{QStringLiteral("TYTUL-105")});
    EXPECT_EQ(tytulyWPaczce(bankTcp.paczki.at(0)), (QStringList{QStringLiteral("TYTUL-101"), QStringLiteral("TYTUL-102")}));
    EXPECT_EQ(tytulyWPaczce(bankTcp.paczki.at(1)), (QStringList{QStringLiteral("TYTUL-103"), QStringLiteral("TYTUL-104")}));
    const qint64 pierwsza = numerPrzelewu(101), druga = numerPrzelewu(103);
    EXPECT_GT(druga, pierwsza);
    EXPECT_EQ(numerPrzelewu(104), druga);
    for (qint64 n : {pierwsza, druga})
        EXPECT_EQ(wartosc(QStringLiteral("SELECT Przelewy FROM Transmisje WHERE Numer_transmisji = ?"), {n}).toInt(), 2) << n;
}

// The modem road as a user sets it up: TCP off, the modem port and the bank's number in
// the settings, no modem list yet (it is made from the settings at the next load). The
// tests' modem sits on a pseudo-terminal, a port without modem lines: the call runs to
// its end with no box about the lines. Two transmissions in one run of the program. The
// answer is kept whole under its transmission's number the moment its last block is
// written, and goes once it is applied.
TEST_F(DrogaDoBanku, ModemRoadTwiceThroughTheUsersSettings) {
    BankModem modem(Zachowanie::Wzorowe, zipOdpowiedzi);
    ASSERT_FALSE(modem.sciezka.isEmpty());
    modemWUstawieniach(modem.sciezka);
    QList<QByteArray> zachowane;
    db::ustawAkcjePunktu("odpowiedz-zachowana", [&] {
        const QStringList o = QDir(katalog()).entryList({QStringLiteral("o*.lrq")}, QDir::Files);
        zachowane << (o.size() == 1 ? zawartosc(o.first()) : QByteArray());
    });
    przelewDoWyslania(101);
    przelewDoWyslania(102);
    piny = QStringList{DobryPin};
    transmisja();
    ASSERT_EQ(modem.paczki().size(), 1);
    const qint64 pierwsza = numerPrzelewu(101);
    EXPECT_GT(pierwsza, 0);
    EXPECT_EQ(numerPrzelewu(102), pierwsza);

    przelewDoWyslania(103);
    piny = QStringList{DobryPin};
    transmisja();
    ASSERT_EQ(modem.paczki().size(), 2);
    EXPECT_EQ(modem.polaczen, 2);
    const qint64 druga = numerPrzelewu(103);
    EXPECT_GT(druga, pierwsza);
    EXPECT_EQ(tytulyWPaczce(modem.paczki().at(0)), (QStringList{QStringLiteral("TYTUL-101"), QStringLiteral("TYTUL-102")}));
    EXPECT_EQ(tytulyWPaczce(modem.paczki().at(1)), QStringList{QStringLiteral("TYTUL-103")});
    for (qint64 n : {pierwsza, druga})
        EXPECT_EQ(wartosc(QStringLiteral("SELECT Opis FROM Transmisje WHERE Numer_transmisji = ?"), {n}).toString(),
                  QStringLiteral("OK"));
    EXPECT_EQ(wartosc(QStringLiteral("SELECT COUNT(*) FROM Przelewy WHERE Numer_transmisji = -1")).toInt(), 0);
    EXPECT_EQ(TransmisjaWToku(baza()), 0);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Modemy WHERE Port = ?"), {modem.sciezka}), 1);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Dziennik WHERE Tresc LIKE 'Port bez linii modemu%'")), 2);
    for (const QString& t : dialogi->teksty()) {
        EXPECT_FALSE(t.contains(QStringLiteral("ioctl"))) << t.toStdString();
        EXPECT_FALSE(t.contains(QStringLiteral("niedostępny"))) << t.toStdString();
    }
    db::ustawAkcjePunktu("odpowiedz-zachowana", {});
    // As it came: enciphered for the key that enciphered the package.
    const QByteArray jakPrzyszla = szyfr::zaszyfruj("klucz klienta", zipOdpowiedzi);
    EXPECT_EQ(zachowane, (QList<QByteArray>{jakPrzyszla, jakPrzyszla}));
    EXPECT_EQ(QDir(katalog()).entryList({QStringLiteral("*.lrq")}, QDir::Files), QStringList());
}

// The modem road with a port that goes away right after the whole answer came (the
// modem unplugged): the port's fault is shown once, and the answer is processed.
TEST_F(DrogaDoBanku, ModemRoadWithAPortThatGoesAfterTheAnswer) {
    BankModem modem(Zachowanie::ZnikaPoOdpowiedzi, zipOdpowiedzi);
    ASSERT_FALSE(modem.sciezka.isEmpty());
    const QString port = plik(QStringLiteral("modem"));
    ASSERT_TRUE(QFile::link(modem.sciezka, port));
    modem.ustawDowiazanie(port);
    modemWUstawieniach(port);
    przelewDoWyslania(101);
    // Boxes without end are cut short: the operator cancels the session.
    dialogi->przyPokazaniu = [&](const Komunikat&) {
        if (dialogi->pokazane.size() < 20) return;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmTransmisja"))
                if (auto* b = w->findChild<QPushButton*>(QStringLiteral("cmdCancel"))) b->click();
    };
    piny = QStringList{DobryPin};
    transmisja();
    ASSERT_EQ(modem.paczki().size(), 1);
    const qint64 numer = numerPrzelewu(101);
    EXPECT_GT(numer, 0);
    EXPECT_EQ(wartosc(QStringLiteral("SELECT Opis FROM Transmisje WHERE Numer_transmisji = ?"), {numer}).toString(),
              QStringLiteral("OK"));
    EXPECT_EQ(TransmisjaWToku(baza()), 0);
    QStringList bledy;
    for (const Komunikat& k : dialogi->pokazane)
        if (k.ikona == Ikona::Stop) bledy << k.tekst;
    ASSERT_EQ(bledy.size(), 1) << bledy.join(u'|').toStdString();
    // The box says in Polish which port failed and what to check; the system's words come last.
    EXPECT_TRUE(bledy.first().startsWith(QStringLiteral("Błąd portu modemu %1: ").arg(port))) << bledy.first().toStdString();
    EXPECT_TRUE(bledy.first().contains(QStringLiteral("Połączenie przez modem zostało przerwane.")));
    EXPECT_TRUE(bledy.first().contains(QStringLiteral("czy portu nie używa inny program, port modemu w \"Parametry programu\"")));
    EXPECT_TRUE(bledy.first().contains(QStringLiteral("\r\rOpis systemu: ")));
    EXPECT_TRUE(dialogi->teksty().contains(QStringLiteral("Dane odebrane.\r\rKoniec połączenia.")))
        << dialogi->teksty().join(u'|').toStdString();
}

} // namespace

namespace {

const char* const RolaTerminala = "KLIENT_TERMINAL_ROLA";
const char* const ProgramTerminala = "KLIENT_TERMINAL_PROGRAM";
const char* const BazaTerminala = "KLIENT_TERMINAL_BAZA";
const char* const BezDowiazanTerminala = "KLIENT_TERMINAL_BEZ_DOWIAZAN";
const QString KoniecTerminala = QStringLiteral("KONIEC");
const QString TekstTerminala = QStringLiteral("TEKST: ");
const QByteArray EdytorOtwarty = QByteArrayLiteral("EDYTOR");
const QString WEdytorze = QStringLiteral("W EDYTORZE: ");
// What the mail editor says when it cannot store the mail now, and when a transmission
// took the mail it showed.
const QString OdmowaWCzasieTransmisji = QStringLiteral(
    "Uwaga w tej chwili trwa transmisja.\rPoczta do banku nie została zapisana: transmisja może wysłać pocztę, "
    "którą pokazało to okno. Tekst zostaje w oknie: zamknij je po zakończeniu transmisji, a zostanie zapisany.");
const QString WyslanaWTransmisji = QStringLiteral("Poczta pokazana w tym oknie została wysłana do banku w transmisji nr %1");
const QString ZapisanaJakoNastepna = WyslanaWTransmisji + QStringLiteral(
    ".\rTekst z okna zapisano jako nową pocztę do banku: pójdzie w następnej transmisji. Otwórz \"Poczta\", aby go poprawić.");

} // namespace

namespace {

// Another terminal of the test's database starts: its program folder `program`, the
// database file `plikBazy`, the fixture's operator and client, the program's session
// services, the key's PIN given at its prompt. The boxes it shows.
ScriptedDialogs& zacznijInnyTerminal(const QString& program, const QString& plikBazy) {
    auto& g = G();
    g.KatalogProgramu = program;
    for (const char* k : {"wy", "we", "archiwum", "tmp"}) QDir(g.KatalogProgramu).mkpath(QLatin1String(k));
    g.KatalogBazy = QFileInfo(plikBazy).absolutePath();
    QStandardPaths::setTestModeEnabled(true);
    db::Env().ustawBaze(plikBazy, kluczTestowy());
    g.NumerOperatora = 2;
    g.TypAutoryzacji = 1;
    g.TrybPrzelewow = true;
    g.ListaDoWyslania = true;
    g.NumerKlienta = 13;
    g.ZIluTransmisji = 800;
    auto& dialogi = zainstalujDialogi();
    installBibliotekaPaczek(std::make_unique<BibliotekaZPinem>());
    UstawUslugiSesji();
    szerokieLimity();
    formy::ustawObslugeModalna([](QDialog& d) {
        if (d.objectName() != QLatin1String("frmPinRSA")) return d.exec();
        formy::kontrolka<QLineEdit>(d, QStringLiteral("txtPIN")).setText(DobryPin);
        formy::kontrolka<QPushButton>(d, QStringLiteral("OKButton")).click();
        return d.result();
    });
    return dialogi;
}

void zakonczInnyTerminal() {
    formy::ustawObslugeModalna({});
    installBibliotekaPaczek(nullptr);
    resetUslugTransmisji();
    db::Env().reset();
}

} // namespace

// Another terminal: this test program started again with its own program folder on the
// test's database, doing one thing as its operator would ("start": the program's start;
// "transmisja": the transmission command; "plik": "Dyskietka dla banku" cancelled at the
// save dialog; "bez-zapisu": the transmission command while the package's leaving cannot
// be recorded; "bez-przelewow": the transmission command, the marked transfers left
// out; "poczta": "P&oczta", its editor open until the text typed in it comes as a line
// on its input, then closed and saved; a refused save leaves the editor open: its text
// is written after W EDYTORZE and it is closed without saving; "transmisja-zlecenie": the
// transmission command, the first package carrying order 801 too). It writes the texts of
// the messages it showed, one a line after TEKST, then KONIEC.
TEST(InnyTerminalTransmisji, Pomocnik) {
    const QByteArray rola = qgetenv(RolaTerminala);
    if (rola.isEmpty()) GTEST_SKIP() << "only as the other terminal";
    auto& g = G();
    auto& dialogi = zacznijInnyTerminal(qEnvironmentVariable(ProgramTerminala), qEnvironmentVariable(BazaTerminala));
    if (rola == "bez-zapisu")
        db::ustawAkcjePunktu("PaczkaWychodzi zapis",
                             [] { throw BladBazy(5, QStringLiteral("database is locked"), QStringLiteral("Baza")); });
    if (rola == "transmisja-zlecenie") ZlecenieWPierwszejPaczce();
    if (qEnvironmentVariableIsSet(BezDowiazanTerminala)) bezDowiazanTwardych();
    if (rola == "start") {
        DokonczPrzerwanaPrzyStarcie(nullptr);
    } else if (rola == "poczta") {
        g.NumerOperatora = 1;
        formy::ustawObslugeModalna([&dialogi](QDialog& d) {
            if (d.objectName() != QLatin1String("frmTekst")) return d.exec();
            std::printf("%s\n", EdytorOtwarty.constData());
            std::fflush(stdout);
            std::string linia;
            std::getline(std::cin, linia);
            auto& pole = formy::kontrolka<QPlainTextEdit>(d, QStringLiteral("txtPoczta"));
            pole.setPlainText(QString::fromStdString(linia));
            bool zamkniety = false;
            QObject::connect(&d, &QDialog::finished, [&zamkniety] { zamkniety = true; });
            dialogi.odpowiedzi.push_back(Odpowiedz::Tak);   // "Zapisać dane ?"
            d.reject();
            if (!zamkniety) {
                // The save was refused: the editor stays open with the text; the operator
                // closes it without saving.
                std::printf("%s\n", (WEdytorze + pole.toPlainText().trimmed()).toUtf8().constData());
                dialogi.odpowiedzi.push_back(Odpowiedz::Nie);
                d.reject();
            }
            return d.result();
        });
        QWidget okno;
        // As the main window runs its commands.
        zObsluga(QStringLiteral("klient"), [&] { poczta::mnuPoczta(okno); });
    } else if (rola == "plik") {
        dialogi.odpowiedzi.push_back(Odpowiedz::Tak);
        przelewy::UslugiWysylkiPlikiem u;
        u.podajPin = [] { G().PinKlucza = DobryPin; };
        przelewy::PlikDlaBanku(u);
    } else {
        dialogi.odpowiedzi.push_back(rola == "bez-przelewow" ? Odpowiedz::Nie : Odpowiedz::Tak);
        QWidget okno;
        mnuTransmisja(okno);
    }
    for (const QString& t : dialogi.teksty()) std::printf("%s\n", (TekstTerminala + t).toUtf8().constData());
    std::printf("%s\n", qPrintable(KoniecTerminala));
    std::fflush(stdout);
    db::ustawAkcjePunktu("PaczkaWychodzi zapis", {});
    zakonczInnyTerminal();
}

// Two terminals of one database, each a process with its own program folder: this one
// transmits, the other (InnyTerminalTransmisji) acts at the moment a hook of this one
// picks. Every run is compared with one clean run of the same transmissions: what the
// bank received, the rows, the transmissions and the request row (stan), the archive.
class DwaTerminale : public PrzerwanaObrobka {
protected:
    // Starts the other terminal in `rola` on the program folder `program`.
    void uruchomInny(QProcess& p, const char* rola, const QString& program, const char* zabijW = nullptr) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(RolaTerminala), QString::fromLatin1(rola));
        env.insert(QString::fromLatin1(ProgramTerminala), program);
        env.insert(QString::fromLatin1(BazaTerminala), plik(QStringLiteral("tqklient.mdb")));
        if (zabijW) env.insert(QStringLiteral("KLIENT_PRZERWIJ_W"), QString::fromLatin1(zabijW));
        if (bezDowiazan) env.insert(QString::fromLatin1(BezDowiazanTerminala), QStringLiteral("1"));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.setWorkingDirectory(program);
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=InnyTerminalTransmisji.*")});
    }
    // Lets the events of this process run until the other terminal ends (so that the bank
    // answers it), and returns the texts it showed; without KONIEC last it was killed.
    static QStringList doczekajKonca(QProcess& p) {
        QEventLoop petla;
        QObject::connect(&p, &QProcess::finished, &petla, &QEventLoop::quit);
        if (p.state() != QProcess::NotRunning) {
            QTimer::singleShot(120000, &petla, &QEventLoop::quit);   // a hung terminal fails the test
            petla.exec();
        }
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished();
            ADD_FAILURE() << "the other terminal did not end";
        }
        QStringList widziane;
        for (const QString& linia : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
            if (linia.startsWith(TekstTerminala)) widziane << linia.mid(TekstTerminala.size());
            else if (linia == KoniecTerminala || linia.startsWith(WEdytorze)) widziane << linia;
        return widziane;
    }
    // Runs the other terminal in `rola` on the program folder `program` and returns the
    // texts it showed; without KONIEC last it was killed at `zabijW`.
    QStringList innyTerminal(const char* rola, const QString& program, const char* zabijW = nullptr) {
        QProcess p;
        uruchomInny(p, rola, program, zabijW);
        if (!p.waitForStarted(30000)) return {};
        return doczekajKonca(p);
    }
    // The other terminal's operator opens "P&oczta" on the program folder `program`; the
    // returned process waits with its editor open until `zapiszPoczte` gives it the text.
    std::unique_ptr<QProcess> otworzPoczteInnego(const QString& program) {
        auto p = std::make_unique<QProcess>();
        uruchomInny(*p, "poczta", program);
        QByteArray wyjscie;
        while (!wyjscie.contains(EdytorOtwarty) && p->waitForReadyRead(30000)) wyjscie += p->readAllStandardOutput();
        EXPECT_TRUE(wyjscie.contains(EdytorOtwarty)) << "the other terminal's editor did not open";
        return p;
    }
    // The other terminal's operator types `tekst` and closes the editor, saving it; the texts
    // it showed afterwards.
    static QStringList zapiszPoczte(QProcess& p, const QString& tekst) {
        p.write(tekst.toUtf8() + '\n');
        p.closeWriteChannel();
        return doczekajKonca(p);
    }
    // stan() and the archive, with the notices of a package without its answer counted
    // from `tekstow` on.
    QStringList wynik(qsizetype tekstow) { return stanOd(tekstow) << archiwum(); }
    // A run from the state of the fixture's start.
    qsizetype odPoczatku() {
        poczatek.przywroc(katalog());
        bankTcp.paczki.clear();
        return dialogi->teksty().size();
    }
    // A run from the fixture's start: `pierwsza`, then transfer 103 marked and sent by a
    // transmission with the simple answer; what the run left.
    QStringList zNastepnaTransmisja(const std::function<void()>& pierwsza) {
        const qsizetype tekstow = odPoczatku();
        pierwsza();
        przelewDoWyslania(103);
        transmisjaZ(prostaOdpowiedz);
        return wynik(tekstow);
    }

    // What the other terminal showed in `rola` while this one held the transmission lock.
    static QStringList odmowa(std::string_view rola) {
        const QString uwaga = QStringLiteral("Uwaga opcja uruchomiona na innym komputerze");
        if (rola == "start") return {KoniecTerminala};
        if (rola == "plik") return {QStringLiteral("Czy chcesz przygotować plik z przelewami dla banku ?"), uwaga, KoniecTerminala};
        return {uwaga, KoniecTerminala};
    }

    // For each act of the other terminal (its start, its transmission, its file send): a run
    // from the fixture's start by `przebieg`, which has the act done once while this
    // terminal's two transfers are at -1, compared with the clean run.
    void kazdyCzynInnego(const QStringList& czysta, const std::function<void(const std::function<void()>&)>& przebieg) {
        for (const char* rola : {"start", "transmisja", "plik"}) {
            SCOPED_TRACE(rola);
            const qsizetype tekstow = odPoczatku();
            QStringList widziane;
            przebieg([&] {
                EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Przelewy WHERE Numer_transmisji = -1")), 2);
                widziane = innyTerminal(rola, programDrugiego.path());
            });
            EXPECT_EQ(wynik(tekstow), czysta);
            EXPECT_EQ(widziane, odmowa(rola));
        }
    }

    // The program folder as the next start leaves it before anything else: the work files
    // of the killed run's writers gone.
    void startPoZabiciu() {
        UsunPorzuconePlikiRobocze(katalog());
        Migawka::otworzBaze(katalog());
        G().PinKlucza.clear();
        piny = QStringList{DobryPin};
        dialogi->odpowiedzi.push_back(Odpowiedz::Tak);
        QWidget okno;
        DokonczPrzerwanaPrzyStarcie(&okno);
        EXPECT_TRUE(dialogi->odpowiedzi.empty());
    }
    // Neither name of an answer nor a work file is left in the program folder.
    void bezOdpowiedziIPlikowRoboczych() {
        EXPECT_EQ(QDir(katalog()).entryList({QStringLiteral("*.lrq"), QStringLiteral("*.~*"), QStringLiteral("$bank.*")},
                                            QDir::Files | QDir::Hidden),
                  QStringList());
    }

    QTemporaryDir programDrugiego;
    bool bezDowiazan = false;   // the other terminal's file system has no hard links
};

// While this terminal's package is prepared (its rows at -1, about to leave) the other
// terminal starts, launches a transmission, or sends its transfers to a file: the start
// finds the transmission running and does nothing; the transmission and the file send are
// refused with the lock's message. Nothing of this package goes back to the queue: the
// bank receives each transfer once, and every row is tied to the transmission that
// carried it, as in the clean run.
TEST_F(DwaTerminale, AnotherTerminalLeavesAPreparedPackageAlone) {
    czystyPrzebieg();
    const QStringList czysta = wynik(0);
    ASSERT_EQ(bankTcp.paczki.size(), 2);
    kazdyCzynInnego(czysta, [&](const std::function<void()>& czyn) {
        db::ustawAkcjePunktu("paczka-wychodzi", [&, czyn] {
            db::ustawAkcjePunktu("paczka-wychodzi", {});
            czyn();
        });
        czystyPrzebieg();
    });
}

// The same three while this terminal's "Dyskietka dla banku" waits on its save dialog:
// its transfers stay its package and are recorded as sent in the file, as in the clean run.
TEST_F(DwaTerminale, AnotherTerminalLeavesAFileSendAlone) {
    przelewy::UslugiWysylkiPlikiem u;
    u.podajPin = [] { G().PinKlucza = DobryPin; };
    const auto wyslijPlikiem = [&] {
        WczytajParametry(false);   // as the program's start loads them (the key file among them)
        // The transfer list's result set, on its queue, as the command finds it.
        db::Env().ustawTekstPolecenia(QStringLiteral("datPrzelewy"),
                                      QStringLiteral("SELECT Przelewy.* FROM Przelewy WHERE Numer_transmisji < 1 "
                                                     "ORDER BY Numer_przelewu"));
        db::Env().datPrzelewy();
        dialogi->odpowiedzi.push_back(Odpowiedz::Tak);
        dialogi->pliki.push_back(plik(QStringLiteral("dla_banku.tq")));
        przelewy::PlikDlaBanku(u);
        EXPECT_TRUE(dialogi->odpowiedzi.empty());
    };
    wyslijPlikiem();
    const QStringList czysta = wynik(0);
    ASSERT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Przelewy WHERE Numer_transmisji > 0")), 2);
    kazdyCzynInnego(czysta, [&](const std::function<void()>& czyn) {
        dialogi->przyZapisiePliku = [&, czyn] {
            dialogi->przyZapisiePliku = {};
            czyn();
        };
        wyslijPlikiem();
    });
}

// While this terminal's answer is processed, the other terminal's operator marks a
// transfer (104) and launches a transmission: it is refused, so nothing of it is at -1
// for this answer to take as delivered; 104 goes in this terminal's next package, as in
// a clean run where it was marked after the first transmission.
TEST_F(DwaTerminale, AnAnswerTakesNoOtherPackageAsItsOwn) {
    const auto druga = [&] {
        przelewDoWyslania(103);
        transmisjaZ(prostaOdpowiedz);
    };
    transmisjaZ(pelnaOdpowiedz);
    przelewDoWyslania(104);
    druga();
    const QStringList czysta = wynik(0);
    ASSERT_EQ(bankTcp.paczki.size(), 2);

    const qsizetype tekstow = odPoczatku();
    QStringList widziane;
    db::ustawAkcjePunktu("obrobka-odpowiedzi", [&] {
        db::ustawAkcjePunktu("obrobka-odpowiedzi", {});
        przelewDoWyslania(104);
        // Were its package prepared, the other terminal would be killed before it left.
        widziane = innyTerminal("transmisja", programDrugiego.path(), "paczka-wychodzi");
    });
    transmisjaZ(pelnaOdpowiedz);
    druga();
    EXPECT_EQ(wynik(tekstow), czysta);
    EXPECT_EQ(widziane, odmowa("transmisja"));
}

// The leaving of the package cannot be recorded (the database busy past its wait): the
// package does not go, not a byte of it. The program is then killed, before the launch
// settles its package or, had the package gone, while its answer waited to be applied.
// The next start gives the rows back to the queue, and the next transmissions send each
// once, as a clean run does after a launch whose package never left.
TEST_F(DwaTerminale, AFailedRecordOfTheLeavingStopsThePackage) {
    const qint64 pominiety = NowyNumerTransmisji(baza());   // the number the launch that never left took
    czystyPrzebieg();
    const QStringList czysta = wynik(0);
    for (const char* punkt : {"rozliczenie-wysylki", "obrobka-odpowiedzi"}) {
        SCOPED_TRACE(punkt);
        const qsizetype tekstow = odPoczatku();
        // The same terminal: this program folder, killed.
        const QStringList widziane = innyTerminal("bez-zapisu", katalog(), punkt);
        EXPECT_TRUE(bankTcp.paczki.isEmpty());
        if (std::string_view(punkt) == "rozliczenie-wysylki") {
            EXPECT_TRUE(widziane.isEmpty()) << "not killed";
        } else {
            // Never reached: no answer came, since nothing went.
            EXPECT_TRUE(widziane.contains(KoniecTerminala));
            EXPECT_FALSE(widziane.filter(QStringLiteral("Transmisja danych PaczkaWychodzi")).isEmpty())
                << widziane.join(u'|').toStdString();
        }
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM Przelewy WHERE Numer_transmisji > 0")), 0);
        {
            QWidget okno;
            DokonczPrzerwanaPrzyStarcie(&okno);
        }
        czystyPrzebieg();
        QStringList s = wynik(tekstow);
        // The copy of the package that never went stays in the archive under its number.
        s.removeAll(QStringLiteral("k%1.zip").arg(pominiety));
        EXPECT_EQ(s, czysta);
    }
}

// The program itself, a process of its own on this program folder, is killed at each
// moment between the bank's answer's last byte and the processing's copy of it: that byte
// on the disk under the session's name only; renamed under the transmission's number; the
// session's name again as a copy, written and not yet in place (a file system without hard
// links); kept; once the session hands the answer over; and before the copy into the
// archive. The next start (its clean-up of work files first) finds the answer where the
// kill left it and applies it (Tak, the key's PIN): as one clean run, transfer 101
// realized, order 801 rejected, the row "OK" with its mail, the request row, the archive
// folder, what the bank received. With hard links and without.
TEST_F(DwaTerminale, AKillAfterTheAnswersLastByteNeverLosesIt) {
    czystyPrzebieg();
    QStringList czysta = wynik(0);
    ASSERT_EQ(bankTcp.paczki.size(), 2);
    for (const bool dowiazania : {true, false}) {
        bezDowiazan = !dowiazania;
        QList<const char*> punkty;
        for (const auto& punkt : PunktyOdpowiedzi) punkty << punkt.first;
        if (!dowiazania) punkty << "odpowiedz-kopia-zapisana";
        for (const char* punkt : punkty) {
            SCOPED_TRACE(std::string(punkt) + (dowiazania ? "" : ", no hard links"));
            const qsizetype tekstow = odPoczatku();
            bankTcp.ustawOdpowiedz(pelnaOdpowiedz);
            const QStringList widziane = innyTerminal("transmisja-zlecenie", katalog(), punkt);
            EXPECT_FALSE(widziane.contains(KoniecTerminala)) << "not killed";
            ASSERT_EQ(bankTcp.paczki.size(), 1);
            const qint64 n = numerPrzelewu(101);
            EXPECT_TRUE(QFile::exists(plik(QStringLiteral("o%1.lrq").arg(n))) || QFile::exists(plik(QStringLiteral("$bank.lrq"))));
            startPoZabiciu();
            przelewDoWyslania(103);
            transmisjaZ(prostaOdpowiedz);
            EXPECT_EQ(wynik(tekstow), czysta);
            bezOdpowiedziIPlikowRoboczych();
        }
    }
}

// The same kills taken as snapshots of the program folder in this process, each step of
// keeping the answer, where an older file of the answer's number stands (put there as the
// bank begins to answer): the kept answer replaces it in one step, and the next start
// applies the bank's answer, never the older file. With hard links and without.
TEST_F(DwaTerminale, AKillWhileTheAnswerIsKeptLeavesItWholeUnderOneOfItsNames) {
    czystyPrzebieg();
    const QStringList czysta = wynik(0);
    constexpr int Kopia = -8;
    db::ustawAkcjePunktu("odpowiedz-kopia-zapisana", [this] {
        if (krokStopu == Kopia) przerwij();
    });
    db::ustawAkcjePunktu("odpowiedz-nadchodzi", [this] {
        if (krokStopu != -100) zapisz(QStringLiteral("o%1.lrq").arg(numerPrzelewu(101)), "starsza odpowiedz");
    });
    for (const bool dowiazania : {true, false}) {
        if (!dowiazania) bezDowiazanTwardych();
        for (const int krok : {-6, -7, Kopia, -3}) {
            if (dowiazania && krok == Kopia) continue;   // no copy is made
            SCOPED_TRACE(testing::Message() << krok << (dowiazania ? "" : ", no hard links"));
            const qsizetype tekstow = odPoczatku();
            zabij = true;
            krokStopu = krok;
            transmisjaZ(pelnaOdpowiedz);
            ASSERT_EQ(krokStopu, -100) << "the kill was never reached";
            zabicie.przywroc(katalog());
            startPoZabiciu();
            przelewDoWyslania(103);
            transmisjaZ(prostaOdpowiedz);
            EXPECT_EQ(wynik(tekstow), czysta);
            bezOdpowiedziIPlikowRoboczych();
        }
    }
    db::ustawAkcjePunktu("odpowiedz-kopia-zapisana", {});
    db::ustawAkcjePunktu("odpowiedz-nadchodzi", {});
}

// The other terminal's transmission asked for the currency rates, and it stays in
// progress (that terminal is killed before its answer is applied, and never comes back).
// This terminal asks for them too: its package carries the request all the same, as a
// clean run of this terminal alone does, and its answer clears it from the request row.
TEST_F(DwaTerminale, AnotherTerminalsRequestInProgressHoldsNoneOfThisOnesBack) {
    const QString poczta = tekst(QStringLiteral("SELECT Poczta FROM Skrypt"));
    sql(QStringLiteral("UPDATE Skrypt SET Kursy = 1"));
    poczatek.zrob(katalog());
    const qint64 innego = NowyNumerTransmisji(baza());   // the number the other terminal's transmission takes
    czystyPrzebieg();
    const QStringList czysta = wynik(0);
    ASSERT_EQ(bankTcp.paczki.size(), 2);
    EXPECT_EQ(zWin1250(plikWPaczce(bankTcp.paczki.at(0), QStringLiteral("skrypt.mem"))).section(QLatin1Char(','), 3, 3),
              QStringLiteral("\"W\""));

    const qsizetype tekstow = odPoczatku();
    // The other terminal's package carries the request alone: this terminal's mail and
    // transfers wait for this one.
    sql(QStringLiteral("UPDATE Skrypt SET Poczta = ''"));
    const QStringList widziane = innyTerminal("bez-przelewow", programDrugiego.path(), "obrobka-odpowiedzi");
    EXPECT_FALSE(widziane.contains(KoniecTerminala)) << "not killed";
    ASSERT_EQ(bankTcp.paczki.size(), 1);
    EXPECT_EQ(zWin1250(plikWPaczce(bankTcp.paczki.at(0), QStringLiteral("skrypt.mem"))).section(QLatin1Char(','), 3, 3),
              QStringLiteral("\"W\""));
    ASSERT_TRUE(JestWToku(baza(), innego));
    sql(QStringLiteral("UPDATE Skrypt SET Poczta = ?"), {poczta});

    czystyPrzebieg();
    EXPECT_TRUE(JestWToku(baza(), innego));
    bankTcp.paczki.removeFirst();
    QStringList s = wynik(tekstow);
    EXPECT_EQ(s.removeAll(QStringLiteral("Transmisja w toku %1|").arg(innego)), 1);
    EXPECT_EQ(s, czysta);
}

// The other terminal's operator opened "P&oczta" before this terminal's transmission took
// the lock, and saves the mail once this terminal's package is prepared, before its first
// byte leaves: a new text, or the mail withdrawn. The save is refused while the
// transmission runs, with the text kept in the editor: the package goes with the mail it
// was prepared with, its transmission's row shows that mail, and nothing else goes; as a
// clean run where nothing was saved. Over TCP and the modem.
TEST_F(DwaTerminale, AMailSavedOnAnotherTerminalWhileThePackageIsPreparedIsNeverLost) {
    const QString nowa = QStringLiteral("Prośba o wyciąg za marzec");
    const QString odmowa = OdmowaWCzasieTransmisji;
    BankModem modem(Zachowanie::Wzorowe, prostaOdpowiedz);
    ASSERT_FALSE(modem.sciezka.isEmpty());
    for (const bool przezModem : {false, true}) {
        SCOPED_TRACE(przezModem ? "modem" : "TCP");
        // A run from the fixture's start on the link, with what the modem's bank received.
        const auto run = [&](const std::function<void()>& pierwsza) {
            const qsizetype tekstow = odPoczatku();
            if (przezModem) modemWUstawieniach(modem.sciezka);
            const qsizetype przed = modem.paczki().size();
            pierwsza();
            przelewDoWyslania(103);
            transmisjaZ(prostaOdpowiedz);
            QStringList w = wynik(tekstow);
            for (const QByteArray& p : modem.paczki().mid(przed)) w << opisPaczki(p);
            return w;
        };
        const QStringList czysta = run([&] { transmisjaZ(pelnaOdpowiedz); });
        // The first package carried the mail prepared with it, once; nothing was saved since.
        const QStringList wyslane = czysta.filter(QStringLiteral("TYTUL-10"));
        ASSERT_EQ(wyslane.size(), 2) << czysta.join(u'|').toStdString();
        EXPECT_TRUE(wyslane.at(0).contains(QStringLiteral("za luty")));
        EXPECT_FALSE(wyslane.at(1).contains(QStringLiteral("za luty")));
        for (const QString& tekst : {nowa, QString()}) {
            SCOPED_TRACE(tekst.toStdString());
            QStringList widziane;
            const QStringList dwaTerminale = run([&] {
                std::unique_ptr<QProcess> inny = otworzPoczteInnego(programDrugiego.path());
                db::ustawAkcjePunktu("paczka-wychodzi", [&] {
                    db::ustawAkcjePunktu("paczka-wychodzi", {});
                    widziane = zapiszPoczte(*inny, tekst);
                });
                transmisjaZ(pelnaOdpowiedz);
                db::ustawAkcjePunktu("paczka-wychodzi", {});
            });
            EXPECT_EQ(widziane, (QStringList{WEdytorze + tekst, QStringLiteral("Zapisać dane ?"), odmowa,
                                             QStringLiteral("Zapisać dane ?"), KoniecTerminala}));
            EXPECT_EQ(dwaTerminale, czysta);
        }
        // Saved once the package has taken the mail the editor showed: the text is the next
        // mail, and the box says so; as a run where it was saved after the first transmission.
        QStringList widziane;
        const QStringList poWyjsciu = run([&] {
            std::unique_ptr<QProcess> inny = otworzPoczteInnego(programDrugiego.path());
            transmisjaZ(pelnaOdpowiedz);
            widziane = zapiszPoczte(*inny, nowa);
        });
        const qint64 pierwsza = numerPrzelewu(101);
        EXPECT_EQ(poWyjsciu, run([&] {
                      transmisjaZ(pelnaOdpowiedz);
                      sql(QStringLiteral("UPDATE Skrypt SET Poczta = ?"), {nowa + QStringLiteral("\r\n")});
                  }));
        EXPECT_EQ(widziane, (QStringList{QStringLiteral("Zapisać dane ?"), ZapisanaJakoNastepna.arg(pierwsza), KoniecTerminala}))
            << widziane.join(u'|').toStdString();
    }
}

namespace {

// Lines of the mail editor's helper: its state and the texts shown, with their line ends
// written out.
QByteArray doLinii(const QStringList& pola) {
    QString l = pola.join(u'|');
    l.replace(QLatin1Char('\r'), QStringLiteral("\\r")).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return l.toUtf8();
}
QStringList zLinii(const QByteArray& linia) {
    QString l = QString::fromUtf8(linia);
    l.replace(QStringLiteral("\\r"), QStringLiteral("\r")).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    return l.split(u'|');
}
const QString EdytorOtwartyZTekstem = QStringLiteral("otwarty, tekst: ");
const QString EdytorZamkniety = QStringLiteral("zamknięty");

} // namespace

// The other terminal's operator in "P&oczta", its editor open until the test says what to
// do, as orders of ProcesTerminala: "pokaz" answers the text shown; "pisz <text>" selects
// all (Ctrl+A), deletes it and types the text; "dopisz <text>" types the text on a new line
// at the end (Ctrl+End, Enter); "zamknij" closes with Esc, Tak to "Zapisać
// dane ?"; "zamknij-z-przerwa" does the same but stops once the save has taken the lock,
// answers "W ZAPISIE" and goes on at the next order. A close answers the editor's state
// (with its text while it stays open) and the boxes shown since the order.
TEST(EdytorPocztyInnegoTerminala, Pomocnik) {
    if (ProcesTerminala::rola() != "edytor") GTEST_SKIP() << "only as the other terminal";
    auto& dialogi = zacznijInnyTerminal(ProcesTerminala::katalogProgramu(), ProcesTerminala::plikBazy());
    G().NumerOperatora = 1;
    formy::ustawObslugeModalna([&dialogi](QDialog& d) {
        if (d.objectName() != QLatin1String("frmTekst")) return d.exec();
        d.show();
        d.activateWindow();
        QTest::qWaitForWindowActive(&d);
        auto& pole = formy::kontrolka<QPlainTextEdit>(d, QStringLiteral("txtPoczta"));
        const auto tekst = [&pole] { return pole.toPlainText(); };
        while (d.isVisible()) {
            const std::optional<QByteArray> zlecenie = ProcesTerminala::zlecenie();
            if (!zlecenie) break;
            if (*zlecenie == "pokaz") {
                ProcesTerminala::odpowiedz(doLinii({tekst()}));
            } else if (zlecenie->startsWith("pisz ") || zlecenie->startsWith("dopisz ")) {
                if (zlecenie->startsWith("pisz ")) {
                    QTest::keyClick(&pole, Qt::Key_A, Qt::ControlModifier);
                    QTest::keyClick(&pole, Qt::Key_Delete);
                } else {
                    QTest::keyClick(&pole, Qt::Key_End, Qt::ControlModifier);
                    QTest::keyClick(&pole, Qt::Key_Return);
                }
                for (const QChar c : QString::fromUtf8(zlecenie->mid(zlecenie->indexOf(' ') + 1)))
                    QTest::sendKeyEvent(QTest::Click, &pole, Qt::Key_unknown, QString(c), Qt::NoModifier);
                ProcesTerminala::odpowiedz("OK");
            } else {
                if (*zlecenie == "zamknij-z-przerwa")
                    db::ustawAkcjePunktu("poczta-przed-zapisem", [] {
                        db::ustawAkcjePunktu("poczta-przed-zapisem", {});
                        ProcesTerminala::odpowiedz("W ZAPISIE");
                        ProcesTerminala::zlecenie();
                    });
                const qsizetype przed = dialogi.teksty().size();
                dialogi.odpowiedzi.push_back(Odpowiedz::Tak);   // "Zapisać dane ?"
                QTest::keyClick(&pole, Qt::Key_Escape);
                QStringList pola{d.isVisible() ? EdytorOtwartyZTekstem + tekst() : EdytorZamkniety};
                ProcesTerminala::odpowiedz(doLinii(pola + dialogi.teksty().mid(przed)));
            }
        }
        return d.result();
    });
    QWidget okno;
    zObsluga(QStringLiteral("klient"), [&] { poczta::mnuPoczta(okno); });
    zakonczInnyTerminal();
}

// The other terminal's operator has "P&oczta" open across this terminal's whole
// transmission, types a new mail over the one shown, or adds a line below it, and closes
// the editor at one moment: before the transmission takes the lock; with its save stopped
// between its check and its write while this terminal launches the transmission; while the
// package is prepared; once the package took the mail (its answer being processed); after
// the end. No text is lost: a save during the transmission is refused with the text kept in
// the editor, and the close after the end stores it as the next mail, saying that the one
// shown went. The mail the bank received never goes again: of the added line's text only the
// line is the next mail, and the box says so; saved before the transmission, the whole text
// is the mail its package carries. The rows, the archive rows with their mail and what the
// bank received are those of one clean run where that was saved at that point.
TEST_F(DwaTerminale, AMailEditorOpenAcrossAnotherTerminalsTransmissionLosesNoText) {
    const QString pokazana = QStringLiteral("Prośba o wyciąg za luty");
    const QString crlf = QStringLiteral("\r\n");
    const auto run = [&](const std::function<void()>& pierwsza) { return zNastepnaTransmisja(pierwsza); };
    const auto zapiszWSkrypcie = [&](const QString& poczta) { sql(QStringLiteral("UPDATE Skrypt SET Poczta = ?"), {poczta}); };
    struct Zmiana {
        const char* zlecenie;   // the editor's order
        QString tekst;          // typed
        QString przed, po;      // the mail stored when saved before the transmission, and after it
        QString pudelko;        // the box of the close after the end (%1: the transmission)
    };
    const QString nowa = QStringLiteral("Prośba o wyciąg za marzec");
    const QString dopisana = QStringLiteral("PROSBA B9 O WYCIAG");
    const Zmiana zmiany[] = {
        {"pisz ", nowa, nowa + crlf, nowa + crlf, ZapisanaJakoNastepna},
        {"dopisz ", dopisana, pokazana + crlf + dopisana + crlf, dopisana + crlf,
         WyslanaWTransmisji + QStringLiteral(".\rBank ją już ma, więc jako nową pocztę do banku zapisano tylko tekst "
                                             "dopisany pod nią w tym oknie: pójdzie w następnej transmisji. Otwórz "
                                             "\"Poczta\", aby go poprawić.")},
    };
    for (const Zmiana& z : zmiany) {
        SCOPED_TRACE(z.zlecenie);
        const QStringList zapisanaPrzed = run([&] {
            zapiszWSkrypcie(z.przed);
            transmisjaZ(pelnaOdpowiedz);
        });
        const QStringList zapisanaPo = run([&] {
            transmisjaZ(pelnaOdpowiedz);
            zapiszWSkrypcie(z.po);
        });
        const qint64 pierwsza = numerPrzelewu(101);
        // The bank receives the shown mail with the first package alone, the new text with the second.
        const QStringList wyslanaTa = zapisanaPo.filter(QStringLiteral("TYTUL-10"));
        ASSERT_EQ(wyslanaTa.size(), 2) << zapisanaPo.join(u'|').toStdString();
        EXPECT_TRUE(wyslanaTa.at(0).contains(QStringLiteral("za luty")));
        EXPECT_FALSE(wyslanaTa.at(0).contains(z.tekst.right(6)));
        EXPECT_TRUE(wyslanaTa.at(1).contains(z.tekst.right(6)));
        EXPECT_FALSE(wyslanaTa.at(1).contains(QStringLiteral("za luty")));

        const QString wpisany = (z.przed == z.po ? QString() : pokazana + QStringLiteral("\n")) + z.tekst + QStringLiteral("\n");
        const QStringList zamknietyBezSlowa{EdytorZamkniety, QStringLiteral("Zapisać dane ?")};
        const QStringList odmowa{EdytorOtwartyZTekstem + wpisany, QStringLiteral("Zapisać dane ?"), OdmowaWCzasieTransmisji};
        const QStringList poKoncu{EdytorZamkniety, QStringLiteral("Zapisać dane ?"), z.pudelko.arg(pierwsza)};
        struct Chwila {
            const char* nazwa;
            const char* punkt;   // this terminal's hook at which the editor is closed; none: before
        };
        for (const Chwila& c : {Chwila{"przed blokadą", nullptr}, Chwila{"między sprawdzeniem a zapisem", nullptr},
                                Chwila{"paczka przygotowana", "paczka-wychodzi"},
                                Chwila{"paczka wzięła pocztę", "obrobka-odpowiedzi"}, Chwila{"po końcu", nullptr}}) {
            const std::string_view nazwa = c.nazwa;
            SCOPED_TRACE(c.nazwa);
            const bool przed = nazwa == "przed blokadą" || nazwa == "między sprawdzeniem a zapisem";
            QList<QStringList> widziane;
            QStringList uwagiTransmisji;
            const QStringList dwaTerminale = run([&] {
                ProcesTerminala inny("EdytorPocztyInnegoTerminala.*", "edytor", plik(QStringLiteral("tqklient.mdb")),
                                     programDrugiego.path());
                EXPECT_EQ(zLinii(inny.zlec("pokaz")), QStringList{pokazana});
                EXPECT_EQ(inny.zlec(z.zlecenie + z.tekst.toUtf8()), "OK");
                const auto zamknij = [&] { widziane << zLinii(inny.zlec("zamknij")); };
                if (nazwa == "przed blokadą") zamknij();
                if (nazwa == "między sprawdzeniem a zapisem") {
                    // This terminal's transmission launched while the other's save holds the lock.
                    EXPECT_EQ(inny.zlec("zamknij-z-przerwa"), "W ZAPISIE");
                    const qsizetype tekstow = dialogi->teksty().size();
                    transmisjaZ(pelnaOdpowiedz);
                    uwagiTransmisji = dialogi->teksty().mid(tekstow);
                    EXPECT_TRUE(bankTcp.paczki.isEmpty());
                    widziane << zLinii(inny.zlec("dalej"));
                }
                if (c.punkt)
                    db::ustawAkcjePunktu(c.punkt, [&, punkt = c.punkt] {
                        db::ustawAkcjePunktu(punkt, {});
                        zamknij();
                    });
                transmisjaZ(pelnaOdpowiedz);
                if (c.punkt) db::ustawAkcjePunktu(c.punkt, {});
                if (!przed) zamknij();
            });
            EXPECT_EQ(dwaTerminale, przed ? zapisanaPrzed : zapisanaPo);
            if (przed) EXPECT_EQ(widziane, QList<QStringList>{zamknietyBezSlowa});
            else if (c.punkt) EXPECT_EQ(widziane, (QList<QStringList>{odmowa, poKoncu}));
            else EXPECT_EQ(widziane, QList<QStringList>{poKoncu});
            if (nazwa == "między sprawdzeniem a zapisem")
                EXPECT_EQ(uwagiTransmisji, QStringList{QStringLiteral("Uwaga opcja uruchomiona na innym komputerze")});
        }
    }
}

// The other terminal's editor is closed when nothing of its text can simply replace the mail
// it showed: this terminal's transmission took that mail and the operator had deleted it
// (the box says that it went and cannot be withdrawn; nothing is stored); the transmission
// took it and a third operator saved another mail since (that mail is not replaced: the
// editor stays open showing it with the typed text below, and the next close stores both);
// no transmission, but a third operator deleted the mail (the box says so, the editor keeps
// the text, and the next close stores it). Each against one clean run where that was done
// at that point.
TEST_F(DwaTerminale, AMailEditorClosedAfterTheShownMailLeftReplacesNoMailUnseen) {
    const QString nowa = QStringLiteral("Prośba o wyciąg za marzec");
    const QString kontakt = QStringLiteral("Proszę o kontakt\r\n");
    const QString polaczona = kontakt + QStringLiteral("\r\n") + QString(47, u'-') + QStringLiteral("\r\n") + nowa +
                              QStringLiteral("\r\n");
    const auto run = [&](const std::function<void()>& pierwsza) { return zNastepnaTransmisja(pierwsza); };
    const auto zapisz = [&](const QString& poczta) { sql(QStringLiteral("UPDATE Skrypt SET Poczta = ?"), {poczta}); };
    const auto bezR = [](QString t) { return t.remove(u'\r'); };
    struct Przypadek {
        const char* nazwa;
        QString tekst;                  // typed over the mail shown
        bool transmisja;                // this terminal transmits before the close
        std::optional<QString> innego;  // then a third operator saves this mail
        std::optional<QString> wynik;   // the mail stored in the end
    };
    for (const Przypadek& p : {Przypadek{"usunięta", QString(), true, std::nullopt, std::nullopt},
                               Przypadek{"zapisana przez innego", nowa, true, kontakt, polaczona},
                               Przypadek{"usunięta przez innego", nowa, false, QString(), nowa + QStringLiteral("\r\n")}}) {
        const std::string_view nazwa = p.nazwa;
        SCOPED_TRACE(p.nazwa);
        QList<QStringList> widziane;
        const QStringList dwaTerminale = run([&] {
            ProcesTerminala inny("EdytorPocztyInnegoTerminala.*", "edytor", plik(QStringLiteral("tqklient.mdb")),
                                 programDrugiego.path());
            EXPECT_EQ(zLinii(inny.zlec("pokaz")), QStringList{QStringLiteral("Prośba o wyciąg za luty")});
            EXPECT_EQ(inny.zlec("pisz " + p.tekst.toUtf8()), "OK");
            if (p.transmisja) transmisjaZ(pelnaOdpowiedz);
            if (p.innego) zapisz(*p.innego);
            widziane << zLinii(inny.zlec("zamknij"));
            if (widziane.last().first() != EdytorZamkniety) widziane << zLinii(inny.zlec("zamknij"));
        });
        const qint64 pierwsza = numerPrzelewu(101);
        EXPECT_EQ(dwaTerminale, run([&] {
                      if (p.transmisja) transmisjaZ(pelnaOdpowiedz);
                      if (p.wynik) zapisz(*p.wynik);
                  }));
        const QString wyslana = WyslanaWTransmisji.arg(pierwsza);
        const QStringList zamkniety{EdytorZamkniety, QStringLiteral("Zapisać dane ?")};
        if (nazwa == "usunięta")
            EXPECT_EQ(widziane, (QList<QStringList>{zamkniety + QStringList{wyslana + QStringLiteral(" i nie można jej już wycofać.")}}));
        if (nazwa == "zapisana przez innego")
            EXPECT_EQ(widziane,
                      (QList<QStringList>{
                          {EdytorOtwartyZTekstem + bezR(polaczona), QStringLiteral("Zapisać dane ?"),
                           wyslana + QStringLiteral(", a na innym komputerze zapisano potem nową pocztę do banku.\rTekst z "
                                                    "okna nie został zapisany. Okno pokazuje teraz pocztę zapisaną na "
                                                    "innym komputerze, a pod nią tekst z okna: popraw ją i zamknij okno, "
                                                    "aby ją zapisać.")},
                          zamkniety}));
        if (nazwa == "usunięta przez innego")
            EXPECT_EQ(widziane,
                      (QList<QStringList>{
                          {EdytorOtwartyZTekstem + nowa + QStringLiteral("\n"), QStringLiteral("Zapisać dane ?"),
                           QStringLiteral("Poczta do banku została w tym czasie usunięta na innym komputerze.\rTekst z "
                                          "okna nie został zapisany: zamknij okno ponownie, aby go zapisać.")},
                          zamkniety}));
    }
}

// Two other terminals' editors, opened before this terminal's transmission on the mail shown,
// each get a line added. After the transmission the second terminal's save holds the lock
// (between its check and its write) while the third closes its editor: it is told that a
// mail is being saved on another computer, not that a transmission runs, and keeps its text;
// so is this terminal's check for a running transmission.
// The second stores only its added line, since the bank has the mail shown; the third, closed
// again, shows that line with its own added line below (the mail both showed stands in
// neither), and its next close stores them. Then a mail the bank has, changed in its own
// text, is kept whole as the next mail, and the box says that it repeats what the bank
// received. Each against one clean run where that was saved.
TEST_F(DwaTerminale, AMailTheBankHasGoesAgainOnlyAsTheOperatorChangedIt) {
    const QString pokazana = QStringLiteral("Prośba o wyciąg za luty");
    const QString b9 = QStringLiteral("PROSBA B9 O WYCIAG"), c5 = QStringLiteral("PROSBA C5 O KONTAKT");
    const QString crlf = QStringLiteral("\r\n");
    const QString polaczona = b9 + crlf + crlf + QString(47, u'-') + crlf + c5 + crlf;
    const auto run = [&](const std::function<void()>& pierwsza) { return zNastepnaTransmisja(pierwsza); };
    const auto zapisz = [&](const QString& poczta) { sql(QStringLiteral("UPDATE Skrypt SET Poczta = ?"), {poczta}); };
    const auto edytor = [&](const QTemporaryDir& program) {
        return std::make_unique<ProcesTerminala>("EdytorPocztyInnegoTerminala.*", "edytor",
                                                 plik(QStringLiteral("tqklient.mdb")), program.path());
    };
    QTemporaryDir programTrzeciego;
    QList<QStringList> drugi, trzeci;
    const QStringList dwaEdytory = run([&] {
        const auto b = edytor(programDrugiego);
        const auto c = edytor(programTrzeciego);
        EXPECT_EQ(b->zlec("dopisz " + b9.toUtf8()), "OK");
        EXPECT_EQ(c->zlec("dopisz " + c5.toUtf8()), "OK");
        transmisjaZ(pelnaOdpowiedz);
        EXPECT_EQ(b->zlec("zamknij-z-przerwa"), "W ZAPISIE");
        trzeci << zLinii(c->zlec("zamknij"));
        // This terminal's commands that wait for no transmission are told the same.
        const qsizetype tekstow = dialogi->teksty().size();
        EXPECT_TRUE(przelewy::JestTransmisja(true, false));
        EXPECT_EQ(dialogi->teksty().mid(tekstow),
                  QStringList{QStringLiteral("Uwaga: w tej chwili na innym komputerze zapisywana jest poczta do banku. "
                                             "Spróbuj ponownie za chwilę.")});
        drugi << zLinii(b->zlec("dalej"));
        trzeci << zLinii(c->zlec("zamknij"));
        trzeci << zLinii(c->zlec("zamknij"));
    });
    const qint64 pierwsza = numerPrzelewu(101);
    EXPECT_EQ(dwaEdytory, run([&] {
                  transmisjaZ(pelnaOdpowiedz);
                  zapisz(polaczona);
              }));
    const QString wyslana = WyslanaWTransmisji.arg(pierwsza);
    EXPECT_EQ(drugi, (QList<QStringList>{{EdytorZamkniety, QStringLiteral("Zapisać dane ?"),
                                          wyslana + QStringLiteral(".\rBank ją już ma, więc jako nową pocztę do banku "
                                                                   "zapisano tylko tekst dopisany pod nią w tym oknie: "
                                                                   "pójdzie w następnej transmisji. Otwórz \"Poczta\", "
                                                                   "aby go poprawić.")}}));
    EXPECT_EQ(trzeci,
              (QList<QStringList>{
                  {EdytorOtwartyZTekstem + pokazana + QStringLiteral("\n") + c5 + QStringLiteral("\n"),
                   QStringLiteral("Zapisać dane ?"),
                   QStringLiteral("Uwaga: w tej chwili na innym komputerze zapisywana jest poczta do banku.\rPoczta z "
                                  "tego okna nie została zapisana. Tekst zostaje w oknie: zamknij je ponownie za "
                                  "chwilę, a zostanie zapisany.")},
                  {EdytorOtwartyZTekstem + QString(polaczona).remove(u'\r'), QStringLiteral("Zapisać dane ?"),
                   wyslana + QStringLiteral(", a na innym komputerze zapisano potem nową pocztę do banku.\rTekst z okna "
                                            "nie został zapisany. Okno pokazuje teraz pocztę zapisaną na innym "
                                            "komputerze, a pod nią tekst dopisany w tym oknie do poczty pokazanej "
                                            "wcześniej: popraw ją i zamknij okno, aby ją zapisać.")},
                  {EdytorZamkniety, QStringLiteral("Zapisać dane ?")}}));

    const QString zmieniona = pokazana + QStringLiteral(" i za marzec");
    QList<QStringList> widziane;
    const QStringList zmienionaPo = run([&] {
        const auto b = edytor(programDrugiego);
        EXPECT_EQ(b->zlec("pisz " + zmieniona.toUtf8()), "OK");
        transmisjaZ(pelnaOdpowiedz);
        widziane << zLinii(b->zlec("zamknij"));
    });
    EXPECT_EQ(zmienionaPo, run([&] {
                  transmisjaZ(pelnaOdpowiedz);
                  zapisz(zmieniona + crlf);
              }));
    EXPECT_EQ(widziane, (QList<QStringList>{{EdytorZamkniety, QStringLiteral("Zapisać dane ?"),
                                             wyslana + QStringLiteral(".\rTekst z okna zmienia tę pocztę, więc zapisano "
                                                                      "go w całości jako nową pocztę do banku: pójdzie w "
                                                                      "następnej transmisji i powtórzy to, co bank już "
                                                                      "otrzymał. Otwórz \"Poczta\", aby usunąć z niego "
                                                                      "to, czego nie trzeba wysyłać ponownie.")}}));
}

// The other terminal's editor is killed while its save holds the transmission lock (between
// its check and its write): the kernel gives the lock back with the process, nothing of
// the save is written, and this terminal's transmission then goes as in one clean run.
TEST_F(DwaTerminale, AMailEditorKilledWhileItsSaveHoldsTheLockHoldsNoTransmissionBack) {
    const auto run = [&](const std::function<void()>& pierwsza) {
        const qsizetype tekstow = odPoczatku();
        pierwsza();
        transmisjaZ(pelnaOdpowiedz);
        return wynik(tekstow);
    };
    const QStringList czysta = run([] {});
    const QStringList poZabiciu = run([&] {
        QProcess inny;
        uruchomInny(inny, "poczta", programDrugiego.path(), "poczta-przed-zapisem");
        QByteArray wyjscie;
        while (!wyjscie.contains(EdytorOtwarty) && inny.waitForReadyRead(30000)) wyjscie += inny.readAllStandardOutput();
        ASSERT_TRUE(wyjscie.contains(EdytorOtwarty));
        // Killed: no texts, and the lock's file left as the holder wrote it.
        EXPECT_EQ(zapiszPoczte(inny, QStringLiteral("Prośba o wyciąg za marzec")), QStringList{});
        EXPECT_EQ(inny.exitCode(), 86);
        QFile blokada(przelewy::PlikBlokady());
        ASSERT_TRUE(blokada.open(QIODevice::ReadOnly));
        EXPECT_EQ(blokada.readAll(), QByteArrayLiteral("POCZTA\r\n"));
    });
    EXPECT_EQ(poZabiciu, czysta);
}
