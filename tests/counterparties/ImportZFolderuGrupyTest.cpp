// The counterparty imports from a folder the group shares (the README's 2770 folder): what
// another user of the group put at the file's name (a link to the importing user's private
// file of that kind, a pipe, a folder) is refused, the message naming the file, and nothing
// of the private file reaches the shared database; nothing waits on the pipe.
#include "BazaKontrahentow.h"
#include "InnyUzytkownik.h"
#include "common/base/Bledy.h"
#include "counterparties/PlikDbf.h"
#include "counterparties/PlikDefiniowany.h"
#include "counterparties/PlikTekstowy.h"
#include "counterparties/PlikXml.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace klient::test {
namespace {

using namespace kontrahenci;

// The other user's commands: "l\n<target>\n<name>" a link, "f\n<name>\n" a pipe, "d\n<name>\n" a folder.
void podlozJakoInny(const QByteArray& p) {
    const QList<QByteArray> c = p.split('\n');
    if (c.size() != 3 || c[0].isEmpty()) return;
    if (c[0] == "l") (void)::symlink(c[1].constData(), c[2].constData());
    else if (c[0] == "f") (void)::mkfifo(c[1].constData(), 0666);
    else if (c[0] == "d") (void)::mkdir(c[1].constData(), 0770);
}

class ImportZFolderuGrupy : public KontrahenciTest {
protected:
    void SetUp() override {
        KontrahenciTest::SetUp();
        if (!moznaJakoInny()) GTEST_SKIP() << "another user's actions need root";
        ASSERT_EQ(::chmod(QFile::encodeName(katalog()).constData(), 0711), 0);
        prywatne_ = katalog() + QStringLiteral("/prywatne");
        wspolny_ = katalog() + QStringLiteral("/wspolny");
        ASSERT_TRUE(QDir().mkdir(prywatne_) && QDir().mkdir(wspolny_));
        ASSERT_EQ(::chmod(QFile::encodeName(prywatne_).constData(), 0700), 0);
        ASSERT_EQ(::chown(QFile::encodeName(wspolny_).constData(), 0, GidInnego), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(wspolny_).constData(), 02770), 0);
        inny_.emplace(podlozJakoInny);
    }
    void jakoInny(const char* co, const QString& a, const QString& b = QString()) {
        ASSERT_TRUE((*inny_)(QByteArray(co) + '\n' + QFile::encodeName(a) + '\n' + QFile::encodeName(b)));
    }
    int kontrahentow() { return static_cast<int>(liczba(QStringLiteral("SELECT COUNT(*) FROM Kontrahenci"))); }

    QString prywatne_, wspolny_;
    std::optional<InnyUzytkownik> inny_;
};

TEST_F(ImportZFolderuGrupy, WhatAnotherUserPutsAtTheNameIsRefusedAndNothingPrivateIsStored) {
    struct Rodzaj {
        const char* nazwa;
        std::function<void(const QString&)> eksport;
        std::function<int(const QString&)> import;
    };
    UkladPliku uklad;
    const Rodzaj rodzaje[] = {
        {"kontrah.txt", [&](const QString& p) { EksportujKontrahentow(baza(), p, FormaEksportu::Zwykla); },
         [&](const QString& p) { return ImportujKontrahentow(baza(), p).wczytano; }},
        {"pcpr.csv", [&](const QString& p) { EksportujDefiniowany(baza(), p, uklad); },
         [&](const QString& p) { return ImportujDefiniowany(baza(), p, uklad, {}).wczytano; }},
        {"kontrah.xml", [&](const QString& p) { EksportujXml(baza(), p); },
         [&](const QString& p) { return ImportujXml(baza(), p).wczytano; }},
        {"kontrah.dbf", [&](const QString& p) { EksportujDbf(baza(), p); },
         [&](const QString& p) { return ImportujDbf(baza(), p).wczytano; }},
    };
    // The user's private counterparties, in a file of each kind.
    kontrahent({{"Nazwa_1", "TAJNY KONTRAHENT"}, {"Rachunek", nrb(kBankA, QStringLiteral("0000111122223333"))},
                {"Bank_otrzymujacy", kBankA}, {"NIP", "1234563218"}});
    for (const Rodzaj& r : rodzaje) r.eksport(prywatne_ + QLatin1Char('/') + QLatin1String(r.nazwa));
    sql("DELETE FROM Kontrahenci");
    for (const Rodzaj& r : rodzaje) {
        const QString prywatny = prywatne_ + QLatin1Char('/') + QLatin1String(r.nazwa);
        const QString plik = wspolny_ + QLatin1Char('/') + QLatin1String(r.nazwa);
        for (const char* co : {"l", "f", "d"}) {
            SCOPED_TRACE(std::string(r.nazwa) + " " + co);
            ::unlink(QFile::encodeName(plik).constData());
            ::rmdir(QFile::encodeName(plik).constData());
            if (*co == 'l') jakoInny(co, prywatny, plik);
            else jakoInny(co, plik);
            try {
                r.import(plik);
                ADD_FAILURE() << "read";
            } catch (const BladPliku& e) {
                EXPECT_TRUE(e.opis().startsWith(QStringLiteral("Nie można odczytać pliku ") + plik + QStringLiteral(": ")))
                    << e.opis().toStdString();
            }
            EXPECT_EQ(kontrahentow(), 0);
        }
        // The private file itself is one the import takes: the refusals above kept it out.
        EXPECT_EQ(r.import(prywatny), 1);
        sql("DELETE FROM Kontrahenci");
    }
}

} // namespace
} // namespace klient::test
