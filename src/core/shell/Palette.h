#pragma once

// The search and quick-create palette: its open flag and query (in memory
// only), and the rows it shows for the query: the records the modules' search
// kinds find, the "Go to" destinations, the create entries and, without a
// query, the "App" group. Choosing a row closes the palette and then runs it.
//
// A list model of rows; the row kinds are "heading" (a group's title),
// "item" (something to choose) and "message" (the no-results line). Only
// items can be current. Handed to QML as the `SearchPalette` singleton
// (QtQuick has a Palette type of its own).

#include <QAbstractListModel>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace quillor {
class Toasts;
}
namespace quillor::settings {
class SettingsStore;
}

namespace quillor::shell {

class ModuleRegistry;
class Router;

class Palette : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(bool open READ isOpen WRITE setOpen NOTIFY openChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    // The row Enter opens; -1 when there is none.
    Q_PROPERTY(int currentRow READ currentRow WRITE setCurrentRow NOTIFY currentRowChanged)

public:
    enum Role { KindRole = Qt::UserRole + 1, TextRole, SubtitleRole, IconRole, GroupRole };

    static constexpr int ResultsPerKind = 5;

    // lock locks the application at once ("Lock Quillor").
    Palette(Router &router, settings::SettingsStore &settings, ModuleRegistry &modules, Toasts &toasts,
            std::function<void()> lock, QObject *parent = nullptr);
    ~Palette() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool isOpen() const { return m_open; }
    void setOpen(bool open);
    QString query() const { return m_query; }
    void setQuery(const QString &query);
    int currentRow() const { return m_current; }
    void setCurrentRow(int row);

    Q_INVOKABLE void toggle() { setOpen(!m_open); }
    Q_INVOKABLE void show() { setOpen(true); }
    // Closes and clears the query.
    Q_INVOKABLE void close() { setOpen(false); }
    // Moves the current row to the next (delta > 0) or previous item,
    // staying on the first or last.
    Q_INVOKABLE void moveCurrent(int delta);
    // Closes the palette, then does what the row stands for. A failure is
    // shown as an error toast.
    Q_INVOKABLE void activate(int row);
    Q_INVOKABLE void activateCurrent() { activate(m_current); }

    // Ctrl+K, or Cmd+K on Apple keyboards, without Shift or Alt.
    Q_INVOKABLE static bool isToggleShortcut(int key, int modifiers);

    // The order of create entries by id, with a query and without one.
    static const QStringList &createOrder();
    static const QStringList &quickCreateOrder();

Q_SIGNALS:
    void openChanged();
    void queryChanged();
    void currentRowChanged();

private:
    struct Row
    {
        QString kind;
        QString text;
        QString subtitle;
        QString icon;
        QString group;
        std::function<void()> run;
    };

    void rebuild();
    static void addGroup(std::vector<Row> &rows, const QString &heading, std::vector<Row> items);
    void addRecordResults(std::vector<Row> &rows, const QString &query);
    void addCreateEntries(std::vector<Row> &rows, const QString &query);
    int nextItem(int from, int step) const;

    Router &m_router;
    settings::SettingsStore &m_settings;
    ModuleRegistry &m_modules;
    Toasts &m_toasts;
    std::function<void()> m_lock;
    bool m_open = false;
    QString m_query;
    std::vector<Row> m_rows;
    int m_current = -1;
};

} // namespace quillor::shell
