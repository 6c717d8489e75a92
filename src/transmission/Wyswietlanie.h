#pragma once
// Texts the session window shows: the connect clock, the progress labels and the
// refusals of missing dial-in numbers.
#include <QString>
#include <QStringList>

namespace klient::transmisja {

// "hh:mm:ss" of an elapsed time (207 s: "00:03:27").
QString TekstZegara(qint64 ms);

// The percentage label of a progress value ("25,00%" in the Polish number format) and
// the count label ("3/12").
QString TekstProcentu(int wartosc, int maks);
QString TekstLicznika(int wartosc, int maks);

// The number of dial-in numbers, filled from the first on; 0 with the refusal in `blad`.
int LiczbaTelefonow(const QStringList& telefony, QString& blad);

} // namespace klient::transmisja
