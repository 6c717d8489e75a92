/*
 * Loads the toolkit's Polish texts and installs them only once loading has succeeded.
 */
#include "common/formy/Tlumaczenia.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace klient::formy {

QTranslator* wczytajTlumaczenia() {
    // The translator takes the application as its parent, so that must exist first.
    if (!qApp) return nullptr;
    auto* t = new QTranslator(qApp);
    if (!t->load(QStringLiteral("qtbase_pl"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return nullptr;
    }
    QCoreApplication::installTranslator(t);
    return t;
}

} // namespace klient::formy
