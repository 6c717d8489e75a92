#pragma once
// The text window: the editor of the mail to the bank (mode 1) and the viewer of the
// bank's mail, the bulletin and the stored mail and tables (any other mode; mode 3 also
// shows the signers of a signed mail). It takes its text, caption, mode and the request
// to enlarge from G().TekstOkna, TekstDialogu, TrybOkna and OknoKursow; the editor hands
// the mail back in TekstOkna, written only when the operator confirms Zapisz. The editor of
// the request row's mail (zapisujWSkrypcie) stores it there itself at closing.
#include "mail/PocztaSkryptu.h"
#include "mail/Szablony.h"
#include "mail/TekstyTransmisji.h"

#include <QDialog>

#include <optional>

class QAction;
class QLineEdit;
class QPlainTextEdit;

namespace klient {
namespace db { class Polaczenie; }
}

namespace klient::poczta {

class frmTekst : public QDialog {
    Q_OBJECT
public:
    explicit frmTekst(db::Polaczenie& p, QWidget* rodzic = nullptr);

    // The text of the text box, lines ending in CR LF.
    QString tekst() const;
    void ustawTekst(const QString& t);
    const QString& kodOsoby1() const { return kod1_; }
    const QString& kodOsoby2() const { return kod2_; }
    bool trybEdycji() const { return trybEdycji_; }

    // The commands of the menus and the toolbar.
    void Zapisz();
    void Wczytaj();
    void Usun();
    void Drukuj();
    void UstawieniaDrukarki();
    void WstawSzablon(Szablon s);
    void Autoryzuj(int ktoraOsoba);
    void UsunAutoryzacje();
    // Signs the text for person `numer` in the slot of the last signing command; false
    // (after "Autoryzacja nieudana") when no code was made.
    bool PodpiszPoczte(int numer);

    // The mail this editor was handed is the request row's: closing stores a changed
    // mail there (ZapiszPoczteSkryptu) and hands back the mail it was handed, so that
    // the caller stores nothing again.
    void zapisujWSkrypcie();

    // Closing: composes the mail, checks a signed one, and offers Zapisz when the
    // editor's mail differs from what it was handed. The request row's editor stays open
    // with the text when its mail cannot be stored: a transmission runs (it may be taking
    // the mail this editor showed), the lock or the database fails, or another terminal
    // saved a mail since (the editor then shows that mail with its own text below it).
    void done(int wynik) override;

protected:
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void zbudujMenu();
    void zbudujPasek();
    void pokazPodpisujacych();
    void dodajKoniecWiersza();
    void powieksz();
    bool zapiszWSkrypcie();

    db::Polaczenie& p_;
    bool trybEdycji_ = false;
    QString kod1_, kod2_;
    int ktoraOsoba_ = 1;
    bool zamkniete_ = false;
    QString podana_;     // the mail the editor was handed
    QString wczytana_;   // the stored mail the editor's text stands for
    std::optional<PokazanaPoczta> skrypt_;   // the request row's mail this editor shows
    QPlainTextEdit* txtPoczta_ = nullptr;
    QLineEdit* Text1_ = nullptr;
};

// Shows `t` in the text window owned by `wlasciciel`: sets the program-wide values the
// window reads and shows it modally. Returns G().TekstOkna afterwards.
QString PokazTekst(QWidget* wlasciciel, db::Polaczenie& p, const TekstOkna& t);

} // namespace klient::poczta
