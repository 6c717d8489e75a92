/*
 * Keeps named sets of template transfers: one window lists the sets, another shows the transfers
 * of one set, and two free functions open them from elsewhere. The list works on a recordset
 * shared through db::Env and closes it on leaving; the other window owns its recordset. Menu
 * commands there run through polecenie, which first saves the detail panel, then does the command,
 * then refreshes grid, panel and title. Helper dialogs come in as callbacks in OknaListy and
 * exchange values through the globals returned by G().
 */
#include "transfers/formy/frmWykazWzorcow.h"

#include "common/Dziennik.h"
#include "common/Uprawnienia.h"
#include "common/base/Clock.h"
#include "common/base/Dialogs.h"
#include "common/base/Globalne.h"
#include "common/base/ObslugaBledu.h"
#include "db/EnvTQ.h"
#include "db/Recordset.h"
#include "db/RecordsetModel.h"
#include "common/formy/Modalne.h"
#include "common/formy/Siatka.h"
#include "transfers/Wzorce.h"
#include "transfers/ZapisListy.h"

#include <QAction>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace klient::przelewy {

namespace {

const QString CRLF = QStringLiteral("\r\n");

db::Recordset& zestawy() { return db::Env().rsdatWykazWzorcow(); }

// Asks a name through frmDajTekst; "" when cancelled or emptied.
QString dajNazwe(const OknaListy& okna, const QString& tytul, const QString& tekst) {
    Globalne& g = G();
    g.TytulDialogu = tytul;
    g.TekstDialogu = tekst;
    // TrybOkna carries the request out and the answer back: 0 found afterwards counts as a cancel.
    // A missing callback also gives an empty string, so callers need test only for that.
    g.TrybOkna = 50;
    pokaz(okna.dajTekst);
    if (g.TrybOkna == 0 || !okna.dajTekst) return QString();
    return g.TekstDialogu;
}

void pokazZestaw(QWidget* rodzic, const OknaListy& okna, qint64 numer, const QString& nazwa) {
    frmPrzelewyWzorcowe okno(okna, numer, nazwa, rodzic);
    formy::PokazModalnie(okno);
}

} // namespace

// --- frmWykazWzorcow -------------------------------------------------------------------------

frmWykazWzorcow::frmWykazWzorcow(OknaListy okna, QWidget* rodzic) : QDialog(rodzic), okna_(std::move(okna)) {
    setObjectName(QStringLiteral("frmWykazWzorcow"));
    setWindowTitle(QStringLiteral("Wykaz wzorców przelewów"));
    model_ = new db::RecordsetModel(zestawy(), this);
    model_->ustawKolumny({{QStringLiteral("Numer"), QStringLiteral("Numer")}, {QStringLiteral("Nazwa"), QStringLiteral("Nazwa")}});
    DataGrid1_ = formy::UtworzSiatke(this, *model_);
    DataGrid1_->setObjectName(QStringLiteral("DataGrid1"));
    DataGrid1_->installEventFilter(this);
    auto* przyciski = new QHBoxLayout;
    const struct {
        const char* nazwa;
        const char* tekst;
        void (frmWykazWzorcow::*f)();
    } opis[] = {
        {"cmdPokaz", "&Pokaż", &frmWykazWzorcow::cmdPokaz_Click}, {"cmdDodaj", "&Dodaj", &frmWykazWzorcow::cmdDodaj_Click},
        {"cmdUsun", "&Usuń", &frmWykazWzorcow::cmdUsun_Click},   {"cmdNazwa", "Zmień &nazwę", &frmWykazWzorcow::cmdNazwa_Click},
    };
    for (const auto& o : opis) {
        auto* b = new QPushButton(QString::fromUtf8(o.tekst), this);
        b->setObjectName(QLatin1String(o.nazwa));
        b->setAutoDefault(false);
        b->setDefault(QLatin1String(o.nazwa) == QLatin1String("cmdPokaz"));
        const auto f = o.f;
        const QString etykieta = QLatin1Char(' ') + QLatin1String(o.nazwa) + QStringLiteral("_Click");
        connect(b, &QPushButton::clicked, this, [this, f, etykieta] {
            // Qt does not support exceptions that leave a slot, so errors are caught here and
            // reported with the window title and a label such as " cmdUsun_Click".
            try {
                (this->*f)();
            } catch (...) {
                ObslugaBledu(windowTitle() + etykieta, std::current_exception());
            }
        });
        przyciski->addWidget(b);
    }
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdAnuluj"));
    ok->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &QDialog::reject);
    przyciski->addWidget(ok);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(DataGrid1_, 1);
    uklad->addLayout(przyciski);
    // A set left open is closed to get fresh rows. If loading fails, the error is reported and the
    // window still opens.
    try {
        if (zestawy().otwarty()) zestawy().Close();
        db::Env().datWykazWzorcow();
    } catch (...) {
        ObslugaBledu(windowTitle() + QStringLiteral(" Form_Load"), std::current_exception());
    }
    formy::PokazBiezacyWiersz(*DataGrid1_, *model_);
    resize(480, 320);
}

// Rereads the sets and goes to the one numbered numer. When that one is gone the first row is
// taken; 0 asks for no particular row.
void frmWykazWzorcow::odswiez(qint64 numer) {
    db::Recordset& r = zestawy();
    if (r.otwarty()) r.Close();
    db::Env().datWykazWzorcow();
    if (numer && r.RecordCount() > 0 && !r.Find(QStringLiteral("Numer = ?"), {numer})) r.MoveFirst();
    formy::PokazBiezacyWiersz(*DataGrid1_, *model_);
}

// The set is stored before its window opens, because the window needs its number. pokazZestaw
// returns after the window has closed, so WpiszDodanieWzorca comes last.
void frmWykazWzorcow::cmdDodaj_Click() {
    const QString nazwa = dajNazwe(okna_, QStringLiteral("Nazwa wzorca przelewów"), QStringLiteral("Nowy wzorzec"));
    if (nazwa.isEmpty()) return;
    db::Polaczenie& p = db::Env().dbBaza();
    const qint64 n = DodajWzorzec(p, nazwa);
    odswiez(n);
    pokazZestaw(this, okna_, n, nazwa);
    WpiszDodanieWzorca(p, n, nazwa);
}

// The number is read before odswiez, which reopens the set and needs it to return to the same row.
void frmWykazWzorcow::cmdNazwa_Click() {
    db::Recordset& r = zestawy();
    if (!maBiezacy(r)) return;
    const qint64 n = r.liczba(QStringLiteral("Numer"));
    const QString nazwa = dajNazwe(okna_, QStringLiteral("Nowa nazwa wzorca przelewów"), r.tekst(QStringLiteral("Nazwa")));
    if (nazwa.isEmpty()) return;
    ZmienNazweWzorca(db::Env().dbBaza(), n, nazwa);
    odswiez(n);
}

void frmWykazWzorcow::cmdUsun_Click() {
    db::Recordset& r = zestawy();
    if (!maBiezacy(r)) return;
    if (!Mamprawo(6, true)) return;
    const qint64 n = r.liczba(QStringLiteral("Numer"));
    // A false result leaves the list as it is; otherwise 0 is passed, as the row to return to no
    // longer exists.
    if (UsunWzorzec(db::Env().dbBaza(), n, r.tekst(QStringLiteral("Nazwa")))) odswiez(0);
}

void frmWykazWzorcow::cmdPokaz_Click() {
    db::Recordset& r = zestawy();
    if (!maBiezacy(r)) return;
    const qint64 n = r.liczba(QStringLiteral("Numer"));
    hide();
    pokazZestaw(this, okna_, n, r.tekst(QStringLiteral("Nazwa")));
    show();
    odswiez(n);
}

// Keys press the matching button, found by its object name, so they go through the same error
// handling as a mouse click. A change to those names in the constructor has to be repeated here.
void frmWykazWzorcow::keyPressEvent(QKeyEvent* e) {
    const char* przycisk = nullptr;
    switch (e->key()) {
    case Qt::Key_Delete: przycisk = "cmdUsun"; break;
    case Qt::Key_Return:
    case Qt::Key_Enter: przycisk = "cmdPokaz"; break;
    case Qt::Key_Insert: przycisk = "cmdDodaj"; break;
    case Qt::Key_Escape: reject(); return;
    default: QDialog::keyPressEvent(e); return;
    }
    if (auto* b = findChild<QPushButton*>(QLatin1String(przycisk))) b->click();
}

// With the focus in the grid these keys would go to it first, so they are handed to keyPressEvent,
// and true stops them from reaching the grid as well.
bool frmWykazWzorcow::eventFilter(QObject* o, QEvent* e) {
    if (o == DataGrid1_ && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Delete || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter ||
            k->key() == Qt::Key_Insert || k->key() == Qt::Key_Escape) {
            keyPressEvent(k);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// OK and Escape both end here by way of reject. The shared set is closed so that the next user
// opens it anew, and the model is refreshed so the grid does not go on showing rows of a closed
// set.
void frmWykazWzorcow::done(int r) {
    if (zestawy().otwarty()) zestawy().Close();
    model_->odswiez();
    QDialog::done(r);
}

// --- frmPrzelewyWzorcowe ---------------------------------------------------------------------

struct frmPrzelewyWzorcowe::Dane {
    db::Recordset wzorce{QStringLiteral("rsdatWzorcePrzelewow")};
};

namespace {

// The detail panel: control name, column, editable.
struct PolePanelu {
    const char* nazwa;
    const char* kolumna;
    bool edycja;
};
// The order is fixed by use: an entry's place is its index in pola_, index 8 is the recipient's
// account with its limit of 34 characters instead of 35, and the place also decides the layout
// cell. The count of 14 is repeated in the loops below.
const PolePanelu Panel[] = {
    {"txtTytulem1", "Tytul_1", true},          {"txtTytulem2", "Tytul_2", true},
    {"txtTytulem3", "Tytul_3", true},          {"txtTytulem4", "Tytul_4", true},
    {"txtOdbiorca1", "Nazwa_odbiorcy_1", true}, {"txtOdbiorca2", "Nazwa_odbiorcy_2", true},
    {"txtOdbiorca3", "Nazwa_odbiorcy_3", true}, {"txtOdbiorca4", "Nazwa_odbiorcy_4", true},
    {"Text2", "Rachunek_odbiorcy", true},      {"txtNadawca1", "Nazwa_nadawcy_1", false},
    {"txtNadawca2", "Nazwa_nadawcy_2", false}, {"txtNadawca3", "Nazwa_nadawcy_3", false},
    {"txtNadawca4", "Nazwa_nadawcy_4", false}, {"Text1", "Rachunek_nadawcy", false},
};

} // namespace

frmPrzelewyWzorcowe::frmPrzelewyWzorcowe(OknaListy okna, qint64 numer, const QString& nazwa, QWidget* rodzic)
    : QDialog(rodzic), okna_(std::move(okna)), numer_(numer), d_(std::make_unique<Dane>()) {
    setObjectName(QStringLiteral("frmPrzelewyWzorcowe"));
    // A caller may leave the check out; wyslij then hands this one to WyslijDoKolejki.
    if (!okna_.sprawdzPrzelew) okna_.sprawdzPrzelew = [](db::Recordset& p) { return UzupelnijPrzelewZWzorca(db::Env().dbBaza(), p); };
    TytulWzorca = QStringLiteral("Przelewy we wzorcu:") + QStringLiteral(" (") + QString::number(numer) +
                  QStringLiteral(") ") + nazwa;

    auto* uklad = new QVBoxLayout(this);
    auto* pasek = new QMenuBar(this);
    uklad->setMenuBar(pasek);
    auto* tb = new QToolBar(this);
    tb->setObjectName(QStringLiteral("tbToolBar"));
    uklad->addWidget(tb);
    // Actions made here run through polecenie. The name is kept as a bare pointer for the life of
    // the window, so it must be a string literal.
    auto dodaj = [this](QMenu* m, const char* nazwa, const QString& tekst, std::function<void()> f) {
        auto* a = m->addAction(tekst);
        a->setObjectName(QLatin1String(nazwa));
        connect(a, &QAction::triggered, this, [this, nazwa, f] { polecenie(nazwa, f); });
        return a;
    };
    QMenu* dane = pasek->addMenu(QStringLiteral("&Dane"));
    dane->setObjectName(QStringLiteral("mnuDane"));
    auto* dodajBiezacy = dodaj(dane, "mnuDodajBiezacy", QStringLiteral("Dodaj &bieżący przelew do wzorca"), [this] { mnuDodajBiezacy_Click(); });
    auto* usun = dodaj(dane, "mnuUsunPrzelew", QStringLiteral("&Usuń przelew ze wzorca"), [this] { mnuUsunPrzelew_Click(); });
    dane->addSeparator();
    dodaj(dane, "mnuUstawKwote", QStringLiteral("Ustaw &kwotę wszystkim przelewom"), [this] { mnuUstawKwote_Click(); });
    dodaj(dane, "mnuUstawTytul", QStringLiteral("Ustaw &tytuł we wszystkich przelewach"), [this] { mnuUstawTytul_Click(); });
    dodaj(dane, "mnuUstawDate", QStringLiteral("Ustaw datę wysyłki wszystkim przelewom"), [this] { mnuUstawDate_Click(); });
    dane->addSeparator();
    dodaj(dane, "mnuKoniec", QStringLiteral("&Koniec"), [this] { reject(); });
    QMenu* przeslij = pasek->addMenu(QStringLiteral("&Prześlij do kolejki"));
    przeslij->setObjectName(QStringLiteral("mnuPrzeslij"));
    auto* jeden = dodaj(przeslij, "mnuPrzeslijJedenPrzelew", QStringLiteral("&Bieżący wzór przelewu"), [this] { wyslij(false); });
    auto* wszystkie = dodaj(przeslij, "mnuPrzeslijWszystkiePrzelewy", QStringLiteral("&Wszystkie wzory przelewy"), [this] { wyslij(true); });
    const struct {
        const char* klucz;
        const char* podpowiedz;
        QAction* cel;
    } przyciski[] = {
        {"New", "Dodaj przelew do wzorców", dodajBiezacy}, {"Del", "Usuń przelew z wzorca", usun},
        {"One", "Prześlij 1 przelew (bieżący)", jeden},     {"All", "Prześlij wszystkie przelewy ze wzorca", wszystkie},
    };
    for (const auto& p : przyciski) {
        auto* b = tb->addAction(QString::fromUtf8(p.podpowiedz));
        b->setObjectName(QStringLiteral("tb") + QLatin1String(p.klucz));
        b->setToolTip(QString::fromUtf8(p.podpowiedz));
        connect(b, &QAction::triggered, p.cel, &QAction::trigger);
    }

    model_ = new db::RecordsetModel(d_->wzorce, this);
    model_->ustawKolumny({{QStringLiteral("Kwota"), QStringLiteral("Kwota")},
                          {QStringLiteral("Tytul_1"), QStringLiteral("Tytul")},
                          {QStringLiteral("Nazwa_odbiorcy_1"), QStringLiteral("Nazwa kontrahenta")}});
    DataGrid1_ = formy::UtworzSiatke(this, *model_);
    DataGrid1_->setObjectName(QStringLiteral("DataGrid1"));
    DataGrid1_->installEventFilter(this);
    connect(DataGrid1_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { pokazWiersz(); });
    uklad->addWidget(DataGrid1_, 1);
    auto* Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* lp = new QGridLayout(Frame1);
    for (int i = 0; i < 14; ++i) {
        auto* t = new QLineEdit(Frame1);
        t->setObjectName(QLatin1String(Panel[i].nazwa));
        t->setMaxLength(i == 8 ? 34 : 35);
        t->setReadOnly(!Panel[i].edycja);
        pola_[i] = t;
        // Fills columns of five: index 8 lands in row 3 of column 1, index 13 in row 3 of column
        // 2. That leaves row 4 of column 2 free for the date label.
        lp->addWidget(t, i % 5, i / 5);
    }
    lp->addWidget(new QLabel(QStringLiteral("Data realizacji:"), Frame1), 4, 2);
    DTPicker1_ = new QDateEdit(Frame1);
    DTPicker1_->setObjectName(QStringLiteral("DTPicker1"));
    DTPicker1_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DTPicker1_->setCalendarPopup(true);
    lp->addWidget(DTPicker1_, 4, 3);
    uklad->addWidget(Frame1);

    otworz(0);
    resize(720, 480);
}

// Stands here because Dane is defined in this file, and d_ needs the complete type to delete it.
frmPrzelewyWzorcowe::~frmPrzelewyWzorcowe() = default;

db::Recordset& frmPrzelewyWzorcowe::wzorce() { return d_->wzorce; }

// Saves the panel first, so the command works with what was typed; if that fails, the command is
// not run. The grid, panel and title are refreshed after success and failure alike.
template <class F>
void frmPrzelewyWzorcowe::polecenie(const char* nazwa, F f) {
    try {
        zapiszPanel();
        f();
    } catch (...) {
        ObslugaBledu(windowTitle() + QStringLiteral(" tbToolBar_ButtonClick") + QLatin1Char(' ') + QLatin1String(nazwa),
                     std::current_exception());
    }
    formy::PokazBiezacyWiersz(*DataGrid1_, *model_);
    pokazWiersz();
    tytul();
}

// Reopens the set, with the answer of Mamprawo shaping the query. naNr is the Nr to stand on; 0
// asks for none, and one not found leads to the first row.
void frmPrzelewyWzorcowe::otworz(qint64 naNr) {
    db::Recordset& w = wzorce();
    if (w.otwarty()) w.Close();
    const TekstWzorcow t = ZapytanieWzorcow(numer_, Mamprawo(13, false));
    w.Open(db::Env().dbBaza(), t.sql, t.parametry);
    if (naNr && w.RecordCount() > 0 && !w.Find(QStringLiteral("Nr = ?"), {naNr})) w.MoveFirst();
    formy::PokazBiezacyWiersz(*DataGrid1_, *model_);
    pokazWiersz();
    tytul();
}

void frmPrzelewyWzorcowe::tytul() {
    setWindowTitle(TytulWzorca + QStringLiteral(" - przelewów:") + QString::number(wzorce().RecordCount()));
}

void frmPrzelewyWzorcowe::pokazWiersz() {
    const db::Recordset& w = wzorce();
    const bool jest = maBiezacy(w);
    for (int i = 0; i < 14; ++i) {
        pola_[i]->setText(jest ? w.tekst(QLatin1String(Panel[i].kolumna)) : QString());
        pola_[i]->setModified(false);
    }
    DTPicker1_->setEnabled(jest);   // attached only while the set has a current row
    const QDate d = jest ? w.data(QStringLiteral("data_wyslania")) : QDate();
    DTPicker1_->setDate(d.isValid() ? d : Dzis());
    // The picker cannot be empty, so a row without a date shows today. The property keeps the
    // stored date, invalid in that case, for zapiszPanel to compare with.
    DTPicker1_->setProperty("data", d);
}

// Writes back the boxes the operator changed and sends just the current row to the database.
// Untouched boxes are skipped, so a plain visit to a row causes no update.
void frmPrzelewyWzorcowe::zapiszPanel() {
    db::Recordset& w = wzorce();
    if (!maBiezacy(w)) return;
    bool zmiana = false;
    for (int i = 0; i < 14; ++i) {
        if (!Panel[i].edycja || !pola_[i]->isModified()) continue;
        w.setValue(QLatin1String(Panel[i].kolumna), pola_[i]->text());
        zmiana = true;
    }
    // Stored 2024-05-10 and shown 2024-05-10 is no change. With no stored date, today on the
    // picker is what pokazWiersz put there and is not written, while another day is.
    if (DTPicker1_->isEnabled() && DTPicker1_->date() != DTPicker1_->property("data").toDate() &&
        !(DTPicker1_->property("data").toDate().isNull() && DTPicker1_->date() == Dzis())) {
        w.setValue(QStringLiteral("data_wyslania"), DTPicker1_->date());
        zmiana = true;
    }
    if (!zmiana) return;
    try {
        w.UpdateBatch(db::adAffectCurrent);
    } catch (...) {
        // The pending values are dropped so they do not stay in the set; the exception goes on to
        // polecenie or done, which report it.
        w.CancelBatch(db::adAffectCurrent);
        throw;
    }
    for (QLineEdit* t : pola_) t->setModified(false);
}

void frmPrzelewyWzorcowe::mnuDodajBiezacy_Click() {
    db::Recordset& lista = db::Env().rsdatPrzelewy();
    if (!maBiezacy(lista)) return;
    if (MsgBox(QStringLiteral("Dodać bieżący przelew do wzorca"), Przyciski::TakNie, Ikona::Pytanie) == Odpowiedz::Tak) {
        DodajDoWzorca(db::Env().dbBaza(), numer_, lista);
        // The row just added is taken to be the one with the highest Nr; should the reopened set
        // not hold it, otworz stands on the first row.
        otworz(db::Env().dbBaza().wartosc(QStringLiteral("SELECT MAX(Nr) FROM Wzorzec")).toLongLong());
    }
}

void frmPrzelewyWzorcowe::mnuUsunPrzelew_Click() {
    db::Recordset& w = wzorce();
    if (!maBiezacy(w)) return;
    if (!Mamprawo(6, true)) return;
    if (MsgBox(QStringLiteral("Usunąć przelew ") + w.tekst(QStringLiteral("Nazwa_odbiorcy_1")), Przyciski::TakNie,
               Ikona::Pytanie) != Odpowiedz::Tak)
        return;
    const qint64 nr = w.liczba(QStringLiteral("Nr"));
    // Nr of the row to stand on after the deletion. With 4, 7 and 9, deleting 7 gives 9, deleting
    // 9 gives 7, and deleting a lone row leaves 0.
    qint64 nastepny = 0;
    {
        // The search runs on a clone, so the window's own set stays on the row being deleted.
        auto c = w.Clone();
        c->setBookmark(w.Bookmark());
        c->MoveNext();
        if (c->Eof()) {
            // Past the end, a step back would land on the very row being deleted, so the bookmark
            // is set again first.
            c->setBookmark(w.Bookmark());
            c->MovePrevious();
        }
        if (!c->Bof() && !c->Eof()) nastepny = c->liczba(QStringLiteral("Nr"));
    }
    db::Env().dbBaza().wykonaj(QStringLiteral("DELETE FROM Wzorzec WHERE Nr = ?"), {nr});
    otworz(nastepny);
}

void frmPrzelewyWzorcowe::mnuUstawKwote_Click() {
    if (!maBiezacy(wzorce())) return;
    Globalne& g = G();
    g.TytulDialogu = QStringLiteral("Podaj kwotę przelewu");
    g.TekstDialogu = QStringLiteral("0,00");
    g.TrybOkna = 15;
    pokaz(okna_.dajTekst);
    if (g.TrybOkna == 0 || !okna_.dajTekst) return;
    // The spaces are removed from a copy, so 1 250,00 is read as 1250,00 while the error message
    // still quotes the text as it came back.
    const QString tekst = QString(g.TekstDialogu).remove(QLatin1Char(' '));
    const auto k = Kwota::zTekstu(tekst);
    if (!k) {
        MsgBox(QStringLiteral("Błędna kwota ") + g.TekstDialogu);
        return;
    }
    if (MsgBox(QStringLiteral("Ustawić kwotę wszystkim przelewom wzorcowym"), Przyciski::TakNie, Ikona::Pytanie) !=
        Odpowiedz::Tak)
        return;
    UstawKwoteWszystkim(wzorce(), *k);
}

void frmPrzelewyWzorcowe::mnuUstawDate_Click() {
    if (!maBiezacy(wzorce())) return;
    Globalne& g = G();
    g.TekstDialogu = QStringLiteral("Podaj datę");
    g.DataOd = Dzis();
    pokaz(okna_.podajDate);
    // The prompt doubles as a marker: if it is still there, or the text is empty, no date was
    // chosen. The date itself comes back in DataOd.
    if (g.TekstDialogu.isEmpty() || g.TekstDialogu == QStringLiteral("Podaj datę")) return;
    if (MsgBox(QStringLiteral("Ustawić datę wszystkim przelewom wzorcowym"), Przyciski::TakNie, Ikona::Pytanie) !=
        Odpowiedz::Tak)
        return;
    UstawDateWszystkim(wzorce(), g.DataOd);
}

void frmPrzelewyWzorcowe::mnuUstawTytul_Click() {
    db::Recordset& w = wzorce();
    if (!maBiezacy(w)) return;
    Globalne& g = G();
    // The four title globals go out with the current row's lines and are read back after the
    // callback. An empty first line gives the command up, even if other lines have text.
    QString* linie[4] = {&g.TytulPrzelewu1, &g.TytulPrzelewu2, &g.TytulPrzelewu3, &g.TytulPrzelewu4};
    for (int i = 0; i < 4; ++i) *linie[i] = w.tekst(QStringLiteral("Tytul_%1").arg(i + 1));
    if (!okna_.domyslnyTytul) return;
    okna_.domyslnyTytul();
    if (g.TytulPrzelewu1.isEmpty()) return;
    const QString tytul[4] = {g.TytulPrzelewu1, g.TytulPrzelewu2, g.TytulPrzelewu3, g.TytulPrzelewu4};
    UstawTytulWszystkim(w, tytul);
}

void frmPrzelewyWzorcowe::wyslij(bool wszystkie) {
    Globalne& g = G();
    // The target is the shared transfer list, which has to be holding the outgoing queue at this
    // moment.
    if (!g.ListaDoWyslania) {
        MsgBox(QStringLiteral("Przesłanie możliwe tylko w kolejce przelewów do wysłania"));
        return;
    }
    if (!maBiezacy(wzorce())) return;
    if (!Mamprawo(6, true)) return;
    bool niezerowe = false;
    if (wszystkie) {
        const Odpowiedz o = MsgBox(QStringLiteral("Dodać wszystkie przelewy do kolejki przelewów ") + CRLF +
                                       QStringLiteral("Tak - niezerowe") + CRLF + QStringLiteral("Nie - wszystkie"),
                                   Przyciski::TakNieAnuluj, Ikona::Pytanie);
        if (o == Odpowiedz::Anuluj) return;
        // Yes asks for the non-zero transfers, No for all of them; for a single transfer niezerowe
        // stays false.
        niezerowe = o == Odpowiedz::Tak;
    } else if (MsgBox(QStringLiteral("Dodać przelew do kolejki przelewów ?"), Przyciski::TakNie, Ikona::Pytanie) !=
               Odpowiedz::Tak) {
        return;
    }
    // Cleared so that a value left by an earlier sending has no effect on this one.
    g.OdpowiedzTylkoPoprawne = 0;
    db::Recordset& lista = db::Env().rsdatPrzelewy();
    WyslijDoKolejki(db::Env().dbBaza(), wzorce(), lista, wszystkie, niezerowe, okna_.sprawdzPrzelew);
}

// Delete and Insert trigger the menu actions, so they pass through polecenie. The actions are
// found by the names given in the constructor, and both places must change together.
void frmPrzelewyWzorcowe::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Delete: findChild<QAction*>(QStringLiteral("mnuUsunPrzelew"))->trigger(); return;
    case Qt::Key_Insert: findChild<QAction*>(QStringLiteral("mnuDodajBiezacy"))->trigger(); return;
    case Qt::Key_Escape: reject(); return;
    default: QDialog::keyPressEvent(e);
    }
}

// Works as in the list of sets, but Enter is left to the grid, since keyPressEvent has no command
// for it here.
bool frmPrzelewyWzorcowe::eventFilter(QObject* o, QEvent* e) {
    if (o == DataGrid1_ && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Delete || k->key() == Qt::Key_Insert || k->key() == Qt::Key_Escape) {
            keyPressEvent(k);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// Leaving saves the panel, after Escape too. A failed save is reported and the window closes all
// the same.
void frmPrzelewyWzorcowe::done(int r) {
    try {
        zapiszPanel();
    } catch (...) {
        ObslugaBledu(windowTitle() + QStringLiteral(" Form_Unload"), std::current_exception());
    }
    QDialog::done(r);
}

// --- Commands of the transfer list ---------------------------------------------------------------

void PokazWykazWzorcow(QWidget* rodzic, const OknaListy& okna) {
    frmWykazWzorcow okno(okna, rodzic);
    formy::PokazModalnie(okno);
}

void UtworzWzorzecZOkna(QWidget* rodzic, const OknaListy& okna) {
    if (!Mamprawo(6, true)) return;
    db::Recordset& lista = db::Env().rsdatPrzelewy();
    if (!maBiezacy(lista)) return;
    // dajNazwe and commands of the template window overwrite TytulDialogu, so a title is kept here
    // and put back after each of them. Without a parent window the global's own value is kept.
    const QString tytul = rodzic ? rodzic->windowTitle() : G().TytulDialogu;
    const QString nazwa = dajNazwe(okna, QStringLiteral("Nazwa wzorca przelewów"), QStringLiteral("Nowy wzorzec"));
    G().TytulDialogu = tytul;
    if (nazwa.isEmpty()) return;
    if (MsgBox(QStringLiteral("Utworzyć nowy wzorzec ") + CRLF + nazwa + CRLF + QStringLiteral("i dopisać do niego ") +
                   QString::number(lista.RecordCount()) + QStringLiteral(" przelewów"),
               Przyciski::TakNie, Ikona::Pytanie) != Odpowiedz::Tak)
        return;
    const qint64 n = UtworzWzorzecZPrzelewow(db::Env().dbBaza(), lista, nazwa);
    pokazZestaw(rodzic, okna, n, nazwa);
    G().TytulDialogu = tytul;
}

} // namespace klient::przelewy
