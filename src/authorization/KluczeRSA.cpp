/*
 * Checks what was typed for a new key, tries the old password on the key file, and has the lorq32
 * library make the pair. SprawdzDaneKlucza and StareHasloOtwieraKlucz only test;
 * GenerujKluczKlienta writes the files and returns the library's code, which OpisWynikuKlucza
 * turns into a message. Both library calls upper-case the old password and convert it to
 * Windows-1250, and they must go on doing it alike, or a password accepted by the test could fail
 * in the making.
 */
#include "authorization/KluczeRSA.h"

#include "common/base/Lorq32.h"
#include "common/base/OdczytPliku.h"
#include "common/base/StronyKodowe.h"

#include <QDir>
#include <openssl/crypto.h>
#include <QFile>
#include <QFileInfo>

namespace klient::autoryzacja {

int PierwszyZnakNieHex(const QString& haslo) {
    static const QString hex = QStringLiteral("1234567890ABCDEFabcdef");
    // For "12G4" the answer is 2; an empty text has no wrong character and gives -1.
    for (int i = 0; i < haslo.size(); ++i)
        if (!hex.contains(haslo.at(i))) return i;
    return -1;
}

QString SprawdzStareHasloKlucza(const QString& stare) {
    return stare.isEmpty() ? QStringLiteral("Puste pole z hasłem do starego klucza") : QString();
}

QString SprawdzNoweHasloKlucza(const QString& nowe) {
    if (nowe.isEmpty()) return QStringLiteral("Puste pole z hasłem do nowego klucza");
    if (nowe.size() != 8) return QStringLiteral("Hasło musi składać się z 8 cyfr heksadecymalnych");
    return QString();
}

// The first failed check decides the message. The box is written to pole only on a refusal, so
// after a pass it keeps the value it had.
QString SprawdzDaneKlucza(const QString& stare, const QString& nowe, const QString& nowe2, const QString& numer,
                          PoleKlucza* pole) {
    const auto w = [pole](PoleKlucza p, const QString& blad) {
        if (pole) *pole = p;
        return blad;
    };
    if (QString blad = SprawdzStareHasloKlucza(stare); !blad.isEmpty()) return w(PoleKlucza::Stare, blad);
    if (nowe.isEmpty()) return w(PoleKlucza::Nowe, SprawdzNoweHasloKlucza(nowe));
    // Compared before the length is looked at: "1234567" confirmed as "12345678" is reported as a
    // mismatch, not as a wrong length. Past this line both texts are equal, so the length test may
    // use either.
    if (nowe != nowe2) return w(PoleKlucza::Potwierdzenie, QStringLiteral("Hasło potwierdzone niezgodne z wprowadzonym"));
    if (QString blad = SprawdzNoweHasloKlucza(nowe2); !blad.isEmpty()) return w(PoleKlucza::Nowe, blad);
    if (numer.isEmpty()) return w(PoleKlucza::Numer, QStringLiteral("Puste pole z unikalnym numerem klucza"));
    return QString();
}

bool StareHasloOtwieraKlucz(const QString& stare, const QString& sciezka) {
    std::int32_t n[129], d[129], nb[129];
    const QByteArray pin = doWin1250(stare.toUpper());
    // The key the operator chose is read through the descriptor opened for it.
    const OtwartyDoOdczytu plik(sciezka, 53, QStringLiteral("KluczeRSA"));
    const int wynik = lorq32::plik2rsa(n, d, nb, pin.constData(), plik.nazwaDeskryptora().constData());
    // The private key read on the way is not kept.
    OPENSSL_cleanse(d, sizeof d);
    // OPENSSL_cleanse is used because a compiler may leave out an ordinary fill of arrays that are
    // not read again.
    OPENSSL_cleanse(n, sizeof n);
    OPENSSL_cleanse(nb, sizeof nb);
    // Any other failure code, such as -5, also counts as true here.
    return wynik != -13;
}

QString SciezkaCzesciPublicznej(const QString& sciezkaKlucza) {
    // For "/dane/klucz.dat" this gives "/dane/n.dat".
    return QFileInfo(sciezkaKlucza).dir().filePath(QStringLiteral("n.dat"));
}

int GenerujKluczKlienta(const QString& stare, const QString& nowe, qint16 numer, const QString& sciezka) {
    // These arrays own the bytes that the library receives as plain pointers, so they must live
    // until the call returns.
    const QByteArray s = doWin1250(stare.toUpper()), n = doWin1250(nowe.toUpper());
    const QByteArray plik = QFile::encodeName(sciezka), czesc = QFile::encodeName(SciezkaCzesciPublicznej(sciezka));
    return lorq32::rsaklienta2(s.constData(), n.constData(), numer, plik.constData(), 1024, czesc.constData());
}

QString OpisWynikuKlucza(int wynik, const QString& sciezka) {
    // Only 1 means success. A code without its own case is shown by number, so it still reaches
    // the user.
    switch (wynik) {
    case 1:
        // The public part is what the user takes to the bank: say where it lies.
        return QStringLiteral("Klucz wygenerowany.\r\nCzęść publiczna klucza dla banku zapisana w pliku:\r\n") +
               QDir::toNativeSeparators(SciezkaCzesciPublicznej(sciezka));
    case -13: return QStringLiteral("Zły PIN");
    case -6: return QStringLiteral("Nie można stworzyć pliku z częścią publiczną n.dat ") + SciezkaCzesciPublicznej(sciezka);
    case -5: return QStringLiteral("Nie można stworzyć pliku ") + sciezka;
    default: return QStringLiteral("Uszkodzone klucze. ") + QString::number(wynik);
    }
}

} // namespace klient::autoryzacja
