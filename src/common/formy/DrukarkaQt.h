#pragma once
// The printer device over QPrinter and QPainter: the system's default printer, or a
// PDF file. Windows fixed-pitch fonts named by the settings ("Lucida Console",
// "Courier New", ...) are printed in an installed monospace font.
#include "common/base/Drukarka.h"

#include <QFont>
#include <memory>
#include <optional>

class QPainter;
class QPrinter;

namespace klient {
class ZapisPliku;
}

namespace klient::formy {

class FolderWydruku;

// At the start: the engine's work folders of printouts to PDF files that a kill ended (the
// user's own, no printout holding them) go from the system's folder for temporary files,
// with the document in them. Returns how many.
int UsunPorzuconeFolderyWydrukow();

class DrukarkaQt final : public Drukarka {
public:
    // The default printer, or the one the printer dialog chose for a document. Each
    // document checks that its printer is installed (Blad 482 if not).
    DrukarkaQt();
    // Every document goes to this PDF file instead (each new document replaces it).
    explicit DrukarkaQt(const QString& plikPdf);
    ~DrukarkaQt() override;

    void ustawWybor(const WyborDrukarki& wybor) override;
    void ustawCzcionke(const QString& nazwa) override;
    void ustawRozmiar(double punkty) override;
    void ustawPogrubienie(bool pogrubiona) override;
    void drukuj(const QString& linia) override;
    void ustawPozycje(double xMm, double yMm) override;
    void linia(double x1, double y1, double x2, double y2, bool ramka = false) override;
    void okrag(double xSrodka, double ySrodka, double promien) override;
    void nowaStrona() override;
    void zakonczDokument() override;
    void przerwij() override;

    // The family printed for a font name of the settings.
    static QString rodzinaCzcionki(const QString& nazwa);

private:
    QPainter& rozpocznij();
    double naUrzadzenie(double mm) const;
    void zastosujCzcionke();

    QString plikPdf_;
    std::optional<WyborDrukarki> wybor_;   // for the next document
    QString plikDokumentu_;        // the PDF file the open document goes to, if any
    // The print engine writes to a work file in a folder of the user's own; the finished
    // document is put in its place through the checked writer (made when the document
    // starts), so a failed printout leaves the earlier file whole. The work folder goes with
    // the document, finished or aborted.
    std::unique_ptr<FolderWydruku> roboczy_;
    std::unique_ptr<ZapisPliku> zapis_;
    std::unique_ptr<QPrinter> drukarka_;
    std::unique_ptr<QPainter> malarz_;
    QFont czcionka_;
    double x_ = 0, y_ = 0;   // current position, device units
};

} // namespace klient::formy
