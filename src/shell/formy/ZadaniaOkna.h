#pragma once
// The main window's side of the requests for the next transmission: the marks of the
// pending requests on its menu and toolbar, and the two settings switched by a menu
// mark (members of frmMain defined in ZadaniaOkna.cpp). The commands that switch a
// request by a question are in Polecenia.h.
namespace klient::shell {

class frmMain;
struct ZnacznikiZadan;

// Sets the toolbar captions ("*Kursy" / "Kursy") and the menu check marks.
void PokazZnaczniki(frmMain& okno, const ZnacznikiZadan& z);

// OdnowPasek of the main window: reads the marks and shows them; a failure is reported
// with the window's caption followed by " OdnowPasek " and leaves the marks as they were.
void OdnowZnaczniki(frmMain& okno);

} // namespace klient::shell
