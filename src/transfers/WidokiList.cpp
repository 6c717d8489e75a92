/*
 * Builds the SQL of the transfer and currency-order lists and opens them. A list command asks for
 * the operator's rights, takes a view from a Widok function, narrows it by access when it shows
 * transfers, and gives it to OtworzWidok, which copies it into the globals and runs the named
 * command; the window comes last, through the callback. The narrowing has to precede the opening,
 * because the globals and the command text are both taken from the view as it then stands.
 */
#include "transfers/WidokiList.h"

#include "common/Uprawnienia.h"
#include "common/base/Dialogs.h"
#include "common/base/Globalne.h"
#include "common/base/Kursor.h"
#include "db/EnvTQ.h"

namespace klient::przelewy {

namespace {

const QString Przelewy = QStringLiteral("datPrzelewy");
const QString Zlecenia = QStringLiteral("datZlecenia");

} // namespace

void OtworzWidok(const WidokListy& w, const QString& polecenie) {
    Globalne& g = G();
    g.ZapytanieListy = w.zapytanie;
    g.WarunekListy = w.warunek;
    g.PorzadekListy = w.porzadek;
    g.ParametryListy = w.parametry;
    g.TytulDialogu = w.tytul;
    g.ListaDoWyslania = w.doWyslania;
    g.ListaZrealizowanych = w.zrealizowanych;
    db::EnvTQ& env = db::Env();
    db::Recordset& rs = env.rs(polecenie);
    // The command's result set is reused by name, so one still open from an earlier view is closed
    // before the text changes.
    if (rs.otwarty()) rs.Close();
    env.ustawTekstPolecenia(polecenie, TekstZapytania(w), w.parametry);
    env.wykonaj(polecenie);
    // The global filter and the result set's filter are reset together; a filter left from the
    // previous list would otherwise hide rows of this one.
    g.FiltrListy.clear();
    rs.setFilter(g.FiltrListy);
}

namespace {

// True when one of the operator's accounts is active; otherwise the message.
bool saAktywneRachunki(const QString& komunikat) {
    db::EnvTQ& env = db::Env();
    // Closing first makes the account query run again for the current operator instead of
    // answering from an older result.
    if (env.rsdatRachunki().otwarty()) env.rsdatRachunki().Close();
    env.datRachunki(QString::number(G().NumerOperatora));
    db::Recordset& rs = env.rsdatRachunki();
    // An empty account list skips the loop and ends in the message. On success the set stays open
    // on the first active account found.
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        if (rs.flaga(QStringLiteral("aktywne"))) return true;
    MsgBox(komunikat, Przyciski::OK, Ikona::Informacja, QStringLiteral("Uwaga"));
    return false;
}

} // namespace

WidokListy WidokKolejkiPrzelewow(const QString& indeksPrzelewow) {
    WidokListy w;
    w.zapytanie = QStringLiteral("SELECT Przelewy.* FROM Przelewy");
    // Below 1 takes in both 0, the waiting rows, and -1, the rows of a package being prepared, so
    // these stay visible in the queue.
    w.warunek = QStringLiteral("WHERE (Numer_transmisji < 1) ");
    // Only the exact text "Data" sorts by sending date; any other setting sorts by transfer
    // number.
    w.porzadek = indeksPrzelewow == QLatin1String("Data") ? QStringLiteral("ORDER BY data_wyslania, Numer_przelewu")
                                                          : QStringLiteral("ORDER BY Numer_przelewu");
    w.tytul = QStringLiteral("Przelewy przygotowane do wysłania ");
    w.doWyslania = true;
    return w;
}

// `rodzaj` must be 1 to 4: another value leaves the where part empty, and OgraniczDostep can only
// append to one that already starts with "where".
WidokListy WidokArchiwumPrzelewow(int rodzaj) {
    WidokListy w;
    w.zapytanie = QStringLiteral("SELECT Przelewy.* FROM Przelewy ");
    w.porzadek = QStringLiteral("ORDER BY Numer_transmisji, numer_przelewu DESC");
    switch (rodzaj) {
    case 1:
        w.tytul = QStringLiteral("Przelewy wszystkie ");
        // A condition that holds for every row, so that the " and ..." parts of OgraniczDostep
        // have something to follow.
        w.warunek = QStringLiteral(" where TRUE");
        break;
    case 2:
        w.tytul = QStringLiteral("Przelewy wszystkie zrealizowane");
        w.warunek = QStringLiteral("where (statut = 0)");
        w.zrealizowanych = true;
        break;
    case 3:
        w.tytul = QStringLiteral("Przelewy wszystkie odrzucone");
        w.warunek = QStringLiteral("where (statut > 1)");
        break;
    case 4:
        w.tytul = QStringLiteral("Przelewy w realizacji");
        // Taken into a first transmission, but with no second transmission number yet.
        w.warunek = QStringLiteral("where (numer_transmisji > 0 and numer_transmisji_2 = 0)");
        w.porzadek = QStringLiteral("ORDER BY data_wyslania");
        break;
    default: break;
    }
    return w;
}

WidokListy WidokKolejkiZlecen() {
    WidokListy w;
    w.zapytanie = QStringLiteral("SELECT Zlecenia.* FROM Zlecenia");
    w.warunek = QStringLiteral("WHERE (Numer_transmisji < 1)");
    w.porzadek = QStringLiteral("ORDER BY Numer_przelewu");
    w.tytul = QStringLiteral("Zlecenia przygotowane do wysłania ");
    w.doWyslania = true;
    return w;
}

// As the where part stays empty, this view cannot pass through OgraniczDostep. For 2 the text
// becomes "SELECT Zlecenia.* FROM Zlecenia where statut = 0", two blanks, then the order part.
WidokListy WidokArchiwumZlecen(int rodzaj) {
    WidokListy w;
    // The condition stands in the select part; the where part stays empty.
    switch (rodzaj) {
    case 1:
        w.tytul = QStringLiteral("Zlecenia wszystkie ");
        w.zapytanie = QStringLiteral("SELECT Zlecenia.* FROM Zlecenia ");
        break;
    case 2:
        w.tytul = QStringLiteral("Zlecenia wszystkie zrealizowane");
        w.zapytanie = QStringLiteral("SELECT Zlecenia.* FROM Zlecenia where statut = 0");
        break;
    case 3:
        w.tytul = QStringLiteral("Zlecenia wszystkie odrzucone");
        w.zapytanie = QStringLiteral("SELECT Zlecenia.* FROM Zlecenia where statut > 1");
        break;
    default: break;
    }
    w.porzadek = QStringLiteral("ORDER BY Numer_przelewu");
    return w;
}

// Appends to both the select and the where part, so it is to be called once per view. The added
// conditions name Przelewy columns and fit transfer views only.
void OgraniczDostep(WidokListy& w, bool prawo13, bool prawo1, qint16 numerOperatora) {
    if (!prawo13) w.warunek += QStringLiteral(" and poufne = false ");
    if (prawo1) {
        w.zapytanie += QLatin1Char(' ');
        w.warunek += QLatin1Char(' ');
        return;
    }
    w.zapytanie += QStringLiteral(" , RachunkiDostepne");
    // The second table in the from part is joined by account number, so a transfer shows once for
    // each matching grant row. The operator's number goes to the end of the parameters, in step
    // with its "?" at the end of the condition: operator 5 adds one "?" and the value 5.
    w.warunek += QStringLiteral(" and (Przelewy.NrRach = RachunkiDostepne.NrRach) and (RachunkiDostepne.Numer = ?)");
    w.parametry << static_cast<qint64>(numerOperatora);
}

QString TekstZapytania(const WidokListy& w) {
    return w.zapytanie + QLatin1Char(' ') + w.warunek + QLatin1Char(' ') + w.porzadek;
}

namespace {

void ograniczDlaOperatora(WidokListy& w) {
    const bool prawo13 = Mamprawo(13, false);
    const bool prawo1 = Mamprawo(1, false);
    OgraniczDostep(w, prawo13, prawo1, G().NumerOperatora);
}

} // namespace

bool PokazPrzelewyDoWyslania(const std::function<void()>& pokazListe) {
    if (!Mamprawo(7, true)) return false;
    if (!saAktywneRachunki(QStringLiteral("Brak rachunków, z których można robić przelewy"))) return false;
    // Right 6 or right 8; holding neither shows the refusal of right 8.
    if (Mamprawo(6, false) || Mamprawo(8, true)) {
        WidokListy w = WidokKolejkiPrzelewow(G().IndeksPrzelewow);
        ograniczDlaOperatora(w);
        OtworzWidok(w, Przelewy);
        Klepsydra();
        pokazListe();
    }
    // OtworzWidok set this flag from the view; it is taken back as soon as `pokazListe` returns,
    // and also when rights 6 and 8 were both refused.
    G().ListaDoWyslania = false;
    return true;
}

void PokazPrzelewyArchiwalne(int rodzaj, const std::function<void()>& pokazListe) {
    // Both globals are set before right 8 is asked, so they change even on a refusal. OtworzWidok
    // later sets ListaZrealizowanych again from the view, to true for `rodzaj` 2.
    G().TrybOkna = rodzaj;
    G().ListaZrealizowanych = false;
    if (!Mamprawo(8, true)) return;
    WidokListy w = WidokArchiwumPrzelewow(rodzaj);
    ograniczDlaOperatora(w);
    OtworzWidok(w, Przelewy);
    Klepsydra();
    pokazListe();
}

bool PokazZleceniaDoWyslania(const std::function<void()>& pokazListe) {
    if (!Mamprawo(7, true)) return false;
    if (!saAktywneRachunki(QStringLiteral("Brak rachunków, z których można robić zlecenia dewizowe"))) return false;
    // Right 6 or right 8; holding neither shows the refusals of right 8 and of right 6.
    if (!Mamprawo(6, false) && !Mamprawo(8, true)) {
        Mamprawo(6, true);
        // True although no list was shown: false is kept for an end at right 7 or at the account
        // check.
        return true;
    }
    G().RodzajPrzelewu = QStringLiteral("Dewizy");
    OtworzWidok(WidokKolejkiZlecen(), Zlecenia);
    Klepsydra();
    pokazListe();
    return true;
}

void PokazZleceniaArchiwalne(int rodzaj, const std::function<void()>& pokazListe) {
    if (!Mamprawo(8, true)) return;
    OtworzWidok(WidokArchiwumZlecen(rodzaj), Zlecenia);
    Klepsydra();
    pokazListe();
}

} // namespace klient::przelewy
