/*
 * Passes questions for the person to one installed Dialogs object. A silent implementation stands
 * in until another is installed, and again after installDialogs gets nullptr. MsgBox and InputBox
 * replace an empty title with the program's title before passing the call on.
 */
#include "common/base/Dialogs.h"
#include "common/base/Drukarka.h"
#include "common/base/Globalne.h"

namespace klient {
namespace {

class CichyDialogs final : public Dialogs {
public:
    Odpowiedz msgBox(const Komunikat& k) override {
        switch (k.przyciski) {
        case Przyciski::OK: return Odpowiedz::OK;
        case Przyciski::OKAnuluj: return k.domyslny == 1 ? Odpowiedz::Anuluj : Odpowiedz::OK;
        // The default index is ignored here and for PonowAnuluj: neither answers Ponow, so a
        // caller that repeats on Ponow is not kept looping.
        case Przyciski::PrzerwijPonowIgnoruj: return Odpowiedz::Przerwij;
        // Index 2 gives Anuluj, 1 gives Nie, and any other index counts as the first button, Tak.
        case Przyciski::TakNieAnuluj: return k.domyslny == 2 ? Odpowiedz::Anuluj : (k.domyslny == 1 ? Odpowiedz::Nie : Odpowiedz::Tak);
        case Przyciski::TakNie: return k.domyslny == 1 ? Odpowiedz::Nie : Odpowiedz::Tak;
        case Przyciski::PonowAnuluj: return Odpowiedz::Anuluj;
        }
        return Odpowiedz::OK;
    }
    bool inputBox(const QString&, const QString&, const QString&, QString& wynik) override { wynik.clear(); return false; }
    QString otworzPlik(const QString&, const QString&, const QString&) override { return {}; }
    QString zapiszPlik(const QString&, const QString&, const QString&) override { return {}; }
    QString wybierzKatalog(const QString&, const QString&) override { return {}; }
    void beep() override {}
};

std::unique_ptr<Dialogs>& slotDialogs() {
    static std::unique_ptr<Dialogs> d = std::make_unique<CichyDialogs>();
    return d;
}

} // namespace

bool Dialogs::wybierzDrukarke(WyborDrukarki&) { return true; }

Dialogs& dialogs() { return *slotDialogs(); }

void installDialogs(std::unique_ptr<Dialogs> d) {
    // The previous object is destroyed here, so a reference obtained earlier from dialogs() must
    // not be used afterwards.
    slotDialogs() = d ? std::move(d) : std::make_unique<CichyDialogs>();
}

Odpowiedz MsgBox(const QString& tekst, Przyciski p, Ikona i, const QString& tytul, int domyslny) {
    Komunikat k{tekst, p, i, tytul.isEmpty() ? G().TytulProgramu : tytul, domyslny};
    return dialogs().msgBox(k);
}

QString InputBox(const QString& prompt, const QString& tytul, const QString& domyslna) {
    QString wynik;
    // A cancelled box and an accepted empty text both come back as "", so callers cannot tell them
    // apart.
    if (!dialogs().inputBox(prompt, tytul.isEmpty() ? G().TytulProgramu : tytul, domyslna, wynik))
        return {};
    return wynik;
}

void Beep() { dialogs().beep(); }

} // namespace klient
