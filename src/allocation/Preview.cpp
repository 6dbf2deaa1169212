/*
 * Previews a calculation by running it inside one transaction that is never committed. The side's
 * figures are read before and after the run, so each company, application and month shows its
 * stored and its calculated amount. run() begins the transaction, takes the side's lock, reads the
 * stored figures, runs AllocationEngine within the caller's transaction, reads the calculated
 * figures, and lets everything roll back. Wrapped callbacks capture the occurrences and warnings.
 * The remaining functions print the result in the list layout: a heading, one line per row with
 * three right-aligned amounts, the totals and the occurrences.
 */
#include "allocation/Preview.h"

#include "allocation/AllocationEngine.h"
#include "allocation/AllocationStatements.h"
#include "data/BlockReader.h"
#include "data/SqlText.h"
#include "common/Conversions.h"
#include "services/ReportLayout.h"

#include <QDeadlineTimer>
#include <QMap>
#include <QThread>

#include <algorithm>

namespace gtr {

int PreviewResult::changedRows() const
{
    return int(std::count_if(rows.cbegin(), rows.cend(), [](const PreviewRow &r) { return r.difference() != Money(); }));
}

QString previewFiguresSql(const AllocationParameters &p, bool bank)
{
    const QString table = bank ? bankResultTable(p.side) : instalmentResultTable(p.side);
    const QString company = table + QStringLiteral(".CodigoEmp");
    const QString date = table + (bank ? QStringLiteral(".DATA") : QStringLiteral(".Recebimento"));
    const QString application = table + (bank ? QStringLiteral(".APLICACAO") : QStringLiteral(".CodigoAplicacao"));
    // An instalment's amount is its value less discount plus surcharge; a bank movement's is its
    // VALOR alone.
    const QString amount = bank
        ? table + QStringLiteral(".VALOR")
        : table + QStringLiteral(".Valor - ") + table + QStringLiteral(".ValorDesconto + ") + table + QStringLiteral(".ValorAcrescimo");
    QString sql = QStringLiteral("SELECT ") + company + QStringLiteral(" AS EMP, ") + application + QStringLiteral(" AS APL, ") + date
        + QStringLiteral(" AS DIA, ROUND(SUM(") + amount + QStringLiteral("), 2) AS VALOR FROM ") + table + QStringLiteral(" WHERE ")
        + company + QStringLiteral(" >= '") + SqlQuoted(p.initialCompany) + QStringLiteral("' AND ") + company + QStringLiteral(" <= '")
        + SqlQuoted(p.finalCompany) + QStringLiteral("' ");
    if (p.hasInitialDate()) {
        // Whole months: the run leaves the days before the initial date as they are.
        const QString firstOfMonth = SqlDate(QStringLiteral("01") + p.initialDate.mid(2), *p.dialect);
        if (!firstOfMonth.isEmpty())
            sql += QStringLiteral(" AND ") + date + QStringLiteral(" >= ") + firstOfMonth + QLatin1Char(' ');
    }
    // Only companies the user holds a permission for are summed, grouped per day; readFigures
    // folds the days into months.
    sql += QStringLiteral(" AND EXISTS (SELECT * FROM PERMISSAO WHERE ") + company + QStringLiteral(" = PERMISSAO.CODIGOEMP")
        + QStringLiteral(" AND PERMISSAO.MATRICULA = '") + SqlQuoted(p.user) + QStringLiteral("') GROUP BY ") + company
        + QStringLiteral(", ") + application + QStringLiteral(", ") + date;
    return sql;
}

CalculationPreview::CalculationPreview(DbSession &session, AllocationCallbacks callbacks)
    : m_session(session), m_callbacks(std::move(callbacks))
{
}

DbError CalculationPreview::takeSideLock(const AllocationParameters &p, bool *otherCalculation)
{
    const Dialect &dialect = *p.dialect;
    // One deadline covers both ways of locking, so the try-lock polling and the write retries
    // together wait at most m_lockWaitMs.
    const QDeadlineTimer deadline(m_lockWaitMs);
    const QString tryLock = dialect.tryTransactionLockSql(sideLockKey(p.side));
    // Dialects with a try-lock statement are polled every 50 ms until it returns GOT = 1; running
    // out of time is reported through otherCalculation.
    if (!tryLock.isEmpty()) {
        for (;;) {
            RecordSet rs = m_session.query(tryLock);
            if (!rs.ok())
                return rs.error();
            if (rs.text(QStringLiteral("GOT")) == QLatin1String("1"))
                break;
            if (deadline.hasExpired()) {
                *otherCalculation = true;
                return moduleError(ErrRecordLocked, otherCalculationText());
            }
            if (m_callbacks.pumpEvents)
                m_callbacks.pumpEvents();
            QThread::msleep(50);
        }
    }
    if (dialect.writeLockByWriting()) {
        // The driver retries a busy statement for the whole wait on each try: short tries
        // until the deadline, as a pass does.
        for (;;) {
            // Each try waits the remaining time bounded to 1..100 ms: with 2500 ms left it waits
            // 100, with none left it waits 1.
            const QString wait = dialect.lockWaitSql(int(qBound(qint64(1), deadline.remainingTime(), qint64(100))));
            if (!wait.isEmpty())
                if (DbError e = m_session.executeInBatch(wait))
                    return e;
            const DbError e = m_session.executeInBatch(sideWriteLockSql(p));
            if (!e)
                break;
            // Only a locked-record error is retried; timing out here leaves otherCalculation false
            // and returns the locked error.
            if (e.number != ErrRecordLocked || deadline.hasExpired())
                return e;
            if (m_callbacks.pumpEvents)
                m_callbacks.pumpEvents();
        }
    }
    return {};
}

DbError CalculationPreview::readFigures(const AllocationParameters &p, bool after, QMap<QString, PreviewRow> *rows)
{
    for (bool bank : {false, true}) {
        BlockReader reader(m_session);
        if (DbError e = reader.open(previewFiguresSql(p, bank)))
            return e;
        QStringList row;
        while (reader.next(row)) {
            const QString day = sortableDay(row.value(2));
            // The day text is read as a year in its first four characters and a month in the next
            // two; the month is held as its first day, or stays invalid when the date is empty.
            const QDate month = day.isEmpty() ? QDate() : QDate(day.left(4).toInt(), day.mid(4, 2).toInt(), 1);
            // Company, application and year-month joined by a separator form the key, so the days
            // of one month, from both tables, add into one row.
            const QString key = row.value(0) + QChar(0x1F) + row.value(1) + QChar(0x1F) + day.left(6);
            auto found = rows->find(key);
            if (found == rows->end())
                found = rows->insert(key, PreviewRow{row.value(0), row.value(1), month, {}, {}});
            // Each amount is rounded to two places before it is added; after selects the
            // calculated column, otherwise the stored one.
            const Money amount = Money::fromDbText(row.value(3)).rounded(2);
            (after ? found->calculated : found->stored) += amount;
        }
        if (DbError e = reader.error())
            return e;
    }
    return {};
}

PreviewResult CalculationPreview::run(const AllocationParameters &p)
{
    PreviewResult result;
    auto failed = [&result](DbError error) {
        result.outcome.completed = false;
        result.outcome.error = std::move(error);
    };
    AllocationCallbacks callbacks = m_callbacks;
    // The wrapped callbacks gather every occurrence and warning into the result first, then pass
    // them on when the caller set its own.
    callbacks.occurrence = [this, &result](const QString &line) {
        result.occurrences << line;
        if (m_callbacks.occurrence)
            m_callbacks.occurrence(line);
    };
    callbacks.warning = [this, &result](const QString &text, const DbError &error) {
        result.warnings << text;
        if (m_callbacks.warning)
            m_callbacks.warning(text, error);
    };

    QMap<QString, PreviewRow> figures;
    {
        DbTransaction transaction(m_session);
        if (DbError e = transaction.begin()) {
            failed(e);
            return result;
        }
        bool otherCalculation = false;
        if (DbError e = takeSideLock(p, &otherCalculation)) {
            // A locked write lock says so in the words of a refused write.
            if (!otherCalculation && e.number == ErrRecordLocked)
                e.description = refusalWarningText(e);
            failed(e);
            result.outcome.otherCalculationRunning = otherCalculation;
        } else if (DbError e = readFigures(p, false, &figures)) {
            failed(e);
        } else {
            AllocationEngine engine(m_session, callbacks);
            engine.setLockWait(m_lockWaitMs);
            // The engine works inside this transaction, which is what lets the rollback undo its
            // writes.
            engine.setCallerTransaction(true);
            result.outcome = engine.run(p);
            if (result.outcome.completed)
                if (DbError e = readFigures(p, true, &figures))
                    failed(e);
        }
        // The transaction is never committed: it rolls back here, its locks with it.
    }
    const Dialect &dialect = *p.dialect;
    // Where the lock wait outlives the transaction, the short waits set during locking are
    // replaced by the configured wait.
    if (dialect.lockWaitOutlivesTransaction() && m_session.isOpen())
        m_session.execute(dialect.lockWaitSql(m_lockWaitMs));
    if (!result.outcome.completed) {
        result.rows.clear();
        return result;
    }
    // QMap keeps its keys sorted, so rows come in company, application, then year-month order,
    // which is also chronological.
    result.rows = figures.values();
    return result;
}

QString previewMonthText(const QDate &month) { return month.isValid() ? month.toString(QStringLiteral("MM/yyyy")) : QString(); }

QString previewPeriodText(const AllocationParameters &p)
{
    auto shown = [](const QString &digits) {
        // Eight digits "01102026" are shown as "01/10/2026".
        return digits.left(2) + QLatin1Char('/') + digits.mid(2, 2) + QLatin1Char('/') + digits.mid(4);
    };
    QString text;
    if (p.hasInitialDate())
        text = QStringLiteral("DE ") + shown(p.initialDate) + QLatin1Char(' ');
    return text + QStringLiteral("ATÉ ") + shown(p.baseDate);
}

namespace {
// Columns of a printed line: company, application, month, then three amounts ending at
// the columns given.
constexpr int kApplicationColumn = 10;
constexpr int kMonthColumn = 30;
constexpr int kStoredEnd = 60;
constexpr int kCalculatedEnd = 82;
constexpr int kDifferenceEnd = 104;
constexpr int kAmountWidth = 20;

QList<std::pair<int, QString>> amountTexts(const Money &stored, const Money &calculated)
{
    // Each amount is right-aligned in a 20-column field ending at its end column: the stored
    // amount starts at column 41 and ends at column 60.
    return {{kStoredEnd - kAmountWidth + 1, ListReport::right(FormatRegional(stored), kAmountWidth)},
            {kCalculatedEnd - kAmountWidth + 1, ListReport::right(FormatRegional(calculated), kAmountWidth)},
            {kDifferenceEnd - kAmountWidth + 1, ListReport::right(FormatRegional(calculated - stored), kAmountWidth)}};
}
} // namespace

int printPreviewHeading(ListReport &report, const PreviewReportData &d)
{
    report.rule();
    report.line({{1, d.caption}, {139, QStringLiteral("PÁGINA :")}, {151, report.pageNumberText()}});
    report.line({{1, d.title}, {133, QStringLiteral("DATA :")}, {140, d.printedAt.toString(QStringLiteral("dd/MM/yyyy HH:mm"))}});
    report.line({{1, QStringLiteral("PERÍODO ") + d.period + QStringLiteral(" - NADA FOI GRAVADO: O CÁLCULO FOI DESFEITO AO FIM")}});
    report.line();
    report.line({{1, QStringLiteral("EMPRESA")},
                 {kApplicationColumn, QStringLiteral("APLICAÇÃO")},
                 {kMonthColumn, QStringLiteral("MÊS")},
                 {kStoredEnd - 6, QStringLiteral("GRAVADO")},
                 {kCalculatedEnd - 7, QStringLiteral("SIMULADO")},
                 {kDifferenceEnd - 8, QStringLiteral("DIFERENÇA")}});
    report.rule();
    // Seven lines: the two rules, three heading lines, the blank line and the column titles.
    return 7;
}

void layoutPreviewReport(ListReport &report, const PreviewReportData &d)
{
    Money stored, calculated;
    for (const PreviewRow &row : d.rows) {
        report.need(1);
        QList<std::pair<int, QString>> texts{
            {1, row.company}, {kApplicationColumn, row.application.trimmed()}, {kMonthColumn, previewMonthText(row.month)}};
        texts << amountTexts(row.stored, row.calculated);
        report.line(texts);
        report.count(1);
        stored += row.stored;
        calculated += row.calculated;
    }
    report.need(2);
    report.rule();
    QList<std::pair<int, QString>> total{{1, QStringLiteral("TOTAL GERAL")}};
    total << amountTexts(stored, calculated);
    report.line(total);
    report.count(2);
    if (d.occurrences.isEmpty())
        return;
    report.need(2);
    report.line();
    report.line({{1, QStringLiteral("OCORRÊNCIAS DE PROCESSAMENTO")}});
    report.count(2);
    for (const QString &line : d.occurrences) {
        report.need(1);
        report.line({{1, line.left(ListReport::BlockColumns)}});
        report.count(1);
    }
}

} // namespace gtr
