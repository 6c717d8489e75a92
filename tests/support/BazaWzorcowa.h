#pragma once
// A new database at the current version for the tests that link the database library:
// made once per test program in a temporary folder (base tables, the repairs, every
// migration step and, when asked, the counters row a first start adds), then copied for
// each test. A copy opens with the key its template was made with.
#include "db/Migracja.h"
#include "db/Polaczenie.h"
#include "db/ZalozBaze.h"
#include "ScriptedDialogs.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <map>
#include <utility>

namespace klient::test {

// The key of the tests' databases unless a fixture needs another.
inline QByteArray kluczTestowy() { return QByteArrayLiteral("test"); }

// What a template holds besides the schema.
enum class WierszeStartowe {
    Brak,
    Liczniki,   // the row of `Ostatni_Nr_Przelewu` with every counter at 0
};

// Path of the template made with `klucz`, made at the first call for that key and rows.
// Messages the migration shows while it is made are not left in the test's record.
inline QString wzorzecBazy(const QByteArray& klucz = kluczTestowy(), WierszeStartowe wiersze = WierszeStartowe::Brak) {
    static QTemporaryDir katalog;
    static std::map<std::pair<QByteArray, WierszeStartowe>, QString> gotowe;
    const auto rodzaj = std::make_pair(klucz, wiersze);
    if (const auto it = gotowe.find(rodzaj); it != gotowe.end()) return it->second;

    const QString plik = katalog.filePath(QStringLiteral("wzorzec%1.mdb").arg(gotowe.size()));
    auto* okna = dynamic_cast<ScriptedDialogs*>(&dialogs());
    const std::size_t pokazane = okna ? okna->pokazane.size() : 0;
    QFile::remove(plik);
    {
        db::Polaczenie baza;
        baza.otworz(plik, klucz, true);
        db::ZalozBaze(baza);
        db::NaprawBaze(baza);
        db::AktualizujWersje(baza, [](const QString&) {});
        if (wiersze == WierszeStartowe::Liczniki)
            baza.wykonaj(QStringLiteral("INSERT INTO Ostatni_Nr_Przelewu (Przelew, Zlecenie, Kontrahent) VALUES (0, 0, 0)"), {});
    }
    if (okna && okna->pokazane.size() > pokazane) okna->pokazane.resize(pokazane);
    gotowe.emplace(rodzaj, plik);
    return plik;
}

// Puts a copy of the template in place of `plik`, writable by its owner. False when the
// file could not be copied.
inline bool kopiaWzorcaBazy(const QString& plik, const QByteArray& klucz = kluczTestowy(),
                            WierszeStartowe wiersze = WierszeStartowe::Brak) {
    const QString wzorzec = wzorzecBazy(klucz, wiersze);
    QFile::remove(plik);
    return QFile::copy(wzorzec, plik) && QFile::setPermissions(plik, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace klient::test
