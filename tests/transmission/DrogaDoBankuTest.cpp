// The road to the bank as the program runs it: the main window's transmission command
// with the program's own services (UstawUslugiSesji), the real outgoing package and its
// packing, the TCP link against the test bank and the processing of its answer. Only
// the bridge library's enciphering is a stand-in, one that refuses a wrong PIN.
#include "BankTestowy.h"
#include "BazaPakietu.h"
#include "ScriptedDialogs.h"

#include "common/Parametry.h"
#include "common/Szyfrowanie.h"
#include "common/base/Lorq32.h"
#include "common/base/StronyKodowe.h"
#include "common/formy/Kontrolki.h"
#include "common/formy/Modalne.h"
#include "db/Recordset.h"
#include "transfers/AutoryzacjaPrzelewu.h"
#include "transfers/Blokada.h"
#include "transmission/PlikiDodatkowe.h"
#include "transmission/StanWysylki.h"
#include "transmission/UslugiTransmisji.h"
#include "transmission/formy/Polecenia.h"
#include "transmission/formy/UslugiSesji.h"

#include <QApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace klient;
using namespace klient::test;
using namespace klient::transmisja;

namespace {

const QString DobryPin = QStringLiteral("DOBRY");

// Enciphering leaves the zip as it is (the bank's side reads it as such) and refuses any
// PIN but the right one, as the library does with "Zły PIN."; deciphering passes.
class BibliotekaZPinem final : public BibliotekaPaczek {
public:
    int VBSzyfruj(const QString&, const QString&, const QString& pin) override {
        ++szyfrowan;
        return pin == DobryPin ? 1 : -13;
    }
    int VBDeSzyfruj(const QString&, const QString&, const QString&) override { return 0; }
    int szyfrowan = 0;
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

    // The bank's answer: its script and the balances of the account, zipped.
    void odpowiedzBanku() {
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
        const QString zip = plik(QStringLiteral("odpowiedz.zip"));
        ASSERT_GE(lorq32::ab_zip(QFile::encodeName(zip).constData(), QFile::encodeName(d.filePath(QStringLiteral("*.*"))).constData()), 1);
        zipOdpowiedzi = zawartosc(QStringLiteral("odpowiedz.zip"));
        bankTcp.ustawOdpowiedz(zipOdpowiedzi);
        QFile::remove(zip);
    }

    // The titles of the transfers a package the bank received carries.
    QStringList tytulyWPaczce(const QByteArray& paczka) {
        QTemporaryDir d;
        QFile f(d.filePath(QStringLiteral("paczka.zip")));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(paczka);
        f.close();
        QDir().mkpath(d.filePath(QStringLiteral("pliki")));
        EXPECT_GE(RozpakujLorq(f.fileName(), d.filePath(QStringLiteral("pliki"))), 1);
        QStringList tytuly;
        QFile przelewy(d.filePath(QStringLiteral("pliki/PRZELEWY.DBF")));
        if (!przelewy.open(QIODevice::ReadOnly)) return tytuly;
        const QString tresc = zWin1250(przelewy.readAll());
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

// The client-terminal edition with "Max przelewów" 2 and four marked transfers: each of
// two transmissions in one run of the program carries two of them, and its row counts
// its own two.
TEST_F(DrogaDoBanku, TheLimitOfTransfersHoldsForEachTransmission) {
    G().TerminalKlienta = true;
    ZapiszParametr(QStringLiteral("Max przelewów"), QStringLiteral("2"));
    for (int numer = 101; numer <= 104; ++numer) przelewDoWyslania(numer);
    piny = QStringList{DobryPin};
    transmisja();
    piny = QStringList{DobryPin};
    transmisja();
    ASSERT_EQ(bankTcp.paczki.size(), 2);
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
// its end with no box about the lines. Two transmissions in one run of the program.
TEST_F(DrogaDoBanku, ModemRoadTwiceThroughTheUsersSettings) {
    BankModem modem(Zachowanie::Wzorowe, zipOdpowiedzi);
    ASSERT_FALSE(modem.sciezka.isEmpty());
    modemWUstawieniach(modem.sciezka);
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
    EXPECT_EQ(bledy.size(), 1) << bledy.join(u'|').toStdString();
    EXPECT_TRUE(dialogi->teksty().contains(QStringLiteral("Dane odebrane.\r\rKoniec połączenia.")))
        << dialogi->teksty().join(u'|').toStdString();
}

} // namespace
