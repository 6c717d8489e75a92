// The program's writers on a full disk: whichever step of the write fails (a write, the
// flush, the sync and rename), the operator is told the file and the reason, the file
// that was there stays as it was, none appears where there was none, and no work file
// is left; once the disk is free the same writer puts its file in place.
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "authorization/PlikPin.h"
#include "common/base/Bledy.h"
#include "common/base/Globalne.h"
#include "common/base/Instalacja.h"
#include "common/base/ObslugaBledu.h"
#include "common/base/ZapisPliku.h"
#include "common/formy/DrukarkaQt.h"
#include "counterparties/PlikiKontrahentow.h"
#include "mail/PlikiPoczty.h"
#include "pdf/clsPDFCreator.h"
#include "pdf/zrkPDF.h"
#include "statements/PlikWyciagu.h"

#include <QDir>
#include <QFile>
#include <functional>

#include <gtest/gtest.h>

using namespace klient;

namespace {

QByteArray tresc(const QString& p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<brak>");
}

struct Pisarz {
    const char* opis;
    QString nazwa;                                // the file, in the program folder
    std::function<void(const QString&)> pisz;     // throws, or reports through the handler
};

const QList<Pisarz>& pisarze() {
    static const QList<Pisarz> p = {
        {"plik wyciągu cofający wiersze", QStringLiteral("wyciag.txt"),
         [](const QString& s) {
             wyciagi::ZapiszPlik(s, [](wyciagi::WyjscieWyciagu& out) {
                 for (int i = 0; i < 70; ++i) out.linia(QString(1000, QLatin1Char('x')));   // handed to the file
                 const qint64 miejsce = out.zapisane();
                 for (int i = 0; i < 70; ++i) out.linia(QString(1000, QLatin1Char('y')));
                 out.cofnijDo(miejsce);
                 out.linia(QStringLiteral("KONIEC"));
             });
         }},
        {"tekst poczty", QStringLiteral("tq-dane.txt"), [](const QString& s) { poczta::ZapiszTekst(QStringLiteral("Łódź\r\n"), s); }},
        {"plik kontrahentów", QStringLiteral("kontrah.txt"), [](const QString& s) { kontrahenci::ZapiszPlik(s, "N1,N2\r\n"); }},
        {"potwierdzenie PDF", QStringLiteral("potwierdzenie.pdf"),
         [](const QString& s) {
             QString p = s;
             pdf::clsPDFCreator pdf;
             pdf.InitPDFFile(p);
             pdf.BeginPage();
             pdf.EndPage();
             pdf.ClosePDFFile();
         }},
        {"wydruk PDF", QStringLiteral("wydruk.pdf"),
         [](const QString& s) {
             pdf::zrkPDF pdf;
             pdf.PDFFileName(s);
             pdf.PDFBeginDoc();
             pdf.PDFEndDoc();
         }},
        {"wydruk do pliku", QStringLiteral("wydruk-drukarki.pdf"),
         [](const QString& s) {
             formy::DrukarkaQt d(s);
             d.drukuj(QStringLiteral("Wiersz wydruku"));
             d.zakonczDokument();
         }},
        {"plik PIN", QStringLiteral("pin.dat"),
         [](const QString& s) {
             if (autoryzacja::ZapiszPinAutoryzacji(QStringLiteral("1234"), s, autoryzacja::plikpin::TrzyProby, 7) != QStringLiteral("ok"))
                 throw Blad(0, QStringLiteral("nie-ok"));
         }},
        {"ustawienia instalacji", QStringLiteral("instalacja.ini"), [](const QString&) { Instalacja::nowaInstalacja(); }},
    };
    return p;
}

class ZapisPlikow : public test::KlientTest {
protected:
    void TearDown() override {
        awariaZapisuW({});
        KlientTest::TearDown();
    }
    // What the operator was told (a thrown failure reaches the handler at the entry point).
    QStringList powiedziane(const Pisarz& w, const QString& sciezka) {
        auto& okna = test::zainstalujDialogi();
        try {
            w.pisz(sciezka);
        } catch (const Blad& b) {
            ObslugaBledu(QStringLiteral("test"), b);
        }
        return okna.teksty();
    }
    QStringList robocze() const {
        return QDir(katalog()).entryList({QStringLiteral("*.~*")}, QDir::Files | QDir::Hidden);
    }
};

TEST_F(ZapisPlikow, PelnyDyskMowiONazwanymPlikuIZostawiaDobryPlik) {
    const QByteArray dobry("# dobry plik\nKluczHasel=ABC\n");   // an installation file still without its key
    for (const Pisarz& w : pisarze()) {
        const QString sciezka = QDir(katalog()).filePath(w.nazwa);
        for (const bool byl : {false, true}) {
            for (const char* etap : {"zapis", "oproznienie", "zatwierdzenie"}) {
                SCOPED_TRACE(std::string(w.opis) + ", " + etap + (byl ? ", nad dobrym plikiem" : ", bez pliku"));
                QFile::remove(sciezka);
                if (byl) {
                    QFile f(sciezka);
                    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                    f.write(dobry);
                }
                awariaZapisuW(w.nazwa.toUtf8() + ':' + etap);
                const QStringList t = powiedziane(w, sciezka);
                EXPECT_FALSE(t.isEmpty());
                EXPECT_TRUE(t.join(QLatin1Char('\n')).contains(QDir::toNativeSeparators(sciezka))) << t.join(QLatin1Char('\n')).toStdString();
                EXPECT_TRUE(t.join(QLatin1Char('\n')).contains(QStringLiteral("brak miejsca na dysku")));
                EXPECT_EQ(QFile::exists(sciezka), byl);
                if (byl) EXPECT_EQ(tresc(sciezka), dobry);
                EXPECT_EQ(robocze(), QStringList());
            }
        }
        SCOPED_TRACE(w.opis);
        awariaZapisuW({});
        EXPECT_EQ(powiedziane(w, sciezka), QStringList());
        EXPECT_NE(tresc(sciezka), dobry);
        EXPECT_NE(tresc(sciezka), QByteArray("<brak>"));
        EXPECT_EQ(robocze(), QStringList());
    }
}

// A statement that goes back over lines already in the file ends with the lines before
// the place and those written after it.
TEST_F(ZapisPlikow, WyciagCofnietyWPlikuMaWierszeSprzedMiejscaIPoNim) {
    const QString sciezka = QDir(katalog()).filePath(QStringLiteral("wyciag.txt"));
    ASSERT_EQ(powiedziane(pisarze().first(), sciezka), QStringList());
    const QByteArray linia = QByteArray(1000, 'x') + "\r\n";
    EXPECT_EQ(tresc(sciezka), linia.repeated(70) + "KONIEC\r\n");
}

// The error log that cannot take an entry (a full disk) keeps its old entries, and the
// message that went with the entry says so, naming the log, once.
TEST_F(ZapisPlikow, DziennikAwariiNaPelnymDyskuZostajeAKomunikatMowiONim) {
    const QString log = QDir(katalog()).filePath(QStringLiteral("awaria.log"));
    ObslugaBledu(QStringLiteral("pierwszy"), Blad(5, QStringLiteral("stary wpis")));
    const QByteArray stary = tresc(log);
    ASSERT_TRUE(stary.contains("stary wpis"));
    for (const char* etap : {"zapis", "oproznienie", "zatwierdzenie"}) {
        SCOPED_TRACE(etap);
        awariaZapisuW(QByteArray("awaria.log:") + etap);
        auto& okna = test::zainstalujDialogi();
        ObslugaBledu(QStringLiteral("drugi"), Blad(5, QStringLiteral("nowy wpis")));
        ASSERT_EQ(okna.teksty().size(), 1);
        const QString t = okna.teksty().first();
        EXPECT_TRUE(t.contains(QStringLiteral("nowy wpis")));
        EXPECT_TRUE(t.contains(QDir::toNativeSeparators(log))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("brak miejsca na dysku")));
        EXPECT_EQ(tresc(log), stary);
        EXPECT_TRUE(ZapiszAwarie(QStringLiteral("tylko do dziennika")).contains(QDir::toNativeSeparators(log)));
        EXPECT_EQ(tresc(log), stary);
    }
    awariaZapisuW({});
    auto& okna = test::zainstalujDialogi();
    ObslugaBledu(QStringLiteral("trzeci"), Blad(5, QStringLiteral("po zwolnieniu")));
    EXPECT_FALSE(okna.teksty().first().contains(QStringLiteral("awaria.log")));
    EXPECT_TRUE(tresc(log).contains("po zwolnieniu"));
    EXPECT_TRUE(tresc(log).contains("stary wpis"));
}

} // namespace
