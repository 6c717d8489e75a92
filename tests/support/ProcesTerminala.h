#pragma once
// Another terminal of the test's database as a process of its own: this test program
// started again with a filter that picks its helper test (one that skips unless the
// role variable is set), with the variables the test gives it, the database's file and
// a program folder of its own. The test talks to it in lines: an order written, the
// helper's answer line read back; the test waits while the helper acts, so a hook of the
// test can let the other terminal act at the moment it picks.
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QString>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace klient::test {

class ProcesTerminala {
public:
    // The variables the helper reads: set only in the helper process.
    static constexpr const char* Rola = "KLIENT_TERMINAL_INNY_ROLA";
    static constexpr const char* Baza = "KLIENT_TERMINAL_INNY_BAZA";
    static constexpr const char* Program = "KLIENT_TERMINAL_INNY_PROGRAM";
    // The start of the helper's answer lines, among the lines the test framework writes.
    static constexpr const char* Odpowiedz = "TERMINAL> ";

    // Starts the helper test `filtr` (a gtest filter) in `rola` on the database file
    // `plikBazy`, with the program folder `program` (made here).
    ProcesTerminala(const char* filtr, const char* rola, const QString& plikBazy, const QString& program) {
        QDir().mkpath(program);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(Rola), QString::fromLatin1(rola));
        env.insert(QString::fromLatin1(Baza), plikBazy);
        env.insert(QString::fromLatin1(Program), program);
        p_->setProcessEnvironment(env);
        p_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p_->setWorkingDirectory(program);
        p_->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + QString::fromLatin1(filtr)});
        p_->waitForStarted(30000);
    }
    // The helper's input closed (its end), then it is waited for, killed when it hangs.
    ~ProcesTerminala() {
        p_->closeWriteChannel();
        if (!p_->waitForFinished(30000)) {
            p_->kill();
            p_->waitForFinished(30000);
        }
    }
    ProcesTerminala(const ProcesTerminala&) = delete;
    ProcesTerminala& operator=(const ProcesTerminala&) = delete;

    // Writes the order `linia` (no line break in it) and gives the helper's answer line;
    // empty when it gave none (ended, or hung for a minute).
    QByteArray zlec(const QByteArray& linia) {
        p_->write(linia + '\n');
        p_->waitForBytesWritten(30000);
        for (;;) {
            const qsizetype koniec = wyjscie_.indexOf('\n');
            if (koniec < 0) {
                if (!p_->waitForReadyRead(60000)) return {};
                wyjscie_ += p_->readAllStandardOutput();
                continue;
            }
            const QByteArray linia = wyjscie_.left(koniec);
            wyjscie_.remove(0, koniec + 1);
            // The test framework's own lines go past.
            if (linia.startsWith(Odpowiedz)) return linia.mid(qstrlen(Odpowiedz));
        }
    }

    // The helper's side: the role it was started in (empty in the test's own process).
    static QByteArray rola() { return qgetenv(Rola); }
    static QString plikBazy() { return qEnvironmentVariable(Baza); }
    static QString katalogProgramu() { return qEnvironmentVariable(Program); }
    // The next order line; none when the input ended.
    static std::optional<QByteArray> zlecenie() {
        std::vector<char> bufor(1 << 16);
        if (!std::fgets(bufor.data(), int(bufor.size()), stdin)) return std::nullopt;
        QByteArray linia(bufor.data());
        if (linia.endsWith('\n')) linia.chop(1);
        return linia;
    }
    // Gives the test the answer line `linia` to its order.
    static void odpowiedz(const QByteArray& linia) {
        const QByteArray o = Odpowiedz + linia;
        std::fwrite(o.constData(), 1, std::size_t(o.size()), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    // Answers every order line with `odpowiedz`'s line until its input ends.
    static void obsluguj(const std::function<QByteArray(const QByteArray&)>& odpowiedzNa) {
        while (const std::optional<QByteArray> linia = zlecenie()) odpowiedz(odpowiedzNa(*linia));
    }

private:
    std::unique_ptr<QProcess> p_ = std::make_unique<QProcess>();
    QByteArray wyjscie_;
};

} // namespace klient::test
