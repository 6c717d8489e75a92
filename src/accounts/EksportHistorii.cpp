/*
 * Turns rows of the shared rsdatHistoriaRachunku set into the two text files of the export.
 * ZapiszHistorie walks a clone of the account list, reloads the shared set for each account it
 * exports and passes it to DopiszHistorie, which makes one line per row and one header per run of
 * equal statement numbers. The texts are converted to Windows-1250 and written account by account.
 * Both files are committed only after the last account, so an exception on the way leaves before
 * either commit.
 */
#include "accounts/EksportHistorii.h"

#include "common/base/Bledy.h"
#include "common/base/Dialogs.h"
#include "common/base/Formatowanie.h"
#include "common/base/Globalne.h"
#include "common/base/StronyKodowe.h"
#include "common/base/ZapisPliku.h"
#include "db/EnvTQ.h"
#include "db/OtworzBaze.h"
#include "db/Recordset.h"

#include <QDir>

namespace klient::rachunki {

namespace {

const QString kNl = QStringLiteral("\r\n");

QString q(const QString& t) { return QLatin1Char('"') + t + QLatin1Char('"'); }

QString kwotaPliku(Kwota k, const QString& wzorzec) {
    return FormatujWzorcem(k, wzorzec, QLatin1Char('.')).trimmed();
}

QString dataPliku(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("yyyy.MM.dd")) : QString(); }

// Joins four numbered fields, so "Nazwa_nadawcy_%1" reads Nazwa_nadawcy_1 to Nazwa_nadawcy_4. A
// blank field in the middle leaves a double space, which DopiszHistorie shrinks later.
QString nazwa(const db::Recordset& r, const QString& wzor) {
    QStringList l;
    for (int i = 1; i <= 4; ++i) l << r.tekst(wzor.arg(i));
    return l.join(QLatin1Char(' ')).trimmed();
}

struct Wyciag {
    int numer = 0;
    Kwota otwarcie, zamkniecie, ma, wn;
    int operacjiMa = 0, operacjiWn = 0, operacji = 0;
    QDate data;
};

// Takes a finished statement: the closing balance, totals and counts are complete only after the
// last row of its run. The wn total goes out as a positive amount.
QString naglowek(const Wyciag& w, const KontoEksportu& k, const QString& bank) {
    const QString kw = QStringLiteral("###########0.00");
    return q(QString::number(w.numer)) + QLatin1Char(',') + q(bank) + QStringLiteral(",\"\",") + q(k.rachunek) +
           QLatin1Char(',') + dataPliku(w.data) + QLatin1Char(',') + kwotaPliku(w.otwarcie, kw) + QLatin1Char(',') +
           kwotaPliku(w.zamkniecie, kw) + QLatin1Char(',') + kwotaPliku(w.ma, kw) + QLatin1Char(',') +
           kwotaPliku(w.wn, kw) + QLatin1Char(',') + QString::number(w.operacjiMa) + QLatin1Char(',') +
           QString::number(w.operacjiWn) + QLatin1Char(',') + QString::number(w.operacji) + QStringLiteral(",\"\",") +
           q(k.waluta) + kNl;
}

} // namespace

void DopiszHistorie(db::Recordset& r, const KontoEksportu& konto, const QString& bank, QString& naglowki,
                    QString& linie) {
    if (!r.otwarty() || r.RecordCount() == 0) return;
    Wyciag w;
    bool pierwszy = true;
    const QString kw = QStringLiteral("##############0.00");
    for (r.MoveFirst(); !r.Eof(); r.MoveNext()) {
        const int numer = r.jestNull(QStringLiteral("Numer_wyc")) ? 0 : static_cast<int>(r.liczba(QStringLiteral("Numer_wyc")));
        // A changed number ends the previous statement, so its header must be made before w is
        // reset below. Rows numbered 7, 7, 8 give the header of 7 here and that of 8 after the
        // loop.
        if (!pierwszy && numer != w.numer) naglowki += naglowek(w, konto, bank);
        const Kwota kwota = r.kwota(QStringLiteral("Kwota"));
        const Kwota saldo = r.kwota(QStringLiteral("Saldo"));
        // The flag is needed beside the number: a null number becomes 0, which is also the initial
        // w.numer, so a first row without a number would otherwise open no statement.
        if (pierwszy || numer != w.numer) {
            w = Wyciag{};
            w.numer = numer;
            // Saldo is taken as the balance after the operation: a first row of -30 with Saldo 70
            // opens the statement at 100.
            w.otwarcie = saldo - kwota;
            pierwszy = false;
        }
        QString znak;
        // A zero amount falls on the W side and raises operacjiMa. The operation type is appended
        // to the letter further down, so type 12 on a negative amount gives P12.
        if (kwota < Kwota()) {
            znak = QStringLiteral("P");
            w.wn -= kwota;
            ++w.operacjiWn;
        } else {
            znak = QStringLiteral("W");
            w.ma += kwota;
            ++w.operacjiMa;
        }
        // Overwritten by each row, as is the date, so the header keeps the values of the run's
        // last row. The balances therefore depend on the order of the rows in the set.
        w.zamkniecie = saldo;
        const QDate data = r.data(QStringLiteral("Data_ksiegowania"));
        w.data = data;
        ++w.operacji;
        if (!r.jestNull(QStringLiteral("Typ_operacji"))) znak += QString::number(r.liczba(QStringLiteral("Typ_operacji")));

        const QString rachunek = r.tekst(QStringLiteral("Rachunek"));
        // Containment, not equality: the account counts as the sender when Rachunek_nadawcy occurs
        // anywhere within Rachunek. The counterparty is then the receiver, otherwise the sender.
        const bool wyslal = rachunek.indexOf(r.tekst(QStringLiteral("Rachunek_nadawcy"))) >= 0;
        const QString kontrahent = wyslal ? nazwa(r, QStringLiteral("Nazwa_odbiorcy_%1")) : nazwa(r, QStringLiteral("Nazwa_nadawcy_%1"));
        const QString rachunekKontrahenta =
            r.tekst(wyslal ? QStringLiteral("Rachunek_odbiorcy") : QStringLiteral("Rachunek_nadawcy"));
        const QString kwotaTekst = kwotaPliku(kwota, kw);
        QString linia = q(rachunek) + QLatin1Char(',') + q(QString::number(numer)) + QLatin1Char(',') +
                        QString::number(w.operacji) + QLatin1Char(',') + dataPliku(data) + QLatin1Char(',') + q(znak) +
                        QLatin1Char(',') + dataPliku(r.data(QStringLiteral("DataNadania"))) + QLatin1Char(',') +
                        q(db::Kropka(r.tekst(QStringLiteral("Tytul_1")))) + QLatin1Char(',') +
                        q(db::Kropka(r.tekst(QStringLiteral("Tytul_2"))) + db::Kropka(r.tekst(QStringLiteral("Tytul_3"))) +
                          db::Kropka(r.tekst(QStringLiteral("Tytul_4")))) +
                        QLatin1Char(',') + kwotaTekst + QLatin1Char(',') + q(r.tekst(QStringLiteral("Waluta"))) +
                        QStringLiteral(",1,") + dataPliku(data) + QStringLiteral(",\"\",") + kwotaTekst + QLatin1Char(',') +
                        q(r.tekst(QStringLiteral("Numer_dokumentu"))) + QLatin1Char(',') + q(kontrahent) +
                        QLatin1Char(',') + q(rachunekKontrahenta);
        // One pass over the whole line, quoted texts included: two spaces become one, four become
        // two.
        linia.replace(QStringLiteral("  "), QStringLiteral(" "));
        linie += linia + kNl;
    }
    if (!pierwszy) naglowki += naglowek(w, konto, bank);
}

bool MaHistorie(qint64 nrRach, const QDate& od, const QDate& do_) {
    return db::Env()
               .dbBaza()
               .wartosc(QStringLiteral("SELECT COUNT(*) FROM Wyciagi WHERE NrRach = ? AND Data_ksiegowania >= ? AND "
                                       "Data_ksiegowania <= ?"),
                        {nrRach, DataISO(od), DataISO(do_)})
               .toLongLong() > 0;
}

void PowiedzBrakHistorii(const QDate& od, const QDate& do_) {
    MsgBox(QStringLiteral("Brak historii w okresie ") + DataISO(od) + QLatin1Char(' ') + DataISO(do_));
}

QStringList PlikiHistorii(const QString& katalog) {
    return {QDir(katalog).filePath(QStringLiteral("headers.txt")), QDir(katalog).filePath(QStringLiteral("lines.txt"))};
}

// BrakHistorii never comes from here: a range without rows still ends in Zapisano, so a caller
// that wants to refuse it has to ask MaHistorie first.
WynikEksportu ZapiszHistorie(const db::Recordset& rachunki, qint64 nrRach, const QDate& od, const QDate& do_,
                             const QString& katalog) {
    auto konta = rachunki.Clone();
    // The clone sees the accounts as the list shows them, confidential ones hidden alike.
    if (!rachunki.Filter().isEmpty()) konta->setFilter(rachunki.Filter(), rachunki.wartosciFiltra());
    const bool jedno = nrRach != WszystkieRachunki;
    // The search leaves the clone on the wanted row, where the export loop picks up and stops
    // after one account. An unknown account returns before the file objects are created.
    if (jedno) {
        bool jest = false;
        for (; !konta->Eof(); konta->MoveNext())
            if (konta->liczba(QStringLiteral("NrRach")) == nrRach) {
                jest = true;
                break;
            }
        if (!jest) return WynikEksportu::BladIdentyfikacji;
    }
    const QStringList pliki = PlikiHistorii(katalog);
    ZapisPliku naglowki(pliki[0]);
    ZapisPliku linie(pliki[1]);

    auto& env = db::Env();
    db::Recordset& historia = env.rsdatHistoriaRachunku();
    const QString bank = G().NazwaBanku1;
    for (; !konta->Eof(); konta->MoveNext()) {
        const KontoEksportu konto{konta->tekst(QStringLiteral("Rachunek")), konta->liczba(QStringLiteral("NrRach")),
                                  konta->tekst(QStringLiteral("Waluta"))};
        // The set is shared through Env, so an earlier use may have left it open.
        if (historia.otwarty()) historia.Close();
        env.datHistoriaRachunku(konto.nrRach, DataISO(od), DataISO(do_));
        QString n, l;
        DopiszHistorie(historia, konto, bank, n, l);
        historia.Close();
        naglowki.zapisz(doWin1250(n));
        linie.zapisz(doWin1250(l));
        if (jedno) break;
    }
    // The two files go together: both are on the disk before either replaces the old one.
    naglowki.utrwal();
    linie.utrwal();
    naglowki.zatwierdz();
    linie.zatwierdz();
    return WynikEksportu::Zapisano;
}

} // namespace klient::rachunki
