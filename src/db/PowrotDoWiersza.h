#pragma once
// Gives a set its current row back at the end of a walk over it. A command that walks
// the rows of a list shown in a window (to print, save or sum them) leaves the row the
// user chose current, however the walk ends (a throw included). A set that stood before
// its first row or after its last is put back there; a row removed meanwhile leaves the
// set where the walk left it.
#include "db/Recordset.h"

namespace klient::db {

class PowrotDoWiersza {
public:
    explicit PowrotDoWiersza(Recordset& rs);
    ~PowrotDoWiersza();
    PowrotDoWiersza(const PowrotDoWiersza&) = delete;
    PowrotDoWiersza& operator=(const PowrotDoWiersza&) = delete;
    // Puts the row back now (the destructor then does it again, harmlessly).
    void wroc();
private:
    Recordset& rs_;
    Zakladka zakladka_;
    bool otwarty_ = false, bof_ = false, eof_ = false;
};

} // namespace klient::db
