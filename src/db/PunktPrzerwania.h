#pragma once
// Named points of the first start and of the daily copy at which a test can end the
// process at once, as a kill or a power cut would. The environment variable
// KLIENT_PRZERWIJ_W names the point; without it (always, outside tests) a point does
// nothing.
namespace klient::db {

void punktPrzerwania(const char* nazwa);

} // namespace klient::db
