/*
 * Writes an edited order back to its row, fills the sender or beneficiary side from stored
 * records, and copies an order as a new unsent one. ZapiszZlecenie and KopiujDoKolejki save the
 * row themselves. The other functions only set values on the current row and leave saving to the
 * caller. Validation in ZapiszZlecenie comes before the first change, so a refused amount leaves
 * the row as it was.
 */
#include "orders/ZlecenieDewizoweZapis.h"

#include "common/base/Bledy.h"
#include "common/base/Clock.h"
#include "common/base/Funkcje.h"
#include "common/base/Globalne.h"
#include "db/Polaczenie.h"
#include "db/Recordset.h"
#include "transfers/AutoryzacjaPrzelewu.h"
#include "transfers/Numeracja.h"

namespace klient::zlecenia {

QString KwotaBezOdstepow(const QString& tekst) {
    QString t = tekst;
    // Removes only the ordinary blank, so "1 234 567" becomes "1234567"; other characters, a
    // non-breaking space included, stay in the text.
    t.remove(QLatin1Char(' '));
    return t;
}

WynikZapisu ZapiszZlecenie(db::Recordset& rs, const DaneZapisu& d) {
    // LiniaZlecenia writes this column as stored, without replacing commas, so they are turned
    // into blanks here before the value reaches the row.
    const QString rachunekOdbiorcy = QString(d.rachunekOdbiorcy).replace(QLatin1Char(','), QLatin1Char(' '));
    const QString kwotaTekst = KwotaBezOdstepow(d.kwota);
    const std::optional<Kwota> kwota = Kwota::zTekstu(kwotaTekst);
    if (!kwota)
        throw BladFormatu(13, QStringLiteral("Niezgodność typów: ") + kwotaTekst, QStringLiteral("Zlecenia"));
    if (*kwota <= Kwota()) return WynikZapisu::ZlaKwota;
    // Without a current row there is nothing to write, and the call still answers Zapisano.
    if (rs.Bof() || rs.Eof()) return WynikZapisu::Zapisano;

    // Only values that differ are set, so unchanged columns are not touched. Null and an empty
    // text both read as "", hence the separate null test, which lets an empty entry replace a
    // null.
    for (auto it = d.pola.cbegin(); it != d.pola.cend(); ++it)
        if (rs.tekst(it.key()) != it.value().toString() || rs.jestNull(it.key())) rs.setValue(it.key(), it.value());
    rs.setValue(QStringLiteral("Kwota"), *kwota);
    if (rs.tekst(QStringLiteral("Rachunek_nadawcy")) != d.rachunekNadawcy)
        rs.setValue(QStringLiteral("Rachunek_nadawcy"), d.rachunekNadawcy);
    if (rs.tekst(QStringLiteral("Rachunek_odbiorcy")) != rachunekOdbiorcy || rs.jestNull(QStringLiteral("Rachunek_odbiorcy")))
        rs.setValue(QStringLiteral("Rachunek_odbiorcy"), rachunekOdbiorcy);

    Globalne& g = G();
    // Comes after the form's values were laid over the row, so the title remembered for the next
    // new order is the one just entered. An empty first line keeps the previously remembered
    // title.
    if (g.PamietajTytul && !rs.tekst(QStringLiteral("Szczegoly_platnosci_1")).isEmpty()) {
        g.TytulPrzelewu1 = rs.tekst(QStringLiteral("Szczegoly_platnosci_1"));
        g.TytulPrzelewu2 = rs.tekst(QStringLiteral("Szczegoly_platnosci_2"));
        g.TytulPrzelewu3 = rs.tekst(QStringLiteral("Szczegoly_platnosci_3"));
    }
    // Columns whose values can hold several lines of input. They are set without a comparison, and
    // a null among them becomes an empty text.
    QStringList kolumny{QStringLiteral("Nazwa_bank_ot_2")};
    for (int i = 1; i <= 4; ++i) kolumny << QStringLiteral("Nazwa_odbiorcy_%1").arg(i);
    for (int i = 1; i <= 3; ++i) kolumny << QStringLiteral("Szczegoly_platnosci_%1").arg(i);
    for (int i = 1; i <= 5; ++i) kolumny << QStringLiteral("Tekst_%1").arg(i);
    for (const QString& k : kolumny) rs.setValue(k, UsunKonceLinii(rs.value(k)));

    // BEN is stored as true and true, SHA and Brak as false and true, OUR as false and false.
    rs.setValue(QStringLiteral("Koszty_krajowe_bene"), d.koszty == Koszty::BEN);
    rs.setValue(QStringLiteral("Koszty_zagraniczne_bene"), d.koszty != Koszty::OUR);
    rs.setValue(QStringLiteral("TypPlatnosci"), d.tryb == TrybNormalny || d.tryb == TrybPrzyspieszony ? d.tryb : 0);
    // Under the signatures it was read with: an order signed meanwhile is not changed.
    const db::SprawdzaneKolumny podpisy(rs, przelewy::KolumnyPodpisow);
    // The guard podpisy has to be alive during this call, so it is a named local and not a
    // temporary. Only the current row is written; changes pending on other rows stay pending.
    rs.UpdateBatch(db::adAffectCurrent);
    return WynikZapisu::Zapisano;
}

KontrolaRachunku SprawdzRachunekNadawcy(db::Polaczenie& p, db::Recordset& rs, const QString& rachunek, int operatorNr) {
    db::Recordset r;
    r.Open(p,
           QStringLiteral("SELECT Rachunki.* FROM Rachunki, RachunkiDostepne WHERE Rachunki.NrRach = RachunkiDostepne.NrRach "
                          "AND (RachunkiDostepne.Numer = ?) AND Rachunki.Rachunek = ? ORDER BY Rachunki.Identyfikator"),
           {operatorNr, rachunek}, true);
    // This and the next refusal return before rs is changed, so the order keeps its former account
    // and sender names.
    if (r.Eof()) return KontrolaRachunku::Brak;
    // A null Aktywne counts as active; only an explicit no refuses the account.
    if (!r.jestNull(QStringLiteral("Aktywne")) && !r.flaga(QStringLiteral("Aktywne"))) return KontrolaRachunku::Nieaktywny;
    rs.setValue(QStringLiteral("Rachunek_nadawcy"), r.tekst(QStringLiteral("Rachunek")));
    for (int i = 1; i <= 4; ++i) {
        const QString k = QStringLiteral("Nazwa_nadawcy_%1").arg(i);
        const QString t = r.tekst(k);
        // All four lines are overwritten, an empty one with a single blank, so no name line of the
        // previously chosen account is left behind.
        rs.setValue(k, t.isEmpty() ? QStringLiteral(" ") : t);
    }
    return KontrolaRachunku::Przyjety;
}

std::optional<QString> PrzepiszKontrahenta(db::Recordset& rs, const QVariantMap& k) {
    auto niepuste = [&](const char* kolumna) { return !JestPuste(k.value(QLatin1String(kolumna))); };
    auto tekst = [&](const char* kolumna) { return k.value(QLatin1String(kolumna)).toString(); };
    for (int i = 1; i <= 4; ++i) {
        const QByteArray z = "Nazwa_" + QByteArray::number(i);
        if (niepuste(z.constData())) rs.setValue(QStringLiteral("Nazwa_odbiorcy_%1").arg(i), tekst(z.constData()));
    }
    // The account is handed back instead of being set on the row, which leaves the caller to place
    // it; an empty result means the record has none.
    std::optional<QString> rachunek;
    if (niepuste("Rachunek")) rachunek = tekst("Rachunek");
    if (niepuste("Bank_1")) rs.setValue(QStringLiteral("Nazwa_bank_ot_1"), tekst("Bank_1"));
    if (niepuste("Bank_2")) rs.setValue(QStringLiteral("Nazwa_bank_ot_2"), tekst("Bank_2"));
    if (niepuste("Tytul_1")) {
        rs.setValue(QStringLiteral("Szczegoly_platnosci_1"), tekst("Tytul_1"));
        // A new first title line clears the other two, so that lines of the old title do not mix
        // with it. The steps below refill them when the record has its own, and so have to come
        // after this.
        rs.setValue(QStringLiteral("Szczegoly_platnosci_2"), QVariant());
        rs.setValue(QStringLiteral("Szczegoly_platnosci_3"), QVariant());
    }
    if (niepuste("Tytul_2")) rs.setValue(QStringLiteral("Szczegoly_platnosci_2"), tekst("Tytul_2"));
    if (niepuste("Tytul_3")) rs.setValue(QStringLiteral("Szczegoly_platnosci_3"), tekst("Tytul_3"));
    if (niepuste("Kraj")) rs.setValue(QStringLiteral("Kraj"), tekst("Kraj"));
    return rachunek;
}

void UsunPodpisyZlecenia(db::Recordset& rs) {
    // Sets the columns on the row only; the signatures stay in the database until the caller
    // saves.
    for (const char* k : {"Podpis_1", "Podpis_2", "Autoryzacje"}) rs.setValue(QLatin1String(k), QVariant());
}

int KopiujDoKolejki(db::Polaczenie& p, db::Recordset& rs) {
    // The new row is added through the clone, so rs stays on the source order and the loop below
    // can go on reading from it. The caller has to have rs on a row, as that is not tested here.
    std::unique_ptr<db::Recordset> kopia = rs.Clone();
    kopia->AddNew();
    for (int i = 0; i < rs.FieldsCount(); ++i)
        if (!JestPuste(rs.value(i))) kopia->setValue(i, rs.value(i));
    const int numer = przelewy::DajNumerZlecenia(p);
    const QDate dzis = Dzis();
    // These assignments have to follow the copying loop, which has just carried over the source's
    // state. A source sent in transmission 57 would otherwise give a copy that already counts as
    // sent.
    kopia->setValue(QStringLiteral("Numer_transmisji"), 0);
    kopia->setValue(QStringLiteral("Numer_transmisji_2"), 0);
    kopia->setValue(QStringLiteral("Statut"), 1);
    kopia->setValue(QStringLiteral("Numer_przelewu"), numer);
    kopia->setValue(QStringLiteral("Data_wyslania"), dzis);
    kopia->setValue(QStringLiteral("Data_przygotowania"), dzis);
    // The signatures are not inherited: the copy starts unsigned and unmarked, so it has to be
    // signed and marked before PrzygotujZlecenia can take it.
    for (const char* k : {"Czas", "Opis", "Podpis_1", "Podpis_2"}) kopia->setValue(QLatin1String(k), QString(""));
    kopia->setValue(QStringLiteral("Autoryzacje"), QStringLiteral(" "));
    kopia->setValue(QStringLiteral("Wyslij"), false);
    kopia->UpdateBatch(db::adAffectCurrent);
    return numer;
}

} // namespace klient::zlecenia
