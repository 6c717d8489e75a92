/*
 * Prepares and saves the order that opens a term deposit. KwotaLokaty and PytanieOLokate serve the
 * steps before saving: checking the typed amount and wording the confirmation. ZapiszLokate then
 * fills the current row of the caller's recordset and hands it to ZapiszWPaczce, whose result it
 * returns. The sender's account and names come from the shared Globalne, so these must be set
 * beforehand.
 */
#include "orders/Lokata.h"

#include "common/base/Formatowanie.h"
#include "common/base/Globalne.h"
#include "db/Polaczenie.h"
#include "db/Recordset.h"
#include "orders/KwotaDyspozycji.h"
#include "transfers/Paczki.h"

namespace klient::zlecenia {

QStringList NumeryKlienta(db::Polaczenie& p) {
    QStringList l;
    db::Zapytanie z = p.przygotuj(QStringLiteral("SELECT Numer FROM Alias ORDER BY Numer"));
    while (z.krok()) l << z.tekst(0);
    return l;
}

QString WlasnyNumerKlienta() { return QString::number(static_cast<qint64>(G().NumerKlienta)); }

std::optional<Kwota> KwotaLokaty(const QString& tekst) {
    const auto k = KwotaZTekstu(tekst);
    // Zero is refused together with negative amounts, so "0,00" gives nullopt although it reads as
    // a number.
    if (!k || *k <= Kwota()) return std::nullopt;
    return k;
}

QString PytanieOLokate(const QString& opis, Kwota kwota, const QString& klient) {
    return QStringLiteral("Zapoznałeś się z regulaminem funkcjonowania lokaty\r\n"
                          "i chcesz złożyć dyspozycję założenia lokaty\r\n") +
           opis + QStringLiteral("\r\n\r\nna kwotę ") + KwotaWKomunikacie(kwota) + QStringLiteral("\r\nKlient: ") + klient;
}

bool ZapiszLokate(db::Polaczenie& p, db::Recordset& przelewy, const OfertaLokaty& oferta, Kwota kwota,
                  const QString& klient) {
    const Globalne& g = G();
    przelewy.setValue(QStringLiteral("Kwota"), kwota);
    przelewy.setValue(QStringLiteral("Tytul_1"), QStringLiteral("Założenie lokaty"));
    przelewy.setValue(QStringLiteral("Tytul_2"), oferta.opis.left(35));
    // Characters of the description past the 70th are dropped; a description of 35 or fewer leaves
    // this line empty.
    przelewy.setValue(QStringLiteral("Tytul_3"), oferta.opis.mid(35, 35));
    przelewy.setValue(QStringLiteral("Tytul_4"), QString::number(oferta.numer));
    przelewy.setValue(QStringLiteral("Rachunek_odbiorcy"), klient);
    przelewy.setValue(QStringLiteral("Rachunek_nadawcy"), g.WybranyRachunek);
    const QString nadawcy[4] = {g.NazwaNadawcy1, g.NazwaNadawcy2, g.NazwaNadawcy3, g.NazwaNadawcy4};
    for (int i = 0; i < 4; ++i) {
        const QString kolumna = QStringLiteral("Nazwa_nadawcy_%1").arg(i + 1);
        // A blank global name line leaves the row's own value in place. The recipient's line is
        // read back from the row afterwards, so it receives whichever value ended up there;
        // swapping the two statements would copy the old one.
        if (!nadawcy[i].trimmed().isEmpty()) przelewy.setValue(kolumna, nadawcy[i]);
        przelewy.setValue(QStringLiteral("Nazwa_odbiorcy_%1").arg(i + 1), przelewy.value(kolumna));
    }
    return przelewy::ZapiszWPaczce(p, przelewy);
}

std::optional<QUrl> LinkRegulaminu(const QString& link) {
    const QUrl u(link.trimmed(), QUrl::StrictMode);
    const QString schemat = u.scheme().toLower();
    // A bare host name without a scheme fails here, as does a scheme such as "file" or an address
    // with an empty host.
    if (!u.isValid() || u.host().isEmpty() || (schemat != QLatin1String("http") && schemat != QLatin1String("https")))
        return std::nullopt;
    return u;
}

} // namespace klient::zlecenia
