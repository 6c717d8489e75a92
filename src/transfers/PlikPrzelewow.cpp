#include "transfers/PlikPrzelewow.h"

#include "common/Uprawnienia.h"
#include "common/base/Bledy.h"
#include "common/base/Dialogs.h"
#include "common/base/Globalne.h"
#include "common/base/ObslugaBledu.h"
#include "common/base/StronyKodowe.h"
#include "common/base/ZapisPliku.h"
#include "db/EnvTQ.h"
#include "db/Polaczenie.h"
#include "db/Recordset.h"
#include "transfers/AutoryzacjaPrzelewu.h"
#include "transfers/KontroleTekstu.h"
#include "transfers/KontroleUS.h"
#include "transfers/LiniaPrzelewu.h"
#include "transfers/Numeracja.h"
#include "transfers/PolaPrzelewu.h"
#include "transfers/Przelew.h"
#include "transfers/RekordElixir.h"
#include "db/PowrotDoWiersza.h"
#include "db/Transakcja.h"
#include "common/base/Formatowanie.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>

#include <memory>

#include <optional>

namespace klient::przelewy {

const QString ZapytanieWysylki = QStringLiteral(
    "SELECT Przelewy.* FROM Przelewy WHERE (Numer_transmisji < 1) AND Wyslij = 1 ORDER BY Numer_przelewu");

QString PlikPrzelewowDlaBanku(bool trybPliku) {
    return QDir(G().KatalogProgramu).filePath(trybPliku ? QStringLiteral("wy/tq.Dat") : QStringLiteral("wy/PRZELEWY.DBF"));
}

QString PlikElixirWysylki() { return QDir(G().KatalogProgramu).filePath(QStringLiteral("tmp/przelewy.txt")); }

namespace {

using namespace przelew;

struct DaneRachunku {
    QString Klient, Konto, Subkonto, Wklad;
    QVariant NrRach;
};

// What the run looks up for every row, read once before the first.
struct Slowniki {
    QHash<QString, DaneRachunku> aktywne;     // active accounts by number
    QSet<QString> operatora;                  // accounts available to the operator
    QSet<qint64> banki;                       // sort codes of the bank directory

    static QString klucz(const QString& rachunek) { return rachunek.toCaseFolded(); }

    void czytaj(db::Polaczenie& p) {
        auto q = p.przygotuj(QStringLiteral(
            "SELECT Rachunek, Klient, Konto, Subkonto, Wklad, NrRach FROM Rachunki WHERE Aktywne = 1 ORDER BY Identyfikator"));
        while (q.krok()) {
            const QString k = klucz(q.tekst(0));
            if (aktywne.contains(k)) continue;   // the first in the order of the list counts
            aktywne.insert(k, {q.tekst(1), q.tekst(2), q.tekst(3).trimmed(), q.tekst(4), q.wartosc(5)});
        }
        auto o = p.przygotuj(QStringLiteral(
            "SELECT Rachunki.Rachunek FROM Rachunki, RachunkiDostepne "
            "WHERE Rachunki.NrRach = RachunkiDostepne.NrRach AND RachunkiDostepne.Numer = ?"));
        o.bindAll({G().NumerOperatora});
        while (o.krok()) operatora.insert(klucz(o.tekst(0)));
        auto b = p.przygotuj(QStringLiteral("SELECT Numer FROM Banki"));
        while (b.krok()) {
            bool ok = false;
            const qint64 n = b.tekst(0).trimmed().toLongLong(&ok);
            if (ok) banki.insert(n);
        }
    }
};

// The two files of the run, made at the first written transfer and in place only once
// both are whole on the disk and the rows written are saved. An error leaves neither.
class Pliki {
public:
    explicit Pliki(bool trybPliku) : sciezkaPrzelewow_(PlikPrzelewowDlaBanku(trybPliku)), sciezkaElixir_(PlikElixirWysylki()) {}

    bool utworzone() const { return przelewy_ != nullptr; }

    void dopisz(const QByteArray& linia, const QByteArray& liniaElixir) {
        if (!przelewy_) {
            przelewy_ = std::make_unique<ZapisPliku>(sciezkaPrzelewow_);
            elixir_ = std::make_unique<ZapisPliku>(sciezkaElixir_);
        }
        przelewy_->zapisz(linia + "\r\n");
        elixir_->zapisz(liniaElixir + "\r\n");
    }

    // Puts both files in place; until the rows are saved with them, porzuc() takes them out.
    void zamknij() {
        if (!przelewy_) return;
        wMiejscu_ = true;
        przelewy_->zatwierdz();
        elixir_->zatwierdz();
    }

    // Drops what this run wrote: a package must not carry transfers whose rows were not
    // saved as its own.
    void porzuc() {
        przelewy_.reset();
        elixir_.reset();
        if (!wMiejscu_) return;
        QFile::remove(sciezkaPrzelewow_);
        QFile::remove(sciezkaElixir_);
        wMiejscu_ = false;
    }

private:
    QString sciezkaPrzelewow_, sciezkaElixir_;
    std::unique_ptr<ZapisPliku> przelewy_, elixir_;
    bool wMiejscu_ = false;
};

enum class Wynik { Pomin, Stop, Zapisz };

// What a run that sends fewer transfers than are marked says of the rest.
QString PozostajaWKolejce(int liczba) {
    return QStringLiteral("Nie wysłano przelewów zaznaczonych do wysłania: %1\r\nPozostają w kolejce do wysłania.").arg(liczba);
}

class Przygotowanie {
public:
    Przygotowanie(db::Polaczenie& p, db::Recordset& rs, bool prawo19, bool prawo20, const Slowniki& s)
        : p_(p), rs_(rs), prawo19_(prawo19), prawo20_(prawo20), s_(s) {}

    Wynik sprawdz() {
        if (!wybrany()) return Wynik::Pomin;

        const QString nadawca = tekst(rs_, "Rachunek_nadawcy");
        const auto rachunek = s_.aktywne.constFind(Slowniki::klucz(nadawca));
        if (rachunek == s_.aktywne.cend())
            return stop(QStringLiteral("Z rachunku ") + nadawca + QStringLiteral(" nie można robić przelewów.\r\n"));

        // The bank-side data of the debit account and both sort codes.
        rs_.setValue(QStringLiteral("Klient"), rachunek->Klient);
        rs_.setValue(QStringLiteral("Konto"), rachunek->Konto);
        rs_.setValue(QStringLiteral("Subkonto"), rachunek->Subkonto);
        rs_.setValue(QStringLiteral("Wklad"), rachunek->Wklad);
        rs_.setValue(QStringLiteral("NrRach"), rachunek->NrRach);
        const QChar rodzajZus = zus(rs_);
        const bool lokataLubWyplata = rodzajZus == QLatin1Char(rodzaj::Lokata) || rodzajZus == QLatin1Char(rodzaj::Autowyplata);
        const QString odbiorca = tekst(rs_, "Rachunek_odbiorcy");
        const qint64 bankNadawcy = numerBanku(nadawca);
        const qint64 bankOdbiorcy = lokataLubWyplata ? bankNadawcy : numerBanku(odbiorca);
        rs_.setValue(QStringLiteral("Bank_nadawca"), bankNadawcy);
        rs_.setValue(QStringLiteral("Bank_odbiorca"), bankOdbiorcy);

        if (prawo20_ && !s_.operatora.contains(Slowniki::klucz(nadawca))) return Wynik::Pomin;

        if (rs_.liczba(QStringLiteral("Numer_przelewu")) <= 0) {
            const int n = DajNumerPrzelewu(p_);
            rs_.setValue(QStringLiteral("Numer_przelewu"), n);
            if (n <= 0) return odmowa(QStringLiteral("Niepoprawny numer przelewu: ") + QString::number(n));
        }

        if (numerBankuZRachunku(odbiorca) == QLatin1String("10101023") && rodzajZus != QLatin1Char(rodzaj::Zus))
            return stop(QStringLiteral("Przelew do ZUS musi być wysłany formatką\r\n\r\n"));

        if (rodzajZus == QLatin1Char(rodzaj::UrzadSkarbowy)) {
            if (auto w = sprawdzUrzadSkarbowy(odbiorca)) return *w;
        }
        if (rodzajZus == QLatin1Char(rodzaj::Zus)) {
            QString r = odbiorca, t1 = tekst(rs_, "Tytul_1"), t2 = tekst(rs_, "Tytul_2"), t3 = tekst(rs_, "Tytul_3"),
                    t4 = tekst(rs_, "Tytul_4");
            const QString odpowiedz = SprawdzPrzelewZUS(p_, r, t1, t2, t3, t4);
            if (!odpowiedz.isEmpty()) return stop(odpowiedz + QStringLiteral("\r\n"));
        }
        if (const QString znak = NiedozwolonyZnak(rs_); !znak.isEmpty()) return odmowa(znak);

        if (!lokataLubWyplata) {
            if (!s_.banki.contains(bankOdbiorcy)) return stop(QStringLiteral("Brak banku w bazie banków\r\n"));
            const qsizetype kreska = odbiorca.indexOf(QLatin1Char('-'));
            if (kreska >= 0 && kreska != 8)
                return stop(QStringLiteral("Zły format rachunku ") + odbiorca + QStringLiteral("\r\n"));
        }

        const Kwota k = kwota(rs_, "Kwota").value_or(Kwota());
        if (k <= Kwota()) return stop(QStringLiteral("Zła kwota przelewu: ") + KwotaWKomunikacie(k) + QStringLiteral("\r\n"));

        if (const auto w = sprawdzAutoryzacje()) return *w;

        // A transfer that a transmission already delivered is never sent again.
        if (rs_.liczba(QStringLiteral("Numer_transmisji")) > 0) return Wynik::Pomin;
        return Wynik::Zapisz;
    }

private:
    std::optional<Wynik> sprawdzUrzadSkarbowy(const QString& odbiorca) {
        const QString t = tekst(rs_, "Tytul_1").toUpper();
        if (t.startsWith(QLatin1String("/TI/N"))) {
            const QString reszta = t.mid(5);
            const qsizetype ukosnik = reszta.indexOf(QLatin1Char('/'));
            if (ukosnik >= 0) {
                const QString nip = reszta.left(ukosnik);
                if (!nip.isEmpty() && nip.contains(QLatin1Char('-')))
                    return stop(QStringLiteral("Niedozwolony znak '-' w polu NIP\r\n") + nip + QStringLiteral("\r\n"));
            }
        }
        QString rachunek = odbiorca;
        const QString kontrola = SprawdzRachunekKontrolowany(p_, rachunek, QString(QLatin1Char(rodzaj::UrzadSkarbowy)));
        if (kontrola != QLatin1String("ok")) return stop(kontrola + QStringLiteral("\r\n"));

        const QString tytuly = (tekst(rs_, "Tytul_1") + tekst(rs_, "Tytul_2") + tekst(rs_, "Tytul_3")).toUpper();
        const qsizetype okr = tytuly.indexOf(QLatin1String("/OKR/"));
        if (okr < 0) return std::nullopt;
        const QString poOkr = tytuly.mid(okr + 5);
        const qsizetype sfp = poOkr.indexOf(QLatin1String("/SFP/"));
        if (sfp < 0) return std::nullopt;
        QString okres = poOkr.left(sfp);
        const QString poSfp = poOkr.mid(sfp + 5);
        const qsizetype koniec = poSfp.indexOf(QLatin1Char('/'));
        const QString symbol = koniec < 0 ? poSfp : poSfp.left(koniec);
        const QString odpowiedz = SprawdzFormularzPlatnosci(p_, symbol, odbiorca, okres);
        if (!odpowiedz.isEmpty()) return stop(odpowiedz + QStringLiteral("\r\n"));
        return std::nullopt;
    }

    // Selection: marked, in no open package, the operator's own (or right 19), in the tranche.
    bool wybrany() const {
        const auto& g = G();
        if (!rs_.flaga(QStringLiteral("Wyslij")) || !rs_.flaga(QStringLiteral("Zamknieta"))) return false;
        if (rs_.liczba(QStringLiteral("Operator")) != g.NumerOperatora && !prawo19_) return false;
        return !g.PracaZPaczkami || rs_.flaga(QStringLiteral("Paczka"));
    }

    // The signatures; an error of the check is reported as the check reports it, and
    // refuses the transfer.
    std::optional<Wynik> sprawdzAutoryzacje() {
        QString tekst;
        try {
            tekst = OdmowaAutoryzacjiPrzelewu(p_, rs_, &autoryzacje_);
        } catch (const std::exception& e) {
            ObslugaBledu(QStringLiteral("Przelewy AutoryzacjaOK"), e);
            return stop(QString());
        }
        if (tekst.isEmpty()) return std::nullopt;
        return odmowa(tekst, Ikona::Stop);
    }

public:
    // The marked transfers after the current row that this run would have sent.
    int zaznaczonePo() {
        const db::PowrotDoWiersza powrot(rs_);
        int n = 0;
        for (rs_.MoveNext(); !rs_.Eof(); rs_.MoveNext()) {
            if (!wybrany() || rs_.liczba(QStringLiteral("Numer_transmisji")) > 0) continue;
            if (prawo20_ && !s_.operatora.contains(Slowniki::klucz(tekst(rs_, "Rachunek_nadawcy")))) continue;
            ++n;
        }
        return n;
    }

private:
    // The message of a refused transfer, ended by its number.
    Wynik stop(const QString& tekst) { return odmowa(tekst + QStringLiteral("Przelew numer:") + liczba(rs_, "Numer_przelewu")); }
    // A refusal stops the run: its message says also what stays behind, the refused
    // transfer and the marked ones after it, since the run sends none of them.
    Wynik odmowa(const QString& tekst, Ikona ikona = Ikona::Wykrzyknik) {
        MsgBox(tekst + QStringLiteral("\r\n\r\n") + PozostajaWKolejce(1 + zaznaczonePo()), Przyciski::OK, ikona);
        return Wynik::Stop;
    }

    db::Polaczenie& p_;
    db::Recordset& rs_;
    bool prawo19_;
    bool prawo20_;
    const Slowniki& s_;
    PamiecAutoryzacji autoryzacje_;   // the run changes neither accounts nor signers
};

void przygotuj(db::Polaczenie& p, db::Recordset& rs, const std::function<void()>& otworzDoWysylki) {
    auto& g = G();
    const bool trybPliku = g.PlikNaDyskietke;
    const bool prawo20 = Mamprawo(20, false);

    Slowniki slowniki;
    slowniki.czytaj(p);
    if (slowniki.aktywne.isEmpty()) {
        MsgBox(QStringLiteral("Brak rachunków, z których można robić przelewy"), Przyciski::OK, Ikona::Stop);
        return;
    }
    if (!trybPliku) {
        if (!g.WyslacZaznaczone) return;
        otworzDoWysylki();
    }
    if (!rs.otwarty() || rs.RecordCount() == 0) return;
    const bool prawo19 = Mamprawo(19, false);

    Pliki pliki(trybPliku);
    Przygotowanie sprawdzenie(p, rs, prawo19, prawo20, slowniki);
    int poLimicie = 0;   // the marked transfers left out for the limit of one package
    try {
        rs.MoveFirst();
        while (!rs.Eof()) {
            const Wynik w = sprawdzenie.sprawdz();
            if (w == Wynik::Stop) break;
            if (w == Wynik::Zapisz) {
                ++g.LiczbaPrzelewowDoWyslania;
                if (g.ListaDoWyslania) rs.setValue(QStringLiteral("Numer_transmisji"), wysylka::WPaczce);
                QString odbiorca = tekst(rs, "Rachunek_odbiorcy");
                if (odbiorca.contains(QLatin1Char(',')))
                    rs.setValue(QStringLiteral("Rachunek_odbiorcy"), odbiorca.replace(QLatin1Char(','), QLatin1Char(' ')));
                pliki.dopisz(DajLiniePrzelewu(rs), doWin1250(DajRekordElixir(rs)));
            }
            if (g.TerminalKlienta &&
                static_cast<float>(g.LiczbaPrzelewowDoWyslania) >= static_cast<float>(g.MaxPrzelewow)) {
                poLimicie = sprawdzenie.zaznaczonePo();
                break;
            }
            rs.MoveNext();
        }
        // The rows written and the changes made to the rows looked at are saved together,
        // in one transaction, only when the run wrote something. The walk before it holds
        // no transaction: its messages never wait with the database locked for writing.
        if (pliki.utworzone()) {
            pliki.zamknij();
            db::Transakcja t(p);
            rs.UpdateBatchWTransakcji();
            t.zatwierdz();
        }
        if (poLimicie > 0)
            MsgBox(QStringLiteral("Jedna wysyłka obejmuje najwyżej tyle przelewów, ile podaje \"Max przelewów\" w "
                                  "parametrach programu: %1.\r\n\r\n")
                           .arg(g.MaxPrzelewow) +
                       PozostajaWKolejce(poLimicie),
                   Przyciski::OK, Ikona::Informacja);
    } catch (...) {
        pliki.porzuc();
        g.LiczbaPrzelewowDoWyslania = 0;
        try {
            rs.Requery();   // the rows as the database holds them again
        } catch (...) {
        }
        throw;
    }
    if (rs.otwarty() && rs.RecordCount() > 0) rs.MoveFirst();
}

} // namespace

void PrzygotujPrzelewy(db::Polaczenie& p, db::Recordset& rs) {
    zObsluga(QStringLiteral("Przelewy PrzygotujPrzelewy "), [&] {
        przygotuj(p, rs, [&] {
            if (rs.otwarty()) rs.Close();
            rs.Open(p, ZapytanieWysylki);
        });
    });
}

void PrzygotujPrzelewy() {
    zObsluga(QStringLiteral("Przelewy PrzygotujPrzelewy "), [&] {
        auto& env = db::Env();
        przygotuj(env.dbBaza(), env.rsdatPrzelewy(), [&] {
            if (env.rsdatPrzelewy().otwarty()) env.rsdatPrzelewy().Close();
            env.ustawTekstPolecenia(QStringLiteral("datPrzelewy"), ZapytanieWysylki);
            env.datPrzelewy();
        });
    });
}

} // namespace klient::przelewy
