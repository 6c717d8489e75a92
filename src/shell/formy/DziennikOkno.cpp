/*
 * Shows the rows of rsdatDziennik in a grid, jumps to the first row from a given day on, and
 * prints a date range as a fixed-width text table. Grid, search and printout share one recordset
 * and so one cursor: a command moves it, and pokazBiezacy() then brings the grid to that row. The
 * date dialogs take and return their values through the globals G(), and an empty TekstDialogu
 * afterwards ends the command. The three LiniaDziennika functions have to agree on the column
 * widths.
 */
#include "shell/formy/DziennikOkno.h"

#include "common/Wydruki.h"
#include "common/base/Clock.h"
#include "common/base/Dialogs.h"
#include "common/base/Drukarka.h"
#include "common/base/Globalne.h"
#include "common/base/Kursor.h"
#include "common/base/ObslugaBledu.h"
#include "common/formy/Kontrolki.h"
#include "common/formy/Uklad.h"
#include "db/EnvTQ.h"
#include "db/RecordsetModel.h"
#include "common/formy/Siatka.h"
#include "common/formy/MaleDialogi.h"
#include "common/formy/Modalne.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace klient::shell {

namespace {
const QString Podpis = QStringLiteral("Rejestr zmian");

// Pads with spaces but does not cut: a text longer than `dlugosc` keeps its length and pushes what
// follows it to the right.
QString dopelnijDo(QString linia, int dlugosc) {
    if (linia.size() < dlugosc) linia += QString(dlugosc - linia.size(), QLatin1Char(' '));
    return linia;
}

// Used for the message text; Find() gets the date itself as a parameter.
QString literalDaty(const QDate& d) { return QLatin1Char('#') + formy::DataJakoTekst(d) + QLatin1Char('#'); }
} // namespace

QString LiniaDziennikaRamka() {
    // The literal has 25 characters; 80 dashes and the closing plus bring it to 106.
    return QStringLiteral("+----------+--------+---+") + QString(80, QLatin1Char('-')) + QLatin1Char('+');
}

QString LiniaDziennikaNaglowek() {
    return dopelnijDo(QStringLiteral("| Data     | Czas   |Op.| Opis"), 105) + QLatin1Char('|');
}

QString LiniaDziennika(const QString& data, const QString& czas, const QString& operatorNr, const QString& tresc) {
    // Each length counts the whole line so far: 11 is a bar and 10 characters, 20 adds a bar and
    // 8, 24 a bar and 3, 105 a bar and 80. These match the dashes of LiniaDziennikaRamka(), so a
    // new width has to be set there and in LiniaDziennikaNaglowek() as well.
    QString l = dopelnijDo(QLatin1Char('|') + data, 11);
    l = dopelnijDo(l + QLatin1Char('|') + czas, 20);
    l = dopelnijDo(l + QLatin1Char('|') + operatorNr, 24);
    l = dopelnijDo(l + QLatin1Char('|') + tresc, 105);
    return l + QLatin1Char('|');
}

void DrukujDziennik(db::Recordset& rs, const QDate& od, const QDate& do_) {
    Drukarka& d = drukarka();
    if (!DrukujNaglowek(0, 106, QStringLiteral("Dziennik za okres: ") + formy::DataJakoTekst(od) + QLatin1Char(' ') + formy::DataJakoTekst(do_),
                        8, false)) {
        d.przerwij();
        return;
    }
    d.drukuj(QString());
    int strona = 1;
    int wierszy = 0;
    rs.MoveFirst();
    // Find() gives the starting row. The loop then runs to Eof and tests both ends of the range,
    // so a row after `do_` is passed over and does not stop it.
    if (rs.Find(QStringLiteral("data >= ?"), {od})) {
        while (!rs.Eof()) {
            const QDate data = rs.data(QStringLiteral("Data"));
            if (data >= od && data <= do_) {
                PrzetworzZdarzenia();
                // Tested before a row is printed: after 61 rows the counter is 61, so the 62nd row
                // first closes the page with its number. A last row that just fills a page
                // therefore starts no empty one.
                if (wierszy > 60) {
                    d.drukuj(LiniaDziennikaRamka());
                    d.drukuj(QString());
                    d.drukuj(QString());
                    d.drukuj(QString());
                    d.drukuj(QStringLiteral("Strona: ") + QString::number(strona));
                    d.nowaStrona();
                    ++strona;
                    wierszy = 0;
                }
                // Zero for the first printed row and again after a page break, so the column
                // headings open each page that has rows.
                if (wierszy == 0) {
                    d.drukuj(LiniaDziennikaRamka());
                    d.drukuj(LiniaDziennikaNaglowek());
                }
                d.drukuj(LiniaDziennikaRamka());
                d.drukuj(LiniaDziennika(formy::DataJakoTekst(data), rs.tekst(QStringLiteral("Czas")),
                                        rs.tekst(QStringLiteral("Operator")), rs.tekst(QStringLiteral("Tresc"))));
                ++wierszy;
            }
            rs.MoveNext();
        }
    }
    d.drukuj(LiniaDziennikaRamka());
    d.zakonczDokument();
}

frmDziennik::frmDziennik(QWidget* rodzic) : QDialog(rodzic) {
    setObjectName(QStringLiteral("frmDziennik"));
    setWindowTitle(Podpis);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    model_ = new db::RecordsetModel(db::Env().rsdatDziennik(), this);
    // The order of the columns matters: szerokosciKolumn() and the width sum below address them by
    // index, 0 to 5.
    model_->ustawKolumny({{QStringLiteral("Data"), QStringLiteral("Data")},
                          {QStringLiteral("Czas"), QStringLiteral("Czas")},
                          {QStringLiteral("Operator"), QStringLiteral("Oper.")},
                          {QStringLiteral("Tresc"), QStringLiteral("Opis")},
                          {QStringLiteral("IP"), QStringLiteral("Adres IP")},
                          {QStringLiteral("Komputer"), QStringLiteral("Komputer")}});
    grdDataGrid_ = formy::UtworzSiatke(this, *model_);
    szerokosciKolumn();

    QPushButton* szukaj = formy::przycisk(this, QStringLiteral("cmdSzukaj"), QStringLiteral("&Szukaj"));
    QPushButton* drukuj = formy::przycisk(this, QStringLiteral("cmdDrukuj"), QStringLiteral("&Drukuj"));
    QPushButton* odswiez = formy::przycisk(this, QStringLiteral("cmdOdswiez"), QStringLiteral("Odś&wież"));
    QPushButton* ok = formy::przycisk(this, QStringLiteral("cmdOK"), QStringLiteral("&OK"));
    ok->setDefault(true);
    connect(szukaj, &QPushButton::clicked, this, &frmDziennik::cmdSzukaj_Click);
    connect(drukuj, &QPushButton::clicked, this, &frmDziennik::cmdDrukuj_Click);
    connect(odswiez, &QPushButton::clicked, this, &frmDziennik::cmdOdswiez_Click);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    QHBoxLayout* przyciski = formy::rzadPrzyciskow({szukaj, drukuj, odswiez, ok});

    auto* l = new QVBoxLayout(this);
    l->addWidget(grdDataGrid_, 1);
    l->addLayout(przyciski);
    // The window cannot be resized, so it has to fit the columns: at least 12690 / 15 = 846
    // pixels, or more when row header, frame, 8 spare pixels and columns need it. The column
    // widths must be set before this sum.
    int szerokosc = grdDataGrid_->verticalHeader()->sizeHint().width() + 2 * grdDataGrid_->frameWidth() + 8;
    for (int c = 0; c < 6; ++c) szerokosc += grdDataGrid_->columnWidth(c);
    const QMargins m = l->contentsMargins();
    setFixedSize(qMax(12690 / 15, szerokosc + m.left() + m.right()), 6255 / 15);

    db::Recordset& rs = db::Env().rsdatDziennik();
    if (rs.RecordCount() > 0) rs.MoveLast();
    pokazBiezacy();
    KursorNormalny();
}

frmDziennik::~frmDziennik() = default;

// The widths of the columns in twips, widened where this system's font needs more room.
void frmDziennik::szerokosciKolumn() {
    const int szer[] = {960, 750, 480, 6585, 1440, 1890};
    for (int c = 0; c < 6; ++c) {
        if (c < 3) grdDataGrid_->resizeColumnToContents(c);
        // 15 twips make a pixel, so 960 gives 64. The first three columns grow to their contents;
        // for the others the second operand is 0, so Tresc stays at 6585 / 15 = 439.
        grdDataGrid_->setColumnWidth(c, qMax(szer[c] / 15, c < 3 ? grdDataGrid_->columnWidth(c) : 0));
    }
}

void frmDziennik::pokazBiezacy() { formy::PokazBiezacyWiersz(*grdDataGrid_, *model_); }

void frmDziennik::cmdOdswiez_Click() {
    zObsluga(Podpis + QStringLiteral(" cmdOdswiez "), [&] {
        // The grid lets go of the model before the recordset under it is closed, and is bound
        // again after datDziennik(). The widths are set anew after the binding.
        grdDataGrid_->setModel(nullptr);
        db::Recordset& rs = db::Env().rsdatDziennik();
        if (rs.otwarty()) rs.Close();
        db::Env().datDziennik();
        formy::PowiazSiatke(*grdDataGrid_, *model_);
        szerokosciKolumn();
        if (rs.RecordCount() > 0) rs.MoveLast();
    });
    pokazBiezacy();
}

void frmDziennik::cmdSzukaj_Click() {
    zObsluga(Podpis + QStringLiteral(" cmdSzukaj "), [&] {
        db::Recordset& rs = db::Env().rsdatDziennik();
        if (rs.Eof()) return;
        // Kept for a search without a hit, when MoveFirst() and Find() have already moved the
        // cursor.
        const db::Zakladka byl = rs.Bookmark();
        G().DataOd = Dzis();
        G().TekstDialogu = QStringLiteral("Podaj datę");
        {
            formy::frmPodajDate okno(this);
            formy::PokazModalnie(okno);
        }
        if (G().TekstDialogu.isEmpty()) return;
        const QDate szukana = G().DataOd;
        // Starts from the first row so that a day before the current row can be found too.
        rs.MoveFirst();
        if (!rs.Find(QStringLiteral("data >= ?"), {szukana})) {
            Beep();
            MsgBox(QStringLiteral("Brak zapisu \n") + literalDaty(szukana), Przyciski::OK, Ikona::Informacja);
            rs.setBookmark(byl);
        }
    });
    pokazBiezacy();
}

void frmDziennik::cmdDrukuj_Click() {
    db::Recordset& rs = db::Env().rsdatDziennik();
    if (rs.Bof() && rs.Eof()) return;
    // Declared outside the guarded block because the restore after it needs the value. It stays
    // invalid if the block fails before a bookmark is taken.
    db::Zakladka byl;
    zObsluga(Podpis + QStringLiteral(" cmdDrukuj "), [&] {
        // The journal is not empty here, but the cursor may stand outside the rows, where there is
        // no date to offer as the default range.
        if (rs.Bof() || rs.Eof()) rs.MoveFirst();
        G().DataOd = rs.data(QStringLiteral("Data"));
        G().DataDo = G().DataOd;
        byl = rs.Bookmark();
        rs.MoveFirst();
        G().TytulDialogu = QStringLiteral("Podaj zakres dat");
        {
            formy::frmPodajZakresDat okno(this);
            formy::PokazModalnie(okno);
        }
        if (G().TekstDialogu.isEmpty()) return;
        const QString pytanie = QStringLiteral("Drukować dziennik za okres\r") + formy::DataJakoTekst(G().DataOd)
                                + QLatin1Char(' ') + formy::DataJakoTekst(G().DataDo);
        if (MsgBox(pytanie, Przyciski::TakNie, Ikona::Pytanie) != Odpowiedz::Tak) return;
        try {
            DrukujDziennik(rs, G().DataOd, G().DataDo);
        } catch (...) {
            // Drops the unfinished document, then passes the failure on to zObsluga().
            drukarka().przerwij();
            throw;
        }
    });
    KursorNormalny();
    // Needed after a cancelled, finished or failed printout alike, since the cursor was moved to
    // the first row before the dialog opened.
    if (byl.isValid()) zObsluga(Podpis + QStringLiteral(" cmdDrukuj "), [&] { rs.setBookmark(byl); });
    pokazBiezacy();
}

void frmDziennik::keyPressEvent(QKeyEvent* e) {
    // Escape ends the dialog with accept(), as the OK button does, in place of QDialog's own
    // reject().
    if (e->key() == Qt::Key_Escape) accept();
    else if (e->key() == Qt::Key_F3) cmdSzukaj_Click();
    else QDialog::keyPressEvent(e);
}

} // namespace klient::shell
