#pragma once
// Modal forms driven by a queue of handlers instead of a person (see formy::PokazModalnie).
#include "common/formy/Modalne.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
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
            // The modal loop of the program lets the window system's activation of the form
            // arrive while the form lives; left queued, it would come after the form is gone
            // and activate no window at all, and the keyboard would reach nothing. Closed, the
            // form hands the keyboard back to its owner before the operator's next key.
            QCoreApplication::processEvents();
            const int wynik = f(d);
            d.hide();
            QCoreApplication::processEvents();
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
