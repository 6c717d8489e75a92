#pragma once
// "Transmisje archiwalne": the transmissions of `Transmisje` (shared result set
// rsdatTransmisje), newest current, with the frame "Opis transmisji" of the current row.
// Enter or a double click on a cell opens what the transmission carried by the cell's
// column; F4 checks that the archive copy of the bank's answer is there; Escape and
// "&Zamknij" close. The lists of transfers and orders follow the operator's rights.
#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QCheckBox;
class QTableView;

namespace klient::db { class RecordsetModel; class Recordset; }

namespace klient::transmisja {

// The windows the archive opens; an unset one is not opened.
struct OknaArchiwum {
    std::function<void()> listaPrzelewow;   // over rsdatPrzelewy, with the list values in G()
    std::function<void()> listaZlecen;      // over rsdatZlecenia, with the list values in G()
    std::function<void()> tekst;            // text window: TrybOkna, TekstDialogu, TekstOkna
    std::function<void()> pliki;            // free files: TrybOkna, TytulDialogu, TekstDialogu
};

class frmTransmisjeArchiwalne : public QDialog {
    Q_OBJECT
public:
    explicit frmTransmisjeArchiwalne(OknaArchiwum okna, QWidget* rodzic = nullptr);
    ~frmTransmisjeArchiwalne() override;
    // Opens the details of the current row by grid column `kolumna`.
    void Szczegoly(int kolumna);
protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
private:
    void pokazOpis();
    void obrobPonownie();
    QAction* mnuObrobkaPonowna_ = nullptr;
    QLabel* lblObrobkaPonowna_ = nullptr;   // in the status bar: why the run again is not offered
    db::Recordset& transmisje() const;
    OknaArchiwum okna_;
    db::RecordsetModel* model_;
    QTableView* DataGrid1_;
    QLineEdit *txtNumer_, *txtWersja_, *txtCzas_, *txtOpis_;
    QCheckBox* chkBazaBankow_;
};

// The main window's command "&Transmisje": right 3, then the window.
void PokazTransmisjeArchiwalne(QWidget* rodzic, OknaArchiwum okna);

} // namespace klient::transmisja
