#pragma once
// "Wybierz typ połączenia": how this transmission reaches the bank — the main TCP link,
// the backup TCP link, or the modem. The settings are reloaded when it opens, so the
// backup link copied over the main one lasts for the current transmission command only.
// A choice sets tcp() and G().TrybOkna = 1; Anuluj, Escape and the close box leave
// TrybOkna as the caller set it. Enter chooses the backup link (the default button).
#include <QDialog>

namespace klient::transmisja {

class frmWybormedium : public QDialog {
    Q_OBJECT
public:
    explicit frmWybormedium(QWidget* rodzic = nullptr);
    bool tcp() const { return tcp_; }   // the choice: TCP (either link) or the modem
private:
    bool tcp_ = false;
    void wybierz(bool tcp);
    void cmdTCP2_Click();
};

// The dialog as the transmission command uses it: TrybOkna preset to 0, the dialog
// shown modally; the medium chosen, or nothing when cancelled.
enum class Medium { Anulowano, Tcp, Modem };
Medium WybierzMedium(QWidget* rodzic);

} // namespace klient::transmisja
