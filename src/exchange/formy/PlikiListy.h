#pragma once
// The file commands of the transfer list ("&Wczytaj przelewy", "Za&pisz przelewy do
// pliku"): the program sets them into the windows of every transfer list it opens.
#include "transfers/OknaListy.h"

namespace klient::wymiana {

void UstawPlikiListy(przelewy::OknaListy& okna);

} // namespace klient::wymiana
