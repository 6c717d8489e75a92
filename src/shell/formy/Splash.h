#pragma once
// The start-up window: who the program is for and what it is doing while the
// database is opened, seeded and loaded, and again while it is copied or compacted.
#include <QDialog>

class QLabel;

namespace klient::shell {

class frmSplash : public QDialog {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* rodzic = nullptr);
protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
};

// The busy pointer and the start-up window over Qt, installed at start.
void zainstalujWskaznik();

} // namespace klient::shell
