/*
 * Finds access keys claimed by two or more texts of one group and describes each clash as a line
 * of text. Texts pass through KlawiszDostepu into a Grupa, and wspolne turns every letter met more
 * than once into one line. The window check keeps menu titles apart from controls and hands each
 * title's menu to the menu check, whose lines join its own result. The list of allowed clashes is
 * written in the same form, so the two can be compared as plain strings.
 */
#include "KlawiszeDostepu.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>

#include <map>
#include <vector>

namespace klient::test {

namespace {

// Texts by letter, in the order met.
using Grupa = std::vector<std::pair<QChar, QString>>;

// A text without an access key is dropped here, so it can clash with nothing.
void dodaj(Grupa& g, const QString& tekst) {
    const QChar k = KlawiszDostepu(tekst);
    if (!k.isNull()) g.emplace_back(k, tekst);
}

// The map puts the lines in letter order, while the texts of one letter keep the order met:
// "&Zapisz" then "&Zaznacz" in the group "x" give "x|Z|&Zapisz|&Zaznacz". A '|' inside a text is
// not escaped, so compare lines whole rather than splitting them.
QStringList wspolne(const QString& nazwa, const Grupa& g) {
    std::map<QChar, QStringList> wedlugLitery;
    for (const auto& [k, t] : g) wedlugLitery[k] << t;
    QStringList w;
    for (const auto& [k, teksty] : wedlugLitery)
        if (teksty.size() > 1) w << nazwa + QLatin1Char('|') + k + QLatin1Char('|') + teksty.join(QLatin1Char('|'));
    return w;
}

// An unnamed widget goes by its class name, so two unnamed menus share the name "QMenu".
QString nazwaOkna(const QWidget& w) {
    return w.objectName().isEmpty() ? QString::fromLatin1(w.metaObject()->className()) : w.objectName();
}

} // namespace

// The first single '&' decides. A doubled one is a literal ampersand and both characters are
// skipped: "A && &b" passes over the pair and gives 'B'. The bound i + 1 leaves out a trailing
// '&', which has no letter after it.
QChar KlawiszDostepu(const QString& tekst) {
    for (int i = 0; i + 1 < tekst.size(); ++i) {
        if (tekst[i] != QLatin1Char('&')) continue;
        if (tekst[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return tekst[i + 1].toUpper();
    }
    return {};
}

// A submenu's title counts among the entries here, but the submenu's own entries are not looked
// at.
QStringList WspolneKlawiszeMenu(const QMenu& menu) {
    Grupa g;
    for (const QAction* a : menu.actions())
        if (a->isVisible() && !a->isSeparator()) dodaj(g, a->text());
    return wspolne(nazwaOkna(menu), g);
}

QStringList WspolneKlawiszeOkna(const QWidget& okno) {
    QStringList w;
    Grupa tytuly, kontrolki;
    for (const QMenuBar* pasek : okno.findChildren<QMenuBar*>()) {
        // findChildren also descends into child windows, whose keys are not this window's, hence
        // the window() test. isVisibleTo works even when the window itself has not been shown.
        if (pasek->window() != &okno || !pasek->isVisibleTo(&okno)) continue;
        for (const QAction* a : pasek->actions()) {
            if (!a->isVisible() || a->isSeparator()) continue;
            dodaj(tytuly, a->text());
            if (const QMenu* m = a->menu()) w << WspolneKlawiszeMenu(*m);
        }
    }
    for (const QWidget* k : okno.findChildren<QWidget*>()) {
        if (k->window() != &okno || !k->isVisibleTo(&okno)) continue;
        // A label counts only with a buddy, the control its key moves to. A tab bar is one widget
        // with many keys, so each visible tab is added by itself.
        if (const auto* b = qobject_cast<const QAbstractButton*>(k)) dodaj(kontrolki, b->text());
        else if (const auto* l = qobject_cast<const QLabel*>(k); l && l->buddy()) dodaj(kontrolki, l->text());
        else if (const auto* r = qobject_cast<const QGroupBox*>(k); r && r->isCheckable()) dodaj(kontrolki, r->title());
        else if (const auto* t = qobject_cast<const QTabBar*>(k))
            for (int i = 0; i < t->count(); ++i)
                if (t->isTabVisible(i)) dodaj(kontrolki, t->tabText(i));
    }
    // The suffix tells a clash between menu titles from one between controls of the same window.
    w << wspolne(nazwaOkna(okno) + QStringLiteral(" (menu)"), tytuly) << wspolne(nazwaOkna(okno), kontrolki);
    return w;
}

// An entry matches only character for character: object name, upper-case letter, then the texts
// with their '&' in the order met. Changing a caption or the order of the controls means changing
// the entry too.
const QStringList& WspolneKlawiszeDozwolone() {
    // Each as the windows' designs give them: the account list's buttons, the settings' tabs
    // and controls, the operator's rights and buttons, the menus of the main window, the
    // transfer list, the history window and the template window, the foreign counterparties'
    // buttons, the account marking window, the kind of a new transfer.
    static const QStringList dozwolone{
        QStringLiteral("frmDaneOperatora|A|15. Dostęp do  &archiwum|&Anuluj"),
        QStringLiteral("frmDaneOperatora|M|1. Ad&ministracja programem|&Modyfikuj"),
        QStringLiteral("frmDaneOperatora|Z|&Zaznacz wszystko|&Zapisz"),
        QStringLiteral("frmListaRachunkow|E|&Edycja|&Elixir-O"),
        QStringLiteral("frmListaRachunkow|O|&Operatorzy|&OK"),
        QStringLiteral("frmOptions|M|&Możliwość zaznaczania przelewów z paczki niezamkniętej|&Możliwość ed&ycji danych nadawcy na przelewie"),
        QStringLiteral("frmOptions|M|Lista &modemów|&Maksymalna liczba przelewów do wysłania w jednej transmisji:"),
        QStringLiteral("frmOptions|O|P&ozostałe parametry|&Ogólne"),
        QStringLiteral("frmOptions|P|&Przelewy|&Pokaż klawisz sumatora kwot"),
        QStringLiteral("frmOptions|U|Akt&ualizuj bazę kontrahentów w czasie wczytywania|Pytaj się czy &usuwać wczytany plik"),
        QStringLiteral("frmOptions|W|Możliwość &wyboru typu przelewu|&W archiwum na liście data planowania/wysłania|&Wysyłać przelewy tylko z transzy"),
        QStringLiteral("frmOptions|Y|Pamiętać t&ytuł ostatniego przelewu|Mod&yfikacja usuwa zaznaczenie"),
        QStringLiteral("frmRachunkiWybierz|W|Zaznacz &wszystkie|Odznacz &wszystkie"),
        QStringLiteral("frmWyborTypuPrzelewu|A|Zlecenie &autowypłaty|&Anuluj"),
        QStringLiteral("frmWyborTypuPrzelewu|O|Zlecenie &okresowe|&OK"),
        QStringLiteral("frmZagraniczniKontrahenci|E|&Edytuj|&Eksport"),
        QStringLiteral("mnuAdministracja|R|Klucze &RSA|&Redukcja zapisów"),
        QStringLiteral("mnuDane|K|Ustaw &kwotę wszystkim przelewom|&Koniec"),
        QStringLiteral("mnuFiltr|R|Operacje z &rachunku|P&rzelewy do"),
        QStringLiteral("mnuOperacjeZOkna|E|&Edycja|Zapisz operacj&e z okna w formacie csv - płatności masowe (podpola rozdzielone |)"),
        QStringLiteral("mnuOperacjeZOkna|P|Za&pisz|&Pozyskaj kontrahentów"),
        QStringLiteral("mnuPrzelewy|N|&Nowy|Prze&nieś do paczki"),
        QStringLiteral("mnuPrzelewy|W|Zaznacz do &wysłania        Spacja|&Wczytaj przelewy"),
    };
    return dozwolone;
}

} // namespace klient::test
