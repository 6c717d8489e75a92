// The main window's commands of the counterparty lists: each opens its list through
// the counterparties' own command (right test, result set opened and closed there).
#include "counterparties/Polecenia.h"
#include "shell/GlowneOkno.h"

namespace klient::shell {

void frmMain::mnuKontrahenci_Click() { kontrahenci::mnuKontrahenci(this); }
void frmMain::mnuUrzadSkarbowy_Click() { kontrahenci::mnuPlatnicyUS(this); }
void frmMain::mnuZagraniczni_Click() { kontrahenci::mnuKontrahenciZagraniczni(this); }
void frmMain::mnuListaUs_Click() { kontrahenci::mnuRachunkiKontrolowane(this); }
void frmMain::mnuFormularzeUS_Click() { kontrahenci::mnuFormularzeUS(this); }

} // namespace klient::shell
