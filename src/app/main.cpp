// klient: the program. The optional command-line argument names the database directory.
#include "common/base/ObslugaBledu.h"
#include "common/base/StrazBlokad.h"
#include "db/PamiecSilnika.h"
#include "shell/formy/Aplikacja.h"
#include "shell/formy/Start.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char* argv[]) {
    klient::db::UstawPamiecSilnika();   // before the first connection
    klient::UruchomStrazBlokad();       // the locks beside the database kept on their files' names
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(true);
    klient::shell::UstawAplikacje();
    const QString argument = QCoreApplication::arguments().mid(1).join(QLatin1Char(' '));
    bool dziala = false;
    if (!klient::zObsluga(QStringLiteral("Start Main "), [&] { dziala = klient::shell::Main(argument); })) return 1;
    if (!dziala) return 0;
    const int wynik = app.exec();
    klient::shell::UsunGlowneOkno();
    return wynik;
}
