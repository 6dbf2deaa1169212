#pragma once

#include "data/DbError.h"
#include "data/Dialect.h"
#include "results/ConsultInput.h"
#include "common/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace gtr {

class DbSession;
class Session;
struct SessionContext;

// monthEnds[i - 1] is the last day of the month i months before base (i = 1 ... 6), "DDMMYYYY".
QStringList monthEnds(const QDate &base);
// The window of month column k (1 = oldest ... 6 = the base month) as 14 digits each.
struct MonthWindow {
    QString lower; // exclusive
    QString upper; // inclusive
};
MonthWindow monthWindow(const QStringList &ends, const QDate &base, int k);
// The date of month column k (its last day; the base date for k = 6) and its heading "Março/24".
QDate monthOfColumn(const QStringList &ends, const QDate &base, int k);
QString monthHeading(const QStringList &ends, const QDate &base, int k);

// "VEGTR" and six characters that no earlier name of this process repeats and that another
// process is unlikely to draw (its sequence starts at a random point).
QString newResultViewName();

// True for a name of the form newResultViewName() gives, and the suite's "VEGTR" + HHMMSS.
bool isResultViewName(const QString &name);
// The views of POSTGRESQL and SQLITE are temporary and die with their connection; ordinary
// VEGTR views found there were left by earlier versions, which made them permanent, by a run
// that was killed or lost its server. Neither server records when a view was made or who uses
// it, and no live session of this version owns one, so they are dropped. Best-effort: a view
// that cannot be dropped now is tried again at the next start. Returns how many went.
int sweepLeftoverResultViews(DbSession &session, const Dialect &dialect);

// The joins of an allocated-result table and its document table (left.column = right.column for
// the document's key; expense documents also carry the counterparty's type and code).
QString documentJoins(const QString &left, const QString &right, bool expense);

// Every row of sql read as text through the block reader (a computed amount keeps its digits,
// whatever the type of its first value), with the column names when asked. No rows is no error.
DbError readTextRows(DbSession &session, const QString &sql, QList<QStringList> &rows, QStringList *columnNames = nullptr);

// Everything a statement needs besides the filters.
struct ResultStatementContext {
    ConsultFilters filters; // validated
    QDate baseDate;
    QString matricula;
    QString codigoEmp;
    const Dialect *dialect = &Dialect::forServerType({});
    QString dbUser;
    QString viewName;
    // The six month selects per source on every dialect (comparisons of the two forms).
    bool monthSelectsOnly = false;
};

QString resultViewSql(const ResultStatementContext &c);
// Empty where the dialect grants nothing (SQLite) or no user is configured.
QString resultViewGrantSql(const ResultStatementContext &c);
QString resultViewDropSql(const QString &viewName, const QString &dbUser, const Dialect &dialect);
QString monthlySummarySql(ResultKind kind, const QString &viewName);

// One application (or the totals) after the currencies were merged: 7 amounts (six months and
// total) or, for "Detalhado", 21 (revenue, expense, balance per month and for the total).
struct ResultLine {
    QString aplicacao;
    QVector<Money> amounts;
};

struct MonthlyResult {
    QList<ResultLine> rows;
    bool hasTotals = false;
    ResultLine totals;
    Money pairs[3];
    Money grandTotal;
    bool empty() const { return rows.isEmpty(); }
    // The print, export and chart buttons come on.
    bool producedData = false;
};

using CurrencyConverter = std::function<Money(const QString &target, const QString &source, Money amount, const QString &yyyymmdd)>;

// ConvertCurrency with each quotation read once per consult: a consult converts up to 21 amounts
// per application at seven dates, and every conversion would read two quotations again. The
// session must outlive the converter.
CurrencyConverter quotationCachingConverter(Session &session);

// FillMonthlyGrid / FillDetailedGrid without the grid: summary rows (columns in the summary
// statement's order, as text) merged per application into the consult's currency.
MonthlyResult computeMonthlyResult(const QList<QStringList> &summaryRows, const ConsultFilters &filters, const QDate &baseDate,
                                   const CurrencyConverter &convert);

// Divides by 1000, rounding half away from zero to four decimals.
Money thousandths(Money amount);

// The server side of one consult: creates the view, reads the summary and drops the view when
// told to or when it goes out of scope, so no view outlives the screen or the run.
class ResultView {
public:
    explicit ResultView(DbSession &session);
    ~ResultView();
    ResultView(const ResultView &) = delete;
    ResultView &operator=(const ResultView &) = delete;

    // Replaces the previous view by a new one under a new name. A failure carries the text of
    // its error box in error().operation ("Erro criando view temporaria").
    struct Outcome {
        bool ok = true;
        bool locked = false; // 3158: the warning instead of the error box
        DbError error;
        QString boxText;
    };
    Outcome build(ResultStatementContext context);
    Outcome drop();
    // The summary rows, columns in statement order as text.
    Outcome readSummary(ResultKind kind, QList<QStringList> &rows);

    bool exists() const { return m_exists; }
    QString viewName() const { return m_context.viewName; }

private:
    DbSession &m_session;
    ResultStatementContext m_context;
    bool m_exists = false;
};

// The whole consult after the checks: the view replaced, the summary read and merged. The screen
// and gtr-cli both go through here, so their figures cannot differ.
ResultView::Outcome runMonthlyConsult(ResultView &view, const ResultStatementContext &context, MonthlyResult &result,
                                      const CurrencyConverter &convert);
// The statement context from validated filters and the session's user, company and connection.
ResultStatementContext consultContext(const SessionContext &session, const ConsultCheck &validated);

inline QString lockedRowMessage() { return QStringLiteral("Impossível gravar dados, Registro está bloqueado por outro usuário"); }
inline QString totalRowName() { return QStringLiteral("-TOTAL GERAL NO MÊS-"); }

} // namespace gtr
