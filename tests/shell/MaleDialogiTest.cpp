// The small shared dialogs: what each hands back through the program-wide values.
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "common/base/Globalne.h"
#include "common/formy/MaleDialogi.h"

#include <QDateEdit>
#include <QDir>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QApplication>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace klient;

namespace {

class MaleDialogiTest : public test::KlientTest {};

template <class T>
T* pole(QWidget& okno, const char* nazwa) {
    T* w = okno.findChild<T*>(QString::fromLatin1(nazwa));
    EXPECT_NE(w, nullptr) << nazwa;
    return w;
}

TEST_F(MaleDialogiTest, PytanieZwracaTekstAlboPustyPrzyAnulowaniu) {
    struct Przypadek { const char* wpisany; bool zatwierdz; const char* wynik; };
    const Przypadek przypadki[] = {
        {"12345678", true, "12345678"},
        {"", true, ""},             // an emptied box reads as cancelled
        {"cokolwiek", false, ""},
    };
    for (const auto& p : przypadki) {
        G().TytulDialogu = QStringLiteral("Podaj numer");
        G().TekstDialogu = QStringLiteral("start");
        formy::frmPytanie d;
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Podaj numer"));
        auto* txt = pole<QLineEdit>(d, "txtPytanie");
        EXPECT_EQ(txt->selectedText(), QStringLiteral("start"));
        txt->setText(QString::fromUtf8(p.wpisany));
        if (p.zatwierdz) d.accept();
        else d.reject();
        EXPECT_EQ(G().TekstDialogu, QString::fromUtf8(p.wynik)) << p.wpisany;
    }
}

TEST_F(MaleDialogiTest, DajTekstOgraniczaDlugoscIAnulowanieZerujeTrybOkna) {
    G().TytulDialogu = QStringLiteral("Podaj szukany tekst");
    G().TekstDialogu = QStringLiteral("przekazany");
    G().TrybOkna = 20;
    formy::frmDajTekst d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Wprowadź dane"));
    auto* txt = pole<QLineEdit>(d, "txtTekst");
    txt->clear();
    txt->insert(QString(30, QLatin1Char('x')));
    EXPECT_EQ(txt->text().size(), 20);
    d.reject();
    EXPECT_EQ(G().TrybOkna, 0);
    EXPECT_EQ(G().TekstDialogu, QStringLiteral("przekazany"));

    G().TrybOkna = 0;   // no limit
    formy::frmDajTekst bez;
    auto* t2 = pole<QLineEdit>(bez, "txtTekst");
    t2->setText(QString(300, QLatin1Char('y')));
    bez.accept();
    EXPECT_EQ(G().TekstDialogu.size(), 300);
}

TEST_F(MaleDialogiTest, PodajDateBierzeTytulZTekstuDialoguIZwracaDate) {
    G().TekstDialogu = QStringLiteral("Podaj datę");
    G().DataOd = QDate(2026, 3, 15);
    {
        formy::frmPodajDate d;
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Podaj datę"));
        EXPECT_TRUE(G().TekstDialogu.isEmpty());
        pole<QDateEdit>(d, "DTPicker1")->setDate(QDate(2026, 2, 1));
        d.reject();
        EXPECT_TRUE(G().TekstDialogu.isEmpty());
        EXPECT_EQ(G().DataOd, QDate(2026, 3, 15));
    }
    G().TekstDialogu = QStringLiteral("Data wyciągu");
    formy::frmPodajDate d;
    pole<QDateEdit>(d, "DTPicker1")->setDate(QDate(2026, 2, 1));
    d.accept();
    EXPECT_EQ(G().TekstDialogu, QStringLiteral("2026-02-01"));
    EXPECT_EQ(G().DataOd, QDate(2026, 2, 1));
}

TEST_F(MaleDialogiTest, ZakresDatOdrzucaKoniecPrzedPoczatkiem) {
    auto& dialogi = test::zainstalujDialogi();
    G().TytulDialogu = QStringLiteral("Podaj zakres dat");
    G().TekstDialogu = QStringLiteral("stary");
    G().DataOd = QDate(2005, 3, 10);
    G().DataDo = QDate(2005, 3, 9);
    formy::frmPodajZakresDat d;
    EXPECT_TRUE(G().TekstDialogu.isEmpty());   // emptied on opening
    d.accept();
    ASSERT_EQ(dialogi.pokazane.size(), 1u);
    EXPECT_EQ(dialogi.pokazane[0].tekst, QStringLiteral("Zły zakres dat\nData końcowa większa od daty początkowej"));
    EXPECT_EQ(dialogi.pokazane[0].ikona, Ikona::Stop);
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_TRUE(G().TekstDialogu.isEmpty());
    EXPECT_EQ(G().DataOd, QDate(2005, 3, 10));
}

TEST_F(MaleDialogiTest, ZakresDatZwracaWarunekIDaty) {
    struct Przypadek { QDate od, do_; const char* warunek; };
    const Przypadek przypadki[] = {
        {QDate(2005, 3, 1), QDate(2005, 3, 31), "(Data_wyslania >= '2005-03-01' AND Data_wyslania <= '2005-03-31')"},
        {QDate(2026, 3, 15), QDate(2026, 3, 15), "(Data_wyslania >= '2026-03-15' AND Data_wyslania <= '2026-03-15')"},
    };
    for (const auto& p : przypadki) {
        G().TytulDialogu = QStringLiteral("Wyciągi za okres");
        G().DataOd = QDate(2000, 1, 1);
        G().DataDo = QDate(2000, 1, 1);
        formy::frmPodajZakresDat d;
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Wyciągi za okres"));
        pole<QDateEdit>(d, "Data1")->setDate(p.od);
        pole<QDateEdit>(d, "Data2")->setDate(p.do_);
        d.accept();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(G().TekstDialogu, QString::fromLatin1(p.warunek));
        EXPECT_EQ(G().DataOd, p.od);
        EXPECT_EQ(G().DataDo, p.do_);
    }
}

TEST_F(MaleDialogiTest, WybierzKatalogKonczyUkosnikiemIPomijaNieistniejacaSciezke) {
    QDir(katalog()).mkdir(QStringLiteral("Dane"));
    const QString start = katalog() + QStringLiteral("/Dane");
    G().TekstDialogu = start;
    {
        formy::frmWybierzKatalog d;
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Wybierz katalog"));
        d.accept();
        EXPECT_EQ(G().TekstDialogu, start + QLatin1Char('/'));
    }
    G().TekstDialogu = start;
    {
        formy::frmWybierzKatalog d;
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        auto* txt = pole<QLineEdit>(d, "txtKatalog");
        txt->setFocus();
        txt->setText(katalog() + QStringLiteral("/nie-ma-takiego"));
        QTest::keyClick(txt, Qt::Key_Return);
        EXPECT_EQ(txt->text(), start);   // the list's folder comes back
        EXPECT_TRUE(d.isVisible());      // and the box keeps the focus
        EXPECT_EQ(d.focusWidget(), txt);
        txt->setText(katalog());
        QTest::keyClick(txt, Qt::Key_Return);   // the last field: OK
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(G().TekstDialogu, katalog() + QLatin1Char('/'));
    }
    G().TekstDialogu = start;
    formy::frmWybierzKatalog d;
    d.reject();
    EXPECT_TRUE(G().TekstDialogu.isEmpty());
}

// Enter typed in the last date box presses OK, the default button, in both date dialogs (in
// the first of two it moves on to the second): the dialog is accepted with the date typed.
TEST_F(MaleDialogiTest, EnterWPoluDatyPrzyjmujeDialog) {
    const QDate od(2026, 3, 1), do_(2026, 3, 10);
    struct Przypadek {
        std::function<QDialog*()> utworz;
        const char* pole;
        const char* wynik;
    };
    const Przypadek przypadki[] = {
        {[] { return new formy::frmPodajDate; }, "DTPicker1", "2026-03-10"},
        {[] { return new formy::frmPodajZakresDat; }, "Data1",
         "(Data_wyslania >= '2026-03-10' AND Data_wyslania <= '2026-03-10')"},
        {[] { return new formy::frmPodajZakresDat; }, "Data2",
         "(Data_wyslania >= '2026-03-01' AND Data_wyslania <= '2026-03-10')"},
    };
    for (const Przypadek& p : przypadki) {
        G().TekstDialogu = QStringLiteral("Data");
        G().DataOd = od;
        G().DataDo = do_;
        std::unique_ptr<QDialog> d(p.utworz());
        d->show();
        auto* data = pole<QDateEdit>(*d, p.pole);
        data->setFocus();
        data->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(data, QStringLiteral("10"));
        QTest::keyClick(data, Qt::Key_Return);
        // The first of two dates moves on to the second; Enter there presses OK.
        if (qstrcmp(p.pole, "Data1") == 0) {
            EXPECT_TRUE(d->isVisible());
            ASSERT_EQ(d->focusWidget(), pole<QDateEdit>(*d, "Data2"));
            QTest::keyClick(d->focusWidget(), Qt::Key_Return);
        }
        EXPECT_EQ(d->result(), QDialog::Accepted) << p.pole;
        EXPECT_FALSE(d->isVisible()) << p.pole;
        EXPECT_EQ(G().TekstDialogu, QString::fromLatin1(p.wynik)) << p.pole;
    }
}

// The proposed folder, deep in a folder of the test's own, is the tree's current row and
// stays in sight while the folders above it are read in the background and sorted, and
// while folders made later (by anyone) come into the tree; once the operator moves in the
// tree, the tree stays where the operator put it.
TEST_F(MaleDialogiTest, WybierzKatalogPokazujeProponowanyKatalogWDrzewie) {
    const QString nadrzedny = katalog() + QStringLiteral("/p/q/r");
    const QString cel = nadrzedny + QStringLiteral("/zz/cel");
    QDir().mkpath(cel);
    for (int i = 0; i < 40; ++i) QDir(nadrzedny).mkpath(QStringLiteral("f%1").arg(i, 2, 10, QLatin1Char('0')));
    G().TekstDialogu = cel;
    formy::frmWybierzKatalog d;
    auto* drzewo = d.findChild<QTreeView*>(QStringLiteral("Dir1"));
    auto* model = qobject_cast<QFileSystemModel*>(drzewo->model());
    ASSERT_NE(model, nullptr);
    QStringList wczytane;
    QObject::connect(model, &QFileSystemModel::directoryLoaded, &d, [&](const QString& k) { wczytane << k; });
    const auto widac = [&](const QModelIndex& i) {
        return i.isValid() && drzewo->viewport()->rect().contains(drzewo->visualRect(i));
    };
    d.show();
    // The folders are read by the model's own thread: each wait ends when the model says so.
    ASSERT_TRUE(QTest::qWaitFor([&] { return wczytane.contains(nadrzedny) && wczytane.contains(nadrzedny + QStringLiteral("/zz")); }));
    EXPECT_EQ(model->filePath(drzewo->currentIndex()), cel);
    EXPECT_EQ(model->rowCount(model->index(nadrzedny)), 41);
    // The model sorts what it read on a timer of its own, and the tree scrolls on the next
    // turn of events after that: the wait ends once the tree shows the folder.
    EXPECT_TRUE(QTest::qWaitFor([&] { return widac(drzewo->currentIndex()); }))
        << drzewo->visualRect(drzewo->currentIndex()).y();

    // Folders made afterwards, sorted before the proposed one, come into the tree.
    const auto dodaj = [&](const QString& gdzie, const QString& przedrostek) {
        int nowe = 0;
        const auto polaczenie = QObject::connect(model, &QAbstractItemModel::rowsInserted, &d,
                                                 [&](const QModelIndex& r, int od, int do_) {
                                                     if (model->filePath(r) == gdzie) nowe += do_ - od + 1;
                                                 });
        for (int i = 0; i < 40; ++i) QDir(gdzie).mkpath(QStringLiteral("%1%2").arg(przedrostek).arg(i, 2, 10, QLatin1Char('0')));
        const bool przyszly = QTest::qWaitFor([&] { return nowe >= 40; });
        QObject::disconnect(polaczenie);
        QApplication::processEvents();
        return przyszly;
    };
    ASSERT_TRUE(dodaj(nadrzedny, QStringLiteral("e")));
    EXPECT_EQ(model->filePath(drzewo->currentIndex()), cel);
    // The model sorts what it read a moment later: the wait ends once the tree shows it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return widac(drzewo->currentIndex()); }))
        << drzewo->visualRect(drzewo->currentIndex()).y();
    // The rows sorted again (as the model does after each batch it reads): the proposed
    // folder moves from below the forty others to above them.
    model->sort(0, Qt::DescendingOrder);
    EXPECT_EQ(model->filePath(drzewo->currentIndex()), cel);
    EXPECT_TRUE(QTest::qWaitFor([&] { return widac(drzewo->currentIndex()); }))
        << drzewo->visualRect(drzewo->currentIndex()).y();

    // Tab passing through the tree on the way to the next field moves nothing in it.
    drzewo->setFocus();
    QTest::keyClick(drzewo, Qt::Key_Tab);
    ASSERT_NE(QApplication::focusWidget(), drzewo);
    ASSERT_TRUE(dodaj(nadrzedny, QStringLiteral("zzz")));
    // Sorted (descending), the forty come before the proposed folder's "zz".
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->index(nadrzedny + QStringLiteral("/zz")).row() == 40; }));
    EXPECT_EQ(model->filePath(drzewo->currentIndex()), cel);
    EXPECT_TRUE(QTest::qWaitFor([&] { return widac(drzewo->currentIndex()); }))
        << drzewo->visualRect(drzewo->currentIndex()).y();

    // The operator goes to the tree's first row: folders coming in later leave it there.
    drzewo->setFocus();
    QTest::keyClick(drzewo, Qt::Key_Home);
    const QModelIndex pierwszy = drzewo->currentIndex();
    ASSERT_TRUE(widac(pierwszy));
    ASSERT_TRUE(dodaj(nadrzedny, QStringLiteral("d")));
    model->sort(0, Qt::AscendingOrder);
    QApplication::processEvents();
    EXPECT_EQ(drzewo->currentIndex(), pierwszy);
    EXPECT_TRUE(widac(pierwszy));
}

// The folder shown removed by another program while the dialog is open: the tree moves its
// current row to the folder beside it, which no one chose; the box and OK keep the folder
// the dialog was on, and no other folder is shown chosen.
TEST_F(MaleDialogiTest, WybierzKatalogUsunietyKatalogNieWybieraSasiada) {
    const QString nadrzedny = QDir(katalog() + QStringLiteral("/u")).absolutePath();
    const QString cel = nadrzedny + QStringLiteral("/m");
    for (const char* n : {"l", "m", "n"}) ASSERT_TRUE(QDir(nadrzedny).mkpath(QString::fromLatin1(n)));
    G().TekstDialogu = cel;
    formy::frmWybierzKatalog d;
    d.show();
    auto* drzewo = pole<QTreeView>(d, "Dir1");
    auto* model = qobject_cast<QFileSystemModel*>(drzewo->model());
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->filePath(drzewo->currentIndex()), cel);
    // The model watches the folder once it has read it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount(model->index(nadrzedny)) == 3; }));
    ASSERT_TRUE(QDir(cel).removeRecursively());
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->filePath(drzewo->currentIndex()) != cel; }));
    EXPECT_TRUE(drzewo->selectionModel()->selectedIndexes().isEmpty());
    EXPECT_EQ(pole<QLineEdit>(d, "txtKatalog")->text(), QDir::toNativeSeparators(cel));
    d.accept();
    EXPECT_EQ(G().TekstDialogu, cel + QLatin1Char('/'));
}

} // namespace

