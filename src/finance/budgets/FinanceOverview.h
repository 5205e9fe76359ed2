#pragma once

// The finance overview ("/finance") for QML (singleton `FinanceOverview`):
// the four figure cards, the upcoming bills of the chosen period with quick
// pay on each bill's next due entry, this month's budget bars, and the
// monthly totals chart (paid under still to pay, the dashed total budget
// line, its table).

#include <QObject>
#include <QVariantList>

namespace quillor::settings {
class Formats;
}
namespace quillor::bills {
class FinanceStore;
}

namespace quillor::budgets {

class FinanceOverview : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(bool hasBills READ hasBills NOTIFY changed)
    // [{title, value, caption, danger}]
    Q_PROPERTY(QVariantList figures READ figures NOTIFY changed)
    // 7 or 30.
    Q_PROPERTY(int period READ period WRITE setPeriod NOTIFY changed)
    // [{billId, name, amount, date, overdue, canPay}]
    Q_PROPERTY(QVariantList upcoming READ upcoming NOTIFY changed)
    Q_PROPERTY(QString upcomingTotal READ upcomingTotal NOTIFY changed)
    // [{name, color, text, over, paidShare, dueShare}]
    Q_PROPERTY(QVariantList budgetBars READ budgetBars NOTIFY changed)
    // The chart's inputs (see StackedBarChart).
    Q_PROPERTY(QVariantList chartBars READ chartBars NOTIFY changed)
    Q_PROPERTY(QVariantList chartTicks READ chartTicks NOTIFY changed)
    Q_PROPERTY(double chartReference READ chartReference NOTIFY changed)
    Q_PROPERTY(QVariantList chartTable READ chartTable NOTIFY changed)

public:
    FinanceOverview(bills::FinanceStore &store, const settings::Formats &formats, QObject *parent = nullptr);

    QString state() const;
    QString errorText() const;
    QString subtitle() const;
    bool hasBills() const;
    QVariantList figures() const { return m_figures; }
    int period() const { return m_period; }
    void setPeriod(int days);
    QVariantList upcoming() const { return m_upcoming; }
    QString upcomingTotal() const { return m_upcomingTotal; }
    QVariantList budgetBars() const { return m_budgetBars; }
    QVariantList chartBars() const { return m_chartBars; }
    QVariantList chartTicks() const { return m_chartTicks; }
    double chartReference() const { return m_chartReference; }
    QVariantList chartTable() const { return m_chartTable; }

    // A budget bar's texts for a category row, shared with the budgets page.
    static QVariantMap budgetBar(const QString &name, const QString &color, qint64 paid, qint64 due,
                                 const std::optional<qint64> &budget, const settings::Formats &formats);

Q_SIGNALS:
    void changed();

private:
    void refresh();

    bills::FinanceStore &m_store;
    const settings::Formats &m_formats;
    int m_period = 7;
    QVariantList m_figures;
    QVariantList m_upcoming;
    QString m_upcomingTotal;
    QVariantList m_budgetBars;
    QVariantList m_chartBars;
    QVariantList m_chartTicks;
    double m_chartReference = -1;
    QVariantList m_chartTable;
};

} // namespace quillor::budgets
