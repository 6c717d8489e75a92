/*
 * Writes mass payments as comma-separated records between an opening and a closing line, for one
 * statement or in one file per account. Both paths put out the heading, let RekordySimp::dopisz
 * append an accepted row to the output buffer, end the line and add the same row to SumaSimp,
 * whose count and sum make the closing line. The row must therefore stay current until it is both
 * written and counted. The batch path also tracks the latest booking date and stores its
 * parameters only when no account failed.
 */
#include "statements/PlikSimp.h"

#include "common/Parametry.h"
#include "common/base/Formatowanie.h"
#include "db/EnvTQ.h"
#include "db/PowrotDoWiersza.h"
#include "statements/KodyOperacjiSwift.h"

#include <QDir>

#include <memory>

namespace klient::wyciagi {

namespace {

bool typMasowySimp(const PolaWyciagu& w) {
    const auto typ = w.liczba(K::TypOperacji);
    return typ && *typ == 217;
}

// A missing amount and a zero amount are both no credit.
bool wplata(const std::optional<Kwota>& kw) { return kw && *kw > Kwota(); }

// The columns a batch record reads.
constexpr K kKolumnySimp[] = {K::TypOperacji, K::Mps, K::Kwota, K::RachunekNadawcy, K::DataWaluty, K::DataKsiegowania,
                              K::Przekroj, K::NumerDokumentu, K::NazwaNadawcy1, K::NazwaNadawcy2, K::NazwaNadawcy3,
                              K::NazwaNadawcy4, K::Tytul1, K::Tytul2, K::Tytul3, K::Tytul4};

} // namespace

RodzajSimp rodzajSimp(const QString& jakie) {
    if (jakie == QLatin1String("ALL")) return RodzajSimp::Wszystkie;
    if (jakie == QLatin1String("DATA")) return RodzajSimp::ZData;
    return RodzajSimp::Wplaty;
}

// Makes the same two tests as RekordySimp::dopisz without writing anything, so a change to the
// choice of rows has to be made in both.
bool wybranySimp(const PolaWyciagu& w, bool wszystkie) {
    TekstKolumny mps;
    if (!typMasowySimp(w) && !RachunekWirtualny(w, mps)) return false;
    return wszystkie || wplata(w.kwotaLubNull(K::Kwota));
}

// Both refusals come before the first append, so a row not taken leaves the buffer as it was and
// the caller can skip it without ending a line.
bool RekordySimp::dopisz(BajtyWyjscia& b, const PolaWyciagu& w, bool wszystkie) {
    const bool masowy = typMasowySimp(w);
    if (!masowy && !RachunekWirtualny(w, konto_)) return false;
    const auto kw = w.kwotaLubNull(K::Kwota);
    if (!wszystkie && !wplata(kw)) return false;
    // For type 217 the virtual account test above is skipped, so konto_ may still hold an earlier
    // row's account and has to be read here.
    if (masowy) {
        konto_.czytaj(w, K::RachunekNadawcy);
        konto_.przytnij();
    }
    konto_.dopisz(b);
    b.append(',');
    if (kw) {
        // The sign of a debit, where the record keeps it, unless its grosze come to "0".
        const qsizetype znak = b.size();
        // DopiszKwoteWGroszach drops the sign, so it goes in first: -12.34 of type 217 gives
        // "-1234" and then ",D". A debit on a virtual account outside a batch gives "1234" and
        // shows only by its D.
        const bool minus = *kw < Kwota() && (masowy || wsadowy_);
        if (minus) b.append('-');
        DopiszKwoteWGroszach(b, *kw);
        if (minus && b.size() == znak + 2 && b.constData()[znak + 1] == '0') b.usun(znak);
    }
    // A row without an amount, possible only with `wszystkie`, has an empty amount field and is
    // marked C.
    b.append(kw && *kw < Kwota() ? QByteArrayView(",D,PLN,") : QByteArrayView(",C,PLN,"));
    DopiszCyfryDaty(b, w.data(K::DataWaluty), "yyyy-MM-dd");
    b.append(",UZN,", 5);
    DopiszCyfryDaty(b, w.data(K::DataKsiegowania), "yyyy-MM-dd");
    w.dopiszTekst1250(b, K::Przekroj);
    w.dopiszTekst1250(b, K::NumerDokumentu);
    b.append(",,\"\"", 4);
    for (const K k : {K::NazwaNadawcy1, K::NazwaNadawcy2, K::NazwaNadawcy3, K::NazwaNadawcy4, K::Tytul1, K::Tytul2,
                      K::Tytul3, K::Tytul4}) {
        b.append(",\"", 2);
        w.dopiszTekst1250(b, k);
        b.append('"');
    }
    if (wsadowy_) b.append(",\"\"", 3);
    b.append(",E", 2);
    // DataNadania is not among kKolumnySimp; the batch does not need it because it builds its
    // records with zData false.
    if (zData_) {
        b.append(",,", 2);
        DopiszCyfryDaty(b, w.data(K::DataNadania), "yyyy-MM-dd");
    }
    return true;
}

// A record without an amount raises the count and leaves the sum alone.
void SumaSimp::dodaj(const PolaWyciagu& w) {
    ++licznik;
    if (const auto kw = w.kwotaLubNull(K::Kwota)) suma += *kw;
}

// Two records of 100 and 50.5 give "il.trn.:2 wart.trn.:150.50" after the tag, the quotes
// included.
QString SumaSimp::zamkniecie() const {
    // The sum's decimal separator is a point whatever the locale.
    return QStringLiteral("</SIMP>\"il.trn.:%1 wart.trn.:%2\"").arg(licznik).arg(suma.zaokraglona(2).tekst(2, QLatin1Char('.')));
}

QString naglowekSimp(const QString& rachunek, const QDate& d) {
    return QStringLiteral("<SIMP>") + rachunek + QLatin1Char(',') + CyfryDaty(d, "yyyy-MM-dd");
}

void ZapiszSimp(WyjscieWyciagu& out, PrzebiegWyciagu& p, RodzajSimp rodzaj) {
    if (!naPoczatekWyciagu(p, false)) return;
    db::Recordset& rs = p.rs;
    const bool zData = rodzaj == RodzajSimp::ZData;
    if (zData) {
        // The opening line carries the statement's last booking day.
        const db::Zakladka pierwszy = rs.Bookmark();
        // The day comes from the last row in the window's order, not from a comparison of dates,
        // and rows that are no mass payments take part. naPoczatekWyciagu has found at least one
        // row, so a date is set.
        QDate ostatnia;
        for (; !rs.Eof() && wWyciagu(p); rs.MoveNext()) ostatnia = p.wiersz().dataWymagana(K::DataKsiegowania);
        // The walk above ended past the statement; without this return the record loop below would
        // find no rows.
        rs.setBookmark(pierwszy);
        out.linia(naglowekSimp(p.rachunek.rachunek, ostatnia) + QLatin1Char(',') + QString::number(p.numer));
    } else {
        out.linia(naglowekSimp(p.rachunek.rachunek, p.dzis));
    }
    SumaSimp s;
    RekordySimp rekordy(zData, false);
    const PolaWyciagu& w = p.wiersz();
    for (; !rs.Eof() && wWyciagu(p); rs.MoveNext()) {
        // Only Wszystkie lets debits through; ZData filters like Wplaty.
        if (!rekordy.dopisz(out.bufor(), w, rodzaj == RodzajSimp::Wszystkie)) continue;
        out.koniecLinii();
        s.dodaj(w);
    }
    out.linia(s.zamkniecie());
    p.licznik = s.licznik;
}

QStringList ZapiszSimpWszystkie(db::Recordset& rachunki, const ZakresWsadu& z, const std::function<void(const QString&)>& pokaz) {
    QStringList nieZapisane;
    // Starts at the first day of the range, so a run that finds no accounts or no payments still
    // has a valid date to store.
    QDate doZapisania = z.od;
    if (rachunki.RecordCount() > 0) {
        const db::PowrotDoWiersza powrot(rachunki);
        for (rachunki.MoveFirst(); !rachunki.Eof(); rachunki.MoveNext()) {
            const RachunekPliku r = RachunekPliku::z(rachunki);
            const QString nazwa = QDir(z.katalog).filePath(QStringLiteral("SIMP_%1_%2_%3.txt")
                                                                .arg(z.od.toString(QStringLiteral("yyyyMMdd")),
                                                                     z.do_.toString(QStringLiteral("yyyyMMdd")))
                                                                .arg(r.nrRach));
            if (pokaz) pokaz(nazwa);
            QDate doZapisaniaRachunku;
            const bool zapisany = ZapiszPlikRachunku(
                r, nazwa, [&](WyjscieWyciagu& out, qint64 nrRach, qint64& granica) {
                    out.linia(naglowekSimp(r.rachunek, z.dzis));
                    SumaSimp s;
                    RekordySimp rekordy(false, true);
                    // Reset inside the callback together with the new SumaSimp, so that each run
                    // of it starts from nothing.
                    doZapisaniaRachunku = QDate();
                    db::Kursor wiersze = HistoriaWsadu(nrRach, z, kKolumnySimp, granica);
                    granica = wiersze.granica();
                    // Holds what the loop below accumulates, so that a rewind restores the sum and
                    // date to the same point. Any further running value has to be added here as
                    // well.
                    struct Stan {
                        SumaSimp suma;
                        QDate doZapisania;
                        bool operator==(const Stan&) const = default;
                    };
                    NawrotCzesci<Stan> nawrot([&] { return &out; }, [&] { return Stan{s, doZapisaniaRachunku}; },
                                              [&](const Stan& st) {
                                                  s = st.suma;
                                                  doZapisaniaRachunku = st.doZapisania;
                                              });
                    wiersze.ustawNawrot(nawrot.nawrot());
                    const PolaWyciagu w(wiersze);
                    while (wiersze.krok()) {
                        if (!rekordy.dopisz(out.bufor(), w, true)) continue;
                        out.koniecLinii();
                        s.dodaj(w);
                        const QDate d = w.data(K::DataKsiegowania);
                        // Compared rather than taken from the last row, so the result does not
                        // depend on row order; a row without a booking date is written but does
                        // not count here.
                        if (d.isValid() && (!doZapisaniaRachunku.isValid() || d > doZapisaniaRachunku)) doZapisaniaRachunku = d;
                    }
                    out.linia(s.zamkniecie());
                    return wiersze.jednaChwila();
                });
            // The date of an account that was not written does not reach doZapisania.
            if (!zapisany) {
                nieZapisane << NieZapisanyRachunek(r);
                continue;
            }
            if (doZapisaniaRachunku.isValid() && doZapisaniaRachunku > doZapisania) doZapisania = doZapisaniaRachunku;
        }
    }
    // One failed account leaves both parameters unchanged. Otherwise, with accounts whose latest
    // days are the 3rd and the 7th, the 7th is passed on.
    if (nieZapisane.isEmpty()) {
        ZapiszParametr(QStringLiteral("SIMP data od"), DataNastepnegoWsadu(doZapisania, z.dzis));
        ZapiszMiejsce(QStringLiteral("SIMP ścieżka"), z.katalog);
    }
    return nieZapisane;
}

} // namespace klient::wyciagi
