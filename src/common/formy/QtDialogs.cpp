/*
 * Shows the program's messages, questions, file choices and printer choice as modal Qt dialogs
 * with Polish texts, and turns what the operator did into plain return values. A message goes
 * through utworzOkno, which ties an answer to each button, and msgBox reads the answer back from
 * the clicked one. The three file choices share plikowy, which builds the dialog, and wybrany,
 * which shows it, takes the path and deletes it. Dialogs are owned by the window that wlasciciel
 * finds at the moment of the call. zainstalujQtDialogs hands one QtDialogs object to
 * installDialogs.
 */
#include "common/formy/QtDialogs.h"

#include "common/base/Drukarka.h"
#include "common/formy/Modalne.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace klient::formy {

QList<PrzyciskOkna> przyciskiOkna(Przyciski p) {
    // Every button but OK (Enter's) has its access key: the letter alone or with Alt presses it.
    const PrzyciskOkna ok{Odpowiedz::OK, QStringLiteral("OK")};
    const PrzyciskOkna anuluj{Odpowiedz::Anuluj, QStringLiteral("&Anuluj")};
    const PrzyciskOkna tak{Odpowiedz::Tak, QStringLiteral("&Tak")};
    const PrzyciskOkna nie{Odpowiedz::Nie, QStringLiteral("&Nie")};
    const PrzyciskOkna ponow{Odpowiedz::Ponow, QStringLiteral("&Ponów")};
    switch (p) {
    case Przyciski::OK: return {ok};
    case Przyciski::OKAnuluj: return {ok, anuluj};
    case Przyciski::PrzerwijPonowIgnoruj:
        // The access key is R because Ponów, in the same box, already has P.
        return {{Odpowiedz::Przerwij, QStringLiteral("P&rzerwij")}, ponow, {Odpowiedz::Ignoruj, QStringLiteral("&Ignoruj")}};
    case Przyciski::TakNieAnuluj: return {tak, nie, anuluj};
    case Przyciski::TakNie: return {tak, nie};
    case Przyciski::PonowAnuluj: return {ponow, anuluj};
    }
    return {ok};
}

static QMessageBox::Icon ikonaQt(Ikona i) {
    switch (i) {
    case Ikona::Stop: return QMessageBox::Critical;
    case Ikona::Pytanie: return QMessageBox::Question;
    case Ikona::Wykrzyknik: return QMessageBox::Warning;
    case Ikona::Informacja: return QMessageBox::Information;
    case Ikona::Brak: break;
    }
    return QMessageBox::NoIcon;
}

// The answer Escape gives: the cancel-like button when there is one, else the only one.
static Odpowiedz odpowiedzEscape(Przyciski p) {
    // The answer given here must be one that przyciskiOkna lists for the same `p`; otherwise
    // utworzOkno finds no button to tie Escape to.
    switch (p) {
    case Przyciski::OK: return Odpowiedz::OK;
    case Przyciski::OKAnuluj: case Przyciski::TakNieAnuluj: case Przyciski::PonowAnuluj: return Odpowiedz::Anuluj;
    case Przyciski::TakNie: return Odpowiedz::Nie;
    case Przyciski::PrzerwijPonowIgnoruj: return Odpowiedz::Przerwij;
    }
    return Odpowiedz::OK;
}

QMessageBox* utworzOkno(const Komunikat& k, QWidget* rodzic) {
    auto* box = new QMessageBox(rodzic);
    box->setWindowTitle(k.tytul);
    // Messages are plain text, names of files and the operator's own texts among them:
    // nothing in them is taken for markup.
    box->setTextFormat(Qt::PlainText);
    box->setText(k.tekst);
    box->setIcon(ikonaQt(k.ikona));
    const auto przyciski = przyciskiOkna(k.przyciski);
    for (int i = 0; i < przyciski.size(); ++i) {
        // All buttons get the same role, so the role says nothing about their meaning: the answer
        // travels in the property, and the Escape button has to be named below, as Qt cannot work
        // it out from the roles of several such buttons.
        QPushButton* b = box->addButton(przyciski[i].tekst, QMessageBox::ActionRole);
        b->setProperty("odpowiedz", static_cast<int>(przyciski[i].odpowiedz));
        // `domyslny` counts from 0 in the order of przyciskiOkna: with TakNieAnuluj, 1 makes Nie
        // the default. An index outside the list sets no default here.
        if (i == k.domyslny) box->setDefaultButton(b);
        if (przyciski[i].odpowiedz == odpowiedzEscape(k.przyciski)) box->setEscapeButton(b);
    }
    return box;
}

// The window a message belongs to: the active one; without a window manager nothing may be
// active, so the open modal dialog or else the visible main window.
static QWidget* wlasciciel() {
    if (QWidget* a = QApplication::activeWindow()) return a;
    if (QWidget* m = QApplication::activeModalWidget()) return m;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->inherits("QMainWindow")) return w;
    return nullptr;
}

Odpowiedz QtDialogs::msgBox(const Komunikat& k) {
    // Override cursors form a stack: the arrow covers a busy cursor set by the caller, and the
    // restore after exec takes off only the arrow, so the two calls must stay paired.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    QMessageBox* box = utworzOkno(k, wlasciciel());
    box->exec();
    QApplication::restoreOverrideCursor();
    // Stands when no button was clicked or the clicked one carries no answer, so the caller gets
    // an answer that fits the question, such as Nie for TakNie.
    Odpowiedz o = odpowiedzEscape(k.przyciski);
    if (QAbstractButton* b = box->clickedButton()) {
        const QVariant v = b->property("odpowiedz");
        if (v.isValid()) o = static_cast<Odpowiedz>(v.toInt());
    }
    // The button belongs to the box, so its property is read before this. Without the delete the
    // box would stay with its parent window until that one goes.
    delete box;
    return o;
}

bool QtDialogs::inputBox(const QString& prompt, const QString& tytul, const QString& domyslna, QString& wynik) {
    QInputDialog d(wlasciciel());
    d.setWindowTitle(tytul);
    d.setLabelText(prompt);
    d.setTextValue(domyslna);
    d.setOkButtonText(QStringLiteral("OK"));
    d.setCancelButtonText(QStringLiteral("Anuluj"));
    // An accepted empty text and a cancel both leave `wynik` empty; only the return value tells
    // them apart.
    if (d.exec() != QDialog::Accepted) { wynik.clear(); return false; }
    wynik = d.textValue();
    return true;
}

namespace {

// The file dialog's "Typ" column in Polish. The toolkit takes it from the system's list of
// file kinds, in the system's language, and shows "unknown" for a kind it does not know.
class TypyPlikow final : public QFileIconProvider {
public:
    QString type(const QFileInfo& f) const override {
        // Asked first, so that a folder with a dot in its name is not shown as a file. Of several
        // suffixes the last counts: "dane.tar.gz" gives "Plik GZ", and a name without one gives
        // "Plik".
        if (f.isDir()) return QStringLiteral("Folder");
        const QString rozszerzenie = f.suffix().toUpper();
        return rozszerzenie.isEmpty() ? QStringLiteral("Plik") : QStringLiteral("Plik ") + rozszerzenie;
    }
};

} // namespace

static QFileDialog* plikowy(const QString& tytul, const QString& sciezka, const QString& filtr) {
    // The dialog does not take ownership of its icon provider, so one static object serves all
    // file dialogs and outlives each of them.
    static TypyPlikow typy;
    auto* d = new QFileDialog(wlasciciel(), tytul, sciezka, filtr);
    d->setObjectName(QStringLiteral("dlgPlik"));
    // The "Typ" column from TypyPlikow appears only in Qt's own dialog, not in the system's. The
    // option is set before the other properties, as Qt asks.
    d->setOption(QFileDialog::DontUseNativeDialog);
    d->setIconProvider(&typy);
    d->setLabelText(QFileDialog::Reject, QStringLiteral("Anuluj"));
    d->setLabelText(QFileDialog::LookIn, QStringLiteral("Szukaj w:"));
    d->setLabelText(QFileDialog::FileName, QStringLiteral("Nazwa pliku:"));
    d->setLabelText(QFileDialog::FileType, QStringLiteral("Pliki typu:"));
    return d;
}

// Takes over `d` and deletes it whatever the outcome, so callers must not touch it afterwards. An
// empty string means that nothing was chosen.
static QString wybrany(QFileDialog* d) {
    QString s;
    if (PokazModalnie(*d) == QDialog::Accepted && !d->selectedFiles().isEmpty()) s = d->selectedFiles().constFirst();
    delete d;
    return s;
}

QString QtDialogs::otworzPlik(const QString& tytul, const QString& katalog, const QString& filtr) {
    QFileDialog* d = plikowy(tytul, katalog, filtr);
    d->setAcceptMode(QFileDialog::AcceptOpen);
    d->setFileMode(QFileDialog::ExistingFile);
    d->setLabelText(QFileDialog::Accept, QStringLiteral("Otwórz"));
    return wybrany(d);
}

QString QtDialogs::zapiszPlik(const QString& tytul, const QString& sciezka, const QString& filtr) {
    QFileDialog* d = plikowy(tytul, sciezka, filtr);
    d->setAcceptMode(QFileDialog::AcceptSave);
    // Unlike ExistingFile, this accepts a name that does not exist yet.
    d->setFileMode(QFileDialog::AnyFile);
    d->setLabelText(QFileDialog::Accept, QStringLiteral("Zapisz"));
    return wybrany(d);
}

QString QtDialogs::wybierzKatalog(const QString& tytul, const QString& katalog) {
    QFileDialog* d = plikowy(tytul, katalog, QString());
    d->setFileMode(QFileDialog::Directory);
    // Qt heeds this option only in the Directory mode set above.
    d->setOption(QFileDialog::ShowDirsOnly);
    d->setLabelText(QFileDialog::Accept, QStringLiteral("Wybierz"));
    return wybrany(d);
}

// `wybor` carries the earlier choice in and the new one out; on a cancel it is left untouched.
bool QtDialogs::wybierzDrukarke(WyborDrukarki& wybor) {
    QPrinter drukarka(QPrinter::HighResolution);
    // A file name wins over a printer name; with neither, QPrinter stays on the system's default
    // printer.
    if (!wybor.plik.isEmpty()) {
        drukarka.setOutputFormat(QPrinter::PdfFormat);
        drukarka.setOutputFileName(wybor.plik);
    } else if (!wybor.drukarka.isEmpty()) {
        drukarka.setPrinterName(wybor.drukarka);
    }
    // Zero or a negative count opens the dialog with one copy.
    drukarka.setCopyCount(qMax(1, wybor.kopie));
    drukarka.setCollateCopies(wybor.sortuj);
    QPrintDialog d(&drukarka, wlasciciel());
    d.setObjectName(QStringLiteral("dlgDrukarka"));
    d.setWindowTitle(QStringLiteral("Drukowanie"));
    // Reports print whole: no page range, no selection.
    d.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintCollateCopies);
    d.setPrintRange(QAbstractPrintDialog::AllPages);
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const bool przyjete = PokazModalnie(d) == QDialog::Accepted;
    QApplication::restoreOverrideCursor();
    if (!przyjete) return false;
    // The dialog may have switched between file and printer, so the target is read anew from
    // `drukarka`. At most one of the two names is filled: printing to "a.pdf" sets `plik` to it
    // and empties `drukarka`.
    const bool doPliku = drukarka.outputFormat() == QPrinter::PdfFormat && !drukarka.outputFileName().isEmpty();
    wybor.plik = doPliku ? drukarka.outputFileName() : QString();
    wybor.drukarka = doPliku ? QString() : drukarka.printerName();
    wybor.kopie = drukarka.copyCount();
    wybor.sortuj = drukarka.collateCopies();
    // Kept as the number of the QPrinter::DuplexMode value.
    wybor.dwustronnie = static_cast<int>(drukarka.duplex());
    return true;
}

// The qualified name matters: a bare beep() here would call this method again without end.
void QtDialogs::beep() { QApplication::beep(); }

void zainstalujQtDialogs() { installDialogs(std::make_unique<QtDialogs>()); }

} // namespace klient::formy
