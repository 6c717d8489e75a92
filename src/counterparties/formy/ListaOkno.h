#pragma once
// What the three counterparty list windows share: a modal dialog over a shared result
// set with its grid, the keys the window sees before its controls (first, last,
// previous and next row; Ctrl alone with Up/Down/Page keys for the first and last
// row), the moves with their beep at either end, and the chooser flag.
#include <QDialog>

#include <functional>

class QTableView;
class QKeyEvent;

namespace klient::db { class Recordset; class RecordsetModel; }

namespace klient::kontrahenci {

class ListaOkno : public QDialog {
    Q_OBJECT
public:
    ListaOkno(db::Recordset& rs, QWidget* rodzic);
    ~ListaOkno() override;

    db::Recordset& rs() const { return rs_; }
    QTableView* siatka() const { return siatka_; }
    db::RecordsetModel& model() const { return *model_; }
    bool trybWyboru() const { return trybWyboru_; }

    void cmdFirst_Click();
    void cmdPrevious_Click();
    void cmdNext_Click();
    void cmdLast_Click();

    // The grid shows the set's current row again (after a move, a search, a write).
    void pokazBiezacy();
    // "&Anuluj" of a chooser: nothing chosen, the window closes.
    void cmdAnulujWybierz_Click();
    // Esc: cancels an edit, else cancels the choice or closes the window.
    void reject() override;
    // Reloads the set and the grid.
    void odswiezListe();

protected:
    // Called after the set's current row changed through the window.
    virtual void poZmianieWiersza() {}
    // A key the window sees first; true when it was handled. `edycja`: a row is being edited.
    virtual bool klawisz(QKeyEvent* e);
    virtual bool edycja() const = 0;
    virtual void anulujEdycje() = 0;
    // The choice: the current row cleaned for the order (`przecinki`: commas too) and
    // saved when that changed it, then WybranoKontrahenta and the window closes.
    // `zPustej`: an empty list also closes with a choice.
    void wybierz(bool przecinki, bool zPustej);
    // The grid enabled for browsing (disabled for editing). Browsing, the grid takes the
    // focus before the boxes are disabled: a focused box disabled under the operator's
    // hands would pass the focus to the next button, away from the list.
    void wlaczSiatke(bool przegladanie);
    // The button Enter presses in the last field: browsing a chooser, "cmdWybierz";
    // editing, the save button `zapisz`.
    void ustawDomyslny(bool przegladanie, const char* zapisz);
    // Installs the key preview on every control of the window (call at the end of building).
    void podgladKlawiszy();
    bool eventFilter(QObject* o, QEvent* e) override;
    bool pusta() const;
    bool naWierszu() const;
    // The default title of the current row through "Domyślny tytuł przelewu"; an empty
    // first line coming back stores nothing.
    void domyslnyTytul();
    // A one-line question (caption `pytanie`), then the first row from the top that the
    // test accepts for the answer; none: a beep, `brak` + LF + the answer, and the row
    // current before. `czysc` empties the question's starting text.
    void szukajPytaniem(const QString& pytanie, bool czysc, const QString& brak,
                        const std::function<bool(const db::Recordset&, const QString&)>& test);

    QTableView* siatka_ = nullptr;

private:
    db::Recordset& rs_;
    db::RecordsetModel* model_ = nullptr;
    bool trybWyboru_ = false;
};

} // namespace klient::kontrahenci
