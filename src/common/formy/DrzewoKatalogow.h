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
// stays where the operator puts it.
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
    // The current row became this folder (by the operator or by pokaz).
    void wybrany(const QString& katalog);

protected:
    bool event(QEvent* e) override;
    bool viewportEvent(QEvent* e) override;

private:
    QFileSystemModel* katalogi_;
    QTimer* przewin_;
    QString trzymany_;   // the folder kept in view; "" once the operator acts
};

} // namespace klient::formy
