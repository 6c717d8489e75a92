#pragma once

#include <QString>
#include <QTreeView>

class QFileSystemModel;
class QTimer;

namespace klient::formy {

// The disk's folders as a tree with one column, read in the background by the model's
// own thread. The folder it is sent to stays in view while the folders above it come in
// and are sorted (and folders made meanwhile by others appear) until the operator acts
// in the tree with a key, a click, the wheel or the scroll bar; from then on the tree
// stays where the operator puts it. Enter opens the current folder and stays in the tree,
// in whichever dialog it stands (its default button is pressed from another field).
class DrzewoKatalogow : public QTreeView {
    Q_OBJECT
public:
    explicit DrzewoKatalogow(QWidget* rodzic = nullptr);

    // Makes the folder the current row, opens the folders above it and keeps it in view;
    // false (nothing changed) where there is no such folder.
    bool pokaz(const QString& katalog);
    // The folder of a row, "/" separated; "" for no row.
    QString katalog(const QModelIndex& i) const;

signals:
    // The current row became this folder (by the operator or by pokaz); never when the
    // view moves it by itself, as a row goes away or as the tree gets the focus.
    void wybrany(const QString& katalog);

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    bool viewportEvent(QEvent* e) override;

private:
    QFileSystemModel* katalogi_;
    QTimer* przewin_;
    QString trzymany_;   // the folder kept in view; "" once the operator acts
    bool samoistnie_ = false;     // the view moves its current row by itself (no one's choice)
    bool przeniesiony_ = false;   // ... and has moved it
};

} // namespace klient::formy
