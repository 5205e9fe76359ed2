/*
 * Wires the bills feature into the application shell. It builds the page, editor, payments and
 * dialog controllers as its children and registers the screen, dialog host, search kind, create
 * entry and lock hook with the module registry. It keeps the two Finance badge counts in step with
 * the store and the current day. dialogChanged routes each opened dialog kind to the controller
 * that must load its bill and closes the dialog when loading fails.
 */
#include "BillsModule.h"

#include "BillEditorController.h"
#include "BillPayments.h"
#include "BillRules.h"
#include "BillSchemas.h"
#include "BillsPage.h"
#include "DialogController.h"
#include "FinanceStore.h"
#include "Formats.h"
#include "ModuleRegistry.h"
#include "Router.h"
#include "SearchIndex.h"
#include "SearchText.h"

#include <QQmlEngine>

namespace quillor::bills {

using records::Record;

namespace {

// Builds a resource URL for a file in the Bills QML folder.
QUrl screen(const char *file)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Quillor/Bills/qml/%1").arg(QLatin1String(file)));
}

} // namespace

BillsModule::BillsModule(FinanceStore &store, const settings::Formats &formats, Toasts &toasts, shell::Router &router,
                         shell::ModuleRegistry &modules, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_formats(formats)
    , m_modules(modules)
    , m_page(new BillsPage(store, formats, toasts, this))
    , m_editor(new BillEditorController(store, formats, toasts, this))
    , m_payments(new BillPayments(store, formats, toasts, this))
    , m_dialogs(new shell::DialogController(this))
{
    // The router is accepted but not used.
    Q_UNUSED(router)
    m_modules.addScreen(QStringLiteral("/finance/bills"), screen("BillsPage.qml"));
    m_modules.addDialogs(QStringLiteral("bills"), m_dialogs, screen("BillDialogHost.qml"));
    connect(m_dialogs, &shell::DialogController::changed, this, &BillsModule::dialogChanged);
    // Counts are recomputed on item changes, store state changes and when today changes, so a bill
    // can move from due soon to overdue without any edit.
    connect(&m_store, &FinanceStore::itemsChanged, this, &BillsModule::updateCounts);
    connect(&m_store, &FinanceStore::stateChanged, this, &BillsModule::updateCounts);
    connect(&formats, &settings::Formats::todayChanged, this, &BillsModule::updateCounts);
    // Bills are indexed with the name as the first text, and notes and payment method joined by a
    // newline as the second.
    m_index = new shell::SearchIndex(m_store, FinanceStore::BillsKind, [](const Record &bill) {
        return shell::SearchIndex::Texts { bill.text(Name), bill.text(Notes) + QLatin1Char('\n') + bill.text(PaymentMethod) };
    }, this);
    m_modules.addSearchKind({ QStringLiteral("bill"), QStringLiteral("Bills"), QStringLiteral("receipt"), QString(),
                              [this](const QString &query) { return searchBills(query); } });
    m_modules.addCreateEntry({ QStringLiteral("bill"), QString(), QStringLiteral("New bill or subscription"),
                               QStringLiteral("receipt"), QString(), {},
                               [this](const QString &) { m_dialogs->open(QStringLiteral("bill")); } });
    // Leaving the shell (locking) empties the editor's form.
    m_modules.addShellHooks({}, [this] { m_editor->startNew(); });
    // The initial call sets the badges before any signal fires.
    updateCounts();
}

void BillsModule::registerQmlSingletons()
{
    static const char *uri = "Quillor.Core";
    qmlRegisterSingletonInstance(uri, 1, 0, "Bills", m_page);
    qmlRegisterSingletonInstance(uri, 1, 0, "BillEditor", m_editor);
    qmlRegisterSingletonInstance(uri, 1, 0, "BillPayments", m_payments);
    qmlRegisterSingletonInstance(uri, 1, 0, "BillDialogs", m_dialogs);
}

void BillsModule::updateCounts()
{
    // Both badges read zero while the store is not ready.
    const BillCounts counts = m_store.isReady() ? BillRules::counts(m_store.bills(), m_store.today()) : BillCounts {};
    m_modules.setCount(QStringLiteral("finance.overdueBills"), counts.overdue, QStringLiteral("Overdue bills"));
    m_modules.setCount(QStringLiteral("finance.billsDueSoon"), counts.dueSoon, QStringLiteral("Bills due in the next 7 days"));
}

void BillsModule::dialogChanged()
{
    const QString kind = m_dialogs->kind();
    const QVariantMap payload = m_dialogs->payload();
    const QString id = payload.value(QStringLiteral("id")).toString();
    bool started = true;
    // For "bill", an empty id starts a new form from the payload's presets, and a present id loads
    // that bill for editing. "payBill" and "billHistory" both start the payments controller. Other
    // kinds, such as "deleteBill", leave started true.
    if (kind == QLatin1String("bill"))
        started = id.isEmpty() ? (m_editor->startNew(payload), true) : m_editor->startEdit(id);
    else if (kind == QLatin1String("payBill") || kind == QLatin1String("billHistory"))
        started = m_payments->start(id);
    // Closing here keeps a dialog from showing for a bill that no longer exists.
    if (!started)
        m_dialogs->close();
}

QList<shell::SearchKind::Result> BillsModule::searchBills(const QString &query) const
{
    // Each hit shows the name, with "Next due" and the date for active bills or "Paused"
    // otherwise. The id is captured by value so that choosing a hit opens that bill in the editor.
    return m_index->find(query, [this](const Record &bill) -> shell::SearchKind::Result {
        const QString id = bill.id();
        return { bill.text(Name),
                 bill.boolean(Active) ? QStringLiteral("Next due ") + m_formats.date(bill.text(NextDueDate))
                                      : QStringLiteral("Paused"),
                 QString(), 0, [this, id] { m_dialogs->open(QStringLiteral("bill"), { { QStringLiteral("id"), id } }); } };
    });
}

} // namespace quillor::bills
