/*
 * Carries one transfer row through its editing: the row is loaded into the texts of `pola`, the
 * field rules and choosers check and complete them, and they are copied back into the row.
 * PokazWiersz and ZapiszPola are the two directions of that copy, though some columns are written
 * only by the rules. Whether a row is being added, modified or was cancelled stands in the global
 * state of G(), not in the object. WczytajRachunki belongs before PokazWiersz, which falls back on
 * its account list. Modyfikuj gathers journal lines in dziennik_, and Anuluj drops them.
 */
#include "transfers/EdycjaPrzelewu.h"
#include "transfers/Podpisy.h"

#include "authorization/KodujTekst.h"
#include "common/Banki.h"
#include "common/Dziennik.h"
#include "common/Uprawnienia.h"
#include "common/base/Clock.h"
#include "common/base/Dialogs.h"
#include "common/base/Formatowanie.h"
#include "common/base/Funkcje.h"
#include "common/base/Globalne.h"
#include "common/base/ObslugaBledu.h"
#include "common/base/Walidatory.h"
#include "db/EnvTQ.h"
#include "db/Recordset.h"
#include "transfers/Blokada.h"
#include "transfers/DodajPrzelew.h"
#include "transfers/DziennikPrzelewu.h"
#include "transfers/KontroleTekstu.h"
#include "transfers/NowyPrzelew.h"
#include "transfers/PozycjePrzelewu.h"
#include "transfers/Przelew.h"
#include "transfers/RegulyPol.h"

#include <QSettings>

namespace klient::przelewy {

namespace {

// Numbered columns count from 1 and the arrays of `pola` from 0, so callers pass i + 1: index 0 of
// the title is Tytul_1.
QString kol(const char* nazwa, int i) { return QLatin1String(nazwa) + QString::number(i); }

const QString BrakRachunkow = QStringLiteral("Brak rachunków z których można robić przelewy");

// Sets a column when the value differs; an empty text does not replace a null.
void ustaw(db::Recordset& rs, const QString& k, const QVariant& v) {
    const QVariant stara = rs.value(k);
    // A text is compared with the text form of the stored value, so "5" against a stored number 5
    // is no change. Other types are compared as variants.
    if (v.typeId() == QMetaType::QString) {
        if (stara.isNull() && v.toString().isEmpty()) return;
        if (!stara.isNull() && stara.toString() == v.toString()) return;
    } else if (stara == v) {
        return;
    }
    rs.setValue(k, v);
}

QString bezSpacji(QString t) {
    t.remove(QLatin1Char(' '));
    return t;
}

} // namespace

// Kept through QSettings, so the symbol outlasts the program run; a new one replaces the former.
void ZapamietajFormularzUS(const QString& symbol) {
    QSettings s(QStringLiteral("klient"), QStringLiteral("klient"));
    s.beginGroup(QStringLiteral("Settings"));
    s.setValue(QStringLiteral("Formularz US"), symbol);
}

// The result set is held by reference: it must outlive the editor, and its current row is the row
// being edited.
EdycjaPrzelewu::EdycjaPrzelewu(RodzajEdytora rodzaj, db::Recordset& przelewy, WyboryEdytora wybory)
    : rodzaj_(rodzaj), przelewy_(przelewy), wybory_(std::move(wybory)) {}

// Defined here, where Recordset is a complete type; the header only declares it, and the
// unique_ptr members need the full type to delete it.
EdycjaPrzelewu::~EdycjaPrzelewu() = default;

bool EdycjaPrzelewu::nowy() const { return G().NowyRekord; }
bool EdycjaPrzelewu::trybEdycji() const { return G().NowyRekord || G().EdycjaRekordu; }

bool EdycjaPrzelewu::WczytajRachunki(bool pokazKomunikat) {
    // Both lists are emptied first, so a repeated call does not double the accounts.
    listaWN_.clear();
    rachunkiOperatora_.clear();
    rachunki_ = std::make_unique<db::Recordset>(QStringLiteral("rachunkiEdytora"));
    rachunki_->Open(db::Env().dbBaza(),
                    QStringLiteral("SELECT Rachunki.* FROM Rachunki, RachunkiDostepne WHERE Rachunki.NrRach = "
                                   "RachunkiDostepne.NrRach AND RachunkiDostepne.Numer = ? ORDER BY Rachunki.Identyfikator"),
                    {static_cast<int>(G().NumerOperatora)}, true);
    if (rachunki_->RecordCount() == 0) {
        if (pokazKomunikat) MsgBox(BrakRachunkow, Przyciski::OK, Ikona::Stop);
        return false;
    }
    for (rachunki_->MoveFirst(); !rachunki_->Eof(); rachunki_->MoveNext()) {
        const QString r = rachunki_->tekst(QStringLiteral("Rachunek"));
        // Each account of the operator goes in without spaces, active or not, while the debit list
        // below takes the active ones as they are written.
        rachunkiOperatora_ << bezSpacji(r);
        if (rachunki_->flaga(QStringLiteral("Aktywne"))) {
            // The empty list marks the first active account, so this test has to stand before the
            // append. The sender name is taken from that account only.
            if (listaWN_.isEmpty()) DajNazweNadawcy(*rachunki_);
            listaWN_ << r;
        }
    }
    // Accounts may exist with none active. The result is then false, but rachunkiOperatora_ stays
    // filled.
    if (listaWN_.isEmpty()) {
        if (pokazKomunikat) MsgBox(BrakRachunkow, Przyciski::OK, Ikona::Stop);
        return false;
    }
    return true;
}

void EdycjaPrzelewu::PokazWiersz() {
    auto& rs = przelewy_;
    // Without a current row only the two account boxes are emptied; the other fields keep their
    // texts.
    if (rs.Bof() || rs.Eof()) {
        pola.rachunekWN.clear();
        pola.rachunekMA.clear();
        return;
    }
    for (int i = 0; i < 4; ++i) {
        pola.nadawca[static_cast<std::size_t>(i)] = rs.tekst(kol("Nazwa_nadawcy_", i + 1));
        pola.odbiorca[static_cast<std::size_t>(i)] = rs.tekst(kol("Nazwa_odbiorcy_", i + 1));
        pola.tytul[static_cast<std::size_t>(i)] = rs.tekst(kol("Tytul_", i + 1));
    }
    pola.waluta = rs.tekst(QStringLiteral("Waluta"));
    // A null priority is shown as "1", the same value a fresh PolaEdytora starts with.
    pola.priorytet = rs.jestNull(QStringLiteral("Priorytet")) ? QStringLiteral("1") : rs.tekst(QStringLiteral("Priorytet"));
    pola.data = rs.data(QStringLiteral("Data_wyslania"));
    pola.numerBankuOdbiorcy = rs.tekst(QStringLiteral("Bank_odbiorca"));
    pola.nazwaBankuOdbiorcy = rs.tekst(QStringLiteral("Bank_2"));
    const QString wn = rs.tekst(QStringLiteral("Rachunek_nadawcy"));
    // The first active account is only offered on screen here. The row receives a debit account
    // when WalidujRachunekWN accepts it.
    pola.rachunekWN = !wn.isEmpty() ? wn : (listaWN_.isEmpty() ? QString() : listaWN_.first());
    const QString ma = rs.tekst(QStringLiteral("Rachunek_odbiorcy"));
    // An empty column leaves the box as it was. The tax-office editor holds the number without
    // spaces, and ZapiszPola writes it back in that form.
    if (!ma.isEmpty()) pola.rachunekMA = rodzaj_ == RodzajEdytora::US ? bezSpacji(ma) : ma;
    const Kwota k = rs.kwota(QStringLiteral("Kwota"));
    pola.kwota = rodzaj_ == RodzajEdytora::Split ? k.tekst(2) : KwotaNaEkranie(k);
    for (int i = 0; i < 2; ++i)
        pola.autoryzacja[static_cast<std::size_t>(i)] = PodpisNaEkran(rs.tekst(kol("Podpis_", i + 1)));
}

void EdycjaPrzelewu::RozbierzTytul() {
    QString tytul;
    // The lines are joined with nothing between them, so a code broken across two lines is whole
    // again for the parser. A domestic title has no parser and is left alone.
    for (int i = 1; i <= 4; ++i) tytul += przelewy_.tekst(kol("Tytul_", i));
    if (rodzaj_ == RodzajEdytora::Split) pola.split = RozbierzTytulSplit(tytul);
    else if (rodzaj_ == RodzajEdytora::US) RozbierzTytulUS(tytul, pola.us);
}

QString EdycjaPrzelewu::Tytul() const {
    if (rodzaj_ == RodzajEdytora::US) return QStringLiteral("Przelew do Urzędu Skarbowego");
    if (przelewy_.Bof() || przelewy_.Eof())
        return rodzaj_ == RodzajEdytora::Split ? QStringLiteral("Płatność podzielona (przelew Split Payment)")
                                               : QStringLiteral("Dyspozycja wykonania przelewu");
    // From here the row's Zus code picks the caption. The result also serves as the prefix of the
    // error handler's messages, so a new caption shows up there too.
    const QString zus = przelewy_.tekst(QStringLiteral("Zus"));
    if (zus == QLatin1String("S"))
        return QStringLiteral("Dyspozycja skazowania zlecenia id = ") + przelewy_.tekst(QStringLiteral("IdZlec"));
    if (zus == QLatin1String("O")) return QStringLiteral("Dyspozycja założenia nowego/modyfikacji zlecenia okresowego");
    if (zus == QLatin1String("Z")) return QStringLiteral("Przelew ZUS");
    if (zus == QLatin1String("U")) return QStringLiteral("Przelew podatkowy");
    if (zus == QLatin1String("A")) return QStringLiteral("Dyspozycja autowypłaty");
    if (zus == QLatin1String("L")) return QStringLiteral("Dyspozycja założenia nowej lokaty");
    // Code V gets the split-payment caption only in the split-payment editor; in the domestic one
    // it falls through to the general caption.
    if (zus == QLatin1String("V") && rodzaj_ == RodzajEdytora::Split)
        return QStringLiteral("Płatność podzielona (przelew Split Payment)");
    return QStringLiteral("Dyspozycja wykonania przelewu");
}

void EdycjaPrzelewu::ZapiszPola() {
    // The amount and the debit account are not written here, and the credit account only for the
    // tax office. WalidujRachunekWN puts the debit account into the row.
    auto& rs = przelewy_;
    const bool us = rodzaj_ == RodzajEdytora::US;
    for (int i = 0; i < 4; ++i) {
        // The tax-office form uses two payer lines and three lines for the office, so the
        // remaining name columns are left untouched.
        if (!us || i < 2) ustaw(rs, kol("Nazwa_nadawcy_", i + 1), pola.nadawca[static_cast<std::size_t>(i)]);
        if (!us || i < 3) ustaw(rs, kol("Nazwa_odbiorcy_", i + 1), pola.odbiorca[static_cast<std::size_t>(i)]);
        // The coded kinds keep their title in pola.split and pola.us. Copying pola.tytul for them
        // would overwrite the title WybierzPlatnika has just set in the row with older text.
        if (rodzaj_ == RodzajEdytora::Krajowy) ustaw(rs, kol("Tytul_", i + 1), pola.tytul[static_cast<std::size_t>(i)]);
    }
    if (rodzaj_ != RodzajEdytora::Split) ustaw(rs, QStringLiteral("Waluta"), pola.waluta);
    if (us) ustaw(rs, QStringLiteral("Rachunek_odbiorcy"), pola.rachunekMA);
    bool ok = false;
    const qint64 priorytet = pola.priorytet.trimmed().toLongLong(&ok);
    if (ok) ustaw(rs, QStringLiteral("Priorytet"), priorytet);
    const qint64 bank = pola.numerBankuOdbiorcy.trimmed().toLongLong(&ok);
    // A sort code that does not read as a number, an empty one included, is stored as 0, whereas
    // an unreadable priority leaves its column unchanged.
    ustaw(rs, QStringLiteral("Bank_odbiorca"), ok ? bank : qint64(0));
    ustaw(rs, QStringLiteral("Bank_2"), pola.nazwaBankuOdbiorcy);
    // An invalid date never replaces the one in the row.
    if (pola.data.isValid() && rs.data(QStringLiteral("Data_wyslania")) != pola.data)
        rs.setValue(QStringLiteral("Data_wyslania"), pola.data);
}

// --- Field rules ---------------------------------------------------------------

bool EdycjaPrzelewu::WalidujRachunekWN() {
    const auto& g = G();
    // Outside editing, or after a cancel, leaving the box is accepted at once and the row is not
    // touched.
    if (!trybEdycji() || g.EdycjaAnulowana) return true;
    // Loaded without a message, because an account that cannot be found is reported below anyway.
    if (!rachunki_) WczytajRachunki(false);
    auto& r = *rachunki_;
    // The search compares the full text, spaces included, and stops on the match. The cursor must
    // stay there, since the rest of the method reads the account from that record.
    bool jest = false;
    if (r.RecordCount() > 0)
        for (r.MoveFirst(); !r.Eof(); r.MoveNext())
            if (r.tekst(QStringLiteral("Rachunek")) == pola.rachunekWN) {
                jest = true;
                break;
            }
    // Set before the tests so that each refusal returns with the focus on this box; it is cleared
    // once they have passed.
    fokus = QStringLiteral("cboRachunek_WN");
    if (!jest) {
        MsgBox(QStringLiteral("Brak rachunku strony Winien"), Przyciski::OK, Ikona::Stop);
        return false;
    }
    // Only a value that is present can refuse the account: a false Aktywne does, a null does not.
    // The VAT test below works the same way, refusing a text that is empty or made of spaces.
    if (!r.jestNull(QStringLiteral("Aktywne")) && !r.flaga(QStringLiteral("Aktywne"))) {
        MsgBox(pola.rachunekWN + QStringLiteral("\rZ tego rachunku nie można robić przelewów"), Przyciski::OK, Ikona::Stop);
        return false;
    }
    if (rodzaj_ == RodzajEdytora::Split && !r.jestNull(QStringLiteral("VAT")) &&
        bezSpacji(r.tekst(QStringLiteral("VAT"))).isEmpty()) {
        MsgBox(pola.rachunekWN + QStringLiteral("\rZ tego rachunku nie można robić przelewów Split Payment"), Przyciski::OK,
               Ikona::Stop);
        return false;
    }
    fokus.clear();
    auto& rs = przelewy_;
    const QString modul = r.tekst(QStringLiteral("Modul"));
    // Module K is entered in the transfer as R; other modules are copied unchanged.
    ustaw(rs, QStringLiteral("Modul_2"), modul == QLatin1String("K") ? QStringLiteral("R") : modul);
    ustaw(rs, QStringLiteral("Poufne"), r.value(QStringLiteral("Poufne")));
    ustaw(rs, QStringLiteral("Rachunek_nadawcy"), r.tekst(QStringLiteral("Rachunek")));
    ustaw(rs, QStringLiteral("NrRach"), r.value(QStringLiteral("NrRach")));
    walutaRachunkuWN = r.tekst(QStringLiteral("Waluta"));
    // A tax transfer takes the currency of its debit account, so the box and the column are both
    // set from it.
    if (rodzaj_ == RodzajEdytora::US) {
        pola.waluta = walutaRachunkuWN;
        ustaw(rs, QStringLiteral("Waluta"), pola.waluta);
    }
    // With either flag set, the sender lines already in the editor are kept instead of being
    // replaced by those of the account.
    if (g.DodawanieRachunku || g.EdycjaNadawcy) return true;
    for (int i = 0; i < 4; ++i) {
        QString linia = r.tekst(kol("Nazwa_nadawcy_", i + 1));
        // An empty name line becomes a single space in both the row and the box, so the column
        // ends up neither null nor empty.
        if (linia.isEmpty()) linia = QStringLiteral(" ");
        rs.setValue(kol("Nazwa_nadawcy_", i + 1), linia);
        pola.nadawca[static_cast<std::size_t>(i)] = linia;
    }
    return true;
}

bool EdycjaPrzelewu::WalidujRachunekMA() {
    bool anuluj = false;
    zObsluga(Tytul() + QStringLiteral(" cboRachunek_MA_Validate "), [&] {
        // The sort code is derived from the account number and replaces whatever stood in the box;
        // the bank name is then looked up by it.
        pola.numerBankuOdbiorcy = przelew::numerBankuZRachunku(pola.rachunekMA);
        const QString nazwa = NazwaBanku(pola.numerBankuOdbiorcy);
        if (!nazwa.isEmpty()) {
            pola.nazwaBankuOdbiorcy = nazwa;
        } else {
            MsgBox(QStringLiteral("Brak banku w bazie banków"), Przyciski::OK, Ikona::Stop);
            anuluj = true;
        }
        QString rachunek = pola.rachunekMA;
        // The account is checked even when the bank was not found. It is passed as a local
        // variable and copied back, so a change made by the check reaches the box.
        if (!SprawdzRachunek(rachunek, pola.numerBankuOdbiorcy, true)) anuluj = true;
        pola.rachunekMA = rachunek;
    });
    if (rodzaj_ == RodzajEdytora::Split) {
        // The split-payment editor lets the focus go and only raises the flag; a passed check
        // leaves the flag as it was.
        if (anuluj) bladPola = true;
        return true;
    }
    if (anuluj) fokus = QStringLiteral("cboRachunek_MA");
    return !anuluj;
}

bool EdycjaPrzelewu::WalidujMPS() {
    if (WielkieLitery(pola.tytul[0]).startsWith(QLatin1String("/MPS/"))) {
        if (!SprawdzMPS(pola.tytul[0])) {
            fokus = QStringLiteral("txtTytulem1");
            return false;
        }
        for (int i = 1; i < 4; ++i) pola.tytul[static_cast<std::size_t>(i)].clear();
        pola.tytulyWlaczone = false;
        return true;
    }
    pola.tytulyWlaczone = true;
    return true;
}

void EdycjaPrzelewu::WalidujVAT() {
    const OdczytKwoty brutto = CzytajKwote(pola.kwota), vat = CzytajKwote(pola.split.vat);
    // The two tests for a readable amount come before the comparison, which dereferences both.
    // Gross 123,00 with VAT 23,00 goes on; gross 23,00 with VAT 123,00, or text that is no amount,
    // is refused here.
    if (!brutto.kwota || !vat.kwota || *brutto.kwota < *vat.kwota) {
        MsgBox(QStringLiteral("Kwota VAT nie może być większa niż kwota faktury!"), Przyciski::OK, Ikona::Stop);
        bladPola = true;
        return;
    }
    // The first test lets zero and negative VAT through, as in 100,00 with 0,00, so they are
    // refused here.
    if (*vat.kwota <= Kwota()) {
        MsgBox(QStringLiteral("W przelewie Split Payment kwota VAT musi być większa niż 0!"), Przyciski::OK, Ikona::Stop);
        bladPola = true;
        return;
    }
    // Equal amounts, such as 23,00 and 23,00, are accepted with a hint, since the whole sum is
    // then VAT moved between own accounts.
    if (*brutto.kwota == *vat.kwota) {
        MsgBox(QStringLiteral("Przekazanie VAT między swoimi rachunkami VAT jest możliwe tylko w ramach tego samego banku. "
                              "W takim przypadku w pole 'Nr faktury' należy wpisać tekst 'przekazanie własne'."),
               Przyciski::OK, Ikona::Informacja);
        bladPola = false;
    }
}

void EdycjaPrzelewu::WalidujNIP() {
    // Emptiness is tested first, so that a missing identifier gets its own message and SprawdzNIP
    // sees only a filled text.
    if (pola.split.nip.isEmpty()) {
        MsgBox(QStringLiteral("Identyfikator podatkowy odbiorcy nie może być pusty!"), Przyciski::OK, Ikona::Stop);
        bladPola = true;
    } else if (!SprawdzNIP(pola.split.nip, true)) {
        bladPola = true;
    }
}

void EdycjaPrzelewu::WalidujFakture() {
    if (pola.split.nrFaktury.isEmpty()) {
        MsgBox(QStringLiteral("Pole nr faktury nie może być puste, płatność jest przeznaczona do opłaty za pojedynczą "
                              "fakturę!"),
               Przyciski::OK, Ikona::Stop);
        bladPola = true;
    }
}

bool EdycjaPrzelewu::WalidujIdentyfikator() {
    QString t = pola.us.identyfikator;
    t.remove(QLatin1Char(' '));
    t.remove(QLatin1Char('-'));
    t = WielkieLitery(t);
    // The cleaned text goes back into the box before it is checked, so it stays cleaned after a
    // refusal too: "abc 12-34" becomes "ABC1234".
    pola.us.identyfikator = t;
    const QString& d = pola.us.dokument;
    // The document kind picks the check. A passport or other document only has to be non-empty,
    // and a kind outside the list passes.
    bool ok = true;
    if (d == QLatin1String("NIP")) ok = SprawdzNIP(t, true);
    else if (d == QLatin1String("PESEL")) ok = SprawdzPESEL(t, true);
    else if (d == QLatin1String("REGON")) ok = SprawdzREGON(t, true);
    else if (d == QStringLiteral("Dowód osobisty")) ok = SprawdzDowod(t, true);
    else if ((d == QLatin1String("Paszport") || d == QLatin1String("Inny")) && t.isEmpty()) {
        MsgBox(QStringLiteral("Puste pole"));
        ok = false;
    }
    if (!ok) fokus = QStringLiteral("txtPESEL");
    return ok;
}

// --- Buttons -------------------------------------------------------------------

void EdycjaPrzelewu::Kontrahenci() {
    auto& g = G();
    g.TrybWyboru = true;
    g.WybranoKontrahenta = false;
    // A chooser that is not set counts as a cancelled choice.
    const std::optional<QVariantMap> k = wybory_.wybierzKontrahenta ? wybory_.wybierzKontrahenta() : std::nullopt;
    if (k) {
        g.WybranoKontrahenta = true;
        auto v = [&](const char* n) { return k->value(QLatin1String(n)).toString(); };
        // The four name lines are replaced even by empty ones, while the bank and account below
        // change only where the counterparty has a value.
        for (int i = 0; i < 4; ++i) pola.odbiorca[static_cast<std::size_t>(i)] = v(("Nazwa_" + std::to_string(i + 1)).c_str());
        if (!v("Bank_otrzymujacy").isEmpty()) pola.numerBankuOdbiorcy = v("Bank_otrzymujacy");
        if (!v("Rachunek").isEmpty() && v("Rachunek") != pola.rachunekMA) pola.rachunekMA = v("Rachunek");
        if (!v("Bank_1").isEmpty()) pola.nazwaBankuOdbiorcy = v("Bank_1");
        if (rodzaj_ == RodzajEdytora::Split) {
            // A tax identifier shorter than ten characters is ignored and the one in the editor
            // stays.
            if (v("NIP").size() >= 10) pola.split.nip = v("NIP");
        } else {
            // The first title line decides for all four: when it is empty, the title already typed
            // is kept whole.
            if (!v("Tytul_1").isEmpty())
                for (int i = 0; i < 4; ++i) pola.tytul[static_cast<std::size_t>(i)] = v(("Tytul_" + std::to_string(i + 1)).c_str());
            if (g.NrKontrahentaWTytule && !v("NIP").isEmpty()) pola.tytul[3] = v("NIP");
        }
    }
    // Runs after a cancelled choice as well, so texts typed so far reach the row either way.
    ZapiszPola();
    fokus = g.WybranoKontrahenta ? QStringLiteral("txtKwota") : QStringLiteral("txtOdbiorca1");
}

void EdycjaPrzelewu::Rachunki() {
    auto& g = G();
    // A split payment is paid only from a PLN account linked to a VAT account: the
    // chooser makes those tests when it is asked for a split payment.
    if (rodzaj_ == RodzajEdytora::Split) g.RodzajPrzelewu = QStringLiteral("SplitPayment");
    // Emptied before the choice, because an account still empty afterwards is how a cancel is
    // recognised; an earlier choice left here would be taken for a new one.
    g.WybranyRachunek.clear();
    // Without a chooser window the default one picks from the loaded accounts. If none were
    // loaded, nothing is chosen and the method ends.
    if (wybory_.wybierzRachunek) wybory_.wybierzRachunek();
    else if (rachunki_) DomyslnyWyborRachunku(*rachunki_, QString());
    if (g.WybranyRachunek.isEmpty()) return;
    pola.rachunekWN = g.WybranyRachunek;
    if (rodzaj_ == RodzajEdytora::Krajowy) pola.waluta = g.WalutaWybranegoRachunku;
    const QString linie[] = {g.NazwaNadawcy1, g.NazwaNadawcy2, g.NazwaNadawcy3, g.NazwaNadawcy4};
    for (int i = 0; i < 4; ++i) pola.nadawca[static_cast<std::size_t>(i)] = linie[i];
    // Stores the sender lines and, for a domestic transfer, the currency. The chosen account
    // itself stays in the box until WalidujRachunekWN writes it.
    ZapiszPola();
}

void EdycjaPrzelewu::WybierzPlatnika() {
    zObsluga(Tytul(), [&] {
        auto& g = G();
        const QString symbol = OstatniFormularzUS();
        g.TrybWyboru = true;
        g.WybranoKontrahenta = false;
        const std::optional<QVariantMap> p = wybory_.wybierzPlatnika ? wybory_.wybierzPlatnika() : std::nullopt;
        auto& rs = przelewy_;
        if (p) {
            g.WybranoKontrahenta = true;
            auto v = [&](const char* n) { return p->value(QLatin1String(n)).toString(); };
            pola.nadawca[0] = v("Nazwa_1");
            pola.nadawca[1] = v("Nazwa_2");
            pola.odbiorca[0] = v("Nazwa_3");
            pola.odbiorca[1] = v("Nazwa_4");
            pola.odbiorca[2] = v("Adres_US");
            pola.rachunekMA = bezSpacji(v("Rachunek"));
            pola.numerBankuOdbiorcy = v("Bank_otrzymujacy");
            pola.nazwaBankuOdbiorcy = v("Bank_1");
            ZapiszPola();
            // The proposed period is the month of the day thirty days ago: on 20 March that is 18
            // February, which gives M02, but on 31 March it is 1 March and gives M03.
            const QDate miesiac = Dzis().addDays(-30);
            const auto linie = LinieTytulu(QStringLiteral("/TI/") + v("Typ_2_dokumentu") + v("PESEL") + QStringLiteral("/OKR/")
                                           + miesiac.toString(QStringLiteral("yy")) + QLatin1Char('M')
                                           + miesiac.toString(QStringLiteral("MM")) + QStringLiteral("/SFP/") + symbol);
            rs.setValue(QStringLiteral("Tytul_1"), linie[0]);
            rs.setValue(QStringLiteral("Tytul_2"), linie[1]);
            // The fields on screen follow the payer's title, so the save composes it anew
            // from the new payer.
            RozbierzTytul();
            // The name found by sort code takes precedence over the payer's own Bank_1, which
            // stays when the bank is unknown.
            const QString nazwa = NazwaBanku(pola.numerBankuOdbiorcy);
            if (!nazwa.isEmpty()) pola.nazwaBankuOdbiorcy = nazwa;
            else MsgBox(QStringLiteral("Brak banku w bazie banków"), Przyciski::OK, Ikona::Stop);
            // The second write is needed because the bank name may have changed since the first.
            ZapiszPola();
        }
        // Done after a cancelled choice too, so the row does not stay without a recipient name.
        if (rs.tekst(QStringLiteral("Nazwa_odbiorcy_1")).isEmpty()) {
            rs.setValue(QStringLiteral("Nazwa_odbiorcy_1"), QStringLiteral("US"));
            pola.odbiorca[0] = QStringLiteral("US");
        }
        // Both account boxes are set again from the row; an empty credit account leaves its box
        // unchanged.
        pola.rachunekWN = rs.tekst(QStringLiteral("Rachunek_nadawcy"));
        if (!rs.tekst(QStringLiteral("Rachunek_odbiorcy")).isEmpty())
            pola.rachunekMA = bezSpacji(rs.tekst(QStringLiteral("Rachunek_odbiorcy")));
        fokus = QStringLiteral("txtKwota");
    });
}

WynikModyfikacji EdycjaPrzelewu::Modyfikuj() {
    auto& g = G();
    auto& rs = przelewy_;
    // Permissions, the current row and its kind are checked before the operator is asked anything,
    // and until then the row is not changed. A signed transfer needs one more permission than an
    // unsigned one.
    if (!Mamprawo(6, true)) return WynikModyfikacji::Nie;
    if (!rs.otwarty() || rs.RecordCount() == 0 || rs.Bof() || rs.Eof()) return WynikModyfikacji::Nie;
    // Reads the row at each call, so the answer changes once usunPodpisy has run.
    auto podpisy = [&] { return rs.tekst(QStringLiteral("Podpis_1")) + rs.tekst(QStringLiteral("Podpis_2")); };
    if (!podpisy().isEmpty() && !Mamprawo(22, true)) return WynikModyfikacji::Nie;
    const QString zus = rs.tekst(QStringLiteral("Zus"));
    if (zus == QLatin1String("L")) {
        MsgBox(QStringLiteral("Lokaty nie można modyfikować. Usuń i wprowadz drugą."), Przyciski::OK, Ikona::Informacja);
        return WynikModyfikacji::Nie;
    }
    if (zus == QLatin1String("S")) {
        MsgBox(QStringLiteral("Skasowania zlecenia nie można modyfikować. W celu odwołania skasuj dyspozycję."), Przyciski::OK,
               Ikona::Informacja);
        return WynikModyfikacji::Nie;
    }
    const qint64 numer = rs.liczba(QStringLiteral("Numer_przelewu"));
    // The signatures and Autoryzacje are cleared together, because a changed transfer must not
    // keep the approval of its former content. The change is made in the row, where Anuluj can
    // still take it back.
    auto usunPodpisy = [&] {
        rs.setValue(QStringLiteral("Podpis_1"), QVariant());
        rs.setValue(QStringLiteral("Podpis_2"), QVariant());
        rs.setValue(QStringLiteral("Autoryzacje"), QVariant());
    };
    if (rs.flaga(QStringLiteral("Wyslij"))) {
        // A transfer already in a package is refused while JestTransmisja reports a transmission.
        if (rs.liczba(QStringLiteral("Numer_transmisji")) == przelew::wysylka::WPaczce && JestTransmisja(true, false))
            return WynikModyfikacji::Nie;
        // With AkceptacjaJakPodpis set, agreeing also removes the sending mark. Otherwise the mark
        // stays and only the signatures are cleared.
        if (g.AkceptacjaJakPodpis) {
            if (MsgBox(QStringLiteral("Przelew zaznaczony do wysłania\nusunąć zaznaczenie i modyfikować ?"), Przyciski::TakNie,
                       Ikona::Pytanie) != Odpowiedz::Tak)
                return WynikModyfikacji::Nie;
            rs.setValue(QStringLiteral("Wyslij"), false);
        } else if (MsgBox(QStringLiteral("Przelew zaznaczony do wysłania\nModyfikować ?"), Przyciski::TakNie, Ikona::Pytanie) !=
                   Odpowiedz::Tak) {
            return WynikModyfikacji::Nie;
        }
        usunPodpisy();
        dziennik_ << LiniaZaznaczonego(numer);
    }
    // After the marked branch the signatures are already gone, so the operator is not asked a
    // second time and only one journal line is added.
    if (!podpisy().isEmpty()) {
        if (MsgBox(QStringLiteral("Przelew autoryzowany\nModyfikować ?"), Przyciski::TakNie, Ikona::Pytanie) != Odpowiedz::Tak)
            return WynikModyfikacji::Nie;
        usunPodpisy();
        dziennik_ << LiniaAutoryzowanego(numer);
    }
    // A flag left from an earlier cancel would make WalidujRachunekWN accept the account without
    // writing it to the row.
    g.EdycjaAnulowana = false;
    // Only the domestic editor passes rows on. For codes U and V the journal lines stay in
    // dziennik_, where oddajDziennik can fetch them for the next editor.
    if (rodzaj_ == RodzajEdytora::Krajowy) {
        if (zus == QLatin1String("U")) {
            g.EdycjaRekordu = true;
            return WynikModyfikacji::EdytorUS;
        }
        if (zus == QLatin1String("V")) {
            g.RodzajPrzelewu = QStringLiteral("SplitPayment");
            g.EdycjaRekordu = true;
            return WynikModyfikacji::EdytorSplit;
        }
        if (zus == QLatin1String("A") || zus == QLatin1String("O")) {
            // That editor saves or drops the row itself: the lines go with the row.
            g.EdycjaRekordu = true;
            for (const QString& l : std::as_const(dziennik_)) Do_Dziennika(l);
            dziennik_.clear();
            if (wybory_.edytorDyspozycji)
                wybory_.edytorDyspozycji(zus == QLatin1String("A") ? QStringLiteral("frmAutowyplata")
                                                                    : QStringLiteral("frmZlecenieOkresowe"));
            // The other editor has finished when its call returns, so the editing state set for it
            // ends here.
            g.EdycjaRekordu = false;
            return WynikModyfikacji::EdytorDyspozycji;
        }
    }
    g.EdycjaRekordu = true;
    // Loaded again because the signatures may just have been cleared and the signer boxes must
    // show that.
    PokazWiersz();
    if (rodzaj_ == RodzajEdytora::Krajowy)
        pola.kwota = KwotaNaEkranie(rs.kwota(QStringLiteral("Kwota")));
    fokus = QStringLiteral("txtKwota");
    return WynikModyfikacji::WMiejscu;
}

void EdycjaPrzelewu::Anuluj() {
    zObsluga(Tytul() + QStringLiteral(" cmdCancel_Click "), [&] {
        // A new row was never stored: dropping it leaves nothing behind.
        if (!przelewy_.Bof() && !przelewy_.Eof()) przelewy_.CancelBatch(db::adAffectCurrent);
        dziennik_.clear();
        // The positions are released as well, so the next call of Pozycje opens a fresh set
        // instead of showing the dropped changes.
        if (pozycje_) pozycje_->Close();
        pozycje_.reset();
        // From here on WalidujRachunekWN passes at once, so leaving the account box while the
        // window closes cannot write to the cancelled row.
        G().EdycjaAnulowana = true;
    });
}

db::Recordset& EdycjaPrzelewu::Pozycje() {
    // The set is bound to the transfer current at the first call and is not reopened when the
    // cursor moves, so the current row must stay the same until it is released.
    if (!pozycje_) {
        pozycje_ = std::make_unique<db::Recordset>(QStringLiteral("pozycjePrzelewu"));
        OtworzPozycje(db::Env().dbBaza(), *pozycje_, przelewy_.liczba(QStringLiteral("Numer_przelewu")));
    }
    return *pozycje_;
}

bool EdycjaPrzelewu::PrzeliczPozycje() {
    // The namespace is needed: the bare name would find this method and not the free function.
    // When that returns false, the boxes stay as they are.
    if (!przelewy::PrzeliczPozycje(Pozycje(), przelewy_)) return false;
    // The function writes to the row, so the boxes are read back from it. Otherwise the next
    // ZapiszPola of a domestic transfer would put the old title lines back.
    for (int i = 0; i < 4; ++i) pola.tytul[static_cast<std::size_t>(i)] = przelewy_.tekst(kol("Tytul_", i + 1));
    pola.kwota = KwotaNaEkranie(przelewy_.kwota(QStringLiteral("Kwota")));
    return true;
}

} // namespace klient::przelewy
