/*
 * Enciphers the client's packet files and deciphers the bank's, through one replaceable library
 * object that by default forwards to lorq32. Enciphering first settles which key file to use,
 * leaves its path in G().PlikRSA and removes the packet when it fails. Deciphering makes no such
 * search: unless given a key file, it takes the path in G().PlikRSA as it stands. Both cut the
 * library's result to 16 bits and pass the PIN in upper case.
 */
#include "common/Szyfrowanie.h"

#include "common/base/Dialogs.h"
#include "common/base/Funkcje.h"
#include "common/base/Globalne.h"
#include "common/base/Kursor.h"
#include "common/base/Lorq32.h"
#include "common/base/OdczytPliku.h"
#include "common/base/StronyKodowe.h"
#include "db/EnvTQ.h"

#include <QDir>
#include <QFile>

namespace klient {

namespace {

// The library's calls take paths in the file system's encoding and the PIN in the
// code page of the key files.
class Lorq32Paczki final : public BibliotekaPaczek {
public:
    int VBSzyfruj(const QString& paczka, const QString& plikKlucza, const QString& pin) override {
        // The key the operator chose is read through the descriptor opened for it.
        const OtwartyDoOdczytu klucz(plikKlucza, 53, QStringLiteral("Szyfrowanie"));
        // The converted path and PIN are temporaries that last until the call returns, so the
        // library gets pointers valid for this call only; klucz must outlive it too.
        return lorq32::VBSzyfruj(QFile::encodeName(paczka).constData(), klucz.nazwaDeskryptora().constData(),
                                 doWin1250(pin).constData());
    }
    int VBDeSzyfruj(const QString& paczka, const QString& plikKlucza, const QString& pin) override {
        const OtwartyDoOdczytu klucz(plikKlucza, 53, QStringLiteral("Szyfrowanie"));
        return lorq32::VBDeSzyfruj(QFile::encodeName(paczka).constData(), klucz.nazwaDeskryptora().constData(),
                                   doWin1250(pin).constData());
    }
};

std::unique_ptr<BibliotekaPaczek>& slot() {
    static std::unique_ptr<BibliotekaPaczek> b = std::make_unique<Lorq32Paczki>();
    return b;
}

QString wKatalogu(const QString& nazwa) { return QDir(G().KatalogProgramu).filePath(nazwa); }

// Restores the normal pointer however the wrapper ends.
struct Klepsydra_ {
    Klepsydra_() { Klepsydra(); }
    ~Klepsydra_() { KursorNormalny(); }
};

} // namespace

QString PlikKluczaOperatora() {
    QString plik;
    db::EnvTQ& env = db::Env();
    db::Recordset& operatorzy = env.rsdatOperatorzy();
    if (!operatorzy.otwarty()) env.datOperatorzy();
    if (operatorzy.RecordCount() > 0) {
        operatorzy.MoveFirst();
        if (operatorzy.Find(QStringLiteral("Numer = ?"), {static_cast<qint64>(G().NumerOperatora)}))
            plik = PrzytnijSpacje(operatorzy.tekst(QStringLiteral("PlikKlucza")));
    }
    // The shared set is closed even if it was open on entry, so reopen it before further use.
    operatorzy.Close();
    return plik.isEmpty() ? G().PlikRSA : plik;
}

BibliotekaPaczek& bibliotekaPaczek() { return *slot(); }
// Takes ownership; null brings the lorq32 object back. The previous object is destroyed, so
// references taken earlier from bibliotekaPaczek() must not be used afterwards.
void installBibliotekaPaczek(std::unique_ptr<BibliotekaPaczek> b) { slot() = b ? std::move(b) : std::make_unique<Lorq32Paczki>(); }

bool PlikKluczaKlienta(bool* wybrano) {
    // The operator's own file wins over one picked earlier; with none set, PlikKluczaOperatora
    // returns G().PlikRSA, so an earlier pick is kept.
    G().PlikRSA = PlikKluczaOperatora();
    while (!JestPlik(G().PlikRSA, false)) {
        // Set before the dialog opens and never cleared here, so it is true after a cancel too and
        // the caller must start it at false.
        if (wybrano) *wybrano = true;
        const QString plik = dialogs().otworzPlik(QString(), wKatalogu(QStringLiteral("klucz.dat")),
                                                  QStringLiteral("plik z kluczem (klucz.dat)"));
        if (plik.isEmpty()) return false;
        G().PlikRSA = plik;
        QDir::setCurrent(G().KatalogProgramu);
    }
    return true;
}

bool SzyfrujDaneKlienta(const QString& pin, const QString& plik) {
    Klepsydra_ k;
    const QString paczka = plik.isEmpty() ? wKatalogu(QStringLiteral("$klient.lrq")) : plik;
    bool wybrano = false;
    try {
        if (!PlikKluczaKlienta(&wybrano)) {
            QFile::remove(paczka);
            return false;
        }
        // Only the low 16 bits count: 65523 is read as -13, a wrong PIN. Success is exactly 1, so
        // 0 is a failure as well.
        const qint16 wynik = static_cast<qint16>(bibliotekaPaczek().VBSzyfruj(paczka, G().PlikRSA, WielkieLitery(pin)));
        if (wynik == 1) return true;
        // What is not enciphered does not stay while the message is read.
        QFile::remove(paczka);
        MsgBox(OpisBleduSzyfrowania(wynik), Przyciski::OK, Ikona::Stop, QStringLiteral("Szyfrowanie danych"));
        return false;
    } catch (...) {
        QFile::remove(paczka);
        // Once the operator was asked for the file, a failure ends the operation quietly.
        if (wybrano) return false;
        // When the key file was found without asking, the caller gets the exception; the packet is
        // removed either way.
        throw;
    }
}

bool DeszyfrujDaneBanku(const QString& pin, int* kod, const QString& plikKlucza) {
    Klepsydra_ k;
    const qint16 wynik = static_cast<qint16>(bibliotekaPaczek().VBDeSzyfruj(
        wKatalogu(QStringLiteral("$bank.lrq")), plikKlucza.isEmpty() ? G().PlikRSA : plikKlucza, WielkieLitery(pin)));
    // The code is handed over on failure too, ready for OpisBleduSzyfrowania. Here 0 counts as
    // success, unlike in SzyfrujDaneKlienta.
    if (kod) *kod = wynik;
    return wynik >= 0;
}

QString OpisBleduSzyfrowania(qint16 kod) {
    switch (kod) {
    case -2: return QStringLiteral("Uszkodzony plik do szyfrowania.");
    case -3: return QStringLiteral("Uszkodzony plik do odszyfrowania.");
    case -4: return QStringLiteral("Błędny podpis elektroniczny.");
    case -5: return QStringLiteral("Błąd utworzenia pliku z kluczami RSA.");
    case -6: return QStringLiteral("Błąd utworzenia pliku z kluczam publicznym RSA klienta dla banku.");
    case -7: return QStringLiteral("Błąd odszyfrowania klucza DES.");
    case -8: return QStringLiteral("Błąd odczytania podpisu elektronicznego.");
    case -11: return QStringLiteral("Błąd otwarcia pliku z kluczem");
    case -12: return QStringLiteral("Uszkodzony plik z kluczami (za krótki).");
    case -13: return QStringLiteral("Zły PIN.");
    case -14: return QStringLiteral("Zła długość klucza d. Uszkodzony zbiór z kluczami.");
    case -15: return QStringLiteral("Zła długość klucza n. Uszkodzony zbiór z kluczami.");
    case -16: return QStringLiteral("Zła długość klucza nb. Uszkodzony zbiór z kluczami.");
    // Codes without a text, such as 0 or -9, give an empty string.
    default: return QString();
    }
}

} // namespace klient
