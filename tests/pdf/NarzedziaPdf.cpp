/*
 * Runs outside programs on PDF files and turns their output into values a test can compare. The
 * checks by qpdf and poppler go through uruchomNarzedzie, which waits for the program and returns
 * its exit code and both outputs. The remaining helpers read a file's bytes, cut a stream out of
 * them and install the recorder of opened documents.
 */
#include <gtest/gtest.h>

#include "NarzedziaPdf.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace klient::test {

WynikNarzedzia uruchomNarzedzie(const QString& program, const QStringList& argumenty) {
    QProcess p;
    p.start(program, argumenty);
    WynikNarzedzia w;
    // False both when the program cannot start and when it runs longer than 60 seconds; the code
    // then keeps its default -1.
    if (!p.waitForFinished(60000)) { w.bledy = QStringLiteral("%1 did not run").arg(program); return w; }
    // After a crash the exit code has no meaning, so -1 is reported and a check for 0 fails.
    w.kod = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    w.wyjscie = QString::fromUtf8(p.readAllStandardOutput());
    w.bledy = QString::fromUtf8(p.readAllStandardError());
    return w;
}

::testing::AssertionResult poprawnyPdf(const QString& plik) {
    const WynikNarzedzia w = uruchomNarzedzie(QStringLiteral("qpdf"), {QStringLiteral("--check"), plik});
    if (w.kod == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "qpdf --check " << plik.toStdString() << " exit " << w.kod << "\n"
                                         << w.wyjscie.toStdString() << w.bledy.toStdString();
}

QString tekstPdf(const QString& plik, int strona) {
    QStringList a{QStringLiteral("-enc"), QStringLiteral("UTF-8"), QStringLiteral("-layout")};
    // A page above 0 becomes both first and last page; 0 leaves the range out and gives the whole
    // text.
    if (strona > 0) a << QStringLiteral("-f") << QString::number(strona) << QStringLiteral("-l") << QString::number(strona);
    a << plik << QStringLiteral("-");
    return uruchomNarzedzie(QStringLiteral("pdftotext"), a).wyjscie;
}

QString infoPdf(const QString& plik, const QString& klucz) {
    const WynikNarzedzia w = uruchomNarzedzie(QStringLiteral("pdfinfo"), {QStringLiteral("-isodates"), plik});
    // The colon is part of the match, so a key that merely begins a longer one does not hit its
    // line.
    for (const QString& linia : w.wyjscie.split(QLatin1Char('\n')))
        if (linia.startsWith(klucz + QLatin1Char(':'))) return linia.mid(klucz.size() + 1).trimmed();
    return QString();
}

QStringList czcionkiPdf(const QString& plik) {
    const WynikNarzedzia w = uruchomNarzedzie(QStringLiteral("pdffonts"), {plik});
    QStringList nazwy;
    const QStringList linie = w.wyjscie.split(QLatin1Char('\n'));
    // pdffonts prints a heading and a line of dashes first, so names start at the third line.
    for (int i = 2; i < linie.size(); ++i)
        if (!linie[i].trimmed().isEmpty()) nazwy << linie[i].section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    return nazwy;
}

QByteArray czytaj(const QString& plik) {
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray strumien(const QByteArray& pdf, int n) {
    qsizetype od = 0;
    for (int i = 0; i <= n; ++i) {
        od = pdf.indexOf("stream\r\n", od);
        if (od < 0) return QByteArray();
        // Skip "endstream".
        while (od >= 3 && pdf.mid(od - 3, 3) == "end") od = pdf.indexOf("stream\r\n", od + 1);
        // Steps over the 8 bytes of the keyword and its line end, to the first content byte.
        od += 8;
    }
    const qsizetype koniec = pdf.indexOf("endstream", od);
    return pdf.mid(od, koniec - od);
}

RejestrProcesow& zainstalujRejestrProcesow() {
    auto r = std::make_unique<RejestrProcesow>();
    // The reference is taken before ownership moves to the installed seam; it is good for as long
    // as that recorder stays installed.
    RejestrProcesow& ref = *r;
    installProcesses(std::move(r));
    return ref;
}

} // namespace klient::test
