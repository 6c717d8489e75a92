#pragma once
// A table model over a Recordset for the list windows' grids: the rows the set sees
// through its filter, the columns chosen by name with their captions, display text by
// the column's declared type (money "1234,50", dates "yyyy-MM-dd", "Tak"/"Nie"), and
// the current row kept in step with the set's cursor.
//
// The model reads the set; it never moves its cursor except through
// `ustawBiezacyWiersz`. After the set is requeried, refiltered or changed call
// `odswiez()` (a view may also call it on a timer: it only resets when the set changed).
#include "db/Recordset.h"

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace klient::db {

class RecordsetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Kolumna {
        QString pole;       // field name in the set
        QString naglowek;   // caption; the field name when empty
        // The display text of the field's text, when the column shows it through a mask.
        std::function<QString(const QString&)> maska = {};
        // A long free text (a name, a title line) that gives way to the other columns where
        // the grid is too narrow for all of them: shown shortened, whole in its tooltip.
        bool ustepuje = false;
        // The widest text the column shows, where its declared type allows a wider one (a
        // time in a text column, a count in a number column); empty: as the type says.
        QString wzor = {};
    };

    explicit RecordsetModel(Recordset& rs, QObject* parent = nullptr);

    // Chooses the columns shown; without a call every field is shown under its name.
    void ustawKolumny(const std::vector<Kolumna>& kolumny);

    Recordset& recordset() const { return rs_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The display text of a value of a column of the given declared type.
    static QString tekstWartosci(const QVariant& v, const OpisPola& opis);

    // The field a shown column reads ("" past the columns).
    QString poleKolumny(int kolumna) const;
    // A text as wide as the widest the column shows, for sizing the column: an account
    // through its mask, a name of its declared length (at most 35 characters), a date, an
    // amount; empty when the column is not known yet (the set is closed).
    QString najszerszyTekst(int kolumna) const;
    // Whether the column gives way to the others (Kolumna::ustepuje).
    bool ustepuje(int kolumna) const;

    // The row of the set's current row, or -1 when it stands before or after the rows.
    int biezacyWiersz() const;
    // Moves the set's cursor to the given row.
    void ustawBiezacyWiersz(int wiersz);

    // Resets the model when the set changed since the last look (requery, filter,
    // rows added or deleted, fields changed); then emits biezacyWierszZmieniony.
    void odswiez();

signals:
    void biezacyWierszZmieniony(int wiersz);

private:
    void przeliczKolumny();

    Recordset& rs_;
    std::vector<Kolumna> wybrane_;
    std::vector<int> pola_;          // field index per shown column (-1 when absent)
    std::vector<Kolumna> pokazane_;
    quint64 wersja_ = ~0ull;
    bool otwarty_ = false;
};

} // namespace klient::db
