#pragma once
// What another member of a group that shares a folder may put where the program expects a
// file of its own: a link to a user's private file (mode 0600, holding "tajne", or empty,
// which the engine takes for a new database), a link to a user's private folder (the
// private file's name and ".d", mode 0700, empty), a link to a missing file, a folder, a
// pipe, or a regular file of its own. A test puts one there,
// lets the program act, and checks that nothing was followed, made or changed.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace klient::test {

enum class Podrzucony { Dowiazanie, DowiazanieDoPustego, DowiazanieDoBrakujacego, Katalog, Kolejka, ObcyPlik, DowiazanieDoFolderu };

class PodrzuconyPlik {
public:
    // `prywatny`: where the private file the links name lies.
    explicit PodrzuconyPlik(const QString& prywatny) : prywatny_(QFile::encodeName(prywatny)) {}

    // Makes the private file anew (none for a link to a missing one) and puts `rodzaj` at `miejsce`.
    void podrzuc(Podrzucony rodzaj, const QString& miejsce) {
        rodzaj_ = rodzaj;
        miejsce_ = QFile::encodeName(miejsce);
        ::unlink(prywatny_.constData());
        if (rodzaj != Podrzucony::DowiazanieDoBrakujacego)
            zapisz(prywatny_, rodzaj == Podrzucony::DowiazanieDoPustego ? "" : "tajne", 0600);
        switch (rodzaj) {
        case Podrzucony::Dowiazanie:
        case Podrzucony::DowiazanieDoPustego:
        case Podrzucony::DowiazanieDoBrakujacego: ASSERT_EQ(::symlink(prywatny_.constData(), miejsce_.constData()), 0); break;
        case Podrzucony::DowiazanieDoFolderu:
            ::rmdir(folder().constData());
            ASSERT_EQ(::mkdir(folder().constData(), 0700), 0);
            ASSERT_EQ(::symlink(folder().constData(), miejsce_.constData()), 0);
            break;
        case Podrzucony::Katalog: ASSERT_EQ(::mkdir(miejsce_.constData(), 0700), 0); break;
        case Podrzucony::Kolejka: ASSERT_EQ(::mkfifo(miejsce_.constData(), 0660), 0); break;
        case Podrzucony::ObcyPlik: zapisz(miejsce_, "obcy", 0660); break;
        }
    }

    // The private file is as it was (a missing one still missing), and what was put in
    // the file's place is still there, as it was put.
    void sprawdz() const {
        struct stat s {};
        if (rodzaj_ == Podrzucony::DowiazanieDoBrakujacego) {
            EXPECT_NE(::lstat(prywatny_.constData(), &s), 0) << "the link made the file it names";
        } else {
            ASSERT_EQ(::stat(prywatny_.constData(), &s), 0);
            EXPECT_EQ(s.st_mode & 0777, 0600u);
            EXPECT_EQ(s.st_size, rodzaj_ == Podrzucony::DowiazanieDoPustego ? 0 : 5);
        }
        if (rodzaj_ == Podrzucony::DowiazanieDoFolderu) {
            // The private folder is the user's alone as it was, with nothing in it.
            ASSERT_EQ(::lstat(folder().constData(), &s), 0);
            EXPECT_EQ(s.st_mode & 07777, 0700u);
            EXPECT_TRUE(QDir(QFile::decodeName(folder())).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
                << "something was made in the private folder";
        }
        ASSERT_EQ(::lstat(miejsce_.constData(), &s), 0);
        switch (rodzaj_) {
        case Podrzucony::Dowiazanie:
        case Podrzucony::DowiazanieDoPustego:
        case Podrzucony::DowiazanieDoBrakujacego:
        case Podrzucony::DowiazanieDoFolderu: EXPECT_TRUE(S_ISLNK(s.st_mode)); break;
        case Podrzucony::Katalog: EXPECT_TRUE(S_ISDIR(s.st_mode)); break;
        case Podrzucony::Kolejka: EXPECT_TRUE(S_ISFIFO(s.st_mode)); break;
        case Podrzucony::ObcyPlik: EXPECT_EQ(s.st_size, 4); break;
        }
    }

    // Takes away what was put.
    void usun() const {
        if (rodzaj_ == Podrzucony::Katalog) ::rmdir(miejsce_.constData());
        else ::unlink(miejsce_.constData());
    }

private:
    static void zapisz(const QByteArray& sciezka, const char* tresc, mode_t tryb) {
        QFile f(QFile::decodeName(sciezka));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(tresc);
        f.close();
        ASSERT_EQ(::chmod(sciezka.constData(), tryb), 0);
    }

    QByteArray folder() const { return prywatny_ + ".d"; }

    QByteArray prywatny_;
    QByteArray miejsce_;
    Podrzucony rodzaj_ = Podrzucony::Dowiazanie;
};

} // namespace klient::test
