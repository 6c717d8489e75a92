/*
 * Keeps the steps of the answer processing as one constant table, finds a step in it by name, and
 * runs a single step under the error handler. A run goes through three stages: open result sets
 * are closed, the busy pointer is shown, and the importer's function pointer is called on the
 * joined path. The status text and the progress target are not used here; they are data for the
 * caller.
 */
#include "banktables/Importery.h"

#include "common/base/Kursor.h"
#include "common/base/ObslugaBledu.h"
#include "db/EnvTQ.h"

#include <QDir>

namespace klient::tabele {

namespace {
// Copied into the labels when the table is first built, so the first call must not come from a
// static initialiser that could run before this one.
const QString Okno = QStringLiteral("Transmisja danych");
}

const QList<ImporterOdpowiedzi>& ImporteryOdpowiedzi() {
    // Built once, on the first call, and constant afterwards, so pointers to its elements stay
    // valid.
    static const QList<ImporterOdpowiedzi> kroki{
        {QStringLiteral("ZleceniaOkresowezBanku"), QStringLiteral("zlcokres.txt"), QStringLiteral("Zlecenia okresowe"),
         60, true, Okno + QStringLiteral(" ZleceniaOkresowe "), {QStringLiteral("datZleceniaOkresowe")},
         &ZleceniaOkresowezBanku},
        {QStringLiteral("ParametryBanku"), QStringLiteral("parametry.dbf"), QStringLiteral("Parametry"), 63, true,
         Okno + QStringLiteral(" ParametryBanku"), {QStringLiteral("datParametry")}, &ParametryBanku},
        {QStringLiteral("ParametryBankuAktualizuj"), QStringLiteral("tqwla.dbf"), QStringLiteral("Parametry ..."), 67,
         true, Okno + QStringLiteral(" ParametryBanku"), {QStringLiteral("datParametry")}, &ParametryBankuAktualizuj},
        {QStringLiteral("ListaWyciagow"), QStringLiteral("listawyc.dbf"), QStringLiteral("Lista wyciągów"), 70, true,
         Okno + QStringLiteral(" ListaWyciagow"), {}, &ListaWyciagow},
        {QStringLiteral("PrzyslanoBazeBankow"), QStringLiteral("banki.txt"), QStringLiteral("Baza banków"), 94, false,
         Okno + QStringLiteral(" PrzyslanoBazeBankow "), {QStringLiteral("datBanki")}, &PrzyslanoBazeBankow},
        {QStringLiteral("AktualizujAliasy"), QStringLiteral("alias.txt"), QStringLiteral("Numery klienta"), 95, true,
         Okno + QStringLiteral(" AktualizujAliasy"), {QStringLiteral("datAliasy")}, &AktualizujAliasy},
        {QStringLiteral("AktualizujLokaty"), QStringLiteral("lokaty.txt"), QStringLiteral("Typy lokat"), 96, true,
         Okno + QStringLiteral(" AktualizujLokaty"), {QStringLiteral("datKontaLokat")}, &AktualizujLokaty},
        {QStringLiteral("TransmisjaRachunkiKontrolowane"), QStringLiteral("rachkont.txt"),
         QStringLiteral("Rachunki kontrolowane"), 97, true, QStringLiteral("Transmisja Rachunki Kontrolowane"),
         {QStringLiteral("datKontrolowane")}, &TransmisjaRachunkiKontrolowane},
        {QStringLiteral("TransmisjaFormularzeUS"), QStringLiteral("form_us.txt"), QStringLiteral("Formularze US"), 98,
         true, QStringLiteral("Transmisja Formularze Urzędów Skarbowych"), {QStringLiteral("datPITY")},
         &TransmisjaFormularzeUS},
    };
    return kroki;
}

const ImporterOdpowiedzi* ZnajdzImporter(const QString& nazwa) {
    // The loop variable must stay a reference: the address returned is that of the table's own
    // element.
    for (const auto& k : ImporteryOdpowiedzi())
        if (k.nazwa == nazwa) return &k;
    return nullptr;
}

std::optional<WynikImportu> UruchomImporter(const ImporterOdpowiedzi& krok, db::EnvTQ& env,
                                            const QString& katalogWe, const Postep& postep) {
    // Stays empty only when the step fails; a missing file still yields a result, with `plik`
    // false.
    std::optional<WynikImportu> wynik;
    Klepsydra();
    zObsluga(krok.etykietaBledu, [&] {
        // Done inside the handler, so a failure to close is reported under the same label and the
        // importer is then not run.
        for (const QString& polecenie : krok.polecenia)
            if (env.rs(polecenie).otwarty()) env.rs(polecenie).Close();
        wynik = krok.uruchom(env.dbBaza(), QDir(katalogWe).filePath(krok.plik), postep);
    });
    KursorNormalny();
    return wynik;
}

} // namespace klient::tabele
