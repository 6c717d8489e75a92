// The session window, offscreen, against the test bank: a whole TCP session, and the
// operator leaving a session whose package may already be at the bank.
#include "BankTestowy.h"
#include "BazaTransmisji.h"
#include "Klawiatura.h"

#include "answers/ObrobDaneZwrotne.h"
#include "common/base/Globalne.h"
#include "common/formy/Kontrolki.h"
#include "common/Szyfrowanie.h"
#include "transmission/PakowanieDanych.h"
#include "transmission/formy/frmTransmisja.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace klient::test {
namespace {

using namespace transmisja;

// Adds nothing to the fixture; it gives the window's tests a suite of their own and serves as the
// base of the Escape tests further down.
class frmTransmisjaTest : public BazaTransmisji {};

TEST_F(frmTransmisjaTest, SesjaTcpDoKonca) {
    BankTcp bank(Zachowanie::Wzorowe, odpowiedz);
    auto u = ustawienia(true);
    u.medium.portTcp = bank.port();
    PrzebiegTransmisji p;
    frmTransmisja f(u, uslugi, p);
    // Connected before `show()`, so that no closing can slip by uncounted; `wait` then runs the
    // event loop in which the session works.
    QSignalSpy zamkniete(&f, &QDialog::finished);
    f.show();
    ASSERT_TRUE(zamkniete.wait(10000));
    EXPECT_EQ(zamkniete.first().first().toInt(), QDialog::Accepted);
    // Both directions are compared whole: the bank got exactly the fixture's package, and the
    // session handed on exactly the answer the bank was given.
    EXPECT_EQ(bank.paczka, paczka);
    EXPECT_EQ(odebrana, odpowiedz);
    EXPECT_EQ(p.przelewow, 2);
    EXPECT_TRUE(p.odpowiedzObrobiona);
    EXPECT_FALSE(G().ListaDoWyslania);
}

TEST_F(frmTransmisjaTest, EscapePoWyslaniuPaczkiOstrzega) {
    BankTcp bank(Zachowanie::Milczy, odpowiedz);
    auto u = ustawienia(true);
    u.medium.portTcp = bank.port();
    // The bank does not answer in this test, so the limit is set high to keep the session in its
    // first attempt until Escape; the label is still to read 1/2.
    u.limitCiszyTcp = 60000;
    PrzebiegTransmisji p;
    frmTransmisja f(u, uslugi, p);
    QSignalSpy zamkniete(&f, &QDialog::finished);
    f.show();
    QTRY_VERIFY_WITH_TIMEOUT(!bank.paczka.isEmpty(), 5000);
    // The bank having bytes is not enough: they can arrive before the window's side has noted the
    // sending, and the warning is expected only once this flag is set.
    QTRY_VERIFY_WITH_TIMEOUT(p.pakietMogDotrzec, 5000);
    EXPECT_EQ(formy::kontrolka<QLabel>(f, QStringLiteral("Label3")).text(), QStringLiteral("Próba 1/2"));
    nacisnij(f, Qt::Key_Escape);
    // Checked without waiting, so the key press itself must close the window before `nacisnij`
    // returns.
    ASSERT_EQ(zamkniete.size(), 1);
    EXPECT_EQ(dialogi->teksty().last(),
              QStringLiteral("Pamiętaj, że przelewy, które wysyłałeś mogą być już w banku\r\n"
                             "Połącz się jeszcze raz by zsynchornizować dane z bankiem, nie modyfikuj przelewów"));
    // The pattern is bound as a parameter and its closing % accepts whatever follows the 2. A
    // count of exactly 1 also rules out a second entry for the same exit.
    EXPECT_EQ(baza().wartosc(QStringLiteral("SELECT COUNT(*) FROM Dziennik WHERE Tresc LIKE ?"),
                             {QStringLiteral("Kominikat - przelewy mogą być już w banku: 2%")})
                  .toInt(),
              1);
}

// Enciphering that refuses any PIN but "DOBRY", as the library does with "Zły PIN.".
class SzyfrowanieZPinem final : public BibliotekaPaczek {
public:
    int VBSzyfruj(const QString&, const QString&, const QString& pin) override { return pin == QLatin1String("DOBRY") ? 1 : -13; }
    int VBDeSzyfruj(const QString&, const QString&, const QString&) override { return 0; }
};

// The PIN did not fit: the launch shows the window again with what the first one learned,
// and the same transmission, packed for real, goes with the right PIN.
TEST_F(frmTransmisjaTest, PonowneOtwarcieZachowujePrzebieg) {
    BankTcp bank(Zachowanie::Milczy, odpowiedz);
    auto u = ustawienia(true);
    u.medium.portTcp = bank.port();
    u.limitCiszyTcp = 60000;
    // Installed for the whole process, not for one window, so it serves both windows below and is
    // withdrawn only after the second is gone.
    installBibliotekaPaczek(std::make_unique<SzyfrowanieZPinem>());
    QDir(katalog()).mkpath(QStringLiteral("wy"));
    QFile klucz(QDir(katalog()).filePath(QStringLiteral("klucz.dat")));
    ASSERT_TRUE(klucz.open(QIODevice::WriteOnly));
    klucz.write("klucz");
    klucz.close();
    G().PlikRSA = klucz.fileName();
    int przygotowan = 0;
    // A copy of the fixture's service, taken before the member is replaced. Calling through
    // `uslugi` inside the lambda instead would call the lambda itself without end.
    const auto przygotuj = uslugi.PrzygotowanieDanych;
    // Counts the preparations and writes the script file that the real packing needs, then does
    // the fixture's own work. A failed write returns false before that work starts.
    uslugi.PrzygotowanieDanych = [&] {
        ++przygotowan;
        QFile s(QDir(katalog()).filePath(QStringLiteral("wy/skrypt.mem")));
        if (!s.open(QIODevice::WriteOnly) || s.write("\"PROGRESS\",13,\r\n") <= 0) return false;
        return przygotuj();
    };
    // Inside the lambda the name means the free function, not the member being assigned, so the
    // real packing runs and reaches the library installed above.
    uslugi.PakujAndSzyfruj = [](int proba) { return PakujAndSzyfruj(proba, {}); };
    // Declared outside both blocks: it is the only session record the two windows share, and it
    // must outlive the first.
    PrzebiegTransmisji p;
    G().PinKlucza = QStringLiteral("ZLY");
    {
        // With "ZLY" the enciphering returns -13, and the window has to close by itself before any
        // connection is made.
        frmTransmisja f(u, uslugi, p);
        QSignalSpy zamkniete(&f, &QDialog::finished);
        f.show();
        ASSERT_TRUE(zamkniete.wait(5000));
        EXPECT_EQ(bank.polaczen, 0);
    }
    const qint64 numer = p.numer;
    // The failed run must clear the refused PIN, which is why the test sets a new one before the
    // second window.
    EXPECT_TRUE(G().PinKlucza.isEmpty());
    G().PinKlucza = QStringLiteral("DOBRY");
    {
        frmTransmisja f(u, uslugi, p);
        QSignalSpy zamkniete(&f, &QDialog::finished);
        f.show();
        QTRY_VERIFY_WITH_TIMEOUT(p.pakietMogDotrzec, 5000);
        nacisnij(f, Qt::Key_Escape);
        ASSERT_EQ(zamkniete.size(), 1);
    }
    installBibliotekaPaczek(nullptr);
    EXPECT_EQ(p.numer, numer);
    // Still 1 after two windows: the second reuses the prepared data and only packs again. The
    // number is kept too, and it names the archive: number 7 would give k7.zip.
    EXPECT_EQ(przygotowan, 1);
    EXPECT_EQ(p.przelewow, 2);
    EXPECT_EQ(bank.polaczen, 1);
    EXPECT_TRUE(QFile::exists(QDir(katalog()).filePath(QStringLiteral("archiwum/k%1.zip").arg(numer))));
    EXPECT_TRUE(dialogi->teksty().last().startsWith(QStringLiteral("Pamiętaj, że przelewy")));
}

// Escape, or Alt+A ("&Anuluj"), while the answer is processed: the question comes at the
// next step's boundary, never inside a step, nor before the step that finishes the one
// before it (the move of renumbered accounts' history); Anuluj lets the processing finish,
// OK stops it there and closes the window.
class EscapeWTrakcieObrobki : public frmTransmisjaTest {
protected:
    // Runs a full session with the processing replaced by a lambda that presses the key first and
    // then announces the steps in `kroki` one by one, as real processing would.
    void przebieg(Odpowiedz odpowiedzOperatora, Qt::Key klawisz = Qt::Key_Escape,
                  Qt::KeyboardModifiers modyfikatory = Qt::NoModifier, const std::vector<int>& kroki = {1, 2, 3}) {
        const QString pytanie = QStringLiteral("Uwaga trwa obróbka danych.\rJeżeli przerwiesz obróbkę w tej chwili to "
                                               "możesz mieć\rprzelew już w banku a w swojej bazie danych zaznaczony "
                                               "jako niewysłany");
        BankTcp bank(Zachowanie::Wzorowe, odpowiedz);
        auto u = ustawienia(true);
        u.medium.portTcp = bank.port();
        PrzebiegTransmisji p;
        // The lambda must exist before the window that takes `uslugi`, so it captures this pointer
        // by reference; it is filled in before `show()`, ahead of any call.
        frmTransmisja* okno = nullptr;
        int krokow = 0;
        uslugi.ObrobDaneZwrotne = [&](const KontekstObrobki& k) {
            nacisnij(*okno, klawisz, modyfikatory);
            // The key press may only record the wish to leave. The answer is queued after this
            // check, ready for the question at a step's boundary.
            EXPECT_FALSE(dialogi->teksty().contains(pytanie));
            dialogi->odpowiedzi.push_back(odpowiedzOperatora);
            try {
                for (const int krok : kroki) {
                    // A stop arrives as an exception from this call, so `krokow` counts only the
                    // steps that were let through.
                    k.przedKrokiem(krok);
                    ++krokow;
                }
            } catch (const std::exception&) {
                return false;
            }
            return true;
        };
        frmTransmisja f(u, uslugi, p);
        okno = &f;
        QSignalSpy zamkniete(&f, &QDialog::finished);
        f.show();
        ASSERT_TRUE(zamkniete.wait(10000));
        const bool stop = odpowiedzOperatora == Odpowiedz::OK;
        // Exactly one question also after Anuluj: the boundaries that follow must not ask again.
        EXPECT_EQ(dialogi->teksty().count(pytanie), 1);
        // With OK and steps {1, 2, 3} the first call throws and `krokow` stays 0. When the history
        // move comes first, it passes unasked, the call for 2 throws, and `krokow` is 1.
        const int przedPytaniem = kroki.front() == zwrotne::KrokPrzeniesieniaHistorii ? 1 : 0;
        EXPECT_EQ(krokow, stop ? przedPytaniem : static_cast<int>(kroki.size()));
        EXPECT_EQ(zamkniete.first().first().toInt(), stop ? QDialog::Rejected : QDialog::Accepted);
        EXPECT_EQ(p.odpowiedzObrobiona, !stop);
    }
};

TEST_F(EscapeWTrakcieObrobki, AnulujDajeDokonczyc) { przebieg(Odpowiedz::Anuluj); }
TEST_F(EscapeWTrakcieObrobki, OKPrzerywaNaGranicyKroku) { przebieg(Odpowiedz::OK); }
TEST_F(EscapeWTrakcieObrobki, AltAAnulujDajeDokonczyc) { przebieg(Odpowiedz::Anuluj, Qt::Key_A, Qt::AltModifier); }
TEST_F(EscapeWTrakcieObrobki, AltAOKPrzerywaNaGranicyKroku) { przebieg(Odpowiedz::OK, Qt::Key_A, Qt::AltModifier); }
TEST_F(EscapeWTrakcieObrobki, OKPrzerywaDopieroPoPrzeniesieniuHistorii) {
    przebieg(Odpowiedz::OK, Qt::Key_Escape, Qt::NoModifier, {zwrotne::KrokPrzeniesieniaHistorii, 2, 3});
}

TEST_F(frmTransmisjaTest, AnulujPrzedPolaczeniemNieOstrzega) {
    auto u = ustawienia(true);
    u.medium.portTcp = 1;   // nobody listens: the session keeps trying
    // Enough attempts that the session is still trying when the button is clicked.
    u.liczbaProb = 50;
    PrzebiegTransmisji p;
    frmTransmisja f(u, uslugi, p);
    QSignalSpy zamkniete(&f, &QDialog::finished);
    f.show();
    // Waits until an attempt has begun, so the click interrupts a running session and not one yet
    // to start.
    QTRY_VERIFY_WITH_TIMEOUT(f.sesja().nrProby() >= 1, 5000);
    QTest::mouseClick(&formy::kontrolka<QPushButton>(f, QStringLiteral("cmdCancel")), Qt::LeftButton);
    ASSERT_EQ(zamkniete.size(), 1);
    EXPECT_FALSE(p.pakietMogDotrzec);
    for (const QString& t : dialogi->teksty()) EXPECT_FALSE(t.startsWith(QStringLiteral("Pamiętaj")));
}

} // namespace
} // namespace klient::test
