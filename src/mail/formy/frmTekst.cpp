/*
 * Edits or shows one text in a dialog that exchanges its data with callers through G(). The
 * constructor reads mode and text there and splits the mail into its text and two signature codes;
 * the commands then work on the text box and on kod1_ and kod2_. Signing goes from Autoryzuj,
 * which asks for person and PIN and checks for a transmission, to PodpiszPoczte. Closing runs
 * through done(), which joins text and codes again, offers Zapisz and, for the request row's mail,
 * calls zapiszWSkrypcie; when that returns false the window stays open.
 */
#include "mail/formy/frmTekst.h"

#include "authorization/KodyPoczty.h"
#include "authorization/formy/frmPinAutoryzacji.h"
#include "common/base/Bledy.h"
#include "common/base/Clock.h"
#include "common/base/Dialogs.h"
#include "common/base/Drukarka.h"
#include "common/base/Globalne.h"
#include "common/base/Kursor.h"
#include "common/base/ObslugaBledu.h"
#include "common/formy/Modalne.h"
#include "mail/DopisekPoczty.h"
#include "mail/PlikiPoczty.h"
#include "mail/Poczta.h"
#include "authorization/BrakAutoryzacji.h"
#include "mail/formy/frmAutoryzujPoczte.h"
#include "transfers/Blokada.h"

#include <QDir>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTextCursor>
#include <QToolBar>
#include <QVBoxLayout>

namespace klient::poczta {

namespace {

const QString CrLf = QStringLiteral("\r\n");

// Twips of the original layout in pixels (15 twips a pixel).
constexpr int px(int twipy) { return twipy / 15; }

// Turns CR LF and lone CR into the LF the text box works with. The pair must go first: replacing
// CR first would make two line ends of one CR LF. "a\r\nb\rc" becomes "a\nb\nc".
QString doPola(const QString& t) {
    QString s = t;
    s.replace(CrLf, QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

const QString FiltrTekstow = QStringLiteral("Pliki tekstowe (*.txt)");

} // namespace

frmTekst::frmTekst(db::Polaczenie& p, QWidget* rodzic) : QDialog(rodzic), p_(p) {
    setObjectName(QStringLiteral("frmTekst"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    resize(px(9570), px(6330));
    KursorNormalny();
    const Globalne& g = G();
    // The mode is read once, here. Menu, toolbar and commands go by trybEdycji_ from then on, so
    // it has to be set before zbudujMenu and zbudujPasek run.
    trybEdycji_ = g.TrybOkna == 1;
    setWindowTitle(g.TekstDialogu);

    txtPoczta_ = new QPlainTextEdit(this);
    txtPoczta_->setObjectName(QStringLiteral("txtPoczta"));
    txtPoczta_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont czcionka(QStringLiteral("Courier New"));
    czcionka.setStyleHint(QFont::TypeWriter);
    czcionka.setPointSizeF(8.25);
    txtPoczta_->setFont(czcionka);
    Text1_ = new QLineEdit(this);
    Text1_->setObjectName(QStringLiteral("Text1"));
    Text1_->setEnabled(false);
    Text1_->setAlignment(Qt::AlignCenter);
    Text1_->setMaximumWidth(60);

    // Both builders come after the fields, since the toolbar takes in Text1_, and before the
    // layout, which finds their bars by object name.
    zbudujMenu();
    zbudujPasek();
    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->addWidget(findChild<QToolBar*>(QStringLiteral("tbToolBar")));
    uklad->addWidget(txtPoczta_, 1);
    uklad->setMenuBar(findChild<QMenuBar*>(QStringLiteral("mnuMenu")));

    // Both start as the mail handed over, then part: wczytana_ moves on when another terminal's
    // mail is taken into the box, while podana_ stays what the caller gave.
    wczytana_ = podana_ = g.TekstOkna;
    const RozlozonaPoczta r = RozlozPoczte(g.TekstOkna);
    ustawTekst(r.tekst);
    kod1_ = r.kod1;
    kod2_ = r.kod2;
    pokazPodpisujacych();
    txtPoczta_->setFocus();
}

void frmTekst::zbudujMenu() {
    auto* pasek = new QMenuBar(this);
    pasek->setObjectName(QStringLiteral("mnuMenu"));
    // Adds one menu command. With edytor set, the command is still created in the viewer but
    // hidden, so its object name can be found in either mode.
    const auto pozycja = [this](QMenu* m, const char* nazwa, const QString& tekst, auto&& co, bool edytor = false) {
        QAction* a = m->addAction(tekst);
        a->setObjectName(QLatin1String(nazwa));
        a->setVisible(!edytor || trybEdycji_);
        connect(a, &QAction::triggered, this, co);
        return a;
    };
    QMenu* plik = pasek->addMenu(QStringLiteral("&Plik"));
    plik->setObjectName(QStringLiteral("mnuPlik"));
    pozycja(plik, "mnuWczytaj", QStringLiteral("&Wczytaj"), [this] { Wczytaj(); }, true);
    pozycja(plik, "mnuUsun", QStringLiteral("&Usuń"), [this] { Usun(); }, true);
    pozycja(plik, "mnuZapisz", QStringLiteral("Za&pisz"), [this] { Zapisz(); });
    plik->addSeparator();
    pozycja(plik, "mnuUstawieniaDrukarki", QStringLiteral("U&stawienia drukarki"), [this] { UstawieniaDrukarki(); });
    pozycja(plik, "mnuDrukuj", QStringLiteral("&Drukuj"), [this] { Drukuj(); });
    plik->addSeparator();
    pozycja(plik, "mnuZamknij", QStringLiteral("&Zamknij"), [this] { reject(); });

    QMenu* formularze = pasek->addMenu(QStringLiteral("&Wstaw formularz"));
    formularze->setObjectName(QStringLiteral("mnuFormularze"));
    formularze->menuAction()->setVisible(trybEdycji_);
    // The template's id is copied into the lambda, which runs long after the loop variable is
    // gone.
    for (const PozycjaSzablonu& s : PozycjeSzablonow())
        pozycja(formularze, s.nazwa, QString::fromUtf8(s.tytul), [this, sz = s.szablon] { WstawSzablon(sz); }, true);

    QMenu* autoryzacja = pasek->addMenu(QStringLiteral("&Autoryzacja"));
    autoryzacja->setObjectName(QStringLiteral("mnuAutoryzacja"));
    autoryzacja->menuAction()->setVisible(trybEdycji_);
    // The shortcuts work only while the menu is there, that is in the editor.
    const auto skrot = [this](QAction* a, Qt::Key k) {
        a->setShortcut(QKeySequence(k));
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        a->setEnabled(trybEdycji_);
    };
    skrot(pozycja(autoryzacja, "mnuAutor1", QStringLiteral("Autoryzuj osoba pierwsza"), [this] { Autoryzuj(1); }, true), Qt::Key_F8);
    skrot(pozycja(autoryzacja, "mnuAutor2", QStringLiteral("Autoryzuj osoba druga"), [this] { Autoryzuj(2); }, true), Qt::Key_F9);
    pozycja(autoryzacja, "mnuUsunAutoryzacje", QStringLiteral("&Usuń autoryzację"), [this] { UsunAutoryzacje(); }, true);
}

void frmTekst::zbudujPasek() {
    auto* pasek = new QToolBar(this);
    pasek->setObjectName(QStringLiteral("tbToolBar"));
    pasek->setToolButtonStyle(Qt::ToolButtonTextOnly);
    pasek->setFocusPolicy(Qt::NoFocus);
    const auto przycisk = [&](const char* klucz, const QString& tekst, const QString& opis, auto&& co, bool edytor) {
        QAction* a = pasek->addAction(tekst);
        a->setObjectName(QLatin1String(klucz));
        a->setToolTip(opis);
        a->setVisible(!edytor || trybEdycji_);
        connect(a, &QAction::triggered, this, co);
    };
    przycisk("Usun", QStringLiteral("Usuń"), QStringLiteral("Usuń pocztę"), [this] { Usun(); }, true);
    przycisk("Wczytaj", QStringLiteral("Wczytaj"), QStringLiteral("Wczytaj pocztę"), [this] { Wczytaj(); }, true);
    przycisk("Zapisz", QStringLiteral("Zapisz"), QStringLiteral("Zapisz pocztę "), [this] { Zapisz(); }, false);
    przycisk("Drukuj", QStringLiteral("Drukuj"), QStringLiteral("Wydrukuj pocztę"), [this] { Drukuj(); }, false);
    pasek->addSeparator();
    przycisk("Klucz1", QStringLiteral("Klucz 1"), QStringLiteral("Autoryzacja osoba pierwsza"), [this] { Autoryzuj(1); }, true);
    przycisk("Klucz2", QStringLiteral("Klucz 2"), QStringLiteral("Autoryzacja osoba druga"), [this] { Autoryzuj(2); }, true);
    // The stretching empty widget pushes Text1_ to the right edge of the toolbar.
    auto* odstep = new QWidget(pasek);
    odstep->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    pasek->addWidget(odstep);
    // A widget inside a toolbar is shown or hidden through the action addWidget returns, not
    // through the widget itself. The signers appear in mode 3 and in the editor (mode 1).
    pasek->addWidget(Text1_)->setVisible(G().TrybOkna == 3 || trybEdycji_);
}

// The reverse of doPola: the box gives LF, and the mail, the files and the signing get CR LF.
// Compare or sign only what this returns, not the raw text of the box.
QString frmTekst::tekst() const {
    QString t = txtPoczta_->toPlainText();
    t.replace(QLatin1Char('\n'), CrLf);
    return t;
}

void frmTekst::ustawTekst(const QString& t) { txtPoczta_->setPlainText(doPola(t)); }

void frmTekst::pokazPodpisujacych() { Text1_->setText(Podpisujacy(kod1_, kod2_)); }

// Lets DodajKoniecWiersza decide on a copy whether a line end is missing, then inserts it through
// a cursor. Calling ustawTekst instead would reset the caret and the undo history. The viewer's
// text is left alone.
void frmTekst::dodajKoniecWiersza() {
    if (!trybEdycji_) return;
    QString t = tekst();
    const QString przed = t;
    DodajKoniecWiersza(t);
    if (t != przed) {
        QTextCursor c(txtPoczta_->document());
        c.movePosition(QTextCursor::End);
        c.insertText(QStringLiteral("\n"));
    }
}

// Has two meanings after the question. The editor composes text and codes into G().TekstOkna and
// stores nothing in the database; that is left to done() or the caller. The viewer writes the bare
// text to a file the operator names, and an empty name means cancelled.
void frmTekst::Zapisz() {
    if (MsgBox(QStringLiteral("Zapisać dane ?"), Przyciski::TakNie, Ikona::Pytanie) != Odpowiedz::Tak) return;
    if (trybEdycji_) {
        dodajKoniecWiersza();
        G().TekstOkna = ZlozPoczte(tekst(), kod1_, kod2_, true, G().TypAutoryzacji).poczta;
        return;
    }
    const QString plik = dialogs().zapiszPlik(QStringLiteral("Zapisz"),
                                              QDir(G().KatalogProgramu).filePath(QStringLiteral("tq-dane.txt")), FiltrTekstow);
    if (plik.isEmpty()) return;
    const QString t = tekst();
    zObsluga(windowTitle() + QStringLiteral(" Zapisz"), [&] { ZapiszTekst(t, plik); });
}

void frmTekst::Wczytaj() {
    if (MsgBox(QStringLiteral("Wczytać pocztę z pliku ?"), Przyciski::TakNie, Ikona::Pytanie) != Odpowiedz::Tak) return;
    const QString plik = dialogs().otworzPlik(QStringLiteral("Wczytaj"), G().KatalogProgramu, FiltrTekstow);
    if (plik.isEmpty()) return;
    Klepsydra();
    QString t = tekst();
    QString blad;
    // The box is refilled from t even when reading fails, and the failure is kept in blad until
    // the cursor is normal again. Only then is it thrown, inside zObsluga, so that no hourglass
    // stands over the error.
    const bool wczytany = DolaczPlik(t, plik, &blad);
    ustawTekst(t);
    txtPoczta_->moveCursor(QTextCursor::End);
    KursorNormalny();
    if (!wczytany) zObsluga(windowTitle() + QStringLiteral(" Wczytaj"), [&] { throw BladPliku(53, blad); });
}

void frmTekst::Usun() {
    if (txtPoczta_->document()->isEmpty()) return;
    if (MsgBox(QStringLiteral("Usunąć zawartość poczty ?"), Przyciski::TakNie, Ikona::Pytanie) == Odpowiedz::Tak)
        txtPoczta_->clear();
}

void frmTekst::Drukuj() {
    if (MsgBox(QStringLiteral("Wydrukować ") + windowTitle() + QLatin1Char('?'), Przyciski::TakNie, Ikona::Pytanie) !=
        Odpowiedz::Tak)
        return;
    zObsluga(windowTitle() + QStringLiteral(" Drukuj"), [this] {
        Drukarka& d = drukarka();
        // A failure halfway must not leave an open print job: the document is aborted first, then
        // the error goes on to zObsluga.
        try {
            d.ustawCzcionke(G().DomyslnyFont);
            d.drukuj(windowTitle());
            d.drukuj(QString());
            const QString t = txtPoczta_->toPlainText();
            // Splitting keeps empty lines, so "a\n\nb" prints three lines with the blank one in
            // place.
            for (const QString& w : t.split(QLatin1Char('\n'))) d.drukuj(w);
            d.zakonczDokument();
        } catch (...) {
            d.przerwij();
            throw;
        }
    });
}

void frmTekst::UstawieniaDrukarki() {
    QPrinter drukarka;
    QPageSetupDialog ustawienia(&drukarka, this);
    ustawienia.setWindowTitle(QStringLiteral("Page Setup"));
    formy::PokazModalnie(ustawienia);
}

// The template goes to the end of the text wherever the caret stands, and the caret then follows
// it there, ready for filling in.
void frmTekst::WstawSzablon(Szablon s) {
    QTextCursor c(txtPoczta_->document());
    c.movePosition(QTextCursor::End);
    c.insertText(doPola(TekstSzablonu(s, Dzis(), G().NumerKlienta)));
    txtPoczta_->setTextCursor(c);
}

// Signs as the first or second person. The slot is noted in ktoraOsoba_ before anything else,
// because PodpiszPoczte reads it from there. Cancelling the person or failing the PIN ends the
// command with the codes unchanged.
void frmTekst::Autoryzuj(int ktoraOsoba) {
    if (!trybEdycji_) return;
    ktoraOsoba_ = ktoraOsoba;
    if (!autoryzacja::AutoryzacjaWlaczona()) return;
    zObsluga(windowTitle() + QStringLiteral(" Autoryzuj"), [this] {
        // The line end is added before signing because done() adds it as well: added only at
        // closing, it would change a text that the code had already been made from.
        dodajKoniecWiersza();
        const int numer = WybierzOsobePoczty(this, p_);
        if (numer == 0) return;
        if (!autoryzacja::PodajPinAutoryzacji(this, p_, numer)) return;
        bool zapisPoczty = false;
        // Checked after the person and PIN dialogs, which may stay open for long, so that the
        // answer is fresh when the text is signed.
        if (przelewy::JestTransmisja(true, false, &zapisPoczty)) {
            // The check's notice has said when it is another terminal's mail save, not a transmission.
            if (!zapisPoczty)
                MsgBox(QStringLiteral("Uwaga w tej chwili trwa transmisja"), Przyciski::OK, Ikona::Informacja);
            return;
        }
        PodpiszPoczte(numer);
    });
}

// PodpiszTekst may alter the text it signs, so the box takes the altered text over, but only when
// it differs, to spare the caret and the undo history. This happens before the code is tested, so
// also when signing fails. A new code replaces the one in its slot; ktoraOsoba_ other than 1 means
// the second slot.
bool frmTekst::PodpiszPoczte(int numer) {
    QString t = tekst();
    const QString kod = PodpiszTekst(p_, t, numer);
    if (t != tekst()) ustawTekst(t);
    if (kod.isEmpty()) {
        MsgBox(QStringLiteral("Autoryzacja nieudana"), Przyciski::OK, Ikona::Stop);
        return false;
    }
    (ktoraOsoba_ == 1 ? kod1_ : kod2_) = kod;
    pokazPodpisujacych();
    return true;
}

// An absent signature is a code of DlugoscKodu spaces, not an empty string, so the codes keep
// their width. Both go at once; there is no removing just one.
void frmTekst::UsunAutoryzacje() {
    kod1_ = kod2_ = QString(DlugoscKodu, QLatin1Char(' '));
    pokazPodpisujacych();
}

void frmTekst::zapisujWSkrypcie() { skrypt_ = PokazanaWEdytorze(p_, wczytana_); }

// Stores the mail that Zapisz left in G().TekstOkna in the request row and tells the operator what
// became of it. Needs skrypt_ to be set. True lets done() close the window, false keeps it open
// with the text.
bool frmTekst::zapiszWSkrypcie() {
    Globalne& g = G();
    WynikZapisuPoczty w;
    // When the save throws, w holds no result, so the method leaves before reading it.
    if (!zObsluga(windowTitle() + QStringLiteral(" Zapisz"), [&] { w = ZapiszPoczteSkryptu(p_, *skrypt_, g.TekstOkna); }))
        return false;
    const QString wyslana = QStringLiteral("Poczta pokazana w tym oknie została wysłana do banku w transmisji nr %1")
                                .arg(w.transmisja);
    // The value returned says whether the window may close, not whether something was stored:
    // BezDopisku adds no new mail and still returns true. Zmieniona leaves the switch and goes on
    // to the merge below.
    switch (w.zapis) {
    case ZapisPoczty::Zapisana: return true;
    case ZapisPoczty::BladBlokady: return false;
    case ZapisPoczty::TrwaTransmisja:
        // The transmission holds the request row from before its package takes the mail
        // until it is settled: a save now could withdraw or replace a mail already on
        // its way, unknown to the operator.
        MsgBox(QStringLiteral("Uwaga w tej chwili trwa transmisja.\rPoczta do banku nie została zapisana: "
                              "transmisja może wysłać pocztę, którą pokazało to okno. Tekst zostaje w oknie: "
                              "zamknij je po zakończeniu transmisji, a zostanie zapisany."),
               Przyciski::OK, Ikona::Stop, QStringLiteral("Uwaga"));
        return false;
    case ZapisPoczty::ZapisujeInny:
        // Another terminal's editor checks and stores its mail: a moment, after which this
        // editor's close compares with what it stored.
        MsgBox(QStringLiteral("Uwaga: w tej chwili na innym komputerze zapisywana jest poczta do banku.\rPoczta z tego "
                              "okna nie została zapisana. Tekst zostaje w oknie: zamknij je ponownie za chwilę, a "
                              "zostanie zapisany."),
               Przyciski::OK, Ikona::Informacja, QStringLiteral("Uwaga"));
        return false;
    case ZapisPoczty::NastepnaPoczta:
        MsgBox(wyslana + QStringLiteral(".\rTekst z okna zapisano jako nową pocztę do banku: pójdzie w następnej "
                                        "transmisji. Otwórz \"Poczta\", aby go poprawić."),
               Przyciski::OK, Ikona::Informacja, QStringLiteral("Uwaga"));
        return true;
    case ZapisPoczty::Dopisek:
        MsgBox(wyslana + QStringLiteral(".\rBank ją już ma, więc jako nową pocztę do banku zapisano tylko tekst dopisany "
                                        "pod nią w tym oknie: pójdzie w następnej transmisji. Otwórz \"Poczta\", aby "
                                        "go poprawić.") +
                   (w.bezPodpisow ? QStringLiteral("\rPodpisy nie obejmują samego dopisanego tekstu: podpisz go ponownie.")
                                  : QString()),
               Przyciski::OK, Ikona::Informacja, QStringLiteral("Uwaga"));
        return true;
    case ZapisPoczty::Powtorzona:
        MsgBox(wyslana + QStringLiteral(".\rTekst z okna zmienia tę pocztę, więc zapisano go w całości jako nową pocztę "
                                        "do banku: pójdzie w następnej transmisji i powtórzy to, co bank już otrzymał. "
                                        "Otwórz \"Poczta\", aby usunąć z niego to, czego nie trzeba wysyłać ponownie."),
               Przyciski::OK, Ikona::Wykrzyknik, QStringLiteral("Uwaga"));
        return true;
    case ZapisPoczty::BezDopisku:
        MsgBox(wyslana + QStringLiteral(", a tekst z okna nic do niej nie dodaje: nie zapisano nowej poczty do banku."),
               Przyciski::OK, Ikona::Informacja, QStringLiteral("Uwaga"));
        return true;
    case ZapisPoczty::Wyslana:
        MsgBox(wyslana + QStringLiteral(" i nie można jej już wycofać."), Przyciski::OK, Ikona::Informacja,
               QStringLiteral("Uwaga"));
        return true;
    case ZapisPoczty::Zmieniona: break;
    }
    // Another terminal saved a mail since: it is not replaced unseen. The editor shows
    // it now, with this editor's text below it, and stores what the operator closes it with.
    // Of a text that begins with the mail shown only what was added to it goes below:
    // that mail stands once, as the other terminal left it.
    std::optional<QString> dopisek;
    if (!w.wWierszu.poczta.isEmpty()) dopisek = DopisekDoPoczty(skrypt_->poczta, tekst());
    // Without a value in dopisek the whole text of the box is taken, which is also the case when
    // the row's mail is empty. An addition of blanks only makes zTekstem false, and the stored
    // mail is then shown alone.
    const QString wlasny = dopisek ? *dopisek : tekst();
    const bool zTekstem = !wlasny.trimmed().isEmpty();
    const RozlozonaPoczta r = RozlozPoczte(w.wWierszu.poczta);
    // The codes of either part cover that part's text only: the two together are signed
    // by nobody, and are shown so, to be signed again.
    const bool bezPodpisow = zTekstem && !w.wWierszu.poczta.isEmpty() &&
                             (JestKod(r.kod1) || JestKod(r.kod2) || JestKod(kod1_) || JestKod(kod2_));
    const QString co = w.transmisja > 0
                           ? wyslana + QStringLiteral(", a na innym komputerze zapisano potem nową pocztę do banku.")
                           : QStringLiteral("Poczta do banku została w tym czasie zmieniona na innym komputerze.");
    MsgBox(w.wWierszu.poczta.isEmpty()
               ? QStringLiteral("Poczta do banku została w tym czasie usunięta na innym komputerze.\rTekst z okna nie "
                                "został zapisany: zamknij okno ponownie, aby go zapisać.")
               : co + QStringLiteral("\rTekst z okna nie został zapisany. Okno pokazuje teraz pocztę zapisaną na innym "
                                     "komputerze") +
                     (!zTekstem ? QString()
                      : dopisek ? QStringLiteral(", a pod nią tekst dopisany w tym oknie do poczty pokazanej wcześniej")
                                : QStringLiteral(", a pod nią tekst z okna")) +
                     QStringLiteral(": popraw ją i zamknij okno, aby ją zapisać.") +
                     (bezPodpisow ? QStringLiteral("\rPodpisy nie obejmują połączonego tekstu: podpisz ją ponownie.")
                                  : QString()),
           Przyciski::OK, Ikona::Wykrzyknik, QStringLiteral("Uwaga"));
    // Builds the new content in order: stored text, its line end, a separator between empty line
    // ends, own text. With no stored text the separator is left out and the own text stands by
    // itself.
    QString t = r.tekst;
    if (zTekstem) {
        if (!t.isEmpty()) {
            DodajKoniecWiersza(t);
            t += CrLf + SeparatorWczytanego() + CrLf;
        }
        t += wlasny;
    }
    ustawTekst(t);
    // A mail deleted there leaves this editor's text as it was, its own codes with it.
    if (!w.wWierszu.poczta.isEmpty()) {
        // When bezPodpisow is false the stored mail's codes can stay: either its text stands alone
        // in the box and they still cover it, or neither part was signed and no signature is lost.
        kod1_ = bezPodpisow ? RozlozonaPoczta{}.kod1 : r.kod1;
        kod2_ = bezPodpisow ? RozlozonaPoczta{}.kod2 : r.kod2;
    }
    pokazPodpisujacych();
    // Both must move to the row's present mail together. The next save is then measured against
    // the mail now in the box, and done() puts wczytana_ back into TekstOkna, so that closing
    // without further edits does not count the other terminal's mail as a change.
    wczytana_ = w.wWierszu.poczta;
    skrypt_ = w.wWierszu;
    txtPoczta_->moveCursor(QTextCursor::End);
    return false;
}

// Each way of closing the dialog passes here, so the mail is composed and offered in one place.
// The order matters: line end, composing, check of the signatures, the question, and only then the
// request row.
void frmTekst::done(int wynik) {
    // Once closing has succeeded, a further call goes straight to QDialog::done and asks nothing
    // again. The flag is taken back when the row could not be stored.
    if (!zamkniete_) {
        zamkniete_ = true;
        Globalne& g = G();
        g.OknoKursow = false;
        dodajKoniecWiersza();
        const ZlozonaPoczta z = ZlozPoczte(tekst(), kod1_, kod2_, trybEdycji_, g.TypAutoryzacji);
        // Only a mail composed with a header is checked, and the outcome does not hold the window
        // open.
        if (z.zNaglowkiem) {
            bool bezOsob = false;
            zObsluga(windowTitle() + QStringLiteral(" Form_Unload"),
                     [&] { autoryzacja::SprawdzAutoryzacjePoczty(p_, z.poczta, bezOsob); });
        }
        // TekstOkna holds the mail last confirmed with Zapisz, or the one handed over. A mail
        // saved from the menu and not touched since is therefore not asked about twice.
        if (trybEdycji_ && z.poczta != g.TekstOkna) Zapisz();
        if (skrypt_) {
            // TekstOkna differs from wczytana_ only after a confirmed Zapisz, so answering "Nie"
            // without an earlier save never reaches the row. If another terminal deleted the mail,
            // wczytana_ is empty by the next close, so the text in the box counts as changed and
            // is offered again.
            if (g.TekstOkna != wczytana_ && !zapiszWSkrypcie()) {
                // Asked again at the next close; "Nie" then leaves the request row as it is.
                g.TekstOkna = wczytana_;
                zamkniete_ = false;
                return;
            }
            // Stored here, or left as it was: the caller stores nothing.
            g.TekstOkna = podana_;
        }
    }
    QDialog::done(wynik);
}

// Enlarges the window from 638 x 422 to 706 x 533 pixels (10600 / 15 and 8000 / 15, rounded down)
// as long as OknoKursow is set; done() clears that flag.
void frmTekst::powieksz() {
    if (G().OknoKursow) resize(px(10600), px(8000));
}

void frmTekst::showEvent(QShowEvent* e) {
    powieksz();
    QDialog::showEvent(e);
}

void frmTekst::changeEvent(QEvent* e) {
    // The event comes both on gaining and on losing activation; isActiveWindow lets only the gain
    // through.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) powieksz();
    QDialog::changeEvent(e);
}

QString PokazTekst(QWidget* wlasciciel, db::Polaczenie& p, const TekstOkna& t) {
    // The values must be in G() before frmTekst is constructed, since its constructor reads them.
    // Without a confirmed Zapisz in the editor, the text handed in is what comes back; the
    // viewer's Zapisz writes a file and leaves TekstOkna alone.
    Globalne& g = G();
    g.TekstOkna = t.tekst;
    g.TekstDialogu = t.tytul;
    g.TrybOkna = t.tryb;
    g.OknoKursow = t.powiekszony;
    frmTekst okno(p, wlasciciel);
    formy::PokazModalnie(okno);
    return g.TekstOkna;
}

} // namespace klient::poczta
