/*
 * Supplies the fixed texts about the program and draws its logo in code, so that no picture file
 * is needed. The texts are built once, at the first call of Informacja, and shared by reference.
 * The product name comes from the build setting KLIENT_PRODUKT, and JestTerminalKlienta compares
 * such a name to tell the edition.
 */
#include "shell/formy/Wersja.h"

#include "common/base/ObslugaBledu.h"

#include <QPainter>
#include <QPainterPath>

namespace klient::shell {

const InformacjaOWersji& Informacja() {
    // The values are matched to the fields of InformacjaOWersji by position, so both orders must
    // change together.
    static const InformacjaOWersji i{
        QStringLiteral("Klient"),
        QStringLiteral(KLIENT_PRODUKT),
        QStringLiteral("Telvano"),
        QStringLiteral("Terminal klienta bankowości elektronicznej: przelewy, zlecenia, wyciągi i transmisja danych z bankiem."),
        QStringLiteral("Program jest chroniony prawem autorskim. Kopiowanie i rozpowszechnianie bez zgody wytwórcy jest zabronione."),
    };
    return i;
}

bool JestTerminalKlienta(const QString& produkt) { return produkt == QLatin1String(ProduktTerminalKlienta); }

QString TekstWersji() { return QStringLiteral("Wersja ") + WersjaProgramu(); }

QPixmap LogoProgramu(int bok) {
    QPixmap p(bok, bok);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // Coordinates are fractions of the side, so the picture scales: at 96 the arrow's tip lies at
    // (80.64, 48).
    const qreal b = bok;
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(0x1f, 0x4e, 0x8c));
    g.drawRoundedRect(QRectF(b * 0.04, b * 0.04, b * 0.92, b * 0.92), b * 0.16, b * 0.16);
    g.setBrush(QColor(0xf2, 0xb1, 0x34));
    QPainterPath strzalka;
    strzalka.moveTo(b * 0.20, b * 0.42);
    strzalka.lineTo(b * 0.62, b * 0.42);
    strzalka.lineTo(b * 0.62, b * 0.28);
    strzalka.lineTo(b * 0.84, b * 0.50);
    strzalka.lineTo(b * 0.62, b * 0.72);
    strzalka.lineTo(b * 0.62, b * 0.58);
    strzalka.lineTo(b * 0.20, b * 0.58);
    strzalka.closeSubpath();
    g.drawPath(strzalka);
    return p;
}

} // namespace klient::shell
