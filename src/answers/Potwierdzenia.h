#pragma once
// What the bank's answer says of the sent transfers and currency orders, and the
// transfers it does not have.
#include "answers/StanObrobki.h"

namespace klient::zwrotne {

// `we/zrealiz.dbf` (odrzucone false) or `we/odrzuty.dbf` (true): statuses, reasons and
// realization dates of the transfers, counted into przelewyZrealizowane or
// przelewyOdrzucone. Transfers the database lacks are noted, and shown once the step
// is committed until the operator declines. A missing file does nothing. Database failures are thrown.
void PotwierdzeniePrzelewow(StanObrobki& stan, const QString& sciezka, bool odrzucone);

// `we/zwrzle.dbf`: statuses and reasons of the currency orders.
void PotwierdzenieZlecen(StanObrobki& stan, const QString& sciezka);

// `we/werprz.lrq`: transfers sent in one of the nine transmissions before this one,
// still unanswered, that the bank reports missing go back to the queue.
void WeryfikujPrzelewy(StanObrobki& stan, const QString& sciezka);

} // namespace klient::zwrotne
