#pragma once
// Outside checks of the PDF files the tests write (qpdf, poppler-utils, run through
// QProcess), a recorder for the Processes seam, and readers of a file's pieces.
#include "common/base/Processes.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace klient::test {

struct WynikNarzedzia {
    int kod = -1;
    QString wyjscie;
    QString bledy;
};

WynikNarzedzia uruchomNarzedzie(const QString& program, const QStringList& argumenty);

// qpdf --check with exit code 0 (no errors, no warnings); the report on failure.
::testing::AssertionResult poprawnyPdf(const QString& plik);
// pdftotext -layout of the file (UTF-8).
QString tekstPdf(const QString& plik, int strona = 0);
// Values of pdfinfo by key ("Title", "Pages", "CreationDate"...).
QString infoPdf(const QString& plik, const QString& klucz);
// Font names listed by pdffonts.
QStringList czcionkiPdf(const QString& plik);

QByteArray czytaj(const QString& plik);
// The content of the n-th stream of the file whose dictionary names /Length (0-based).
QByteArray strumien(const QByteArray& pdf, int n);

// Processes double: records what would have been opened.
class RejestrProcesow final : public Processes {
public:
    QStringList otwarte;
    bool otwiera = true;   // false: no program of the desktop takes the document
    bool otworzDokument(const QString& s) override {
        otwarte << s;
        return otwiera;
    }
    bool uruchom(const QString&, const QStringList&) override { return true; }
};
RejestrProcesow& zainstalujRejestrProcesow();

} // namespace klient::test
