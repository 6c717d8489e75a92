// The frame of every transfer-file import.
#include "exchange/ImportPrzelewow.h"

#include "exchange/FormatyPrzelewow.h"
#include "exchange/ZnakiWymiany.h"
#include "common/Dziennik.h"
#include "common/base/Clock.h"
#include "common/base/Dialogs.h"
#include "common/base/Drukarka.h"
#include "common/base/Formatowanie.h"
#include "common/base/Funkcje.h"
#include "common/base/Kursor.h"
#include "common/base/Globalne.h"
#include "common/base/ObslugaBledu.h"
#include "common/base/OdczytPliku.h"
#include "common/base/StronyKodowe.h"
#include "common/base/ZapisPliku.h"
#include "db/EnvTQ.h"
#include "db/Polaczenie.h"
#include "db/Recordset.h"
#include "db/PunktPrzerwania.h"
#include "db/Transakcja.h"
#include "transfers/Numeracja.h"
#include "transfers/Paczki.h"
#include "transfers/Przelew.h"

#include <QDir>
#include <QFile>

namespace klient::wymiana {

namespace {

const QString CRLF = QStringLiteral("\r\n");

struct Czytnik {
    QString rodzaj;   // the format's name
    QString slowo;    // of the journal line
    QString miejsce;  // of the error report
};

// The pointer leads into a static table and stays valid for the whole run. Null means an unknown
// kind, which WczytajPrzelewy answers by doing nothing.
const Czytnik* czytnik(const QString& rodzaj) {
    static const Czytnik czytniki[] = {
        {format::Elixir, QStringLiteral(" ELIXIR plik: "), QStringLiteral("ImportPrzelewow WczytajElixir ")},
        {format::DBF, QStringLiteral(" DBF plik: "), QStringLiteral("ImportPrzelewów WczytajDBF ")},
        {format::SDF, QStringLiteral(" TXT plik: "), QStringLiteral("ImportPrzelewow WczytajTXT ")},
        {format::Delimited, QStringLiteral(" TXT plik: "), QStringLiteral("ImportPrzelewow WczytajTXT ")},
        {format::VideoTel, QStringLiteral(" VideoTel plik: "), QStringLiteral("ImportPrzelewow WczytajVideoTel ")},
        {format::AutowyplataING, QStringLiteral(" AutowyplataING plik: "), QStringLiteral("ImportPrzelewow AutowyplataING ")},
    };
    for (const Czytnik& c : czytniki)
        if (c.rodzaj == rodzaj) return &c;
    return nullptr;
}

QString kolumna(const char* nazwa, int i) { return QLatin1String(nazwa) + QString::number(i); }

// For columns the table may lack: a missing one is skipped, while the plain setValue calls in
// wypelnij count on theirs being there.
void ustaw(db::Recordset& rs, const QString& pole, const QVariant& v) {
    if (rs.indeksPola(pole) >= 0) rs.setValue(pole, v);
}

// The columns of a new imported transfer: what the file gives, then the fixed values.
void wypelnij(db::Recordset& rs, const PrzelewWymiany& w) {
    const Globalne& g = G();
    rs.setValue(QStringLiteral("Kwota"), w.kwota);
    rs.setValue(QStringLiteral("Waluta"), w.waluta);
    rs.setValue(QStringLiteral("Rachunek_nadawcy"), w.rachunekNadawcy);
    rs.setValue(QStringLiteral("Rachunek_odbiorcy"), w.rachunekOdbiorcy);
    const QString klient[4] = {g.NazwaKlienta1, g.NazwaKlienta2, g.NazwaKlienta3, g.NazwaKlienta4};
    for (int i = 0; i < 4; ++i) {
        const auto j = static_cast<size_t>(i);
        rs.setValue(kolumna("Nazwa_nadawcy_", i + 1), w.maNadawce ? w.nazwaNadawcy[j] : klient[i]);
        rs.setValue(kolumna("Nazwa_odbiorcy_", i + 1), w.nazwaOdbiorcy[j]);
        rs.setValue(kolumna("Tytul_", i + 1), w.tytul[j]);
    }
    // An empty bank text is not written, so the column stays as AddNew left it for SprawdzPrzelew
    // to complete.
    if (!w.bank1.isEmpty()) rs.setValue(QStringLiteral("Bank_1"), w.bank1);
    if (!w.bank2.isEmpty()) rs.setValue(QStringLiteral("Bank_2"), w.bank2);
    if (!w.wprowadzil.isEmpty()) ustaw(rs, QStringLiteral("Wprowadzil"), w.wprowadzil);
    if (w.maProwizje) ustaw(rs, QStringLiteral("Prowizja"), w.prowizja);
    const QDate dzis = Dzis();
    rs.setValue(QStringLiteral("Data_wyslania"), w.data.isValid() ? w.data : dzis);
    rs.setValue(QStringLiteral("Data_przygotowania"), dzis);
    rs.setValue(QStringLiteral("Zus"), QString(w.rodzaj));
    rs.setValue(QStringLiteral("Elixir"), true);
    rs.setValue(QStringLiteral("Bank_nadawca"), g.NumerBanku.toLongLong());
    rs.setValue(QStringLiteral("Bank_odbiorca"), 0);
    rs.setValue(QStringLiteral("Strona"), w.strona);
    rs.setValue(QStringLiteral("Priorytet"), w.priorytet);
    rs.setValue(QStringLiteral("Operator"), static_cast<int>(g.NumerOperatora));
    rs.setValue(QStringLiteral("Modul_2"), w.modul2);
    // From here on the values do not come from the file: the row starts unsent, with no
    // transmission number, waiting and unsigned.
    rs.setValue(QStringLiteral("Wyslij"), false);
    rs.setValue(QStringLiteral("Numer_transmisji"), 0);
    rs.setValue(QStringLiteral("Numer_transmisji_2"), 0);
    rs.setValue(QStringLiteral("Statut"), przelew::statut::Oczekujacy);
    rs.setValue(QStringLiteral("Autoryzacje"), przelew::BrakPodpisow);
}

// The transfer number of a row about to be saved.
void numeruj(db::Polaczenie& p, db::Recordset& rs) {
    // Called only in the writing pass, so rows dropped by the check take no number. A number below
    // 1 throws, which abandons the whole import.
    const int numer = przelewy::DajNumerPrzelewu(p);
    if (numer < 1) throw Blad(0, QStringLiteral("Nie można nadać numeru przelewu"));
    rs.setValue(QStringLiteral("Numer_przelewu"), numer);
}

void podsumowanie(const WynikImportu& w) {
    MsgBox(QStringLiteral("Wczytano %1 na kwotę %2").arg(w.wczytane).arg(KwotaWKomunikacie(w.suma)) + CRLF +
               QStringLiteral("Niewczytano %1").arg(w.odrzucone),
           Przyciski::OK, Ikona::Informacja);
}

} // namespace

// One state for the whole program; WczytajPrzelewy resets it at the start of a run, and a caller
// that goes around it finds what the last run left.
StanImportu& BiezacyImport() {
    static StanImportu s;
    return s;
}

WynikImportu ZapiszImport(db::Polaczenie& p, const PlikWymiany& plik, StanImportu& stan, const QString& slowo,
                          const QString& sciezka) {
    db::Recordset rs(QStringLiteral("ImportPrzelewow"));
    // The condition is never true: the query brings the columns but no rows, and the recordset
    // serves only to build new ones.
    rs.Open(p, QStringLiteral("SELECT * FROM Przelewy WHERE 0 = 1"));
    // First every row is completed and checked, with nothing written and nothing held.
    std::vector<bool> poprawne;
    // Gets one entry per transfer, refused ones included, because the second pass reads it by the
    // same index as plik.przelewy.
    poprawne.reserve(plik.przelewy.size());
    bool saNiepoprawne = false;
    for (const PrzelewWymiany& przelew : plik.przelewy) {
        // Keeps the windows alive during a long check. It belongs in this pass only, since
        // handling events with the transaction open could start other work inside it.
        PrzetworzZdarzenia();
        rs.AddNew();
        wypelnij(rs, przelew);
        bool dobry = false;
        if (przelew.odrzucenie.isEmpty()) {
            dobry = SprawdzPrzelew(p, rs, stan);
            // Only a row that fails the check raises the flag. One the reader refused does not, as
            // no answer to the question could keep it.
            saNiepoprawne = saNiepoprawne || !dobry;
        } else {
            DopiszNiepoprawny(rs, stan, przelew.odrzucenie, przelew.kwotaZPliku);
        }
        // The row served the check only and is thrown away; the writing pass fills it again from
        // the same transfer.
        rs.CancelUpdate();
        poprawne.push_back(dobry);
    }
    // The question comes only when some row failed the check, and before the transaction, so that
    // no lock waits for the operator. Without such rows the value is true and drops nothing.
    const bool tylkoPoprawne = !saNiepoprawne || TylkoPoprawne(stan);

    // Then the rows kept are written in one transaction, into the list's package only
    // while it is still open: a close on another terminal since the file was read leaves
    // the whole file out.
    WynikImportu w;
    std::vector<std::exception_ptr> bledyKontrahentow;   // reported once the transaction is over
    db::punktPrzerwania("ImportPrzelewow zapis");
    db::Transakcja t(p);
    // Package number 0 means that the list works on no package. The return leaves `t` uncommitted,
    // with nothing written yet.
    if (G().NumerPaczki != 0 && !przelewy::PaczkaOtwarta(p, G().NumerPaczki)) {
        w.paczkaZamknieta = true;
        w.odrzucone = static_cast<int>(plik.przelewy.size());
        return w;
    }
    for (std::size_t i = 0; i < plik.przelewy.size(); ++i) {
        const PrzelewWymiany& przelew = plik.przelewy[i];
        // With one valid row, one invalid and one refused by the reader, Yes gives 1 saved and 2
        // rejected, No gives 2 and 1.
        if (!przelew.odrzucenie.isEmpty() || (!poprawne[i] && tylkoPoprawne)) {
            ++w.odrzucone;
            continue;
        }
        rs.AddNew();
        wypelnij(rs, przelew);
        numeruj(p, rs);
        StanImportu ponownie;   // the row was listed already when it was checked above
        // The check has to run again because it also completes the row, and the row completed
        // earlier was cancelled. Its result now decides only about the counterparty: an invalid
        // row the operator chose to keep is saved without touching the counterparties.
        if (SprawdzPrzelew(p, rs, ponownie)) AktualizujBazeKontrahentow(p, rs, &bledyKontrahentow);
        const Kwota k = rs.kwota(QStringLiteral("Kwota"));
        rs.UpdateBatchWTransakcji(db::adAffectCurrent);
        ++w.wczytane;
        w.suma += k;
    }
    // Written in the same transaction as the rows, so the journal never names an import that was
    // not stored.
    if (w.wczytane > 0)
        ZapiszWDzienniku(p, QStringLiteral("Wczytanie przelewów: ") + QString::number(w.wczytane) + slowo + sciezka);
    // An exception before this point leaves the transaction uncommitted and no row stored.
    // Counterparty failures were only collected, so they do not stop the transfers and are
    // reported after the commit.
    t.zatwierdz();
    for (const std::exception_ptr& b : bledyKontrahentow) ObslugaBledu(MiejsceAktualizacjiKontrahentow, b);
    return w;
}

void PotrzebaWydruku(StanImportu& stan) {
    if (!stan.SaNiepoprawne) return;
    // Printing and the report file have separate handlers: a printer failure, or the answer No,
    // still lets raport.txt be written.
    try {
        if (MsgBox(QStringLiteral("Drukować listę przelewów niepoprawnych ?"), Przyciski::TakNie, Ikona::Pytanie) ==
            Odpowiedz::Tak) {
            Drukarka& d = drukarka();
            d.ustawCzcionke(G().DomyslnyFont);
            // Each list line ends with CR LF, so the split leaves an empty last part, which must
            // not be printed.
            for (const QString& l : stan.ListaNiepoprawnych.split(CRLF, Qt::SkipEmptyParts)) d.drukuj(l);
            d.drukuj(QString());
            d.zakonczDokument();
        }
    } catch (const std::exception& e) {
        ObslugaBledu(QStringLiteral("ImportPrzelewow PotrzebaWydruku"), e);
    }
    try {
        const QString raport = QDir(G().KatalogProgramu).filePath(QStringLiteral("raport.txt"));
        ZapiszCalyPlik(raport, doWin1250(stan.ListaNiepoprawnych));
        MsgBox(QStringLiteral("Przelewy niepoprawne zapisano do pliku: ") + QDir::toNativeSeparators(raport), Przyciski::OK,
               Ikona::Informacja);
    } catch (const std::exception& e) {
        ObslugaBledu(QStringLiteral("ImportPrzelewow PotrzebaWydruku"), e);
    }
}

// Called after ZapiszImport has committed, so the file is offered for deletion only when its rows
// are stored. It is also reached when every row was rejected.
void UsunImportowanyPlik(const QString& plik) {
    if (!G().PytacOUsunImport) return;
    if (MsgBox(QStringLiteral("Usunąć importowany plik ") + CRLF + plik, Przyciski::TakNie, Ikona::Pytanie) == Odpowiedz::Tak)
        UsunPlik(plik);
}

void WczytajPrzelewy(const QString& rodzaj) {
    const Czytnik* c = czytnik(rodzaj);
    if (!c) return;
    // Must come before the lookup: each name in the table of czytnik is one that this call
    // registers, so `f` is not null below.
    DodajFormatyPrzelewow();
    const FormatWymiany* f = formatyWymiany().znajdz(c->rodzaj);
    StanImportu& stan = BiezacyImport();
    // Clears the rejected list and the remembered answer, which would otherwise carry over from
    // the run before.
    stan = StanImportu{};
    const QString sciezka = dialogs().otworzPlik(QString(), G().PlikDoWczytania, f->filtr());
    if (sciezka.isEmpty()) return;   // the operator chose no file: nothing was read, nothing to report
    QDir::setCurrent(G().KatalogProgramu);
    if (!PlikDoOdczytu(sciezka, true)) return;
    try {
        QFile plik;
        OtworzPlikDoOdczytu(plik, sciezka, 0, QString());
        // peek() does not move the read position, so the reader still gets the file from its first
        // byte. Three bytes are the length of a UTF-8 byte order mark.
        OdrzucPlikUtf8(plik.peek(3), sciezka);
        // The whole file is read before the database is touched; a BladFormatu from the reader
        // goes straight to the handler below.
        const PlikWymiany dane = f->czytaj(plik, StronaImportu());
        plik.close();
        const WynikImportu w = ZapiszImport(db::Env().dbBaza(), dane, stan, c->slowo, sciezka);
        // Nothing was stored, so the report, the offer to delete the file and the summary are left
        // out and the file remains for another try.
        if (w.paczkaZamknieta) {
            przelewy::PokazPaczkeZamknieta();
            return;
        }
        PotrzebaWydruku(stan);
        UsunImportowanyPlik(sciezka);
        podsumowanie(w);
    } catch (const std::exception& e) {
        ObslugaBledu(c->miejsce, e);
    }
}

} // namespace klient::wymiana
