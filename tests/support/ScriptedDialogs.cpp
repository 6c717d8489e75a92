/*
 * Answers the program's dialogs from queues the test fills, and records what each dialog was asked
 * or offered. A call makes its record first, then runs the hook if that dialog has one, and only
 * then takes the front answer, so a hook can still queue the answer to the dialog it was called
 * for. When a queue is empty, a fallback answer is given.
 */
#include "ScriptedDialogs.h"

namespace klient::test {

Odpowiedz ScriptedDialogs::msgBox(const Komunikat& k) {
    pokazane.push_back(k);
    if (przyPokazaniu) przyPokazaniu(k);
    if (!odpowiedzi.empty()) {
        const Odpowiedz o = odpowiedzi.front();
        odpowiedzi.pop_front();
        return o;
    }
    // With no answer queued, the default button is pressed, counted from 0: for TakNieAnuluj, 2
    // gives Anuluj, 1 Nie, anything else Tak. The sets with a retry button ignore the default and
    // never retry, so a retry loop can end.
    switch (k.przyciski) {
    case Przyciski::OK: return Odpowiedz::OK;
    case Przyciski::OKAnuluj: return k.domyslny == 1 ? Odpowiedz::Anuluj : Odpowiedz::OK;
    case Przyciski::TakNie: return k.domyslny == 1 ? Odpowiedz::Nie : Odpowiedz::Tak;
    case Przyciski::TakNieAnuluj: return k.domyslny == 2 ? Odpowiedz::Anuluj : (k.domyslny == 1 ? Odpowiedz::Nie : Odpowiedz::Tak);
    case Przyciski::PonowAnuluj: return Odpowiedz::Anuluj;
    case Przyciski::PrzerwijPonowIgnoruj: return Odpowiedz::Przerwij;
    }
    return Odpowiedz::OK;
}

bool ScriptedDialogs::inputBox(const QString& prompt, const QString&, const QString&, QString& wynik) {
    zapytania << prompt;
    if (wpisy.empty()) { wynik.clear(); return false; }
    const QString w = wpisy.front();
    wpisy.pop_front();
    // A queued null string stands for cancelling; an empty but non-null one is accepted as an
    // empty entry.
    if (w.isNull()) { wynik.clear(); return false; }
    wynik = w;
    return true;
}

static QString nastepny(std::deque<QString>& q) {
    if (q.empty()) return {};
    QString s = q.front();
    q.pop_front();
    return s;
}

// The three file and folder dialogs share the queue `pliki`, so queue paths in the order the
// dialogs will appear. An empty queue gives a null path.
QString ScriptedDialogs::otworzPlik(const QString&, const QString& katalog, const QString&) {
    proponowane << katalog;
    return nastepny(pliki);
}
QString ScriptedDialogs::zapiszPlik(const QString&, const QString& sciezka, const QString&) {
    proponowane << sciezka;
    if (przyZapisiePliku) {
        const std::function<void()> f = przyZapisiePliku;   // it may take itself off
        f();
    }
    return nastepny(pliki);
}
QString ScriptedDialogs::wybierzKatalog(const QString&, const QString& katalog) {
    proponowane << katalog;
    return nastepny(pliki);
}

bool ScriptedDialogs::wybierzDrukarke(WyborDrukarki& wybor) {
    ++oknaDrukarki;
    // An empty queue accepts the choice as the program passed it in; a queued nullopt cancels and
    // leaves it unchanged.
    if (drukarki.empty()) return true;
    const std::optional<WyborDrukarki> w = drukarki.front();
    drukarki.pop_front();
    if (!w) return false;
    wybor = *w;
    return true;
}

QStringList ScriptedDialogs::teksty() const {
    QStringList t;
    for (const auto& k : pokazane) t << k.tekst;
    return t;
}

ScriptedDialogs& zainstalujDialogi() {
    auto d = std::make_unique<ScriptedDialogs>();
    // Taken before the move: the installed dialogs own the object, and the reference lasts only as
    // long as they keep it.
    ScriptedDialogs& ref = *d;
    installDialogs(std::move(d));
    return ref;
}

} // namespace klient::test
