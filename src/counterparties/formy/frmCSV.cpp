/*
 * Builds a dialog from a table of fields and, on OK, turns the typed texts into a file layout,
 * asks for the file and imports it into the database. The import talks back through two callbacks,
 * one for a yes/no question and one for progress. The boxes are found by object name, so the names
 * in the table and those in cmdOK_Click have to agree.
 */
#include "counterparties/formy/frmCSV.h"

#include "common/base/Dialogs.h"
#include "common/base/Formatowanie.h"
#include "common/base/Funkcje.h"
#include "common/base/ObslugaBledu.h"
#include "common/base/OdczytPliku.h"
#include "counterparties/PlikDefiniowany.h"
#include "counterparties/PlikiKontrahentow.h"
#include "db/EnvTQ.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace klient::kontrahenci {
namespace {
const QString kTytul = QStringLiteral("Wczytywanie z pliku tekstowego");
struct Pole {
    const char* nazwa;
    const char* etykieta;
    const char* domyslna;
    // True limits the box to digits.
    bool cyfry;
};
// With the starting values the separator is ";", the identifier stands in column 1, the first
// three name lines in columns 2 to 4 and the account in column 6.
const Pole kPola[] = {{"txtSeparator", "Separator pól:", ";", false},
                      {"txtNazwa1", "Pozycja pierwszego wiersza nazwy:", "2", true},
                      {"txtNazwa2", "Pozycja drugiego wiersza nazwy:", "3", true},
                      {"txtNazwa3", "Pozycja trzeciego wiersza nazwy:", "4", true},
                      {"txtNazwa4", "Pozycja czwartego wiersza nazwy:", "0", true},
                      {"txtNip", "Pozycja numeru NIP:", "0", true},
                      {"txtPesel", "Pozycja numeru PESEL:", "0", true},
                      {"txtRachunek", "Pozycja rachunku:", "6", true},
                      {"txtIdent", "Identyfikator:", "1", false}};
} // namespace

frmCSV::frmCSV(QWidget* rodzic) : QDialog(rodzic) {
    setObjectName(QStringLiteral("frmCSV"));
    setWindowTitle(kTytul);
    auto* u = new QVBoxLayout(this);
    auto* ramka = new QGroupBox(QStringLiteral("Definicja pliku do wczytania"), this);
    auto* f = new QFormLayout(ramka);
    for (const Pole& p : kPola) {
        auto* e = new QLineEdit(QString::fromUtf8(p.domyslna), ramka);
        e->setObjectName(QLatin1String(p.nazwa));
        // The pattern also accepts an empty box, so a position can be cleared.
        if (p.cyfry) e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
        f->addRow(QString::fromUtf8(p.etykieta), e);
    }
    auto* chk = new QCheckBox(QStringLiteral("&Wczytuj powielone rachunki"), ramka);
    chk->setObjectName(QStringLiteral("Check1"));
    f->addRow(chk);
    u->addWidget(ramka);
    auto* dol = new QHBoxLayout;
    auto* postep = new QLineEdit(this);
    postep->setObjectName(QStringLiteral("Text1"));
    // Disabled because it shows the progress of the import and takes no input.
    postep->setEnabled(false);
    dol->addWidget(postep);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto* anuluj = new QPushButton(QStringLiteral("Anuluj"), this);
    anuluj->setObjectName(QStringLiteral("cmdAnuluj"));
    // Keeps this button from taking the default role over from OK when it gets the focus.
    anuluj->setAutoDefault(false);
    dol->addWidget(ok);
    dol->addWidget(anuluj);
    u->addLayout(dol);
    connect(ok, &QPushButton::clicked, this, &frmCSV::cmdOK_Click);
    connect(anuluj, &QPushButton::clicked, this, &frmCSV::reject);
}

void frmCSV::cmdOK_Click() {
    const auto tekst = [this](const char* n) { return findChild<QLineEdit*>(QLatin1String(n))->text(); };
    const auto kolumna = [&](const char* n) { return static_cast<int>(Val(tekst(n))); };
    UkladPliku u;
    u.separator = tekst("txtSeparator");
    // For i = 0 the name is "txtNazwa1". The temporary byte array lives until the end of the whole
    // expression, so the pointer is still valid inside the call.
    for (int i = 0; i < 4; ++i) u.nazwa[i] = kolumna(QStringLiteral("txtNazwa%1").arg(i + 1).toLatin1().constData());
    u.nip = kolumna("txtNip");
    u.pesel = kolumna("txtPesel");
    u.rachunek = kolumna("txtRachunek");
    u.identyfikator = kolumna("txtIdent");
    u.powieloneRachunki = findChild<QCheckBox*>(QStringLiteral("Check1"))->isChecked();
    const QString sciezka = dialogs().otworzPlik(QString(), QDir::home().filePath(QStringLiteral("pcpr")),
                                                 QStringLiteral("Pliki tekstowe (*.txt);;Pliki *.csv (*.csv);;Wszystkie (*)"));
    // Cancelling the file dialog closes this window as well, while a file refused by the next test
    // leaves it open with the typed layout.
    if (sciezka.isEmpty()) {
        reject();
        return;
    }
    if (!PlikDoOdczytu(sciezka, true)) return;
    auto* postep = findChild<QLineEdit*>(QStringLiteral("Text1"));
    // Declared outside the lambda because the import fills it there and the message below needs
    // it.
    WynikDefiniowanego w;
    const bool ok = zObsluga(kTytul + QStringLiteral(" cmdOK "), [&] {
        // The question callback returns true for the answer Tak alone; the other one writes the
        // progress text into the disabled box.
        w = ImportujDefiniowany(
            db::Env().dbBaza(), sciezka, u,
            [&u](int ile) { return MsgBox(PytanieOZmiane(ile, u), Przyciski::TakNie, Ikona::Pytanie) == Odpowiedz::Tak; },
            [postep](const QString& t) { postep->setText(t); });
    });
    // After an error or a cancelled import there is no summary, but the window closes in either
    // case.
    if (ok && !w.anulowano) MsgBox(KomunikatImportu(w));
    accept();
}

} // namespace klient::kontrahenci
