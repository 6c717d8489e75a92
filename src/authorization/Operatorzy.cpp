/*
 * Reads and writes the rows of Hasla, together with the access rows in RachunkiDostepne that
 * depend on them. Where a password is set, the checks run first and end in odmowa, which shows a
 * box and gives false; the slow hash is made next, and only then does a transaction open for the
 * writes. From there a failure is thrown, so the transaction is abandoned as a whole. The rights
 * travel as an array whose index is one below the number of the Prawo column.
 */
#include "authorization/Operatorzy.h"

#include "common/Dziennik.h"
#include "common/Hasla.h"
#include "common/Parametry.h"
#include "common/base/Bledy.h"
#include "common/base/Clock.h"
#include "common/base/Dialogs.h"
#include "common/base/Globalne.h"
#include "db/Polaczenie.h"
#include "db/PunktPrzerwania.h"
#include "db/Transakcja.h"

#include <QStringList>

namespace klient::autoryzacja {

namespace {

const QString KluczOstatniego = QStringLiteral("Ostatni numer operatora");

// Gives "Prawo1, Prawo2, ..., Prawo24". The SELECT in czytaj and the INSERT in ZapiszOperatora
// both take their column order from here, so the loops that fill or bind prawa must run in the
// same order.
QString kolumnyPraw() {
    QStringList l;
    for (int i = 1; i <= LiczbaPraw; ++i) l << QStringLiteral("Prawo%1").arg(i);
    return l.join(QStringLiteral(", "));
}

// `warunek` is joined into the SQL as it stands, so it needs its leading blank and a ? for each
// value in `parametry`. The password hash is not selected: an Operator never carries it, and
// comparing two of them says nothing about the password.
std::vector<Operator> czytaj(db::Polaczenie& p, const QString& warunek, const QVariantList& parametry) {
    auto q = p.przygotuj(QStringLiteral("SELECT Numer, Operator, Opis, PlikKlucza, ") + kolumnyPraw() +
                         QStringLiteral(" FROM Hasla") + warunek + QStringLiteral(" ORDER BY Numer"));
    q.bindAll(parametry);
    std::vector<Operator> l;
    while (q.krok()) {
        Operator o;
        o.Numer = static_cast<int>(q.liczba(0));
        o.Nazwa = q.tekst(1).trimmed();
        o.Opis = q.tekst(2).trimmed();
        o.PlikKlucza = q.tekst(3).trimmed();
        // Four columns come before the rights: prawa[0] is column 4 (Prawo1) and prawa[23] is
        // column 27 (Prawo24).
        for (int i = 0; i < LiczbaPraw; ++i) o.prawa[i] = q.liczba(4 + i) != 0;
        l.push_back(std::move(o));
    }
    return l;
}

bool odmowa(const QString& tekst, Ikona ikona = Ikona::Brak, const QString& tytul = QString()) {
    if (ikona == Ikona::Stop) Beep();
    MsgBox(tekst, Przyciski::OK, ikona, tytul);
    return false;
}

// The checks of a new password shared by the editor and the own change.
bool hasloDopuszczalne(const QString& haslo) {
    if (haslo.trimmed().isEmpty()) return odmowa(KomunikatPustegoHasla, Ikona::Stop, QStringLiteral("Uwaga"));
    if (G().KontrolaHasla) {
        const QString r = RegulyHasla(haslo);
        if (!r.isEmpty()) return odmowa(r);
    }
    return true;
}

// Writes the stored form of a password (ZakodujHaslo, made before the write transaction:
// the slow hash never holds the database against the other terminals).
void zapiszHaslo(db::Polaczenie& p, int numer, const QString& zakodowane) {
    // No updated row means the operator is gone; the exception then also undoes what the caller's
    // transaction wrote before. The new date restarts the 30 days that the login counts.
    if (p.wykonaj(QStringLiteral("UPDATE Hasla SET Haslo = ?, Data = ? WHERE Numer = ?"), {zakodowane, Teraz(), numer}) == 0)
        throw BladBazy(BladBazy::ZmienionyPrzezInnego, QStringLiteral("Brak operatora ") + QString::number(numer));
}

} // namespace

const std::array<QString, LiczbaPraw>& OpisyPraw() {
    static const std::array<QString, LiczbaPraw> t = {
        QStringLiteral("1. Ad&ministracja programem"),
        QStringLiteral("2. Modyfikacja bazy &kontrahentów"),
        QStringLiteral("3. Wgląd w dane o &transmisjach"),
        QStringLiteral("4. &Parametry programu"),
        QStringLiteral("5. Dostęp do &rachunków"),
        QStringLiteral("6. &Dopisanie przelewów"),
        QStringLiteral("7. Modyfikacja &skryptu połączenia"),
        QStringLiteral("8. Pod&gląd przelewów"),
        QStringLiteral("9. Tra&nsmisja danych"),
        QStringLiteral("10. Dzi&ennik zmian"),
        QStringLiteral("11. &Usuwanie przelewów"),
        QStringLiteral("12. Zazna&czenie przelew do wysłania"),
        QStringLiteral("13.Dostęp do danych pou&fnych"),
        QStringLiteral("14. &Wgląd w obce paczki"),
        QStringLiteral("15. Dostęp do  &archiwum"),
        QStringLiteral("16. Dostęp do  wzorców autoryzacji"),
        QStringLiteral("17. Dostęp do  przelewów innych operatorów"),
        QStringLiteral("18. Usuwanie przelewów innych operatorów"),
        QStringLiteral("19. Wysyłaj przelewy wszystkich operatorów"),
        QStringLiteral("20. Wysyłaj przelewy z rachunków dostępnych"),
        QStringLiteral("21. Możliwość edycji opisu rachunku"),
        QStringLiteral("22. Możliwość edycji przelewów podpisanych"),
        QStringLiteral("23. Możliwość nadpisania innego podpisu"),
        QStringLiteral("24. Możliwość usunięcia podpisu"),
    };
    return t;
}

std::vector<Operator> CzytajOperatorow(db::Polaczenie& p) { return czytaj(p, QString(), {}); }

std::optional<Operator> CzytajOperatora(db::Polaczenie& p, int numer) {
    auto l = czytaj(p, QStringLiteral(" WHERE Numer = ?"), {numer});
    if (l.empty()) return std::nullopt;
    return l.front();
}

int NowyNumerOperatora(db::Polaczenie& p) {
    // With 7 as the highest number in the table and 9 in the setting the result is 10, so the
    // numbers of deleted operators 8 and 9 are not reused. An empty table and no setting give 1.
    const int najwyzszy = static_cast<int>(p.wartosc(QStringLiteral("SELECT MAX(Numer) FROM Hasla")).toLongLong());
    const int dany = CzytajParametrNa(p, KluczOstatniego, QStringLiteral("0")).toInt();
    return std::max(najwyzszy, dany) + 1;
}

QString RegulyHasla(const QString& haslo) {
    if (haslo.size() < 8) return QStringLiteral("Hasło za krótkie. Minimalna długość hasła 8 znaków.");
    static const QString litery = QStringLiteral("qwertyuioplkjhgfdsazxcvbnm");
    bool cyfra = false, duza = false, mala = false;
    for (QChar c : haslo) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) cyfra = true;
        // The letter test must come first: a digit or a sign equals both its upper and its lower
        // case and would otherwise count as both. Letters such as ą are not in the list, so they
        // add to the length only.
        if (litery.contains(c.toLower())) {
            if (c.toUpper() == c) duza = true;
            if (c.toLower() == c) mala = true;
        }
    }
    if (!(cyfra && duza && mala)) return QStringLiteral("W haśle musi być co najmniej 1 duża, 1 mała litera i cyfra");
    return QString();
}

void DostepDoWszystkichRachunkow(db::Polaczenie& p, int numer) {
    db::Transakcja t(p);
    // The old rows go first so that accounts already held are not entered twice; the transaction
    // keeps other terminals from seeing the operator without access in between.
    p.wykonaj(QStringLiteral("DELETE FROM RachunkiDostepne WHERE Numer = ?"), {numer});
    p.wykonaj(QStringLiteral("INSERT INTO RachunkiDostepne (NrRach, Numer) "
                             "SELECT NrRach, ? FROM Rachunki WHERE NrRach IS NOT NULL AND NrRach > 0 ORDER BY Identyfikator"),
              {numer});
    t.zatwierdz();
}

bool ZapiszOperatora(db::Polaczenie& p, Operator& o, const Operator* odczytany, const QString& haslo1,
                     const QString& haslo2) {
    const bool nowy = odczytany == nullptr;
    // One filled box is enough to count as a password, so that a slip in the other is caught as a
    // mismatch. Both empty leave an existing operator's password alone, while a new operator is
    // refused by hasloDopuszczalne.
    const bool zHaslem = !haslo1.isEmpty() || !haslo2.isEmpty();
    if (zHaslem && haslo1 != haslo2) return odmowa(QStringLiteral("Hasła niezgodne !"), Ikona::Stop, QStringLiteral("Uwaga"));
    if ((zHaslem || nowy) && !hasloDopuszczalne(haslo1)) return false;

    // The salt and the hash before the transaction: the hash takes a good part of a
    // second, and other terminals' saves wait for no more than the writes.
    const QString zakodowane = zHaslem ? ZakodujHaslo(haslo1) : QString();
    const int numerWEdytorze = o.Numer;
    // Another terminal may save the same operator while this editor is open (and while
    // the hash above is made).
    db::punktPrzerwania("operator-przed-zapisem");
    try {
        db::wTransakcji(p, [&] {
            // Drawn here, under the write lock: another terminal saving an operator at the
            // same time gets the next number.
            if (nowy) o.Numer = NowyNumerOperatora(p);
            // Taken after the number is drawn: the first operator in an empty table may get number
            // 1 and is then given access to the accounts as operator 1.
            const bool nadzorca = o.Numer == 1;
            if (nowy) {
                // Haslo starts as an empty string and is filled by zapiszHaslo below in the same
                // transaction; the checks above let no new operator through without a password.
                // The bound values are the 4 fields and then the 24 rights.
                p.wykonaj(QStringLiteral("INSERT INTO Hasla (Numer, Operator, Opis, PlikKlucza, Haslo, ") + kolumnyPraw() +
                              QStringLiteral(") VALUES (?, ?, ?, ?, ''") + QStringLiteral(", ?").repeated(LiczbaPraw) +
                              QLatin1Char(')'),
                          [&] {
                              QVariantList v{o.Numer, o.Nazwa, o.Opis, o.PlikKlucza};
                              for (bool b : o.prawa) v << b;
                              return v;
                          }());
                ZapiszParametrNa(p, KluczOstatniego, QString::number(o.Numer));
            } else if (!nadzorca) {
                // The row as the editor read it, or another terminal's save would be undone.
                if (CzytajOperatora(p, o.Numer) != std::optional<Operator>(*odczytany))
                    throw BladBazy(BladBazy::ZmienionyPrzezInnego,
                                   QStringLiteral("Niektóre dane zostały zmienione przez innego użytkownika"));
                QStringList ustaw{QStringLiteral("Operator = ?"), QStringLiteral("Opis = ?"), QStringLiteral("PlikKlucza = ?")};
                QVariantList v{o.Nazwa, o.Opis, o.PlikKlucza};
                for (int i = 0; i < LiczbaPraw; ++i) {
                    ustaw << QStringLiteral("Prawo%1 = ?").arg(i + 1);
                    v << o.prawa[i];
                }
                v << o.Numer;
                if (p.wykonaj(QStringLiteral("UPDATE Hasla SET ") + ustaw.join(QStringLiteral(", ")) +
                                  QStringLiteral(" WHERE Numer = ?"),
                              v) == 0)
                    throw BladBazy(BladBazy::ZmienionyPrzezInnego,
                                   QStringLiteral("Niektóre dane zostały zmienione przez innego użytkownika"));
            }
            if (zHaslem) {
                zapiszHaslo(p, o.Numer, zakodowane);
                ZapiszWDzienniku(p, QStringLiteral("Zmiana hasła dla operatora ") + o.Opis);
            }
            // Runs after the row is written, on every save of an administrator or operator 1, so
            // accounts added since the last save are picked up. In the remaining cases the access
            // rows stay as they are.
            if (o.prawa[0] || nadzorca || (nowy && G().RachunkiDlaWszystkich)) DostepDoWszystkichRachunkow(p, o.Numer);
        });
    } catch (...) {
        // The drawn number was never committed; the editor's object gets its former one back, so a
        // retry does not start from a number that belongs to no row.
        o.Numer = numerWEdytorze;
        throw;
    }
    return true;
}

bool UsunOperatora(db::Polaczenie& p, int numer) {
    if (numer == 1) return false;
    db::Transakcja t(p);
    // Only these two tables are touched: the last number given stays in the settings, which keeps
    // NowyNumerOperatora from giving it out again.
    p.wykonaj(QStringLiteral("DELETE FROM RachunkiDostepne WHERE Numer = ?"), {numer});
    const int usunieto = p.wykonaj(QStringLiteral("DELETE FROM Hasla WHERE Numer = ?"), {numer});
    t.zatwierdz();
    return usunieto > 0;
}

bool HasloOperatoraZgodne(db::Polaczenie& p, int numer, const QString& haslo) {
    return SprawdzHaslo(haslo, p.wartosc(QStringLiteral("SELECT Haslo FROM Hasla WHERE Numer = ?"), {numer}).toString());
}

bool ZmienWlasneHaslo(db::Polaczenie& p, int numer, const QString& nowe, const QString& nowe2) {
    if (nowe != nowe2) return odmowa(QStringLiteral("Hasła niezgodne"), Ikona::Informacja, QStringLiteral("Uwaga"));
    if (!hasloDopuszczalne(nowe)) return false;
    if (HasloOperatoraZgodne(p, numer, nowe)) return odmowa(QStringLiteral("Takie hasło już było!"));
    const QString zakodowane = ZakodujHaslo(nowe);
    {
        // The block ends the transaction before the box opens; otherwise it would stay open until
        // the operator closes the box.
        db::Transakcja t(p);
        zapiszHaslo(p, numer, zakodowane);
        t.zatwierdz();
    }
    MsgBox(QStringLiteral("Hasło zmieniono poprawnie."), Przyciski::OK, Ikona::Brak, QStringLiteral("Uwaga"));
    Do_Dziennika(QStringLiteral("Hasło zmieniono poprawnie"));
    return true;
}

} // namespace klient::autoryzacja
