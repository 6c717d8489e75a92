#include "counterparties/BazaImportu.h"

#include "common/base/Bledy.h"
#include "common/base/Clock.h"
#include "counterparties/Kontrahent.h"
#include "db/Polaczenie.h"
#include "db/PunktPrzerwania.h"
#include "db/Transakcja.h"
#include "transfers/Numeracja.h"

#include <QStringList>

namespace klient::kontrahenci {
namespace {
const std::vector<int> brak;

QVariant zBazy(const db::Zapytanie& z, int i) { return z.jestNull(i) ? QVariant() : QVariant(z.tekst(i)); }

// The rows of the kind as stored, each handed to `f`.
template <class F>
void czytajWiersze(db::Polaczenie& p, int typ, F&& f) {
    db::Zapytanie z = p.przygotuj(QStringLiteral(
        "SELECT rowid, Nazwa_1, Nazwa_2, Nazwa_3, Nazwa_4, Rachunek, Bank_otrzymujacy, NIP, Kraj, PESEL "
        "FROM Kontrahenci WHERE Typ = ? ORDER BY Nazwa_1, Nazwa_2, Nazwa_3, Nazwa_4"));
    z.bind(1, typ);
    while (z.krok()) {
        WierszImportu w;
        w.rowid = z.liczba(0);
        for (int i = 0; i < 4; ++i) w.nazwa[i] = zBazy(z, 1 + i);
        w.rachunek = z.tekst(5);
        w.numerBanku = z.tekst(6);
        w.nip = zBazy(z, 7);
        w.kraj = z.tekst(8);
        w.pesel = z.tekst(9);
        f(w);
    }
}

// A digest of a row's values as read: the plan keeps it instead of a second copy of
// every row, to tell a row changed since.
std::size_t skrot(const WierszImportu& w) {
    QString t;
    const auto dodaj = [&t](const QVariant& v) {
        t += v.isNull() ? QStringLiteral("\x1e") : v.toString();
        t += QChar(0x1f);
    };
    for (const QVariant& n : w.nazwa) dodaj(n);
    for (const QString& v : {w.rachunek, w.numerBanku, w.kraj, w.pesel}) dodaj(v);
    dodaj(w.nip);
    return qHash(t);
}
} // namespace

QString NazwyWiersza(const WierszImportu& w) {
    return Tekst(w.nazwa[0]) + Tekst(w.nazwa[1]) + Tekst(w.nazwa[2]) + Tekst(w.nazwa[3]);
}

void DodajNazwy(QVariantMap& v, const QString (&nazwy)[4]) {
    for (int i = 0; i < 4; ++i)
        if (!nazwy[i].isEmpty()) v.insert(QStringLiteral("Nazwa_%1").arg(i + 1), nazwy[i]);
}

JestNim TenSamKlucz(const QString& rachunek, const QString& wartosc,
                    const std::function<QString(const WierszImportu&)>& klucz) {
    return [rachunek, wartosc, klucz](const WierszImportu& w) { return w.rachunek == rachunek && klucz(w) == wartosc; };
}

bool BazaImportu::jestWiersz(const QString& rachunek, const QString& wartosc,
                             const std::function<QString(const WierszImportu&)>& klucz) const {
    for (const int i : wgRachunku(rachunek))
        if (klucz(wiersze_.at(static_cast<std::size_t>(i))) == wartosc) return true;
    return false;
}

int BazaImportu::szerokosc(const QString& k) {
    // The columns as the imports spell them, found without folding the case.
    static const QHash<QString, int> pisownia{
        {QStringLiteral("Nazwa_1"), 35}, {QStringLiteral("Nazwa_2"), 35}, {QStringLiteral("Nazwa_3"), 35},
        {QStringLiteral("Nazwa_4"), 35}, {QStringLiteral("Rachunek"), 34}, {QStringLiteral("Bank_otrzymujacy"), 8},
        {QStringLiteral("Bank_1"), 35}, {QStringLiteral("Bank_2"), 105}, {QStringLiteral("NIP"), 11},
        {QStringLiteral("PESEL"), 14}, {QStringLiteral("Kraj"), 23}, {QStringLiteral("Typ_2_dokumentu"), 1}};
    if (const auto it = pisownia.constFind(k); it != pisownia.cend()) return *it;
    static const QHash<QString, int> w{
        {QStringLiteral("nazwa_1"), 35}, {QStringLiteral("nazwa_2"), 35}, {QStringLiteral("nazwa_3"), 35},
        {QStringLiteral("nazwa_4"), 35}, {QStringLiteral("rachunek"), 34}, {QStringLiteral("bank_otrzymujacy"), 8},
        {QStringLiteral("bank_1"), 35}, {QStringLiteral("bank_2"), 105}, {QStringLiteral("nip"), 11},
        {QStringLiteral("pesel"), 14}, {QStringLiteral("kraj"), 23}, {QStringLiteral("tytul_1"), 35},
        {QStringLiteral("tytul_2"), 35}, {QStringLiteral("tytul_3"), 35}, {QStringLiteral("tytul_4"), 35},
        {QStringLiteral("typ_2_dokumentu"), 1}, {QStringLiteral("uzytkownik"), 50}, {QStringLiteral("zrodlo"), 50}};
    return w.value(k.toLower(), 0);
}

QVariantMap PrzytnijDoKolumn(QVariantMap wartosci) {
    for (auto it = wartosci.begin(); it != wartosci.end(); ++it) {
        const int n = BazaImportu::szerokosc(it.key());
        if (n > 0 && it.value().typeId() == QMetaType::QString && it.value().toString().size() > n)
            it.value() = it.value().toString().left(n);
    }
    return wartosci;
}

BazaImportu::BazaImportu(db::Polaczenie& p, int typ) : p_(p), typ_(typ) {
    czytajWiersze(p_, typ_, [this](const WierszImportu& w) { zapamietaj(w); });
}

void BazaImportu::zapamietaj(const WierszImportu& w) {
    const int poz = static_cast<int>(wiersze_.size());
    wiersze_.push_back(w);
    if (w.rowid != 0) odczytane_.insert(w.rowid, {poz, skrot(w)});
    rachunki_[w.rachunek].push_back(poz);
    if (!w.nip.isNull()) nipy_[w.nip.toString()].push_back(poz);
}

const std::vector<int>& BazaImportu::wgRachunku(const QString& rachunek) const {
    const auto it = rachunki_.constFind(rachunek);
    return it == rachunki_.cend() ? brak : *it;
}

const std::vector<int>& BazaImportu::wgNIP(const QString& nip) const {
    const auto it = nipy_.constFind(nip);
    return it == nipy_.cend() ? brak : *it;
}

int BazaImportu::doDodania() const {
    int n = 0;
    for (const Nowy& x : nowe_) n += x.zapisany == 0 ? 1 : 0;
    return n;
}

int BazaImportu::dodaj(const QVariantMap& dane, JestNim jestNim, const QVariantMap& zmiana) {
    QVariantMap w = PrzytnijDoKolumn(dane);
    w.insert(QStringLiteral("Data"), Teraz());
    w.insert(QStringLiteral("Typ"), typ_);
    if (!w.contains(QStringLiteral("Zus"))) w.insert(QStringLiteral("Zus"), 0);
    for (const char* k : {"Nazwa_1", "Rachunek", "Bank_otrzymujacy", "Kraj"})
        if (w.value(QLatin1String(k)).isNull()) w.insert(QLatin1String(k), QString());
    WierszImportu r;
    r.dodany = static_cast<int>(nowe_.size());
    static const QString nazwy[4] = {QStringLiteral("Nazwa_1"), QStringLiteral("Nazwa_2"), QStringLiteral("Nazwa_3"),
                                     QStringLiteral("Nazwa_4")};
    for (int i = 0; i < 4; ++i) r.nazwa[i] = w.value(nazwy[i]);
    r.rachunek = w.value(QStringLiteral("Rachunek")).toString();
    r.numerBanku = w.value(QStringLiteral("Bank_otrzymujacy")).toString();
    r.nip = w.value(QStringLiteral("NIP"));
    r.kraj = w.value(QStringLiteral("Kraj")).toString();
    r.pesel = w.value(QStringLiteral("PESEL")).toString();
    nowe_.push_back({std::move(w), std::move(jestNim), PrzytnijDoKolumn(zmiana), 0});
    zapamietaj(r);
    return static_cast<int>(wiersze_.size()) - 1;
}

void BazaImportu::zmien(int pozycja, const QVariantMap& dane) {
    const QVariantMap w = PrzytnijDoKolumn(dane);
    if (w.isEmpty()) return;
    WierszImportu& r = wiersze_.at(static_cast<std::size_t>(pozycja));
    if (r.dodany >= 0) {
        Nowy& nowy = nowe_.at(static_cast<std::size_t>(r.dodany));
        for (auto it = w.cbegin(); it != w.cend(); ++it) {
            nowy.wartosci.insert(it.key(), it.value());
            if (!nowy.zmiana.isEmpty()) nowy.zmiana.insert(it.key(), it.value());
        }
    } else {
        zmiany_.emplace_back(r.rowid, w);
    }
    for (int i = 0; i < 4; ++i)
        if (w.contains(QStringLiteral("Nazwa_%1").arg(i + 1))) r.nazwa[i] = w.value(QStringLiteral("Nazwa_%1").arg(i + 1));
    // The account, the kind's key, does not change here: the imports change a row found by it.
}

void BazaImportu::sprawdzPlan() {
    for (Nowy& n : nowe_) n.zapisany = 0;
    // The rows stored now that the plan did not see as they are: added, or changed.
    QHash<QString, std::vector<WierszImportu>> wgRachunku, wgNIP;
    QHash<qint64, QString> rachunki;
    czytajWiersze(p_, typ_, [&](const WierszImportu& w) {
        rachunki.insert(w.rowid, w.rachunek);
        const auto it = odczytane_.constFind(w.rowid);
        if (it != odczytane_.cend() && it->skrot == skrot(w)) return;
        wgRachunku[w.rachunek].push_back(w);
        if (!w.nip.isNull()) wgNIP[w.nip.toString()].push_back(w);
    });
    // A change rests on the row it was planned for, found by its account.
    for (const auto& [rowid, zmiana] : zmiany_) {
        const auto it = rachunki.constFind(rowid);
        const QString& rachunek = wiersze_.at(static_cast<std::size_t>(odczytane_.value(rowid).pozycja)).rachunek;
        if (it == rachunki.cend() || *it != rachunek)
            throw BladBazy(BladBazy::ZmienionyPrzezInnego,
                           QStringLiteral("Kontrahent o rachunku ") + rachunek +
                               QStringLiteral(" został zmieniony lub usunięty przez innego użytkownika."),
                           QStringLiteral("Kontrahenci"));
    }
    if (wgRachunku.isEmpty()) return;
    for (Nowy& n : nowe_) {
        const auto stoiZa = [&](const std::vector<WierszImportu>& kandydaci) {
            for (const WierszImportu& w : kandydaci)
                if (n.jestNim(w)) {
                    n.zapisany = w.rowid;
                    return true;
                }
            return false;
        };
        if (stoiZa(wgRachunku.value(n.wartosci.value(QStringLiteral("Rachunek")).toString()))) continue;
        const QVariant nip = n.wartosci.value(QStringLiteral("NIP"));
        if (!nip.isNull()) stoiZa(wgNIP.value(nip.toString()));
    }
}

void BazaImportu::zapisz(qint64 numer) {
    std::map<QString, db::Zapytanie> zapytania;   // one prepared statement per text
    const auto wykonaj = [&](const QString& sql, const QVariantList& wartosci) {
        auto it = zapytania.find(sql);
        if (it == zapytania.end()) it = zapytania.emplace(sql, p_.przygotuj(sql)).first;
        db::Zapytanie& z = it->second;
        z.reset();
        z.bindAll(wartosci);
        while (z.krok()) {}
        z.reset();
    };
    const auto zmien = [&](qint64 rowid, const QVariantMap& zmiana) {
        if (zmiana.isEmpty()) return;
        QStringList przypisania;
        QVariantList wartosci;
        for (auto it = zmiana.cbegin(); it != zmiana.cend(); ++it) {
            przypisania << it.key() + QStringLiteral(" = ?");
            wartosci << it.value();
        }
        wartosci << rowid;
        wykonaj(QStringLiteral("UPDATE Kontrahenci SET %1 WHERE rowid = ?").arg(przypisania.join(QLatin1Char(','))),
                wartosci);
    };
    // Rows of one file mostly have the same columns: the statement of the row before is
    // used again while they do.
    QStringList kolumny;
    db::Zapytanie* insert = nullptr;
    for (const Nowy& nowy : nowe_) {
        if (nowy.zapisany != 0) {
            zmien(nowy.zapisany, nowy.zmiana);
            continue;
        }
        QVariantList wartosci{numer++};
        bool teSame = insert && nowy.wartosci.size() + 1 == kolumny.size();
        int k = 1;
        for (auto it = nowy.wartosci.cbegin(); it != nowy.wartosci.cend(); ++it, ++k) {
            teSame = teSame && it.key() == kolumny[k];
            wartosci << it.value();
        }
        if (!teSame) {
            kolumny = QStringList{QStringLiteral("Numer_kontrahenta")} + nowy.wartosci.keys();
            const QString sql = QStringLiteral("INSERT INTO Kontrahenci (%1) VALUES (?%2)")
                                    .arg(kolumny.join(QLatin1Char(',')),
                                         QStringLiteral(",?").repeated(nowy.wartosci.size()));
            auto it = zapytania.find(sql);
            if (it == zapytania.end()) it = zapytania.emplace(sql, p_.przygotuj(sql)).first;
            insert = &it->second;
        }
        insert->reset();
        insert->bindAll(wartosci);
        while (insert->krok()) {}
        insert->reset();
    }
    for (const auto& [rowid, zmiana] : zmiany_) zmien(rowid, zmiana);
}

void ZapiszBazy(db::Polaczenie& p, std::initializer_list<BazaImportu*> bazy, WynikImportu& wynik) {
    bool cos = false;
    for (const BazaImportu* b : bazy) cos = cos || b->saZmiany();
    if (!cos) return;
    db::punktPrzerwania("ImportKontrahentow zapis");
    db::wTransakcji(p, [&] {
        int nowych = 0;
        for (BazaImportu* b : bazy) {
            b->sprawdzPlan();
            nowych += b->doDodania();
        }
        qint64 numer = nowych > 0 ? przelewy::DajNumeryKontrahentow(p, nowych) : 0;
        for (BazaImportu* b : bazy) {
            b->zapisz(numer);
            numer += b->doDodania();
        }
    });
    for (const BazaImportu* b : bazy)
        for (const BazaImportu::Nowy& n : b->nowe_) {
            if (n.zapisany == 0) continue;
            --wynik.wczytano;
            if (!n.zmiana.isEmpty()) ++wynik.zmieniono;
        }
}

} // namespace klient::kontrahenci
