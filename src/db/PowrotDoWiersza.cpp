#include "db/PowrotDoWiersza.h"

namespace klient::db {

PowrotDoWiersza::PowrotDoWiersza(Recordset& rs) : rs_(rs), otwarty_(rs.otwarty()) {
    if (!otwarty_) return;
    bof_ = rs.Bof();
    eof_ = rs.Eof();
    if (!bof_ && !eof_) zakladka_ = rs.Bookmark();
}

PowrotDoWiersza::~PowrotDoWiersza() {
    try {
        wroc();
    } catch (...) {
        // The row is gone (or the set closed): the walk's own position stands.
    }
}

void PowrotDoWiersza::wroc() {
    if (!otwarty_ || !rs_.otwarty()) return;
    if (zakladka_.isValid()) {
        rs_.setBookmark(zakladka_);
    } else if (rs_.RecordCount() > 0) {
        // Before the first row or after the last, as it stood.
        if (bof_) {
            rs_.MoveFirst();
            rs_.MovePrevious();
        } else if (eof_) {
            rs_.MoveLast();
            rs_.MoveNext();
        }
    }
}

} // namespace klient::db
