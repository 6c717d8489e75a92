/*
 * Copies the boxes of a foreign counterparty into the current row, then tests the row itself for
 * the two required fields and writes it. A refused save therefore leaves its values pending. The
 * question about a repeated NIP is not part of the save; it is asked separately while a row is
 * being added.
 */
#include "counterparties/EdycjaZagranicznego.h"

#include "common/base/Dialogs.h"
#include "counterparties/Kontrahent.h"
#include "db/Recordset.h"

namespace klient::kontrahenci {
WynikZapisu ZapiszZagranicznego(db::Recordset& rs, const PolaZagranicznego& pola) {
    UstawTekst(rs, QStringLiteral("NIP"), pola.nip);
    UstawTekst(rs, QStringLiteral("Rachunek"), pola.rachunek.toUpper());
    UstawTekst(rs, QStringLiteral("Kraj"), pola.kraj);
    UstawTekst(rs, QStringLiteral("Bank_1"), pola.swift);
    UstawTekst(rs, QStringLiteral("Bank_2"), pola.nazwaBanku);
    for (int i = 0; i < 4; ++i) UstawTekst(rs, QStringLiteral("Nazwa_%1").arg(i + 1), pola.nazwa[i]);
    // "0" is the stored form of a missing NIP, so an empty box never leaves an empty text in the
    // column.
    if (rs.tekst(QStringLiteral("NIP")).isEmpty()) rs.setValue(QStringLiteral("NIP"), QStringLiteral("0"));
    if (rs.tekst(QStringLiteral("Nazwa_1")).isEmpty()) {
        MsgBox(QStringLiteral("Pusty pierwszy wiersz z nazwą kontrahenta"), Przyciski::OK, Ikona::Stop);
        return {false, QStringLiteral("txtNazwa1"), false};
    }
    if (rs.tekst(QStringLiteral("Bank_1")).isEmpty()) {
        MsgBox(QStringLiteral("Pusty pierwszy wiersz z nazwą banku"), Przyciski::OK, Ikona::Stop);
        return {false, QStringLiteral("txtSWIFT"), false};
    }
    // Set only after both tests passed, whatever sort code the row held before.
    rs.setValue(QStringLiteral("Bank_otrzymujacy"), NumerBankuZagranicznego);
    rs.UpdateBatch(db::adAffectCurrent);
    return {true, QString(), false};
}

bool OstrzezenieODuplikacieNIP(const db::Recordset& rs, const QString& nip, bool pustaPrzyDodaniu) {
    if (pustaPrzyDodaniu) return false;
    const QString tekst = IstniejacyZNIP(rs, nip);
    // With no match the first condition ends the expression, so no message appears and the
    // addition goes on.
    return !tekst.isEmpty()
           && MsgBox(tekst, Przyciski::OKAnuluj, Ikona::Informacja, QStringLiteral("Uwaga"), 1) != Odpowiedz::OK;
}

bool UsunZagranicznego(db::Recordset& rs) {
    if (rs.Bof() || rs.Eof()) return false;
    if (MsgBox(QStringLiteral("Usunąć kontrahenta") + NazwyZeZnakamiLinii(rs), Przyciski::TakNie, Ikona::Pytanie)
        != Odpowiedz::Tak)
        return false;
    UsunBiezacy(rs);
    return true;
}

} // namespace klient::kontrahenci
