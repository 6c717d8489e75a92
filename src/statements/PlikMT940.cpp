#include "statements/PlikMT940.h"

#include "common/base/Bledy.h"
#include "common/base/Formatowanie.h"
#include "statements/KodyOperacjiSwift.h"

namespace klient::wyciagi {

QString PlikMT940::nazwa() const { return miesiac_ ? QStringLiteral("MT940Miesiac") : QStringLiteral("MT940"); }

QString PlikMT940::kwota(Kwota k) { return FormatujWzorcem(k, QStringLiteral("#0.00")); }

QString PlikMT940::linia60(db::Recordset& rs, const RachunekPliku& r) {
    const auto saldo = kwotaLubNull(rs, "Saldo");
    const auto kw = kwotaLubNull(rs, "Kwota");
    if (!saldo || !kw) throw Blad(94, QStringLiteral("Brak salda lub kwoty pierwszej operacji wyciągu"));
    Kwota otwarcie = *saldo - *kw;
    QString znak = QStringLiteral("C");
    if (!(otwarcie > Kwota())) {
        znak = QStringLiteral("D");
        otwarcie = -otwarcie;
    }
    return QStringLiteral(":60F:") + znak + dataWymagana(rs, "Data_ksiegowania").toString(QStringLiteral("yyMMdd")) +
           r.waluta + kwota(otwarcie);
}

QString PlikMT940::linia61(db::Recordset& rs, const RachunekPliku& r, const QString& typSwift) {
    const auto kw = kwotaLubNull(rs, "Kwota");
    const bool ma = kw && *kw >= Kwota();
    const QDate ksiegowania = dataWymagana(rs, "Data_ksiegowania");
    // Readers refuse a ":61:" line without its first date: a row without the payer's
    // debit date gives its booking date there.
    const QDate nadania = rs.data(QStringLiteral("DataNadania"));
    QString l = QStringLiteral(":61:") + (nadania.isValid() ? nadania : ksiegowania).toString(QStringLiteral("yyMMdd")) +
                ksiegowania.toString(QStringLiteral("MMdd")) + (ma ? QStringLiteral("C") : QStringLiteral("D")) +
                r.waluta.mid(2, 1);
    if (kw) l += kwota(ma ? *kw : -*kw);
    const QVariant typ = rs.Fields(QStringLiteral("Typ_operacji")).Value();
    l += QStringLiteral("N") + typSwift + QStringLiteral("NONREF//") + ksiegowania.toString(QStringLiteral("yyMMdd")).mid(1) +
         tekst(rs, "Przekroj") + tekst(rs, "Numer_dokumentu") + QStringLiteral("T.op. ") +
         (typ.isNull() ? QString() : QString::number(typ.toLongLong())) + QStringLiteral(":NS:192359");
    return l;
}

QString PlikMT940::linia86(db::Recordset& rs, const QString& kod, const QString& opis, bool wsadowy) {
    const auto kw = kwotaLubNull(rs, "Kwota");
    const bool odbiorca = kw && *kw < Kwota();
    const char* nazwy[2][4] = {{"Nazwa_nadawcy_1", "Nazwa_nadawcy_2", "Nazwa_nadawcy_3", "Nazwa_nadawcy_4"},
                               {"Nazwa_odbiorcy_1", "Nazwa_odbiorcy_2", "Nazwa_odbiorcy_3", "Nazwa_odbiorcy_4"}};
    QString nazwa[4];
    for (int i = 0; i < 4; ++i) nazwa[i] = tekst(rs, nazwy[odbiorca][i]);
    const QString konto = tekst(rs, odbiorca ? "Rachunek_odbiorcy" : "Rachunek_nadawcy");
    auto gdy = [](const char* tag, const QString& w) { return w.isEmpty() ? QString() : QLatin1String(tag) + w; };
    QString l = QStringLiteral(":86:") + kod + QStringLiteral("<00") + opis + QStringLiteral("<10") + tekst(rs, "Numer_dokumentu");
    l += gdy("<20", tekst(rs, "Tytul_1")) + gdy("<21", tekst(rs, "Tytul_2")) + gdy("<22", tekst(rs, "Tytul_3")) +
         gdy("<23", tekst(rs, "Tytul_4"));
    l += gdy("<27", nazwa[0]) + gdy("<28", nazwa[1]) + gdy("<29", nazwa[2]);
    l += QStringLiteral("<30") + konto.mid(2, 8) + QStringLiteral("<31") + konto.mid(10) + QStringLiteral("<32") +
         nazwa[0].left(27) + QStringLiteral("<38") + konto.left(26);
    l += gdy("<60", nazwa[3]);
    if (!RachunekWirtualny(rs.Fields(QStringLiteral("MPS")).Value()).isEmpty())
        l += QStringLiteral("<61") + (wsadowy ? tekst(rs, "MPS") : RachunekWirtualny(rs.Fields(QStringLiteral("MPS")).Value()));
    if (wsadowy)
        while (l.endsWith(QLatin1Char(' '))) l.chop(1);
    l += QStringLiteral("<63REF") + data(rs, "Data_ksiegowania", QStringLiteral("yyMMdd")) + tekst(rs, "Przekroj") +
         tekst(rs, "Numer_dokumentu");
    return l;
}

QString PlikMT940::linia62(db::Recordset& rs, const RachunekPliku& r) {
    const auto saldo = kwotaLubNull(rs, "Saldo");
    const bool ma = saldo && *saldo >= Kwota();
    QString l = QStringLiteral(":62F:") + (ma ? QStringLiteral("C") : QStringLiteral("D")) +
                dataWymagana(rs, "Data_ksiegowania").toString(QStringLiteral("yyMMdd")) + r.waluta;
    if (saldo) l += kwota(ma ? *saldo : -*saldo);
    return l;
}

void PlikMT940::zapiszOperacje(WyjscieWyciagu& out, PrzebiegWyciagu& p) const {
    db::Recordset& rs = p.rs;
    const db::Zakladka start = rs.Bookmark();   // fails when the month holds no row
    auto naPoczatek = [&] {
        if (miesiac_) rs.setBookmark(start);
        else naPoczatekWyciagu(p, false);
    };
    // The file is dated by the last operation it will hold.
    QDate odniesienia = p.dzis;
    naPoczatek();
    for (; !rs.Eof(); rs.MoveNext()) {
        if (!miesiac_ && !wWyciagu(p)) break;
        odniesienia = dataWymagana(rs, "Data_ksiegowania");
    }
    rs.setBookmark(start);
    out.linia(QStringLiteral(":20:") + odniesienia.toString(QStringLiteral("yyMMdd")));
    out.linia(QStringLiteral(":25:PL") + p.rachunek.rachunek);
    out.linia(QStringLiteral(":28C:%1%2").arg(p.rok - 2000, 2, 10, QLatin1Char('0')).arg(p.numer, 3, 10, QLatin1Char('0')));
    out.linia(QStringLiteral(":NS:22") + p.rachunek.nazwaNadawcy1);
    out.linia(QStringLiteral(":NS:23") + p.rachunek.nazwa);
    naPoczatek();
    if (rs.Eof()) return;
    out.linia(linia60(rs, p.rachunek));
    QString zamkniecie;
    for (; !rs.Eof(); rs.MoveNext()) {
        const KodOperacji k = KodyOperacjiSwift(rs);
        if (!miesiac_ && !wWyciagu(p)) break;
        out.linia(linia61(rs, p.rachunek, k.typSwift));
        out.linia(linia86(rs, k.kod, k.opis));
        zamkniecie = linia62(rs, p.rachunek);
        ++p.licznik;
        p.zapamietaj();
    }
    if (!zamkniecie.isEmpty()) out.linia(zamkniecie);
}

} // namespace klient::wyciagi
