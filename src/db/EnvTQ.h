#pragma once
// The shared data environment: one shared connection `dbBaza` for the program's
// life and the catalogue of 41 named commands, each with its own result set named
// `rs` followed by the command's name.
//
// Running a command (the method bearing its name, one argument per parameter in
// catalogue order) opens the connection when needed and opens the command's result
// set on its first row. Running a command whose result set is still open is an
// error (BladRs::ObiektOtwarty): callers test `rsdatXxx().State()` and close it first.
//
// Seven commands may have their text replaced (`ustawTekstPolecenia`): datPrzelewy,
// datZlecenia, datRachunki, datKontrahenci, datKontrolowane, datPaczki and
// datWydrukWyciagu. A text takes `?` placeholders (or `@name`, read as `?`): the
// values given with the text are bound first, then the run's own arguments. The
// text stays in force until it is replaced again.
#include "db/Polaczenie.h"
#include "db/Recordset.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <map>
#include <memory>

namespace klient::db {

class EnvTQ {
public:
    static EnvTQ& instance();

    // Names the database file and its key; the connection opens on first use.
    // The key stays in memory only, for reopening after a copy or compaction.
    // Opening puts the file's path (never the key) into G().PolaczenieBazy.
    void ustawBaze(const QString& sciezka, const QByteArray& klucz);
    const QString& sciezkaBazy() const { return sciezka_; }

    // The shared connection, opened when it is closed.
    Polaczenie& dbBaza();
    bool polaczona() const { return db_.otwarta(); }      // State == 1
    // How long the shared connection waits for another terminal's lock (see Polaczenie);
    // kept across reopening.
    void ustawLimitOczekiwania(int ms) { db_.ustawLimitOczekiwania(ms); }
    int limitOczekiwania() const { return db_.limitOczekiwania(); }
    void otworz();
    // Closes every open result set of the environment, then the connection.
    void zamknij();

    // For tests: forgets the database, the replaced texts and the filters, closes everything.
    void reset();

    // --- The catalogue -----------------------------------------------------------
    void datOperatorzy();
    void datPrzelewy();
    void datRachunkiOld();
    void datKontrahenci(const QVariant& ile);
    void datBanki();
    void datDziennik();
    void datSkrypt();
    void datAutoryzacje();
    void datDatyWyciagow();
    void datBiezace();
    void datParametry();
    void datOstatniNr();
    void datTransmisje();
    void datWyciagi(const QVariant& xNrRach, const QVariant& OdDaty, const QVariant& DoDaty);
    void datZus();
    void datZlecenia();
    void datPliki(const QVariant& CzyOdebrane = true);
    void datWersja();
    void datKontaLokat();
    void datAliasy();
    void datPrzelewyNiezrealizowane(const QVariant& xData_wyslania);
    void datHistoriaRachunku(const QVariant& xNrRach, const QVariant& xDataOd, const QVariant& xDataDo);
    void datFormatka();
    void datUS();
    void datModemy();
    void datKontrolowane(const QVariant& typ);
    void datPITY();
    void datPaczki();
    void datPrzelewyZaznaczone(const QVariant& Rachunek);
    void datWykazWzorcow();
    void datWzorcePrzelewow(const QVariant& XNUMER);
    void datDostepne();
    void datRachunki(const QVariant& Operator);
    void datOperatorzyRachunku(const QVariant& xNrRachunku);
    void datSzczegoly(const QVariant& Numer);
    void DatWyciagi2(const QVariant& xNrRach, const QVariant& xData, const QVariant& xPrzekroj);
    void datWydrukWyciagu();
    void datWyciagIII();
    void datRachunkiZaznacz(const QVariant& Numer);
    void datZleceniaOkresowe(const QVariant& NrRachunku);
    void datKontrahenciByRach(const QVariant& SzukanyRachunek);

    Recordset& rsdatOperatorzy();
    Recordset& rsdatPrzelewy();
    Recordset& rsdatRachunkiOld();
    Recordset& rsdatKontrahenci();
    Recordset& rsdatBanki();
    Recordset& rsdatDziennik();
    Recordset& rsdatSkrypt();
    Recordset& rsdatAutoryzacje();
    Recordset& rsdatDatyWyciagow();
    Recordset& rsdatBiezace();
    Recordset& rsdatParametry();
    Recordset& rsdatOstatniNr();
    Recordset& rsdatTransmisje();
    Recordset& rsdatWyciagi();
    Recordset& rsdatZus();
    Recordset& rsdatZlecenia();
    Recordset& rsdatPliki();
    Recordset& rsdatWersja();
    Recordset& rsdatKontaLokat();
    Recordset& rsdatAliasy();
    Recordset& rsdatPrzelewyNiezrealizowane();
    Recordset& rsdatHistoriaRachunku();
    Recordset& rsdatFormatka();
    Recordset& rsdatUS();
    Recordset& rsdatModemy();
    Recordset& rsdatKontrolowane();
    Recordset& rsdatPITY();
    Recordset& rsdatPaczki();
    Recordset& rsdatPrzelewyZaznaczone();
    Recordset& rsdatWykazWzorcow();
    Recordset& rsdatWzorcePrzelewow();
    Recordset& rsdatDostepne();
    Recordset& rsdatRachunki();
    Recordset& rsdatOperatorzyRachunku();
    Recordset& rsdatSzczegoly();
    Recordset& rsDatWyciagi2();
    Recordset& rsdatWydrukWyciagu();
    Recordset& rsdatWyciagIII();
    Recordset& rsdatRachunkiZaznacz();
    Recordset& rsdatZleceniaOkresowe();
    Recordset& rsdatKontrahenciByRach();

    // The child set of datWyciagIII: the WydrukWyciagu rows (by `kolej`) whose `Lp`
    // equals the `Lp` of the current row of rsdatWyciagIII.
    Recordset& DaneWyciagu();

    // --- By name ----------------------------------------------------------------
    static const QStringList& nazwyPolecen();                 // the 41 names
    // Runs a command by its name with its arguments (see the class comment).
    void wykonaj(const QString& polecenie, const QVariantList& argumenty = {});
    Recordset& rs(const QString& polecenie);                  // the command's result set
    // Replaces a command's text (only the seven named above; others: BladBazy).
    void ustawTekstPolecenia(const QString& polecenie, const QString& sql,
                             const QVariantList& parametry = {});
    QString tekstPolecenia(const QString& polecenie) const;
    QVariantList parametryPolecenia(const QString& polecenie) const;
    // Every result set of the environment (the Recordsets collection).
    QList<Recordset*> Recordsets();

    // Text of the program's SQL turned to the local engine: `@name` placeholders
    // become `?`, the words TRUE and FALSE outside quotes become 1 and 0.
    static QString naSQLite(const QString& sql);

private:
    EnvTQ();
    ~EnvTQ();
    struct Polecenie;
    Polecenie& polecenie(const QString& nazwa);
    const Polecenie& polecenie(const QString& nazwa) const;
    void uruchom(Polecenie& p, const QVariantList& argumenty);

    Polaczenie db_;
    QString sciezka_;
    QByteArray klucz_;
    std::vector<std::unique_ptr<Polecenie>> polecenia_;
};

inline EnvTQ& Env() { return EnvTQ::instance(); }

} // namespace klient::db
