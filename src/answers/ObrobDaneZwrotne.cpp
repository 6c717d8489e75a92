#include "answers/ObrobDaneZwrotne.h"

#include "answers/Biezace.h"
#include "answers/Historia.h"
#include "answers/PlikiOdebrane.h"
#include "answers/Pola.h"
#include "answers/Potwierdzenia.h"
#include "answers/SaldaIban.h"
#include "answers/SkryptWE.h"
#include "common/ArchiwumPakietow.h"
#include "common/Parametry.h"
#include "common/Szyfrowanie.h"
#include "common/WierszTransmisji.h"
#include "common/base/Dialogs.h"
#include "common/base/Funkcje.h"
#include "common/base/Globalne.h"
#include "common/base/Lorq32.h"
#include "common/base/ObslugaBledu.h"
#include "common/base/StronyKodowe.h"
#include "common/base/TekstBanku.h"
#include "db/PunktPrzerwania.h"
#include "db/Transakcja.h"
#include "db/UsuwanieHistorii.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cstdlib>

namespace klient::zwrotne {

namespace {

// Remembers the status and counter texts shown, for the failure report.
class PostepZapamietany : public Postep {
public:
    explicit PostepZapamietany(Postep& p) : p_(p) {}
    void status(const QString& t) override {
        status_ = t;
        p_.status(t);
    }
    void pasek(int w) override { p_.pasek(w); }
    void licznik(const QString& t) override {
        licznik_ = t;
        p_.licznik(t);
    }
    QString status_, licznik_;

private:
    Postep& p_;
};

class Obrobka {
public:
    Obrobka(db::Polaczenie& b, const ParametryObrobki& p, Postep& postep, bool ponownie)
        : p_(p), postep_(postep), s_(b, postep_), ponownie_(ponownie) {
        s_.katalogProgramu = p.katalogProgramu;
        s_.ponownie = ponownie;
        s_.numerTransmisji = p.numerTransmisji;
    }

    WynikObrobki deszyfrujIRozpakuj();
    WynikObrobki rozpakujZapisana();
    WynikObrobki przetworz();
    // The kept answer could not be taken out for a reason other than the copy itself
    // (`przyczyna` names the file): said so, it stays offered.
    WynikObrobki nieodczytana(const QString& przyczyna);
    // The received answer could not be kept (`przyczyna` names the file and the reason):
    // said so, it stays offered as it came.
    WynikObrobki niezapisana(const QString& przyczyna);
    // The kept received package put back as `paczka`: its archive copy, passed over for the
    // one in the program directory when it fails its check. A result when neither is there
    // intact (the answer cannot be read).
    std::optional<WynikObrobki> wezOdebrana(const QString& odebrana, const QString& zapasowa, const QString& paczka);
    // The key file `klucz` did not open the answer (the library's `kod`): it stays kept.
    WynikObrobki kluczNieOtworzyl(const QString& klucz, int kod);
    // The unpacking of `zip` into `we` failed for the system's side (`kod`): the answer is
    // sound and stays kept; a folder without room says so.
    WynikObrobki nierozpakowana(const QString& zip, const QString& we, int kod);
    // The box of both: what failed (`co`), why, and that the answer stays offered (`kiedy`:
    // what must come first, with its trailing blank; may be empty).
    WynikObrobki pozostaje(const QString& procedura, const QString& co, const QString& przyczyna, const QString& kiedy);

private:
    WynikObrobki wynik(KoniecObrobki k) {
        WynikObrobki w;
        w.koniec = k;
        w.bazaZgodna = bazaZgodna_;
        w.moznaZamknac = moznaZamknac_;
        w.wyniki = s_.wyniki;
        w.dataTransmisji = s_.dataTransmisji;
        w.czasTransmisji = s_.czasTransmisji;
        return w;
    }
    void czekaj(int sekundy) { p_.czekaj ? p_.czekaj(sekundy) : CzekajSekund(sekundy); }
    int rozpakuj(const QString& archiwum, const QString& katalog) {
        if (p_.rozpakuj) return p_.rozpakuj(archiwum, katalog);
        return lorq32::ab_unzip(QFile::encodeName(archiwum).constData(), QFile::encodeName(katalog).constData());
    }
    QString plikWe(const QString& nazwa) const { return s_.sciezka(QStringLiteral("we/") + nazwa); }
    // The unpacked answer is the user's alone while it waits in `we`.
    void prywatneWe() {
        const QDir we(s_.sciezka(QStringLiteral("we")));
        for (const QString& plik : we.entryList(QDir::Files)) UstawPlikPrywatny(we.filePath(plik));
    }

    // One step: its status, its target, its work in one transaction. A failure of the
    // work is reported with the procedure's name, its writes and counts are undone,
    // and the processing goes on. A step of writes in portions (`wPorcjach`) runs outside
    // a transaction: each portion commits on its own.
    template <class F>
    bool krok(int nr, const QString& status, int cel, const QString& procedura, F&& praca, bool ustawPasek = true,
              bool wPorcjach = false) {
        if (p_.przedKrokiem) p_.przedKrokiem(nr);
        if (!status.isEmpty()) postep_.status(status);
        s_.celPostepu = cel;
        const WynikiObrobki przed = s_.wyniki;
        const bool ok = zObsluga(etykieta(QLatin1Char(' ') + procedura + QLatin1Char(' ')), [&] {
            if (wPorcjach) {
                praca();
                return;
            }
            db::Transakcja t(s_.baza);
            praca();
            t.zatwierdz();
        });
        if (!ok) {
            s_.wyniki = przed;
            nieudane_ << (status.isEmpty() ? procedura : status);
        }
        // The step's boxes wait for its commit; undone, they are dropped with its counts.
        if (ok) s_.komunikaty.pokaz();
        else s_.komunikaty.porzuc();
        if (ustawPasek) s_.ustawPasek(cel);
        return ok;
    }
    void krokTabeli(int nr, const QString& status, int cel, const QString& plik, bool ustawPasek = true);
    void stempluj(const QString& tabela, const QString& kolumnaDaty, bool zNieprzypisanymi);
    bool uzupelnijTransmisje();
    void zakoncz();
    void znaki();

    // The answer's parts whose step failed: the run leaves the transmission to be
    // finished (run again) and says which parts are not in the database.
    void nieudaneKroki();

    const ParametryObrobki& p_;
    PostepZapamietany postep_;
    StanObrobki s_;
    bool ponownie_;
    bool bazaZgodna_ = false;
    bool moznaZamknac_ = false;
    QStringList nieudane_;
};

void Obrobka::krokTabeli(int nr, const QString& status, int cel, const QString& plik, bool ustawPasek) {
    const QString sciezka = plikWe(plik);
    const auto it = p_.importery.find(plik);
    const int start = s_.wartoscPaska;
    krok(nr, status, cel, status, [&] {
        if (it != p_.importery.end() && it->second) {
            it->second(WywolanieImportera{s_.baza, sciezka, postep_, start, cel});
        } else if (JestPlik(sciezka, false)) {
            s_.dopiszKomunikat(QStringLiteral("Plik %1 nie został wczytany: ta wersja programu go nie obsługuje").arg(plik));
        }
    }, ustawPasek);
}

// The items of the package are delivered in this transmission: those tied to it when it
// left, and those still marked -1 when they are known to be its package. Run again, it
// gives the same stamp and leaves what the answer's later steps set.
void Obrobka::stempluj(const QString& tabela, const QString& kolumnaDaty, bool zNieprzypisanymi) {
    s_.baza.wykonaj(QStringLiteral("UPDATE %1 SET %2 = ?, Czas = ?, "
                                   "Statut = CASE WHEN Numer_transmisji = -1 THEN 1 ELSE Statut END, Numer_transmisji = ? "
                                   "WHERE (Numer_transmisji = ? OR (? AND Numer_transmisji = -1)) AND Wyslij <> 0")
                        .arg(tabela, kolumnaDaty),
                    {s_.dataTransmisji, s_.czasTransmisji, s_.numerTransmisji, s_.numerTransmisji, zNieprzypisanymi});
}

WynikObrobki Obrobka::deszyfrujIRozpakuj() {
    // The whole received package is kept under the transmission's number until its
    // deciphered copy exists, so that a program killed before then finishes it at its
    // next start; a processing of that kept package takes it back from there. The session
    // gave it its second name (o<n>.lrq beside it) with its last byte; the copy in the
    // archive stands for that one.
    const QString odebrana = s_.sciezka(OdebranaOdpowiedz(s_.numerTransmisji));
    const QString zapasowa = s_.sciezka(OdebranaOdpowiedzZapasowa(s_.numerTransmisji));
    const QString paczka = s_.sciezka(QStringLiteral("$bank.lrq"));
    if (!p_.trybTestowy && (ponownie_ || JestPlik(paczka, false))) {
        UtworzKatalogPrywatny(s_.sciezka(QStringLiteral("archiwum")));
        if (ponownie_) {
            if (std::optional<WynikObrobki> w = wezOdebrana(odebrana, zapasowa, paczka)) return *w;
        } else {
            db::punktPrzerwania("odpowiedz-do-archiwum");
            try {
                ZapiszWArchiwum(paczka, odebrana);
            } catch (const BladPliku& e) {
                // No copy in the archive (a full disk): the received package itself is kept
                // under the transmission's number beside it, and the processing stops here.
                if (QFile::exists(zapasowa)) QFile::remove(paczka);
                else if (!QFile::rename(paczka, zapasowa)) throw;
                return niezapisana(opisBledu(e).opis);
            }
        }
    }
    postep_.status(QStringLiteral("Deszyfrowanie danych"));
    if (!p_.trybTestowy) {
        // The answer opens with the key that enciphered the transmission's package alone.
        const QString klucz = p_.plikKlucza.isEmpty() ? G().PlikRSA : p_.plikKlucza;
        int kod = 0;
        if (p_.deszyfruj) kod = p_.deszyfruj(p_.pinKlucza);
        else DeszyfrujDaneBanku(p_.pinKlucza, &kod, klucz);
        if (kod == BladPlikuPaczki) {
            // The package could not be read or its plain data written: nothing against the
            // answer, which stays kept as it came.
            if (!ponownie_ && !QFile::exists(odebrana)) QFile::rename(paczka, zapasowa);
            return niezapisana(QStringLiteral("Nie można odszyfrować pliku %1: nie można go odczytać albo zapisać jego "
                                              "odszyfrowanej treści (brak miejsca na dysku albo brak uprawnień)")
                                   .arg(QDir::toNativeSeparators(paczka)));
        }
        // The session's key opened what it had just enciphered: a signature that does not
        // match is the answer's own fault there. Elsewhere only a package the library calls
        // damaged is no answer to keep.
        if (kod < 0 && (PaczkaUszkodzona(kod) || (!ponownie_ && !KluczNieOtwarty(kod)))) {
            QFile::remove(odebrana);
            QFile::remove(zapasowa);
            if (ponownie_) QFile::remove(paczka);
            MsgBox(QStringLiteral("Dane do banku przesłane, błąd w czasie deszyfrowania danych"), Przyciski::OK, Ikona::Stop);
            return wynik(KoniecObrobki::BladDeszyfrowania);
        }
        if (kod < 0) {
            // The answer stays kept as it came, waiting for its key.
            if (!ponownie_ && !QFile::exists(odebrana)) QFile::rename(paczka, zapasowa);
            if (ponownie_) QFile::remove(paczka);
            return kluczNieOtworzyl(klucz, kod);
        }
        czekaj(2);
        // The deciphered answer is kept (enciphered, written beside, renamed and read back)
        // before it is unpacked or anything of it applied, so that a processing that stops,
        // or a program killed while unpacking, can run it again from there; from then on it
        // stands for the received package. A copy that cannot be written stops the
        // processing here, the received package kept.
        const QString kopia = s_.sciezka(QStringLiteral("archiwum/b%1.zip").arg(s_.numerTransmisji));
        UtworzKatalogPrywatny(s_.sciezka(QStringLiteral("archiwum")));
        try {
            ZapiszWArchiwum(paczka, kopia);
        } catch (const BladPliku& e) {
            // The received package stays kept; its plain data does not wait beside it.
            if (QFile::exists(odebrana) || QFile::exists(zapasowa)) QFile::remove(paczka);
            return niezapisana(opisBledu(e).opis);
        }
        QFile::remove(odebrana);
        QFile::remove(zapasowa);
        postep_.status(QStringLiteral("Rozpakowanie danych"));
        const QString we = s_.sciezka(QStringLiteral("we"));
        int r = rozpakuj(paczka, we);
        if (r < 1) r = rozpakuj(paczka, we);
        if (r < 1 && lorq32::RozpakowanieBezWinyArchiwum(r)) return nierozpakowana(paczka, we, r);
        if (r < 1) {
            // An answer that does not unpack is no answer to run again.
            QFile::remove(kopia);
            MsgBox(QStringLiteral("Dane do banku przesłane, błąd w czasie rozpakowania danych"));
            return wynik(KoniecObrobki::BladRozpakowania);
        }
        prywatneWe();
    }
    return przetworz();
}

std::optional<WynikObrobki> Obrobka::wezOdebrana(const QString& odebrana, const QString& zapasowa, const QString& paczka) {
    if (QFile::exists(odebrana)) {
        try {
            OdczytajZArchiwum(odebrana, paczka);
            return std::nullopt;
        } catch (const BladPliku& e) {
            ZapiszAwarie(etykieta(QStringLiteral(" ObrobOdebrana ")) + odebrana + QStringLiteral(": ") + opisBledu(e).opis);
            if (!QFile::exists(zapasowa)) {
                if (!dynamic_cast<const KopiaUszkodzona*>(&e)) throw;
                moznaZamknac_ = true;
                WynikObrobki w = wynik(KoniecObrobki::Nieczytelna);
                w.przyczyna = QStringLiteral("zapisana kopia odebranej odpowiedzi %1 jest uszkodzona, a innej jej kopii nie ma")
                                  .arg(QDir::toNativeSeparators(odebrana));
                return w;
            }
        }
    }
    OdczytajZArchiwum(zapasowa, paczka);
    return std::nullopt;
}

WynikObrobki Obrobka::kluczNieOtworzyl(const QString& klucz, int kod) {
    const QString plik = QDir::toNativeSeparators(klucz);
    QString opis = OpisBleduSzyfrowania(static_cast<qint16>(kod));
    if (opis.endsWith(QLatin1Char('.'))) opis.chop(1);
    if (opis.isEmpty()) opis = QStringLiteral("kod %1").arg(kod);
    const QString tylkoTen = QStringLiteral("Odpowiedź otwiera tylko klucz, którym zaszyfrowano paczkę tej transmisji");
    const bool brakPliku = !QFileInfo::exists(klucz);
    // The operator may settle the transmission, knowing which key file was tried.
    const auto doRozliczenia = [&](const QString& przyczyna) {
        ZapiszAwarie(etykieta(QStringLiteral(" ObrobOdebrana ")) + plik + QStringLiteral(": kod ") + QString::number(kod));
        moznaZamknac_ = true;
        WynikObrobki w = wynik(KoniecObrobki::Nieczytelna);
        w.przyczyna = przyczyna;
        return w;
    };
    if (ponownie_ && kod != -13 && KluczNieOtwarty(kod)) {
        // A key file gone or broken for good would keep the transmission waiting for ever:
        // the operator may settle it, knowing which key file it waits for.
        return doRozliczenia(QStringLiteral("plik z kluczem %1 %2.\r%3: jeżeli ten plik jest na innym nośniku albo w kopii, "
                                     "odpowiedz Nie, przywróć go w tym miejscu i dokończ obróbkę ponownie; jeżeli "
                                     "przepadł, tej odpowiedzi nie da się odczytać")
                          .arg(plik, brakPliku ? QStringLiteral("nie istnieje") : QStringLiteral("nie otwiera się (%1)").arg(opis),
                               tylkoTen));
    }
    if (KluczNieOtwarty(kod)) {
        QString przyczyna;
        if (brakPliku)
            przyczyna = QStringLiteral("Plik z kluczem %1 nie istnieje. %2: udostępnij ten plik w tym miejscu (podłącz "
                                       "nośnik, na którym jest, albo przywróć go z kopii)").arg(plik, tylkoTen);
        else if (kod == -13)
            przyczyna = QStringLiteral("Plik z kluczem %1: zły PIN. Przy ponownej obróbce podaj PIN tego pliku z kluczem")
                            .arg(plik);
        else
            przyczyna = QStringLiteral("Plik z kluczem %1: %2. %3: sprawdź ten plik albo przywróć go z kopii")
                            .arg(plik, opis, tylkoTen);
        return pozostaje(QStringLiteral(" ObrobOdebrana "), QStringLiteral("Nie można odszyfrować odpowiedzi banku"), przyczyna,
                         QString());
    }
    // A signature that does not match: another key, or an answer damaged on the way. The
    // operator chooses, knowing which key file was tried.
    return doRozliczenia(QStringLiteral("plik z kluczem %1 jej nie otwiera (%2).\r%3: jeżeli w tym miejscu jest dziś inny plik "
                                 "z kluczem, odpowiedz Nie, przywróć tamten plik i dokończ obróbkę ponownie; jeżeli to "
                                 "właściwy plik, odpowiedź jest uszkodzona")
                      .arg(plik, opis, tylkoTen));
}

WynikObrobki Obrobka::rozpakujZapisana() {
    const QString archiwum = s_.sciezka(QStringLiteral("archiwum/b%1.zip").arg(s_.numerTransmisji));
    if (!JestPlik(archiwum, true)) return wynik(KoniecObrobki::BladRozpakowania);
    postep_.status(QStringLiteral("Rozpakowanie danych"));
    const QString we = s_.sciezka(QStringLiteral("we"));
    UtworzKatalogPrywatny(we);
    UsunPliki(we);
    const QString zip = s_.sciezka(QStringLiteral("archiwum/b%1.tmp").arg(s_.numerTransmisji));
    // A copy that fails its check (it does not decipher, or its zip does not unpack) is an
    // answer that cannot be read: the caller says so and offers to settle the
    // transmission without it. A file that cannot be read or written on the way (the
    // disk full, the folder's rights) is said so by name; the copy stays offered.
    try {
        OdczytajZArchiwum(archiwum, zip);
    } catch (const KopiaUszkodzona& e) {
        // Logged for the record; the operator is told in plain words by the caller.
        ZapiszAwarie(etykieta(QStringLiteral(" ObrobPonownie ")) + archiwum + QStringLiteral(": ") + opisBledu(e).opis);
        QFile::remove(zip);
        return wynik(KoniecObrobki::Nieczytelna);
    } catch (const std::exception& e) {
        QFile::remove(zip);
        return nieodczytana(opisBledu(e).opis);
    }
    // The deciphered copy opened: it stands for the received package from now on.
    QFile::remove(s_.sciezka(OdebranaOdpowiedz(s_.numerTransmisji)));
    QFile::remove(s_.sciezka(OdebranaOdpowiedzZapasowa(s_.numerTransmisji)));
    const int rozpakowano = rozpakuj(zip, we);
    QFile::remove(zip);
    prywatneWe();
    if (rozpakowano < 1 && lorq32::RozpakowanieBezWinyArchiwum(rozpakowano))
        return nierozpakowana(zip, we, rozpakowano);
    if (rozpakowano < 1) {
        WynikObrobki w = wynik(KoniecObrobki::Nieczytelna);
        if (rozpakowano == lorq32::NazwaNieDoZapisania)
            w.przyczyna = QStringLiteral("odpowiedź zawiera plik o nazwie, której nie można nadać plikowi na tym komputerze");
        return w;
    }
    return przetworz();
}

WynikObrobki Obrobka::nierozpakowana(const QString& zip, const QString& we, int kod) {
    // The bridge library says only that a file could not be written; a full disk is
    // told by the room left in the folder.
    const QStorageInfo dysk(we);
    const bool pelny = dysk.isValid() && dysk.bytesAvailable() < qMax<qint64>(QFileInfo(zip).size(), 1);
    const QString przyczyna = QStringLiteral("Nie można rozpakować pliku %1 do folderu %2: %3 (kod %4)")
                                  .arg(QDir::toNativeSeparators(zip), QDir::toNativeSeparators(we),
                                       pelny ? QStringLiteral("brak miejsca na dysku") : QStringLiteral("błąd zapisu lub odczytu"))
                                  .arg(kod);
    if (!pelny) return nieodczytana(przyczyna);
    return pozostaje(QStringLiteral(" ObrobPonownie "),
                     QStringLiteral("Brak miejsca na dysku do rozpakowania odpowiedzi banku"),
                     przyczyna, QStringLiteral("po zwolnieniu miejsca na dysku "));
}

WynikObrobki Obrobka::niezapisana(const QString& przyczyna) {
    return pozostaje(QStringLiteral(" ObrobDaneZwrotne "), QStringLiteral("Nie można zapisać odpowiedzi banku"), przyczyna,
                     QStringLiteral("po zwolnieniu miejsca na dysku "));
}

WynikObrobki Obrobka::nieodczytana(const QString& przyczyna) {
    return pozostaje(QStringLiteral(" ObrobPonownie "), QStringLiteral("Nie można odczytać zapisanej odpowiedzi banku"),
                     przyczyna, QString());
}

WynikObrobki Obrobka::pozostaje(const QString& procedura, const QString& co, const QString& przyczyna, const QString& kiedy) {
    ZapiszAwarie(etykieta(procedura) + przyczyna);
    moznaZamknac_ = true;
    MsgBox(QStringLiteral("%1 na transmisję nr %2.\r%3.\r"
                          "Odpowiedź pozostaje do obróbki: %4program zaproponuje ją przy następnym uruchomieniu, "
                          "można ją też powtórzyć w archiwum transmisji (\"Obróbka ponowna\").")
               .arg(co)
               .arg(s_.numerTransmisji)
               .arg(przyczyna, kiedy),
           Przyciski::OK, Ikona::Stop, QStringLiteral("Uwaga"));
    return wynik(KoniecObrobki::Przerwana);
}

WynikObrobki Obrobka::przetworz() {
    try {
        s_.ustawPasek(0);
        czekaj(1);
        postep_.status(QStringLiteral("Obróbka danych"));
        const bool kompletne = JestPlik(plikWe(QStringLiteral("skrypt.mem")), false) &&
                               CzytajSkryptWE(s_, plikWe(QStringLiteral("skrypt.mem")), p_.trybTestowy) &&
                               JestPlik(plikWe(QStringLiteral("rachiban.lrq")), false);
        if (!kompletne && ponownie_) {
            // A kept answer that lacks its script or balances stays so: it cannot be read.
            moznaZamknac_ = true;
            return wynik(KoniecObrobki::Nieczytelna);
        }
        if (!kompletne) {
            Beep();
            MsgBox(QStringLiteral("Dane do banku przesłane, niekompletne dane odebrane\n") + postep_.status_, Przyciski::OK,
                   Ikona::Stop);
            ObslugaBledu(etykieta(QStringLiteral(" ObrobDaneZwrotne - brak niektórych plików")));
            moznaZamknac_ = true;
            return wynik(KoniecObrobki::NiekompletneDane);
        }
        db::wTransakcji(s_.baza, [&] {
            // What the session sent goes into the row as soon as it is there. A run again
            // of a processing stopped before that counts the rows tied to the package.
            if (!ponownie_)
                s_.baza.wykonaj(QStringLiteral("UPDATE Transmisje SET Przelewy = ?, Zlecenia = ?, Czas_polaczenia = ? "
                                               "WHERE Numer_transmisji = ?"),
                                {p_.przelewowWPaczce, p_.zlecenWPaczce, p_.czasPolaczenia ? std::abs(p_.czasPolaczenia()) : 0,
                                 s_.numerTransmisji});
            else
                PoliczPaczkeTransmisji(s_.baza, s_.numerTransmisji);
            s_.baza.wykonaj(QStringLiteral("DELETE FROM Biezace"));
        });

        // The items of the package just sent are delivered in this transmission: stamped
        // as soon as the answer is known to be this client's, before anything of it is
        // applied. A stored answer processed again takes what is marked -1 only when the
        // caller knows it to be this package; otherwise it belongs to a package built
        // after it.
        const bool nieprzypisane = (!ponownie_ || p_.stemplujPonownie) && (!p_.paczkaWlasna || p_.paczkaWlasna());
        krok(3, QStringLiteral("Przelewy wysłane"), 0, QStringLiteral("PrzelewyWyslane"), [&] {
            stempluj(QStringLiteral("Przelewy"), QStringLiteral("Data_dotarcia"), nieprzypisane);
        }, false);
        krok(4, QStringLiteral("Zlecenia wysłane"), 0, QStringLiteral("ZleceniaWyslane"), [&] {
            stempluj(QStringLiteral("Zlecenia"), QStringLiteral("Data_wyslania"), nieprzypisane);
        }, false);
        krok(1, QStringLiteral("Bieżące salda"), 5, QStringLiteral("AktualizujSaldaIban"),
             [&] { AktualizujSaldaIban(s_, plikWe(QStringLiteral("rachiban.lrq"))); });
        // The history of a renumbered account moves after the balances' commit, in portions
        // that let the other terminals in, with whatever a stopped terminal left to finish;
        // the history is booked only after it (Aktualizujwyciagi2 refuses while a move is
        // left), as the booking finds the stored operations under the new number.
        krok(KrokPrzeniesieniaHistorii, QStringLiteral("Przeniesienie historii rachunków"), 5, QStringLiteral("DokonczUsuwanieHistorii"),
             [&] { db::DokonczUsuwanieHistorii(s_.baza); }, true, true);
        if (JestPlik(plikWe(QStringLiteral("biezace.dbf")), false))
            krok(2, QStringLiteral("Bieżące operacje"), 15, QStringLiteral("AktualizujBiezace"),
                 [&] { AktualizujBiezace(s_, plikWe(QStringLiteral("biezace.dbf"))); });
        s_.ustawPasek(25);
        krok(5, QStringLiteral("Przelewy zrealizowane"), 35, QStringLiteral("PotwierdzeniePrzelewow"),
             [&] { PotwierdzeniePrzelewow(s_, plikWe(QStringLiteral("zrealiz.dbf")), false); });
        krok(6, QStringLiteral("Przelewy odrzucone"), 45, QStringLiteral("PotwierdzeniePrzelewow"),
             [&] { PotwierdzeniePrzelewow(s_, plikWe(QStringLiteral("odrzuty.dbf")), true); });
        krok(7, QStringLiteral("Weryfikacja przelewów"), 47, QStringLiteral("WeryfikujPrzelewy"),
             [&] { WeryfikujPrzelewy(s_, plikWe(QStringLiteral("werprz.lrq"))); });
        krok(8, QStringLiteral("Zlecenia potwierdzenie"), 50, QStringLiteral("PotwierdzenieZlecen"),
             [&] { PotwierdzenieZlecen(s_, plikWe(QStringLiteral("zwrzle.dbf"))); });
        krokTabeli(9, QStringLiteral("Zlecenia okresowe"), 60, QStringLiteral("zlcokres.txt"));
        krokTabeli(10, QStringLiteral("Parametry"), 63, QStringLiteral("parametry.dbf"));
        krokTabeli(11, QStringLiteral("Parametry ..."), 67, QStringLiteral("tqwla.dbf"));
        krokTabeli(12, QStringLiteral("Lista wyciągów"), 70, QStringLiteral("listawyc.dbf"));
        // The statement requests are done once the history they asked for is stored,
        // in the same transaction.
        krok(13, QStringLiteral("Historia rachunków"), 85, QStringLiteral("Aktualizujwyciagi2"), [&] {
            if (JestPlik(plikWe(QStringLiteral("wyciagi.dbf")), false)) Aktualizujwyciagi2(s_, plikWe(QStringLiteral("wyciagi.dbf")));
            ZakonczZadaniaWyciagow(s_);
        });
        krok(14, QStringLiteral("Pliki odebrane"), 85, QStringLiteral("SprawdzPlikiOdebrane"),
             [&] { SprawdzPlikiOdebrane(s_, ponownie_); }, false);

        if (p_.przedKrokiem) p_.przedKrokiem(0);
        if (!uzupelnijTransmisje()) {
            MsgBox(QStringLiteral("Dane przesłane. Nieudany proces aktualizacji bazy lokalnej"), Przyciski::OK, Ikona::Stop);
            zakoncz();
            return wynik(KoniecObrobki::BrakTransmisji);
        }

        krokTabeli(15, QStringLiteral("Baza banków"), 94, QStringLiteral("banki.txt"), false);
        krokTabeli(16, QStringLiteral("Numery klienta"), 95, QStringLiteral("alias.txt"));
        krokTabeli(17, QStringLiteral("Typy lokat"), 96, QStringLiteral("lokaty.txt"));
        krokTabeli(18, QStringLiteral("Rachunki kontrolowane"), 97, QStringLiteral("rachkont.txt"));
        krokTabeli(19, QStringLiteral("Formularze US"), 98, QStringLiteral("form_us.txt"));
        krokTabeli(20, QString(), 99, QStringLiteral("kontrah.txt"));
        if (JestPlik(plikWe(QStringLiteral("znaki.txt")), false))
            krok(21, QStringLiteral("Dozwolone znaki"), 100, QStringLiteral("DozwoloneZnaki"), [&] { znaki(); });

        postep_.status(QStringLiteral("Koniec obróbki danych"));
        if (!nieudane_.isEmpty()) {
            nieudaneKroki();
            return wynik(KoniecObrobki::NieudaneKroki);
        }
        MsgBox(PodsumowanieObrobki(s_.wyniki), Przyciski::OK, Ikona::Informacja);
        const WynikiObrobki& w = s_.wyniki;
        if (!w.pocztaZBanku.isEmpty() || !w.komunikatyObrobki.isEmpty()) {
            const Odpowiedz o = MsgBox(QStringLiteral("Dane przesłane\rUwaga: masz pocztę.\rCzy chcesz ją zobaczyć teraz ?"),
                                       Przyciski::TakNie, Ikona::Pytanie, QStringLiteral("Uwaga"));
            if (o == Odpowiedz::Tak && p_.pokazPoczte)
                p_.pokazPoczte(QStringLiteral("Nowa otrzymana poczta"), w.pocztaZBanku + QStringLiteral("\r\n") + w.komunikatyObrobki);
        } else {
            MsgBox(QStringLiteral("Dane przesłane"), Przyciski::OK, Ikona::Informacja, QStringLiteral("Uwaga"));
        }
        zakoncz();
        return wynik(KoniecObrobki::Zakonczona);
    } catch (...) {
        moznaZamknac_ = true;
        try {
            ObslugaBledu(etykieta(QStringLiteral(" ObrobDaneZwrotne >") + postep_.status_ + QStringLiteral("<>") +
                                  postep_.licznik_ + QStringLiteral("<")),
                         std::current_exception());
        } catch (...) {
        }
        return wynik(KoniecObrobki::Przerwana);
    }
}

// Completes the transmission's row; false when it is missing. A row completed
// before (the same answer processed again) keeps the mail that went, its tables and the
// counts of its package; its flags stay set; the mail from the bank is this run's.
bool Obrobka::uzupelnijTransmisje() {
    db::Polaczenie& b = s_.baza;
    db::Transakcja t(b);
    const QVariant jest = b.wartosc(QStringLiteral("SELECT Opis FROM Transmisje WHERE Numer_transmisji = ?"), {s_.numerTransmisji});
    if (!jest.isValid()) return false;
    // The mail and the clearing of the request row go with the row's completion, in its
    // transaction: done once, by whichever run completes it first.
    const bool pierwszy = jest.toString() != QLatin1String("OK") && jest.toString() != OpisNiepelnejObrobki();
    const bool zPoczta = p_.pocztaWyslana  ? !p_.pocztaWyslana->isEmpty()
                         : p_.pocztaWPaczce ? *p_.pocztaWPaczce
                                            : !ponownie_ && JestPlik(s_.sciezka(QStringLiteral("wy/do_banku.mem")), false);
    if (zPoczta && pierwszy) {
        const QString poczta = p_.pocztaWyslana ? *p_.pocztaWyslana
                                                : b.wartosc(QStringLiteral("SELECT Poczta FROM Skrypt LIMIT 1")).toString();
        if (!poczta.isEmpty()) {
            postep_.status(QStringLiteral("Poczta do banku"));
            b.wykonaj(QStringLiteral("UPDATE Transmisje SET Poczta_do_banku = ?, Jest_Poczta_do_banku = 1 WHERE Numer_transmisji = ?"),
                      {poczta, s_.numerTransmisji});
        }
    }
    if (pierwszy) {
        postep_.status(QStringLiteral("Zerowanie skryptu"));
        if (p_.wyczyscSkrypt) p_.wyczyscSkrypt(zPoczta);
    }
    const WynikiObrobki& w = s_.wyniki;
    postep_.status(QStringLiteral("Zapisanie transmisji:1"));
    b.wykonaj(QStringLiteral("UPDATE Transmisje SET Opis = 'OK', Przelewy_zrealizowane = ?, Przelewy_odrzucone = ?, "
                             "Zlecenia_zrealizowane = ?, Zlecenia_odrzucone = ? WHERE Numer_transmisji = ?"),
              {w.przelewyZrealizowane, w.przelewyOdrzucone, w.zleceniaZrealizowane, w.zleceniaOdrzucone, s_.numerTransmisji});
    postep_.status(QStringLiteral("Zapisanie transmisji:2"));
    // The mail from the bank and this run's own notices: a run again writes what it found
    // in place of a stopped run's, whose notices may speak of what that run missed (a
    // transfer its failed stamping left unfound).
    if (!w.pocztaZBanku.isEmpty() || !w.komunikatyObrobki.isEmpty()) {
        QString poczta = w.pocztaZBanku;
        if (!w.komunikatyObrobki.isEmpty()) poczta += QStringLiteral("\r\n\r\n\r\n") + w.komunikatyObrobki;
        b.wykonaj(QStringLiteral("UPDATE Transmisje SET Jest_Poczta_z_banku = 1, Poczta_z_banku = ? WHERE Numer_transmisji = ?"),
                  {poczta, s_.numerTransmisji});
    } else {
        b.wykonaj(QStringLiteral("UPDATE Transmisje SET Jest_Poczta_z_banku = 0, Poczta_z_banku = NULL WHERE Numer_transmisji = ?"),
                  {s_.numerTransmisji});
    }
    postep_.status(QStringLiteral("Zapisanie transmisji:3"));
    if (!w.tabelaKursow.isEmpty())
        b.wykonaj(QStringLiteral("UPDATE Transmisje SET Jest_Tabela_Kursow = 1, Tabela_kursow_walut = ? WHERE Numer_transmisji = ?"),
                  {w.tabelaKursow, s_.numerTransmisji});
    postep_.status(QStringLiteral("Zapisanie transmisji:4"));
    if (!w.tabelaGieldowa.isEmpty())
        b.wykonaj(QStringLiteral("UPDATE Transmisje SET Jest_Tabela_Gielda = 1, Tabela_wynikow_gieldowych = ? WHERE Numer_transmisji = ?"),
                  {w.tabelaGieldowa, s_.numerTransmisji});
    postep_.status(QStringLiteral("Zapisanie transmisji:5"));
    b.wykonaj(QStringLiteral("UPDATE Transmisje SET Pliki_wy = (Pliki_wy <> 0 OR ?), Pliki_we = (Pliki_we <> 0 OR ?), "
                             "Wyciagi = (Wyciagi <> 0 OR ? OR EXISTS (SELECT 1 FROM Wyciagi WHERE Wyciagi.Numer_transmisji = Transmisje.Numer_transmisji)), "
                             "Baza_bankow = (Baza_bankow <> 0 OR ?) WHERE Numer_transmisji = ?"),
              {w.wyslanoPliki, w.odebranoPliki, w.odebranoWyciagi, JestPlik(plikWe(QStringLiteral("banki.txt")), false),
               s_.numerTransmisji});
    postep_.status(QStringLiteral("Zapisanie transmisji:6"));
    t.zatwierdz();
    return true;
}

void Obrobka::nieudaneKroki() {
    // The row tells the archive that the answer is not wholly applied; the transmission
    // stays in progress, offered at the next start and by "Obróbka ponowna".
    db::wTransakcji(s_.baza, [&] {
        s_.baza.wykonaj(QStringLiteral("UPDATE Transmisje SET Opis = ? WHERE Numer_transmisji = ?"),
                        {OpisNiepelnejObrobki(), s_.numerTransmisji});
    });
    moznaZamknac_ = true;
    MsgBox(QStringLiteral("Odpowiedź banku na transmisję nr %1 nie została zapisana w całości.\r"
                          "Nie zapisano: %2.\r"
                          "Obróbkę trzeba powtórzyć: program zaproponuje ją przy następnym uruchomieniu, "
                          "można ją też powtórzyć w archiwum transmisji (\"Obróbka ponowna\").")
               .arg(s_.numerTransmisji)
               .arg(nieudane_.join(QStringLiteral(", "))),
           Przyciski::OK, Ikona::Stop, QStringLiteral("Uwaga"));
}

void Obrobka::znaki() {
    const QList<QByteArray> linie = LiniePliku(plikWe(QStringLiteral("znaki.txt")));
    if (linie.isEmpty()) return;
    const QString pierwsza = zWin1250(linie.first());
    if (pierwsza.size() <= 30) return;
    G().DozwoloneZnaki = CzytajParametr(QStringLiteral("Dozwolone znaki"), pierwsza, true);
}

void Obrobka::zakoncz() {
    bazaZgodna_ = true;
    CzytajParametr(QStringLiteral("Wyslij kontra"), QStringLiteral("Nie"), true);
    const QString nowa = plikWe(QStringLiteral("aktual.lrq"));
    if (JestPlik(nowa, false)) {
        postep_.status(QStringLiteral("Aktualizacja exe"));
        CzytajParametr(QStringLiteral("Aktualizuj EXE"), QStringLiteral("Nie"), true);
        const QString cel = s_.sciezka(QStringLiteral("aktual/aktual.lrq"));
        UsunPlik(cel);
        UtworzKatalogPrywatny(s_.sciezka(QStringLiteral("aktual")));
        if (!QFile::exists(cel)) QFile::rename(nowa, cel);
    }
    // The answer is applied: its files leave `we` (the archive copy keeps them).
    UsunPliki(s_.sciezka(QStringLiteral("we")));
    moznaZamknac_ = true;
}

} // namespace

QString PodsumowanieObrobki(const WynikiObrobki& w) {
    QString t;
    if (w.przelewyOdrzucone > 0 || w.zleceniaOdrzucone != 0) {
        t = QStringLiteral("Masz informację o odrzuconych danych");
        if (w.przelewyOdrzucone > 0) t += QStringLiteral("\rprzelewy:    ") + QString::number(w.przelewyOdrzucone);
        if (w.zleceniaOdrzucone > 0) t += QStringLiteral("\rzlecenia:    ") + QString::number(w.zleceniaOdrzucone);
    } else {
        t = QStringLiteral("Dane odebrane.");
    }
    return t + QStringLiteral("\r\rKoniec połączenia.");
}

namespace {

// One run of the processing: what it throws is reported under `nazwa` and leaves the
// window free to close.
WynikObrobki uruchom(const QString& nazwa, Obrobka& o, WynikObrobki (Obrobka::*przebieg)()) {
    try {
        return (o.*przebieg)();
    } catch (...) {
        ObslugaBledu(etykieta(QLatin1Char(' ') + nazwa), std::current_exception());
        WynikObrobki w;
        w.moznaZamknac = true;
        return w;
    }
}

} // namespace

WynikObrobki ObrobDaneZwrotne(db::Polaczenie& baza, const ParametryObrobki& p, Postep& postep) {
    if (p.rozlacz) {
        try {
            p.rozlacz();
        } catch (...) {
        }
    }
    Obrobka o(baza, p, postep, false);
    return uruchom(QStringLiteral("ObrobDaneZwrotne"), o, &Obrobka::deszyfrujIRozpakuj);
}

WynikObrobki ObrobOdebrana(db::Polaczenie& baza, const ParametryObrobki& p, Postep& postep) {
    Obrobka o(baza, p, postep, true);
    return uruchom(QStringLiteral("ObrobOdebrana"), o, &Obrobka::deszyfrujIRozpakuj);
}

WynikObrobki ObrobPonownie(db::Polaczenie& baza, const ParametryObrobki& p, Postep& postep) {
    Obrobka o(baza, p, postep, true);
    return uruchom(QStringLiteral("ObrobPonownie"), o, &Obrobka::rozpakujZapisana);
}

} // namespace klient::zwrotne
