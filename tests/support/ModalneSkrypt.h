#pragma once
// Modal forms driven by a queue of handlers instead of a person (see formy::PokazModalnie).
#include "common/formy/Modalne.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QStringList>

#include <deque>
#include <functional>

namespace klient::test {

// Modal forms shown during a test, each answered by the next handler of the queue.
struct ModalneSkrypt {
    std::deque<std::function<int(QDialog&)>> kolejka;
    QStringList pokazane;   // object names of the forms shown, in order

    void instaluj() {
        formy::ustawObslugeModalna([this](QDialog& d) {
            pokazane << d.objectName();
            if (kolejka.empty()) {
                ADD_FAILURE() << "unexpected modal form " << d.objectName().toStdString();
                return int(QDialog::Rejected);
            }
            auto f = std::move(kolejka.front());
            kolejka.pop_front();
            d.show();
            const int wynik = f(d);
            d.hide();
            return wynik;
        });
    }
    // Next form: `f` acts on it; the result is the form's own result afterwards.
    void potem(std::function<void(QDialog&)> f) {
        kolejka.push_back([f = std::move(f)](QDialog& d) {
            f(d);
            return d.result();
        });
    }
    // Next form: cancelled as Escape does.
    void anuluj() {
        potem([](QDialog& d) { d.reject(); });
    }
};

} // namespace klient::test
