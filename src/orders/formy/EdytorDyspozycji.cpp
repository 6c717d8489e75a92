/*
 * Gives the disposition editors their common steps as free functions over the current row of a
 * result set and the editor's own boxes. The first activation offers a new row the counterparty
 * choice, which copies names and titles into the row, and then fills the amount box. At the save
 * the amount text is cleaned and checked, and a cancel either stores, drops or reverts the row.
 * State is shared through G(): NowyRekord picks the path, while the chooser flags, TrybOkna and
 * EdycjaAnulowana tell other code how it ended.
 */
#include "orders/formy/EdytorDyspozycji.h"

#include "common/base/Bledy.h"
#include "common/base/Dialogs.h"
#include "common/base/Funkcje.h"
#include "common/base/ObslugaBledu.h"
#include "common/formy/Kontrolki.h"
#include "common/base/Globalne.h"
#include "db/EnvTQ.h"
#include "db/Polaczenie.h"
#include "db/Recordset.h"
#include "db/Transakcja.h"
#include "orders/KwotaDyspozycji.h"
#include "transfers/Paczki.h"
#include "transfers/Podpisy.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace klient::zlecenia {

namespace {

// Asks ZnakKwotyDozwolony about a printable character before the box receives it; returning true
// swallows the key. Pasted or programmatically set text does not pass here, so KwotaDoZapisu
// parses the whole text again.
class FiltrKwoty : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        const QString t = k->text();
        // Arrows, Tab, Enter and Ctrl combinations give no text or an unprintable character and go
        // on to the box.
        if (t.size() != 1 || !t.at(0).isPrint()) return false;
        auto* pole = static_cast<QLineEdit*>(o);
        return !ZnakKwotyDozwolony(pole->text(), t.at(0));
    }
};

} // namespace

// The filter is a child of the box and is deleted with it.
void FiltrujKwote(QLineEdit* pole) { pole->installEventFilter(new FiltrKwoty(pole)); }

void WypelnijRachunkiWN(QComboBox* lista) {
    db::Zapytanie z = db::Env().dbBaza().przygotuj(QStringLiteral(
        "SELECT r.Rachunek FROM Rachunki r, RachunkiDostepne d WHERE r.NrRach = d.NrRach AND d.Numer = ? "
        "AND r.Aktywne = 1 ORDER BY r.Identyfikator"));
    z.bind(1, static_cast<qint64>(G().NumerOperatora));
    while (z.krok()) {
        lista->addItem(z.tekst(0));
        // Pending events run between rows, so other handlers may be called while the list is still
        // being filled.
        QCoreApplication::processEvents();
    }
}

void KopiujKontrahenta(db::Recordset& rs, const QVariantMap& k) {
    // A null or missing value becomes empty text, so the four name lines overwrite the old ones
    // even when the counterparty has none.
    auto t = [&](const QString& n) { return k.value(n).isNull() ? QString() : k.value(n).toString(); };
    for (int i = 1; i <= 4; ++i)
        rs.setValue(QStringLiteral("Nazwa_odbiorcy_%1").arg(i), t(QStringLiteral("Nazwa_%1").arg(i)));
    if (!JestPuste(k.value(QStringLiteral("Tytul_1"))))
        for (int i = 1; i <= 4; ++i) rs.setValue(QStringLiteral("Tytul_%1").arg(i), t(QStringLiteral("Tytul_%1").arg(i)));
    // Must follow the title copy: the NIP replaces the fourth line just written there.
    if (G().NrKontrahentaWTytule && !JestPuste(k.value(QStringLiteral("NIP"))))
        rs.setValue(QStringLiteral("Tytul_4"), t(QStringLiteral("NIP")));
}

std::optional<QVariantMap> WybierzKontrahentaDyspozycji(const przelewy::WyboryEdytora& wybory, db::Recordset& rs) {
    Globalne& g = G();
    // Cleared before the list opens, so a cancelled choice leaves it false. A chooser that is not
    // set counts as cancelled.
    g.WybranoKontrahenta = false;
    g.TrybWyboru = true;
    auto k = wybory.wybierzKontrahenta ? wybory.wybierzKontrahenta() : std::nullopt;
    if (!k) return std::nullopt;
    g.WybranoKontrahenta = true;
    KopiujKontrahenta(rs, *k);
    return k;
}

void ZaznaczKwote(QLineEdit* txtKwota, bool aktywny) {
    // During the first activation `aktywny` is still false; PokazKwote gives the focus afterwards.
    if (!txtKwota->isEnabled()) return;
    txtKwota->selectAll();
    if (aktywny) txtKwota->setFocus();
}

void AktywujDyspozycje(bool& aktywowany, const QString& tytulOkna, const db::Recordset& rs, QLineEdit* txtKwota,
                       const std::function<void()>& wybierzKontrahenta) {
    if (aktywowany) return;
    zObsluga(tytulOkna + QStringLiteral(" Form_Activate "), [&] {
        if (G().NowyRekord) wybierzKontrahenta();
        // Set only after the choice has returned: if that throws, the flag stays false and the
        // next activation starts over.
        aktywowany = true;
        PokazKwote(rs, txtKwota);
    });
}

bool WybierzRachunekWN(const przelewy::WyboryEdytora& wybory, QComboBox* rachunek, QLineEdit* waluta,
                       const std::array<QLineEdit*, 4>& nadawcy) {
    Globalne& g = G();
    if (!wybory.wybierzRachunek) return false;
    wybory.wybierzRachunek();
    // The chooser answers through the globals, and an empty account means nothing was chosen. Only
    // the boxes change here; the row gets the values at the save.
    if (g.WybranyRachunek.isEmpty()) return false;
    rachunek->setCurrentText(g.WybranyRachunek);
    waluta->setText(g.WalutaWybranegoRachunku);
    const QString n[4] = {g.NazwaNadawcy1, g.NazwaNadawcy2, g.NazwaNadawcy3, g.NazwaNadawcy4};
    for (int i = 0; i < 4; ++i) nadawcy[static_cast<std::size_t>(i)]->setText(n[i]);
    return true;
}

void PokazPodpisy(const db::Recordset& rs, QLineEdit* podpis1, QLineEdit* podpis2) {
    podpis1->setText(przelewy::PodpisNaEkran(rs.tekst(QStringLiteral("Podpis_1"))));
    podpis2->setText(przelewy::PodpisNaEkran(rs.tekst(QStringLiteral("Podpis_2"))));
}

QString BezSpacji(QString t) { return t.remove(QLatin1Char(' ')); }

QLineEdit* PoleWylaczone(QWidget* rodzic, const QString& nazwa) {
    QLineEdit* p = formy::pole(rodzic, nazwa);
    p->setEnabled(false);
    QObject::connect(p, &QLineEdit::textChanged, p, [p](const QString& tekst) {
        // The width only grows: a shorter text later keeps the earlier minimum. The cursor goes
        // back to 0 because setText leaves it at the end.
        p->setMinimumWidth(qMax(p->minimumWidth(), formy::szerokoscTekstu(*p, tekst)));
        p->setCursorPosition(0);
    });
    return p;
}

void PokazKwote(const db::Recordset& rs, QLineEdit* txtKwota) {
    txtKwota->setText(TekstKwoty(rs.kwota(QStringLiteral("Kwota"))));
    txtKwota->selectAll();
    txtKwota->setFocus();
}

std::optional<Kwota> KwotaDoZapisu(QLineEdit* txtKwota) {
    txtKwota->setText(BezSpacji(txtKwota->text()));
    const QString tekst = txtKwota->text();
    const auto kwota = KwotaZTekstu(tekst);
    // Emptiness is tested first, so an empty box gets the message and not the type mismatch below.
    // "1 250" becomes "1250" and passes, "0" and "-5" get the message, "abc" has no value and is
    // thrown.
    if (tekst.trimmed().isEmpty() || (kwota && *kwota <= Kwota())) {
        MsgBox(QStringLiteral("Nieprawidłowa kwota przelewu ") + tekst, Przyciski::OK, Ikona::Stop);
        txtKwota->setFocus();
        return std::nullopt;
    }
    if (!kwota) throw Blad(13, QStringLiteral("Niezgodność typów: ") + tekst);
    return kwota;
}

void AnulujDyspozycje(db::Recordset& rs, const QString& tytulOkna) {
    zObsluga(tytulOkna + QStringLiteral(" cmdCancel_Click "), [&] {
        if (G().NowyRekord) {
            rs.setValue(QStringLiteral("Rachunek_odbiorcy"), QStringLiteral("X"));
            rs.setValue(QStringLiteral("Bank_odbiorca"), 10101023);
            rs.setValue(QStringLiteral("Kwota"), Kwota());
            // Never into a package closed meanwhile: there the row is only dropped.
            db::Polaczenie& p = db::Env().dbBaza();
            // The package check and the write share one transaction, confirmed only once the write
            // has succeeded.
            db::Transakcja t(p);
            if (przelewy::PaczkaWierszaOtwarta(p, rs)) {
                rs.UpdateBatch(db::adAffectCurrent);
                t.zatwierdz();
            } else {
                rs.CancelBatch(db::adAffectCurrent);
            }
        } else if (!rs.Bof() && !rs.Eof()) {
            rs.CancelBatch(db::adAffectCurrent);
        }
    });
    // Set outside zObsluga, so a failure it has handled still leaves the edit marked as cancelled.
    Globalne& g = G();
    g.TrybOkna = -2;
    g.EdycjaAnulowana = true;
    g.WybranoKontrahenta = false;
}

} // namespace klient::zlecenia
