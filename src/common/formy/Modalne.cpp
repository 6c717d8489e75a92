/*
 * Sends modal dialogs to one replaceable handler kept in a function-local static; while that is
 * empty, exec() runs them.
 */
#include "common/formy/Modalne.h"

namespace klient::formy {
namespace {
ObslugaModalna& obsluga() {
    static ObslugaModalna o;
    return o;
}
} // namespace

int PokazModalnie(QDialog& okno) {
    if (obsluga()) {
        okno.ensurePolished();
        return obsluga()(okno);
    }
    return okno.exec();
}

void ustawObslugeModalna(ObslugaModalna o) { obsluga() = std::move(o); }

} // namespace klient::formy
