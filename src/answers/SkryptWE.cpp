/*
 * CzytajSkryptWE puts a default stamp in the state, lets the script's lines overwrite it, and
 * records the transmission through wstawTransmisje before it compares the client number. The row
 * is therefore inserted even when the number turns out to be wrong, and numerTransmisji has to be
 * set before the call.
 */
#include "answers/SkryptWE.h"

#include "answers/Pola.h"
#include "common/WierszTransmisji.h"
#include "common/Dziennik.h"
#include "common/base/Bledy.h"
#include "common/base/Formatowanie.h"
#include "common/base/Funkcje.h"
#include "common/base/Globalne.h"
#include "common/base/ObslugaBledu.h"
#include "common/base/StronyKodowe.h"
#include "common/base/TekstBanku.h"

namespace klient::zwrotne {

namespace {

void wstawTransmisje(StanObrobki& s) {
    const QVariant jest = s.baza.wartosc(QStringLiteral("SELECT 1 FROM Transmisje WHERE Numer_transmisji = ?"),
                                         {s.numerTransmisji});
    if (jest.isValid()) return;
    WstawWierszTransmisji(s.baza, s.numerTransmisji, s.dataTransmisji, s.czasTransmisji, OpisPrzerwanejObrobki());
}

} // namespace

bool CzytajSkryptWE(StanObrobki& s, const QString& sciezka, bool trybTestowy) {
    // Set before the file is opened, so a script with no usable line leaves this stamp and not
    // that of an earlier run.
    s.czasTransmisji = QStringLiteral("01:01:01");
    s.dataTransmisji = QDate(2000, 1, 1);
    try {
        QString klient;
        QString data;
        // Values of a later line replace those of an earlier one. A line cut after its client
        // number still changes klient, but leaves the date and time as they were.
        for (const QByteArray& linia : LiniePliku(sciezka)) {
            CiecieLinii c(linia);
            if (!c.doPrzecinka()) continue;
            const auto p2 = c.doPrzecinka();
            if (!p2) continue;
            klient = PoleCSVNaWindows(*p2);
            const auto p3 = c.doPrzecinka();
            if (!p3) continue;
            data = PoleCSVNaWindows(*p3);
            s.dataTransmisji = DataPola(data);
            if (const auto p4 = c.doPrzecinka()) s.czasTransmisji = PoleCSVNaWindows(*p4);
        }
        // Checked before the insert: a time of nine characters, such as "12:30:001", leaves no row
        // in Transmisje.
        if (s.czasTransmisji.size() > 8) throw BladFormatu(13, QStringLiteral("Czas transmisji dłuższy niż 8 znaków"));
        Do_Dziennika(QStringLiteral("Rozpoczęcie transmisji ") + QString::number(s.numerTransmisji));
        wstawTransmisje(s);
        bool ok = false;
        // An empty klient, as after an empty script, fails this conversion too and ends as a
        // format error, with the row already inserted.
        const double numer = klient.toDouble(&ok);
        if (!ok) throw BladFormatu(13, QStringLiteral("Zły numer klienta w skrypcie banku: ") + klient);
        return numer == G().NumerKlienta || trybTestowy;
    } catch (const WierszUszkodzony&) {
        ObslugaBledu(etykieta(QStringLiteral(" CzytajSkryptWE ")),
                     BiezacyBlad{0, QStringLiteral("klient"), QStringLiteral("Zła data w skrypcie banku")});
        return false;
    } catch (const BladFormatu&) {
        ObslugaBledu(etykieta(QStringLiteral(" CzytajSkryptWE ")), std::current_exception());
        return false;
    }
    // A file that cannot be read or a row that cannot be written says nothing of the
    // script: it goes to the caller as it is.
}

} // namespace klient::zwrotne
