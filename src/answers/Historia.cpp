#include "answers/Historia.h"

#include "answers/Pola.h"
#include "common/base/Bledy.h"
#include "common/base/StronyKodowe.h"
#include "common/base/TekstBanku.h"
#include "db/UsuwanieHistorii.h"

#include <QHash>
#include <QSet>

namespace klient::zwrotne {

namespace {

struct LiniaHistorii {
    QString pole[42];   // 1..41
    bool jest40 = false;
};

LiniaHistorii potnij(const QByteArray& linia) {
    LiniaHistorii l;
    CiecieLinii c(linia);
    auto wymagane = [](std::optional<QByteArray> p) {
        if (!p) throw WierszUszkodzony{};
        return *p;
    };
    for (int i = 1; i <= 22; ++i) l.pole[i] = PoleCSVNaWindows(wymagane(c.doPrzecinka()));
    for (int i = 23; i <= 28; ++i) l.pole[i] = PoleNaWindows(wymagane(c.doZnacznika(",\"", 1)));
    l.pole[29] = PoleNaWindows(wymagane(c.doZnacznika(",\"", 2)));
    for (int i = 30; i <= 34; ++i) l.pole[i] = PoleNaWindows(wymagane(c.doZnacznika("\",\"", 3)));
    for (int i = 35; i <= 36; ++i) l.pole[i] = PoleCSVNaWindows(wymagane(c.doPrzecinka()));
    for (int i = 37; i <= 39; ++i) l.pole[i] = PoleCSVNaWindows(c.doPrzecinkaLubKonca());
    if (const auto p = c.doPrzecinka()) {
        l.pole[40] = PoleCSVNaWindows(*p);
        l.jest40 = true;
    }
    if (const auto p = c.doPrzecinka()) l.pole[41] = PoleCSVNaWindows(*p);
    return l;
}

QString bezSpacji(QString t) { return t.remove(QLatin1Char(' ')); }

QString kluczDuplikatu(const QString& dokument, const QString& zbiorowka, qint64 saldo) {
    return NumerDokumentuBazy(dokument) + QLatin1Char('|') + NumerDokumentuBazy(zbiorowka) + QLatin1Char('|') +
           QString::number(saldo);
}

} // namespace

QString NumerDokumentuBazy(const QString& pole) {
    const QString t = pole.trimmed();
    return t.isEmpty() ? QStringLiteral("0000000000") : t.left(10);
}

int Aktualizujwyciagi2(StanObrobki& s, const QString& sciezka) {
    db::Polaczenie& b = s.baza;
    const int start = s.wartoscPaska;
    s.postep.licznik(QStringLiteral("Wyciągi ..."));
    const QList<QByteArray> linie = LiniePliku(sciezka);

    // A renumbered account's history still under its old number (a move not finished,
    // db/PrzenoszenieHistorii.h) would not be found below under the new one, and the
    // same operations would be booked twice: nothing is booked until the move is done.
    db::Zapytanie przenoszona = b.przygotuj(QStringLiteral("SELECT Z, Na FROM WyciagiPrzenoszone ORDER BY rowid LIMIT 1"));
    if (przenoszona.krok())
        throw Blad(0,
                   QStringLiteral("Historia rachunku o numerze wewnętrznym %1 (dawniej %2) nie została jeszcze w całości "
                                  "przeniesiona; operacji z pliku wyciagi.dbf nie zaksięgowano, aby żadnej nie zapisać dwa razy")
                       .arg(przenoszona.liczba(1))
                       .arg(przenoszona.liczba(0)),
                   QStringLiteral("klient"));
    przenoszona = {};

    // The rows of a deleted account or a reduced period still being deleted in portions
    // (db/UsuwanieHistorii.h) are no longer stored: the same operations the answer brings
    // (for the account listed again, or for a day of the period) are booked anew, or they
    // would go with the old rows.
    db::Zapytanie grupa = b.przygotuj(QStringLiteral(
        "SELECT Numer_dokumentu, Numer_zbiorowki, Saldo FROM Wyciagi w WHERE NrRach = ? AND Data_ksiegowania = ? "
        "AND IFNULL(Przekroj, '') = ? AND NOT %1").arg(db::CzekaNaUsuniecie(QStringLiteral("w"))));
    // OR FAIL: a row that breaks a constraint is refused before anything is written, as
    // with the default, but the statement needs no journal of its own, which the engine
    // otherwise keeps for every statement of a table with triggers (the stamps' trigger
    // on insert, which a booking, taking the next counter, never sets off) and which
    // would cost a booking ten times its own work.
    db::Zapytanie wstaw = b.przygotuj(QStringLiteral(
        "INSERT OR FAIL INTO Wyciagi (Rachunek, Kwota, Waluta, Saldo, KwotaProwizji, Odsetki_MA, Odsetki_WN, Numer_wyc, Przekroj, "
        "Nazwa_nadawcy_1, Nazwa_nadawcy_2, Nazwa_nadawcy_3, Nazwa_nadawcy_4, Nazwa_odbiorcy_1, Nazwa_odbiorcy_2, "
        "Nazwa_odbiorcy_3, Nazwa_odbiorcy_4, Tytul_1, Tytul_2, Tytul_3, Tytul_4, Rachunek_nadawcy, Rachunek_odbiorcy, "
        "Prowizja, Data_ksiegowania, Data_waluty, Typ_operacji, Numer_transmisji, Numer_dokumentu, Numer_zbiorowki, "
        "NrRach, DataNadania, MPS, Rodzaj, Ksiegowany) "
        "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));

    // The open group and the keys of its stored rows (with those added meanwhile).
    qint64 grupaNr = -1;
    QDate grupaData;
    QString grupaPrzekroj = QStringLiteral("\x01");
    QSet<QString> zapisane;

    int uszkodzone = 0;
    qint64 n = 0;
    for (const QByteArray& linia : linie) {
        s.linia(QStringLiteral("Wyciągi "), ++n, linie.size(), start);
        if (linia.size() < 10) {
            ++uszkodzone;
            continue;
        }
        try {
            const LiniaHistorii l = potnij(linia);
            const auto& f = l.pole;
            const QDate ksiegowanie = DataPola(f[2]);
            const qint64 nrRach = LiczbaPola(f[15]);
            if (nrRach <= 0) throw WierszUszkodzony{};
            const qint64 typ = LiczbaPola(f[3]);
            const qint64 numerWyc = LiczbaPola(f[16]);
            Kwota kwota = KwotaPola(f[5]);
            if (f[4] == QLatin1String("1")) kwota = -kwota;
            const Kwota saldo = KwotaPola(f[6]);
            const Kwota odsMa = KwotaPola(f[8], Kwota()), odsWn = KwotaPola(f[9], Kwota());
            const Kwota prowizja = KwotaPola(f[10], Kwota());
            const Kwota kwotaProwizji = l.jest40 ? KwotaPola(f[40], Kwota()) : Kwota();
            const QDate waluty = (f[14].isEmpty() || f[14] == QLatin1String("?")) ? ksiegowanie : DataPola(f[14]);
            const QDate nadania = f[11].size() == 8 ? DataPola(f[11]) : waluty;

            if (nrRach != grupaNr || ksiegowanie != grupaData || f[22] != grupaPrzekroj) {
                grupaNr = nrRach;
                grupaData = ksiegowanie;
                grupaPrzekroj = f[22];
                zapisane.clear();
                grupa.bind(1, nrRach).bind(2, ksiegowanie).bind(3, f[22]);
                while (grupa.krok())
                    zapisane.insert(kluczDuplikatu(grupa.tekst(0), grupa.tekst(1), grupa.liczba(2)));
                grupa.reset();
            }
            const QString klucz = kluczDuplikatu(f[17], f[18], saldo.jednostki());
            if (zapisane.contains(klucz)) continue;

            const QString rNad = bezSpacji(f[35]), rOdb = bezSpacji(f[36]);
            const QString wlasny = (f[4] == QLatin1String("1") ? rNad : rOdb).trimmed();
            QString nad[4], odb[4], tyt[4];
            for (int i = 0; i < 4; ++i) nad[i] = f[23 + i].left(35);
            if (f[27].size() <= 35) {
                for (int i = 0; i < 4; ++i) odb[i] = f[27 + i].left(35);
            } else {
                const QString razem = f[27] + QLatin1Char(' ') + f[28] + QLatin1Char(' ') + f[29] + QLatin1Char(' ') + f[30];
                for (int i = 0; i < 4; ++i) odb[i] = razem.mid(35 * i, 35);
            }
            // A first title line longer than the column is cut at its width, not dropped.
            if (!f[31].isEmpty())
                for (int i = 0; i < 4; ++i) tyt[i] = f[31 + i].left(35);
            QString rodzaj = f[39].trimmed();
            if (rodzaj.size() > 2) rodzaj = QStringLiteral("K1");

            QVariantList w;
            w << wlasny.left(35) << QVariant::fromValue(kwota) << f[37].left(3) << QVariant::fromValue(saldo);
            w << QVariant::fromValue(kwotaProwizji) << QVariant::fromValue(odsMa) << QVariant::fromValue(odsWn) << numerWyc << f[22].left(1);
            for (const QString& t : nad) w << t;
            for (const QString& t : odb) w << t;
            for (const QString& t : tyt) w << t;
            w << (rNad.isEmpty() ? QVariant() : QVariant(rNad.left(34)));
            w << (rOdb.isEmpty() ? QVariant() : QVariant(rOdb.left(34)));
            w << QVariant::fromValue(prowizja) << ksiegowanie << waluty << typ;
            w << s.numerTransmisji << NumerDokumentuBazy(f[17]) << NumerDokumentuBazy(f[18]);
            w << nrRach << nadania;
            w << (f[38].size() < 26 ? QString() : f[38].left(32));
            w << rodzaj << f[41].trimmed().left(20);
            wstaw.bindAll(w);
            wstaw.krok();
            wstaw.reset();
            zapisane.insert(klucz);
            s.wyniki.odebranoWyciagi = true;
        } catch (const WierszUszkodzony&) {
            ++uszkodzone;
        }
    }
    if (uszkodzone > 0)
        s.dopiszKomunikat(QStringLiteral("Historia rachunków: pominięto krótkie lub uszkodzone wiersze pliku wyciagi.dbf: %1")
                              .arg(uszkodzone));
    return uszkodzone;
}

} // namespace klient::zwrotne
