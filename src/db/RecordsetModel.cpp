/*
 * Presents a result set to Qt views as a table that cannot be edited. The columns are resolved
 * into two parallel vectors, field indexes in pola_ and captions, masks and sizing hints in
 * pokazane_, and the per-column methods look a column up there by the same index. Cell values are
 * read from the set on each call and turned into text by declared type, so only the column layout
 * is cached. Changes made directly on the set reach the views through odswiez(), which compares
 * the set's version and open state with those it saw last.
 */
#include "db/RecordsetModel.h"

#include "common/base/Formatowanie.h"

#include <cmath>

namespace klient::db {

RecordsetModel::RecordsetModel(Recordset& rs, QObject* parent) : QAbstractTableModel(parent), rs_(rs) {
    przeliczKolumny();
    otwarty_ = rs_.otwarty();
    wersja_ = rs_.wersja();
}

void RecordsetModel::ustawKolumny(const std::vector<Kolumna>& kolumny) {
    beginResetModel();
    wybrane_ = kolumny;
    przeliczKolumny();
    endResetModel();
}

void RecordsetModel::przeliczKolumny() {
    pola_.clear();
    pokazane_.clear();
    // With no columns chosen, a closed set gives no columns, because its fields are unknown.
    // Chosen columns are kept even while it is closed, so their captions can be shown before the
    // set is opened.
    if (wybrane_.empty()) {
        if (!rs_.otwarty()) return;
        for (int i = 0; i < rs_.FieldsCount(); ++i) {
            pola_.push_back(i);
            pokazane_.push_back({rs_.opisPola(i).nazwa, rs_.opisPola(i).nazwa});
        }
        return;
    }
    for (const Kolumna& k : wybrane_) {
        // The -1 keeps pola_ as long as pokazane_; data() then returns nothing for that column
        // instead of reading a wrong field.
        pola_.push_back(rs_.otwarty() ? rs_.indeksPola(k.pole) : -1);
        Kolumna pokazana = k;
        if (pokazana.naglowek.isEmpty()) pokazana.naglowek = k.pole;
        pokazane_.push_back(std::move(pokazana));
    }
}

int RecordsetModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !rs_.otwarty()) return 0;
    return rs_.RecordCount();
}

int RecordsetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(pokazane_.size());
}

QString RecordsetModel::tekstWartosci(const QVariant& v, const OpisPola& opis) {
    if (!v.isValid() || v.isNull()) return QString();
    switch (opis.typ) {
    case TypPola::Kwota:
        // An integer already counts Kwota's units and is passed on as it is. A floating value is
        // first multiplied by Kwota::Skala and rounded to the nearest unit, since truncation could
        // lose a unit to binary error.
        if (v.typeId() == QMetaType::LongLong) return KwotaNaEkranie(Kwota::zJednostek(v.toLongLong()));
        if (v.typeId() == QMetaType::Double) return KwotaNaEkranie(Kwota::zJednostek(std::llround(v.toDouble() * Kwota::Skala)));
        return v.toString();
    case TypPola::Data:
        // Keeps the yyyy-MM-dd part and drops a time that follows it.
        return v.toString().left(10);
    case TypPola::TakNie:
        return v.toDouble() != 0 ? QStringLiteral("Tak") : QStringLiteral("Nie");
    default:
        break;
    }
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        // Whole numbers lose their fraction (3.0 gives "3"), others get a decimal comma (2.5 gives
        // "2,5"). The finite and 1e15 tests also keep the cast to qint64 within range.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15) return QString::number(static_cast<qint64>(d));
        return QString::number(d, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    }
    if (v.typeId() == QMetaType::QByteArray) return QString();
    return v.toString();
}

QVariant RecordsetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !rs_.otwarty()) return {};
    const int kolumna = index.column();
    if (kolumna < 0 || kolumna >= static_cast<int>(pola_.size()) || pola_[static_cast<std::size_t>(kolumna)] < 0)
        return {};
    const int pole = pola_[static_cast<std::size_t>(kolumna)];
    const OpisPola& opis = rs_.opisPola(pole);
    if (role == Qt::DisplayRole) {
        const QString tekst = tekstWartosci(rs_.wartoscWiersza(index.row(), pole), opis);
        // The mask receives the finished display text, which is empty for a null value, so a mask
        // has to accept an empty string.
        const auto& maska = pokazane_[static_cast<std::size_t>(kolumna)].maska;
        return maska ? maska(tekst) : tekst;
    }
    if (role == Qt::TextAlignmentRole) {
        const bool liczbowe = opis.typ == TypPola::Kwota || opis.typ == TypPola::Calkowita || opis.typ == TypPola::Rzeczywista;
        return QVariant::fromValue(Qt::Alignment(liczbowe ? (Qt::AlignRight | Qt::AlignVCenter) : (Qt::AlignLeft | Qt::AlignVCenter)));
    }
    return {};
}

QString RecordsetModel::poleKolumny(int kolumna) const {
    if (kolumna < 0 || kolumna >= static_cast<int>(pokazane_.size())) return {};
    return pokazane_[static_cast<std::size_t>(kolumna)].pole;
}

QString RecordsetModel::najszerszyTekst(int kolumna) const {
    if (kolumna < 0 || kolumna >= static_cast<int>(pola_.size())) return {};
    const auto& maska = pokazane_[static_cast<std::size_t>(kolumna)].maska;
    // The given pattern wins over the mask, and the mask over the declared type. The first two
    // need no field, so they answer even while the set is closed.
    if (!pokazane_[static_cast<std::size_t>(kolumna)].wzor.isEmpty()) return pokazane_[static_cast<std::size_t>(kolumna)].wzor;
    if (maska) return maska(QString(26, QLatin1Char('0')));   // a full account number
    const int pole = pola_[static_cast<std::size_t>(kolumna)];
    if (pole < 0 || !rs_.otwarty()) return {};
    const OpisPola& opis = rs_.opisPola(pole);
    constexpr int NajdluzszaNazwa = 35;   // a name line, a title line
    switch (opis.typ) {
    case TypPola::Tekst:
    case TypPola::Znaki:
        // A declared size of 10 gives ten letters; a size of 60, or none, gives 35.
        return QString(qMin(opis.rozmiar > 0 ? opis.rozmiar : NajdluzszaNazwa, NajdluzszaNazwa), QLatin1Char('N'));
    case TypPola::DlugiTekst: return QString(NajdluzszaNazwa, QLatin1Char('N'));
    case TypPola::Kwota: return QStringLiteral("-999 999 999,99");
    case TypPola::Data: return QStringLiteral("0000-00-00");
    case TypPola::Calkowita: return QStringLiteral("00000000");
    case TypPola::Rzeczywista: return QStringLiteral("000000000,00");
    case TypPola::TakNie: return QStringLiteral("Tak");
    default: return {};
    }
}

bool RecordsetModel::ustepuje(int kolumna) const {
    return kolumna >= 0 && kolumna < static_cast<int>(pokazane_.size()) && pokazane_[static_cast<std::size_t>(kolumna)].ustepuje;
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return section + 1;
    if (section < 0 || section >= static_cast<int>(pokazane_.size())) return {};
    return pokazane_[static_cast<std::size_t>(section)].naglowek;
}

int RecordsetModel::biezacyWiersz() const {
    if (!rs_.otwarty()) return -1;
    const int p = rs_.AbsolutePosition();
    // Positions in the set count from 1 and rows in the model from 0, so position 1 is row 0 and
    // anything not positive becomes -1.
    return p > 0 ? p - 1 : -1;
}

void RecordsetModel::ustawBiezacyWiersz(int wiersz) {
    if (!rs_.otwarty() || wiersz < 0 || wiersz >= rs_.RecordCount()) return;
    // Stops here when the row is already current, so a view that answers the signal by setting the
    // same row does not go round in a loop.
    if (biezacyWiersz() == wiersz) return;
    rs_.setAbsolutePosition(wiersz + 1);
    emit biezacyWierszZmieniony(wiersz);
}

void RecordsetModel::odswiez() {
    const bool otwarty = rs_.otwarty();
    if (otwarty != otwarty_ || rs_.wersja() != wersja_) {
        beginResetModel();
        przeliczKolumny();
        otwarty_ = otwarty;
        wersja_ = rs_.wersja();
        endResetModel();
    }
    // Sent on every call, even without a reset, so that moves of the cursor made directly on the
    // set reach the view.
    emit biezacyWierszZmieniony(biezacyWiersz());
}

} // namespace klient::db
