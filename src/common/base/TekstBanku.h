#pragma once
// Lines and fields of the bank's comma text files (statuses, balances, operations, the
// bank's tables). A line is cut into fields by position: most fields run up to the next
// comma; a field that may itself hold commas runs up to a double quote followed by a
// comma. Each importer states its own order of cuts; the pieces come back raw, with
// their quotes, so the importer chooses the cleaner (`PoleCSV`, `PoleCSVNaWindows`, …).
#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace klient {

// The lines of a text: cut at LF, a CR before the LF dropped; a last line without an end
// is kept when it is not empty. Bytes are unchanged: no code page is applied.
QList<QByteArray> LinieTekstu(const QByteArray& tresc);

// Walks one line from its start.
class CiecieLinii {
public:
    explicit CiecieLinii(QByteArray linia);

    // The piece up to the next comma, the comma consumed and not returned. Without a
    // comma after the position: nullopt, and the position stays (reszta() gives the tail).
    std::optional<QByteArray> doPrzecinka();
    // The piece up to the first double quote that is directly followed by a comma: the
    // quote is returned with the piece, the comma consumed. Nullopt (position kept) when
    // the line holds no such pair after the position.
    std::optional<QByteArray> doCudzyslowuIPrzecinka();
    // The piece up to the next occurrence of `znacznik` (not returned); of the marker the
    // first `pominac` bytes are consumed, the rest starts the next piece (a "," before a
    // field's opening quote: pominac 1 leaves the quote to the next field). Nullopt
    // (position kept) when the marker does not follow.
    std::optional<QByteArray> doZnacznika(QByteArrayView znacznik, qsizetype pominac);
    // The piece up to the next comma, or the whole tail when no comma follows (the line
    // is then used up).
    QByteArray doPrzecinkaLubKonca();
    // Passes over one byte when it is `znak`; false (nothing passed) otherwise.
    bool pominZnak(char znak);
    // The piece up to the next occurrence of `ogranicznik` (such as "\",\""), which is
    // consumed and not returned. Nullopt (position kept) when it does not follow.
    std::optional<QByteArray> doOgranicznika(const QByteArray& ogranicznik) {
        return doZnacznika(ogranicznik, ogranicznik.size());
    }
    // Passes over `ile` bytes (not past the end).
    void pomin(qsizetype ile);
    // The bytes after the last piece taken.
    QByteArray reszta() const;
    // How many commas the line holds in all.
    qsizetype przecinkow() const;

private:
    QByteArray linia_;
    qsizetype poz_ = 0;
};

// A field cleaned as the bank's files need: every double quote and every comma removed,
// blanks at both ends trimmed; no code page change.
QString PoleCSV(const QString& pole);

} // namespace klient
