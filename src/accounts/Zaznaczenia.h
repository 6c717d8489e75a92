#pragma once
// The ticks of the operator's accounts (RachunkiDostepne.Zaznacz), kept in the database
// per operator and account.
namespace klient::db { class Polaczenie; }

namespace klient::rachunki {

// Flips the tick of one account of the operator.
void PrzelaczZaznaczenie(db::Polaczenie& p, qint64 numerOperatora, qint64 nrRach);
// Ticks (or clears) every account of the operator; other operators' ticks stay.
void ZaznaczWszystkie(db::Polaczenie& p, qint64 numerOperatora, bool zaznacz);

} // namespace klient::rachunki
